#include <gtest/gtest.h>

#include "BoardObject.h"
#include "Direction.h"
#include "Image.h"
#include "ResourceManager.h"
#include "support/Harness.h"

namespace {

TEST(BoardObject, SetupSpritePicksTheCataloguePictureAndOrigin)
{
    harness::app();
    const struct {
        int kind;
        int direction;
        int colour;
        const char* picture;
    } cases[] = {
        {Conveyor, 0, 0, "conveyor 02"},    {Conveyor, 2, 0, "conveyor 02"},
        {Conveyor, 1, 0, "conveyor 13"},    {Conveyor, 3, 0, "conveyor 13"},
        {Crate, 1, Red, "crate red"},       {Gate, 0, Blue, "gate 0 blue"},
        {Gate, 1, Yellow, "gate 1 yellow"}, {GateBackground, 1, Purple, "gate bg 1 purple"},
        {Truck, 0, 0, "truck 0"},           {Truck, 1, 0, "truck 1"},
    };
    ResourceManager& media = ResourceManager::instance();
    for (const auto& c : cases) {
        BoardObject object;
        object.kind = c.kind;
        object.direction = c.direction;
        object.colour = c.colour;
        object.setupSprite();
        tovi::Image& expected = media.getImage(c.picture);
        EXPECT_NE(&expected, &media.getImage("dummy")) << c.picture << " is not in the catalogue";
        EXPECT_EQ(object.sprite.getImage(), &expected) << c.picture;
        const float w = static_cast<float>(expected.getWidth());
        const float h = static_cast<float>(expected.getHeight());
        float x = (c.direction == 0 || c.direction == 3) ? 20.0f : w - 20.0f;
        float y = h - 10.0f;
        if (c.kind == Truck && c.direction == 0) {
            x += 20.0f;
            y -= 10.0f;
        }
        EXPECT_FLOAT_EQ(object.sprite.getOrigin().x, x) << c.picture;
        EXPECT_FLOAT_EQ(object.sprite.getOrigin().y, y) << c.picture;
    }
}

}  // namespace
