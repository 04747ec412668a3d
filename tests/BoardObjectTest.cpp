#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Harness.h"
#include "Image.h"
#include "ResourceManager.h"
#include "Screen.h"
#include "rules/BoardObject.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "view/BoardPictures.h"

namespace {

// Each object shows its catalogue picture, standing on its cell: the picture
// ends at the lower corner of the cell's diamond (40 x 20 pixels; a crate
// rides 5 pixels above it), and belts and gate floors show across its middle.
TEST(BoardPictures, ObjectsShowTheirCataloguePictureStandingOnTheirCell)
{
    harness::app();
    const struct {
        int kind;
        int direction;
        int colour;
        const char* picture;
    } cases[] = {
        {Conveyor, 0, 0, "conveyor 02"},
        {Conveyor, 2, 0, "conveyor 02"},
        {Conveyor, 1, 0, "conveyor 13"},
        {Conveyor, 3, 0, "conveyor 13"},
        {Crate, 1, Red, "crate red"},
        {Gate, 0, Blue, "gate 0 blue"},
        {Gate, 1, Yellow, "gate 1 yellow"},
        {GateBackground, 1, Purple, "gate bg 1 purple"},
        {GateBackground, 0, Green, "gate bg 0 green"},
    };
    ResourceManager& media = ResourceManager::instance();
    // Cell (9, 9) of an empty board is at (160, 120) on the screen.
    const GameState state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        BoardObject object;
        object.kind = c.kind;
        object.direction = c.direction;
        object.colour = c.colour;
        object.position = tovi::Vector2f(9.0f, 9.0f);
        const tovi::Sprite sprite = objectSprite(state, object);
        tovi::Image& expected = media.getImage(c.picture);
        EXPECT_NE(&expected, &media.getImage("dummy")) << "not in the catalogue";
        EXPECT_EQ(sprite.getImage(), &expected);
        const tovi::Rect bounds = sprite.getBounds();
        EXPECT_EQ(bounds.y + bounds.h, c.kind == Crate ? 125 : 130)
            << "the picture should end at the diamond's lower corner";
        if (c.kind != Conveyor && c.kind != GateBackground)
            continue;
        screen::fill(200, 40, 200);
        harness::app().getWindow().draw(sprite);
        const std::uint16_t empty = screen::mapped(200, 40, 200);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {0, -6}, {0, 6}})
            EXPECT_NE(screen::pixel(160 + dx, 120 + dy), empty)
                << "(" << dx << ", " << dy << ") from the cell not covered";
    }
}

// A truck stands on its bay: whichever way it comes in, its picture reaches
// down to its cell, and the one that comes from the left stands half a cell
// further on, at its home.
TEST(BoardPictures, TruckPicturesStandOnTheirBay)
{
    harness::app();
    for (int direction : {0, 1}) {
        BoardObject truck;
        truck.kind = Truck;
        truck.direction = direction;
        tovi::Sprite sprite = objectSprite(GameState(), truck);
        EXPECT_EQ(sprite.getImage(), &ResourceManager::instance().getImage("truck " + std::to_string(direction)));
        // Where the bay's cell is on the screen.
        sprite.setPosition(160.0f, 120.0f);
        const tovi::Rect bounds = sprite.getBounds();
        EXPECT_GE(bounds.y + bounds.h, 130) << direction;
        EXPECT_LE(bounds.x, 160 - 20) << direction;
    }
}

}  // namespace
