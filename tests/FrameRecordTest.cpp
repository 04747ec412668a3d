// A browser canvas repaints for every draw: the frame's draws are kept, and a frame that repeats the last one shown
// is not sent at all, while any difference, a changed picture or a read-back sends what the screen still lacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrameRecord.h"

namespace {

const int PictureA = 1;
const int PictureB = 2;

tovi::FrameRecord::Draw blit(const int& picture, int x, int y)
{
    return {&picture, tovi::Rect(0, 0, 8, 8), tovi::Rect(x, y, 8, 8), 0};
}

tovi::FrameRecord::Draw fill(std::uint32_t colour)
{
    return {nullptr, tovi::Rect(), tovi::Rect(0, 0, 320, 240), colour};
}

// The screen the draws were played onto, as a list of what each draw was.
struct Screen {
    std::vector<std::string> played;
    tovi::FrameRecord::Player player()
    {
        return [this](const tovi::FrameRecord::Draw& draw) {
            played.push_back(draw.picture ? std::to_string(*static_cast<const int*>(draw.picture)) + "@" +
                                     std::to_string(draw.place.x) + "," + std::to_string(draw.place.y)
                                          : "fill " + std::to_string(draw.colour));
        };
    }
};

using Frame = std::vector<tovi::FrameRecord::Draw>;

bool send(tovi::FrameRecord& record, const Frame& frame, std::uint64_t pictures, Screen& screen)
{
    for (const tovi::FrameRecord::Draw& draw : frame)
        record.add(draw);
    return record.finish(pictures, screen.player());
}

TEST(FrameRecord, SendsAFrameOnlyWhenItDiffersFromTheLastOneShown)
{
    const Frame menu = {fill(7), blit(PictureA, 10, 20), blit(PictureB, 30, 40)};
    struct Case {
        const char* what;
        Frame next;
        std::uint64_t pictures;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"the same draws of unchanged pictures", menu, 0, false},
        {"a picture moved by a pixel", {fill(7), blit(PictureA, 11, 20), blit(PictureB, 30, 40)}, 0, true},
        {"another picture at the same place", {fill(7), blit(PictureB, 10, 20), blit(PictureB, 30, 40)}, 0, true},
        {"another part of the picture",
         {fill(7), {&PictureA, tovi::Rect(8, 0, 8, 8), tovi::Rect(10, 20, 8, 8), 0}, blit(PictureB, 30, 40)},
         0,
         true},
        {"the same pictures drawn in another order",
         {fill(7), blit(PictureB, 30, 40), blit(PictureA, 10, 20)},
         0,
         true},
        {"a draw fewer", {fill(7), blit(PictureA, 10, 20)}, 0, true},
        {"another fill colour", {fill(8), blit(PictureA, 10, 20), blit(PictureB, 30, 40)}, 0, true},
        {"the same draws after a picture's pixels changed", menu, 1, true},
    };
    for (const Case& c : cases) {
        tovi::FrameRecord record;
        Screen screen;
        EXPECT_TRUE(send(record, menu, 0, screen)) << "the first frame is always sent";
        EXPECT_EQ(screen.played.size(), menu.size());
        screen.played.clear();
        EXPECT_EQ(send(record, c.next, c.pictures, screen), c.sent) << c.what;
        EXPECT_EQ(screen.played.size(), c.sent ? c.next.size() : 0u) << c.what << ": sent whole or not at all";
        // What was shown last is what the following frame is compared with.
        screen.played.clear();
        EXPECT_FALSE(send(record, c.next, c.pictures, screen)) << c.what << ", repeated";
        EXPECT_TRUE(screen.played.empty()) << c.what;
    }
}

TEST(FrameRecord, ReadBackPlaysWhatWasDrawnSoFarAndTheFrameEndsWithTheRest)
{
    tovi::FrameRecord record;
    Screen screen;
    const Frame frame = {fill(1), blit(PictureA, 0, 0), blit(PictureB, 5, 5)};
    send(record, frame, 0, screen);
    screen.played.clear();

    // The same frame again, read back after its second draw: the screen must
    // hold the first two for the read, and the third follows at the flip even
    // though the frame repeats the last one.
    record.add(frame[0]);
    record.add(frame[1]);
    record.playUnplayed(screen.player());
    EXPECT_EQ(screen.played, (std::vector<std::string>{"fill 1", "1@0,0"}));
    record.playUnplayed(screen.player());
    EXPECT_EQ(screen.played.size(), 2u) << "nothing is played twice";
    record.add(frame[2]);
    EXPECT_TRUE(record.finish(0, screen.player()));
    EXPECT_EQ(screen.played, (std::vector<std::string>{"fill 1", "1@0,0", "2@5,5"}));
}

TEST(FrameRecord, AForgottenScreenGetsTheNextFrameWhole)
{
    tovi::FrameRecord record;
    Screen screen;
    const Frame frame = {fill(1), blit(PictureA, 0, 0)};
    send(record, frame, 0, screen);
    record.forget();
    screen.played.clear();
    EXPECT_TRUE(send(record, frame, 0, screen));
    EXPECT_EQ(screen.played.size(), frame.size());
}

}  // namespace
