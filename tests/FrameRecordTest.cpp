// A browser canvas repaints for every draw: the frame's draws are kept, a frame that repeats the last one shown is not
// sent at all, and a frame that differs is sent only where it differs, unless a read-back or a forgotten screen needs
// it whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrameRecord.h"

namespace {

const int PictureA = 1;
const int PictureB = 2;
const int Width = 320;
const int Height = 240;

tovi::FrameRecord::Draw blit(const int& picture, int x, int y, std::uint64_t version = 1)
{
    return {&picture, version, tovi::Rect(0, 0, 8, 8), tovi::Rect(x, y, 8, 8), 0};
}

tovi::FrameRecord::Draw fill(std::uint32_t colour)
{
    return {nullptr, 0, tovi::Rect(), tovi::Rect(0, 0, Width, Height), colour};
}

std::string rect(const tovi::Rect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// The screen the draws were played onto, as a list of what each draw was:
// which picture's part landed where, or which colour filled where.
struct Screen {
    std::vector<std::string> played;
    tovi::FrameRecord::Player player()
    {
        return [this](const tovi::FrameRecord::Draw& draw) {
            played.push_back(draw.picture ? std::to_string(*static_cast<const int*>(draw.picture)) + " part " +
                                     rect(draw.part) + " at " + rect(draw.place)
                                          : "fill " + std::to_string(draw.colour) + " at " + rect(draw.place));
        };
    }
};

using Frame = std::vector<tovi::FrameRecord::Draw>;

bool send(tovi::FrameRecord& record, const Frame& frame, Screen& screen)
{
    for (const tovi::FrameRecord::Draw& draw : frame)
        record.add(draw);
    return record.finish(Width, Height, screen.player());
}

std::vector<std::string> areas(const tovi::FrameRecord& record)
{
    std::vector<std::string> list;
    for (const tovi::Rect& r : record.areas())
        list.push_back(rect(r));
    return list;
}

TEST(FrameRecord, SendsOnlyTheAreasWhereAFrameDiffersFromTheLastOneShown)
{
    const Frame menu = {fill(7), blit(PictureA, 10, 20), blit(PictureB, 30, 40)};
    struct Case {
        const char* what;
        Frame next;
        // The areas sent, and what was played into them.
        std::vector<std::string> areas;
        std::vector<std::string> played;
    };
    const std::vector<Case> cases = {
        {"the same draws of unchanged pictures", menu, {}, {}},
        {"a picture moved by a pixel: where it was and where it is",
         {fill(7), blit(PictureA, 11, 20), blit(PictureB, 30, 40)},
         {"10,20 9x8"},
         {"fill 7 at 10,20 9x8", "1 part 0,0 8x8 at 11,20 8x8"}},
        {"another picture at the same place",
         {fill(7), blit(PictureB, 10, 20), blit(PictureB, 30, 40)},
         {"10,20 8x8"},
         {"fill 7 at 10,20 8x8", "2 part 0,0 8x8 at 10,20 8x8"}},
        {"the same picture with its pixels changed",
         {fill(7), blit(PictureA, 10, 20, 2), blit(PictureB, 30, 40)},
         {"10,20 8x8"},
         {"fill 7 at 10,20 8x8", "1 part 0,0 8x8 at 10,20 8x8"}},
        {"another part of the picture",
         {fill(7), {&PictureA, 1, tovi::Rect(8, 0, 8, 8), tovi::Rect(10, 20, 8, 8), 0}, blit(PictureB, 30, 40)},
         {"10,20 8x8"},
         {"fill 7 at 10,20 8x8", "1 part 8,0 8x8 at 10,20 8x8"}},
        {"a draw fewer: its place is painted from what lies under it",
         {fill(7), blit(PictureA, 10, 20)},
         {"30,40 8x8"},
         {"fill 7 at 30,40 8x8"}},
        {"two far apart pictures moved: two areas",
         {fill(7), blit(PictureA, 10, 21), blit(PictureB, 200, 150)},
         {"10,20 8x9", "30,40 8x8", "200,150 8x8"},
         {"fill 7 at 10,20 8x9", "1 part 0,0 8x8 at 10,21 8x8", "fill 7 at 30,40 8x8", "fill 7 at 200,150 8x8",
          "2 part 0,0 8x8 at 200,150 8x8"}},
        {"the same pictures drawn in another order",
         {fill(7), blit(PictureB, 30, 40), blit(PictureA, 10, 20)},
         {"10,20 8x8"},
         {"fill 7 at 10,20 8x8", "1 part 0,0 8x8 at 10,20 8x8"}},
        {"another fill colour: the whole screen",
         {fill(8), blit(PictureA, 10, 20), blit(PictureB, 30, 40)},
         {"0,0 320x240"},
         {"fill 8 at 0,0 320x240", "1 part 0,0 8x8 at 10,20 8x8", "2 part 0,0 8x8 at 30,40 8x8"}},
    };
    for (const Case& c : cases) {
        tovi::FrameRecord record;
        Screen screen;
        EXPECT_TRUE(send(record, menu, screen)) << "the first frame is always sent";
        EXPECT_EQ(screen.played.size(), menu.size());
        screen.played.clear();
        EXPECT_EQ(send(record, c.next, screen), !c.areas.empty()) << c.what;
        EXPECT_EQ(areas(record), c.areas) << c.what;
        EXPECT_EQ(screen.played, c.played) << c.what;
        // What was shown last is what the following frame is compared with.
        screen.played.clear();
        EXPECT_FALSE(send(record, c.next, screen)) << c.what << ", repeated";
        EXPECT_TRUE(screen.played.empty()) << c.what;
    }
}

TEST(FrameRecord, OverlappingOrCrowdedAreasBecomeOneAndABigChangeTheWholeScreen)
{
    tovi::FrameRecord record;
    Screen screen;
    Frame many = {fill(1)};
    for (int i = 0; i < 20; ++i)
        many.push_back(blit(PictureA, 10 * i, 5 * i));
    send(record, many, screen);

    // A picture moved onto part of where it was: one area, every pixel played once.
    Frame overlapping = many;
    overlapping[1] = blit(PictureA, 4, 4);
    screen.played.clear();
    send(record, overlapping, screen);
    EXPECT_EQ(areas(record), (std::vector<std::string>{"0,0 12x12"}));
    EXPECT_EQ(
        screen.played,
        (std::vector<std::string>{"fill 1 at 0,0 12x12", "1 part 0,0 8x8 at 4,4 8x8", "1 part 0,0 2x7 at 10,5 2x7"}));

    // More separate areas than the limit: the one area around them all.
    Frame scattered = overlapping;
    for (std::size_t i = 1; i < scattered.size(); ++i)
        scattered[i].place.y += 1;
    send(record, scattered, screen);
    ASSERT_EQ(record.areas().size(), 1u);
    EXPECT_EQ(rect(record.areas().front()), "4,4 194x100");

    // Most of the screen changed: the draws are played once, uncut.
    Frame moved = scattered;
    moved.insert(moved.begin() + 1, {&PictureB, 1, tovi::Rect(0, 0, 300, 200), tovi::Rect(0, 0, 300, 200), 0});
    screen.played.clear();
    send(record, moved, screen);
    EXPECT_EQ(areas(record), (std::vector<std::string>{"0,0 320x240"}));
    EXPECT_EQ(screen.played.size(), moved.size());
}

TEST(FrameRecord, ReadBackPlaysWhatWasDrawnSoFarAndTheFrameEndsWithTheRest)
{
    tovi::FrameRecord record;
    Screen screen;
    const Frame frame = {fill(1), blit(PictureA, 0, 0), blit(PictureB, 5, 5)};
    send(record, frame, screen);
    screen.played.clear();

    // The same frame again, read back after its second draw: the screen must
    // hold the first two for the read, and the third follows at the flip even
    // though the frame repeats the last one.
    record.add(frame[0]);
    record.add(frame[1]);
    record.playUnplayed(screen.player());
    EXPECT_EQ(screen.played, (std::vector<std::string>{"fill 1 at 0,0 320x240", "1 part 0,0 8x8 at 0,0 8x8"}));
    record.playUnplayed(screen.player());
    EXPECT_EQ(screen.played.size(), 2u) << "nothing is played twice";
    record.add(frame[2]);
    EXPECT_TRUE(record.finish(Width, Height, screen.player()));
    EXPECT_EQ(
        screen.played,
        (std::vector<std::string>{"fill 1 at 0,0 320x240", "1 part 0,0 8x8 at 0,0 8x8", "2 part 0,0 8x8 at 5,5 8x8"}));
}

TEST(FrameRecord, AForgottenScreenGetsTheNextFrameWhole)
{
    tovi::FrameRecord record;
    Screen screen;
    const Frame frame = {fill(1), blit(PictureA, 0, 0)};
    send(record, frame, screen);
    record.forget();
    screen.played.clear();
    EXPECT_TRUE(send(record, frame, screen));
    EXPECT_EQ(screen.played.size(), frame.size());
}

}  // namespace
