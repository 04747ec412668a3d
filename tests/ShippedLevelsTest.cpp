#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Board.h"
#include "Image.h"
#include "SceneGame.h"
#include "support/AutoPlayer.h"
#include "support/GameSession.h"
#include "support/Harness.h"

namespace {

// The bottom strip of the level background holds the score and the life slots.
constexpr int HudTop = 212;

struct Box {
    float left, top, right, bottom;
};

Box boxOf(const tovi::Sprite& sprite)
{
    const float left = sprite.getPosition().x - sprite.getOrigin().x;
    const float top = sprite.getPosition().y - sprite.getOrigin().y;
    return {left, top, left + static_cast<float>(sprite.getImage()->getWidth()),
            top + static_cast<float>(sprite.getImage()->getHeight())};
}

bool overlaps(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int shippedLevelCount()
{
    int count = 0;
    while (std::ifstream(std::string(PALLETTO_SOURCE_DIR) + "/levels/" + std::to_string(count + 1) + ".lvl"))
        ++count;
    return count;
}

class ShippedLevels : public testing::TestWithParam<int> {
protected:
    void SetUp() override { harness::openGameRun(false); }
};

TEST(ShippedLevelSet, HasTwelveLevelsOrMore) { EXPECT_GE(shippedLevelCount(), 12); }

// Every piece of the board lies inside the view, above the score strip and
// clear of the pause and quit buttons; every truck starts out of sight.
TEST_P(ShippedLevels, LiesInTheViewClearOfTheHudAndTrucksDriveIn)
{
    harness::enterGame(GetParam(), 0);
    SceneGame& game = harness::gameScene();
    ASSERT_FALSE(game.getState().level.tiles.empty()) << "the level checker refused the file";
    harness::steps(1);
    const Box pause = boxOf(game.getPauseButton());
    const Box quit = boxOf(game.getQuitButton());
    int trucks = 0;
    for (const BoardObject* object : game.getState().objects) {
        const Box box = boxOf(object->sprite);
        if (object->kind == Truck) {
            ++trucks;
            EXPECT_TRUE(box.right <= 0.0f || box.left >= 320.0f || box.top >= 240.0f)
                << "a truck at (" << object->position.x << ", " << object->position.y << ") starts in sight";
            continue;
        }
        const std::string where = "piece at (" + std::to_string(object->position.x) + ", " +
                                  std::to_string(object->position.y) + ")";
        EXPECT_GE(box.left, 0.0f) << where;
        EXPECT_GE(box.top, 0.0f) << where;
        EXPECT_LE(box.right, 320.0f) << where;
        EXPECT_LE(box.bottom, static_cast<float>(HudTop)) << where;
        EXPECT_FALSE(overlaps(box, pause)) << where;
        EXPECT_FALSE(overlaps(box, quit)) << where;
    }
    EXPECT_GE(trucks, 1);

    // Parked, every truck stands inside the view and above the score strip.
    for (int step = 0; step < 400; ++step)
        harness::steps(1);
    for (const BoardObject* object : game.getState().objects) {
        if (object->kind != Truck)
            continue;
        const Box box = boxOf(object->sprite);
        EXPECT_TRUE(object->parked);
        EXPECT_GE(box.left, 0.0f);
        EXPECT_LE(box.right, 320.0f);
        EXPECT_LE(box.bottom, static_cast<float>(HudTop));
    }
}

TEST_P(ShippedLevels, IsWonByTheAutomatedPlayer)
{
    const harness::PlayResult result = harness::playLevel(GetParam());
    EXPECT_TRUE(result.won) << "lost " << result.lost << " after " << result.steps << " steps";
    std::cout << "level " << GetParam() << ": score " << result.score << ", lost " << result.lost << ", "
              << result.taps << " taps, " << result.steps << " steps\n";
}

INSTANTIATE_TEST_SUITE_P(Level, ShippedLevels, testing::Range(1, shippedLevelCount() + 1));

}  // namespace
