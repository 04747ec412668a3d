/*
 * Tests how Text measures and draws with the fixture font, in which each glyph has a colour of its
 * own, so a pixel shows which glyph drew it. Each test loads the catalogue and clears the screen
 * to black. glyph() maps a fixture colour into the screen's 16-bit format so it can be compared
 * with pixels. A width is the sum of glyph widths, each less the size's overlap. A character
 * without a glyph adds no width but still steps back by the overlap.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FixtureMedia.h"
#include "Screen.h"
#include "view/Text.h"

namespace {

// Fixture glyphs are 8 pixels wide (the space 5) and 8 high, each of its own colour.
class TextTest : public testing::Test {
protected:
    void SetUp() override
    {
        fixture::catalogue();
        screen::fill(0, 0, 0);
    }

    static std::uint16_t glyph(char character, int size)
    {
        const media::Rgba c = fixture::glyphColour(character, size);
        return screen::mapped(c.r, c.g, c.b);
    }
};

TEST_F(TextTest, WidthIsTheSumOfGlyphWidthsLessTheOverlap)
{
    struct Case {
        std::string text;
        int size;
        int width;
    };
    const Case cases[] = {
        {"", Small, 0},
        {"A", Small, 7},
        {"AB", Medium, 12},
        {"AB9", Large, 15},
        {"A B", Small, 7 + 4 + 7},
        {"ab", Small, 14},
        {"a!b", Small, 7 - 1 + 7},
        {"??", Large, -6},
        {"{|}~\x7f", Small, -5},
        {"\x80\xc1\xff", Medium, -6},
        {std::string("A\0B", 3), Small, 7 - 1 + 7},
        // The constructor stores any size; one outside the three measures and draws as Small.
        {"AB", 7, 14},
        {"AB", -1, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at size " << c.size);
        EXPECT_EQ(Text(c.text, 0.0f, 0.0f, c.size).getWidth(), c.width);
    }
}

TEST_F(TextTest, GlyphsAreLaidSideBySideAndOverlap)
{
    // Medium overlaps by 2: "A" at 10.6 → 10, the space at 16.6 → 16, "b"
    // (drawn as "B") at 19.6 → 19, "/" at 25.6 → 25, ending at column 32.
    Text text("A b/", 10.6f, 20.3f, Medium);
    text.draw();
    // Row 23 lies inside the glyph rows, which run from 20 to 27 because the y of 20.3 is
    // truncated to 20.
    const int row = 23;
    EXPECT_EQ(screen::pixel(9, row), screen::mapped(0, 0, 0));
    EXPECT_EQ(screen::pixel(10, row), glyph('A', Medium));
    EXPECT_EQ(screen::pixel(15, row), glyph('A', Medium));
    EXPECT_EQ(screen::pixel(16, row), glyph(' ', Medium));
    EXPECT_EQ(screen::pixel(19, row), glyph('B', Medium));
    EXPECT_EQ(screen::pixel(25, row), glyph('/', Medium));
    EXPECT_EQ(screen::pixel(32, row), glyph('/', Medium));
    EXPECT_EQ(screen::pixel(33, row), screen::mapped(0, 0, 0));
    // A later glyph overwrites the columns it overlaps, so the visible box of "A" ends at 15,
    // where the space begins, while "/" keeps all eight columns.
    EXPECT_EQ(screen::boundsOf(glyph('A', Medium)), (screen::Box{10, 20, 15, 27}));
    EXPECT_EQ(screen::boundsOf(glyph('/', Medium)), (screen::Box{25, 20, 32, 27}));
}

TEST_F(TextTest, LowerCaseLettersUseTheCapitals)
{
    // Each lower-case letter fills the full 8×8 box at the origin in its capital's colour, so no
    // lower-case glyph is drawn.
    for (char lower = 'a'; lower <= 'z'; ++lower) {
        const char upper = static_cast<char>(lower - 'a' + 'A');
        SCOPED_TRACE(std::string(1, lower));
        screen::fill(0, 0, 0);
        Text(std::string(1, lower), 0.0f, 0.0f, Large).draw();
        EXPECT_EQ(screen::boundsOf(glyph(upper, Large)), (screen::Box{0, 0, 7, 7}));
    }
    screen::fill(0, 0, 0);
    Text("Ab", 0.0f, 0.0f, Small).draw();
    const std::vector<std::uint16_t> mixed = screen::snapshot();
    screen::fill(0, 0, 0);
    Text("AB", 0.0f, 0.0f, Small).draw();
    EXPECT_EQ(screen::snapshot(), mixed);
}

TEST_F(TextTest, UnknownCharacterDrawsNothingAndStepsBack)
{
    // "A" covers columns 0–7 and "?" moves the pen back from 7 to 6, so "B" starts at 6 and
    // overwrites A's last two columns.
    Text("A?B", 0.0f, 0.0f, Small).draw();
    EXPECT_EQ(screen::pixel(5, 3), glyph('A', Small));
    EXPECT_EQ(screen::pixel(6, 3), glyph('B', Small)) << "B starts one column left of where A ends";

    screen::fill(0, 0, 0);
    const std::vector<std::uint16_t> blank = screen::snapshot();
    std::string high;
    // Every byte from 0x7B to 0xFF has no glyph, so the screen must stay exactly as blank as
    // before.
    for (int byte = 0x7B; byte <= 0xFF; ++byte)
        high.push_back(static_cast<char>(byte));
    Text(high, 0.0f, 0.0f, Small).draw();
    EXPECT_EQ(screen::snapshot(), blank);
}

TEST_F(TextTest, SetSizeIgnoresValuesAboveLarge)
{
    Text text("AB", 0.0f, 0.0f, Medium);
    for (unsigned ignored : {3u, 4u, UINT_MAX}) {
        text.setSize(ignored);
        EXPECT_EQ(text.getSize(), Medium);
        EXPECT_EQ(text.getWidth(), 12);
    }
    // At Large each glyph is 8−3 = 5 wide, giving 10; at Small each is 7, giving 14.
    text.setSize(Large);
    EXPECT_EQ(text.getWidth(), 10);
    text.setSize(Small);
    EXPECT_EQ(text.getWidth(), 14);
    text.draw();
    EXPECT_EQ(screen::pixel(0, 0), glyph('A', Small));
}

TEST_F(TextTest, ChangesShowAtTheNextDraw)
{
    Text text("A", 0.0f, 0.0f, Small);
    text.draw();
    text.setText("7");
    text.setPosition(tovi::Vector2f(50.0f, 60.0f));
    text.draw();
    EXPECT_EQ(screen::boundsOf(glyph('7', Small)), (screen::Box{50, 60, 57, 67}));
    // getPosition returns a reference, so adding 10 to y moves the text and the next draw lands at
    // y 70.
    text.getPosition().y += 10.0f;
    text.setSize(Large);
    text.draw();
    EXPECT_EQ(screen::boundsOf(glyph('7', Large)), (screen::Box{50, 70, 57, 77}));
}

}  // namespace
