#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "BoardObject.h"
#include "Direction.h"
#include "Image.h"
#include "ResourceManager.h"
#include "support/Harness.h"
#include "support/Screen.h"

namespace {

// Each object shows its catalogue picture, standing on its cell: drawn at
// the cell's place, the picture ends at the lower corner of the cell's
// diamond (40 x 20 pixels), and belts and gate floors show across its middle.
TEST(BoardObject, SetupSpritePicksTheCataloguePictureStandingOnItsCell)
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
    const tovi::Vector2f cell(160.0f, 120.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        BoardObject object;
        object.kind = c.kind;
        object.direction = c.direction;
        object.colour = c.colour;
        object.setupSprite();
        tovi::Image& expected = media.getImage(c.picture);
        EXPECT_NE(&expected, &media.getImage("dummy")) << "not in the catalogue";
        EXPECT_EQ(object.sprite.getImage(), &expected);
        object.sprite.setPosition(cell);
        const tovi::Rect bounds = object.sprite.getBounds();
        EXPECT_EQ(bounds.y + bounds.h, 130) << "the picture should end at the diamond's lower corner";
        if (c.kind != Conveyor && c.kind != GateBackground)
            continue;
        screen::fill(200, 40, 200);
        harness::app().getWindow().draw(object.sprite);
        const std::uint16_t empty = screen::mapped(200, 40, 200);
        for (const auto& [dx, dy] : {std::pair{0, 0}, {0, -6}, {0, 6}})
            EXPECT_NE(screen::pixel(160 + dx, 120 + dy), empty)
                << "(" << dx << ", " << dy << ") from the cell not covered";
    }
}

// A truck stands on its bay: whichever way it comes in, its picture reaches
// down to its cell, and the one that comes from the left stands half a cell
// further on, at its home.
TEST(BoardObject, TruckPicturesStandOnTheirBay)
{
    harness::app();
    for (int direction : {0, 1}) {
        BoardObject truck;
        truck.kind = Truck;
        truck.direction = direction;
        truck.setupSprite();
        EXPECT_EQ(truck.sprite.getImage(), &ResourceManager::instance().getImage("truck " + std::to_string(direction)));
        truck.sprite.setPosition(160.0f, 120.0f);
        const tovi::Rect bounds = truck.sprite.getBounds();
        EXPECT_GE(bounds.y + bounds.h, 130) << direction;
        EXPECT_LE(bounds.x, 160 - 20) << direction;
    }
}

}  // namespace
