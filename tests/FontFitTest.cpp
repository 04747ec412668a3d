#include <gtest/gtest.h>

#include <string>

#include "Application.h"
#include "Harness.h"
#include "ResourceManager.h"
#include "Version.h"
#include "view/HudLayout.h"
#include "view/Text.h"

// The font's glyph widths decide whether the fixed layouts of the screens fit;
// these checks measure with the shipped glyphs and the game's own overlap rule.
namespace {
constexpr int W = 320;
constexpr int H = 240;

int width(const std::string& text, int size)
{
    harness::app();
    return Text(text, 0.0f, 0.0f, size).getWidth();
}

int glyphHeight(int size)
{
    static const char* const words[] = {"small", "medium", "large"};
    return ResourceManager::instance().getImage(std::string("A ") + words[size]).getHeight();
}
}  // namespace

TEST(FontFit, EveryGlyphHasAPictureInEverySize)
{
    harness::app();
    const std::string characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ /.,:;-\"";
    for (int size = Small; size <= Large; ++size)
        for (char c : characters) {
            // A missing glyph measures 0 - overlap, a real one more than its overlap.
            EXPECT_GT(width(std::string(1, c), size), 0) << "character '" << c << "' size " << size;
        }
    EXPECT_LT(glyphHeight(Small), glyphHeight(Medium));
    EXPECT_LT(glyphHeight(Medium), glyphHeight(Large));
}

TEST(FontFit, SplashLinesSitWhereTheScreenPutsThem)
{
    const int maker = width("Tovi Works Studios", Medium);
    EXPECT_NEAR(58 + maker / 2, W / 2, 10) << "maker's name, " << maker << " px wide from x 58";
    const int presents = width("presents", Small);
    EXPECT_NEAR(124 + presents / 2, W / 2, 10) << "\"presents\", " << presents << " px wide from x 124";
    const int subtitleEnd = 6 + width("a R.O.V.E. February 2010 entry", Small);
    const int versionStart = W - width(std::string("v") + PallettoVersion, Small) - 6;
    EXPECT_LE(subtitleEnd + 4, versionStart);
    EXPECT_LE(224 + glyphHeight(Small), H);
}

TEST(FontFit, HighScoreRowsKeepRankNameAndScoreApart)
{
    EXPECT_LT(30 + width("10.", Medium), 60);
    // The widest capital, fourteen times: the longest name the keyboard can type.
    int widest = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        widest = std::max(widest, width(std::string(1, c), Medium));
    const int nameEnd = 60 + 14 * widest;
    const int scoreStart = W - width("25.000", Medium) - 30;
    EXPECT_LT(nameEnd, scoreStart) << "a 14-letter name of the widest capital ends at " << nameEnd;
    // Rows stand 20 px apart; a taller glyph would cover the row below.
    EXPECT_LE(glyphHeight(Medium), 20);
    EXPECT_LE(2 + glyphHeight(Large), 35);
    EXPECT_LE(width("HIGHSCORES", Large), W);
}

TEST(FontFit, ScoreLineEndsLeftOfTheLifeSlots)
{
    const int scoreEnd = static_cast<int>(ScoreLeft) + width("SCORE   9999999", Medium);
    const int firstSlotLeft =
        W - LifeSlotsFromRight - ResourceManager::instance().getImage("life shadow").getWidth() / 2;
    EXPECT_LT(scoreEnd, firstSlotLeft);
    EXPECT_LE(H - static_cast<int>(ScoreRise) + glyphHeight(Medium), H);
}
