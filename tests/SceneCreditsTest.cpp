#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Application.h"
#include "Harness.h"
#include "Screen.h"
#include "ScreenDriver.h"
#include "scenes/SceneCredits.h"

using tovi::Button;

namespace {

class Credits : public testing::Test {
protected:
    void SetUp() override
    {
        screens::startOnSplash();
        screens::enter("credits");
    }

    static SceneCredits& credits()
    {
        auto* scene = dynamic_cast<SceneCredits*>(tovi::Application::instance().getCurrentScene());
        if (!scene)
            throw std::runtime_error("the credits are not showing");
        return *scene;
    }
    static const std::vector<std::unique_ptr<Text>>& lines() { return credits().getLines(); }
    static float lastY() { return lines().back()->getPosition().y; }
};

// The roll's layout: it starts below the screen with its large centred
// title; each line stands 50 pixels below the one before, or 25 when it is a
// small one (the names under a heading); a line is centred on the screen or
// starts at its size's indent (names further in than headings).
TEST_F(Credits, RollHasItsLinesSizesGapsAndIndents)
{
    // Lay the roll out afresh: entering the credits already ran one step of scrolling.
    screens::enter("credits");
    credits().unload();
    credits().load();
    ASSERT_GT(lines().size(), 2u);
    Text& title = *lines().front();
    EXPECT_EQ(title.getText(), "CREDITS");
    EXPECT_EQ(title.getSize(), Large);
    EXPECT_GE(title.getPosition().y, 240.0f) << "the roll starts below the screen";
    const float indent[] = {76.0f, 60.0f, 30.0f};
    int centred = 0;
    int names = 0;
    for (std::size_t i = 0; i < lines().size(); ++i) {
        Text& line = *lines()[i];
        SCOPED_TRACE(testing::Message() << "line " << i + 1 << " \"" << line.getText() << "\"");
        if (i > 0) {
            const float gap = line.getSize() == Small ? 25.0f : 50.0f;
            EXPECT_FLOAT_EQ(line.getPosition().y - lines()[i - 1]->getPosition().y, gap);
        }
        const float middle = line.getPosition().x + static_cast<float>(line.getWidth()) * 0.5f;
        if (std::fabs(middle - 160.0f) <= 0.5f && line.getPosition().x != indent[line.getSize()]) {
            ++centred;
        } else {
            EXPECT_FLOAT_EQ(line.getPosition().x, indent[line.getSize()]);
            names += line.getSize() == Small && !line.getText().empty();
        }
    }
    EXPECT_GT(centred, 1) << "the title and the closing lines are centred";
    EXPECT_GT(names, 1) << "names stand under their headings";
}

// Two roles are credited to the same people as two others.
TEST_F(Credits, SharedRolesNameTheSamePeople)
{
    screens::enter("credits");
    const auto nameUnder = [](const std::string& heading) -> std::string {
        for (std::size_t i = 0; i + 1 < lines().size(); ++i)
            if (lines()[i]->getText() == heading)
                return lines()[i + 1]->getText();
        ADD_FAILURE() << "no heading " << heading;
        return std::string();
    };
    EXPECT_EQ(nameUnder("Engine Programmer"), nameUnder("Producer")) << "the engine programmer is the producer";
    EXPECT_EQ(nameUnder("Game Music"), nameUnder("Menu Music")) << "game music credited as the menu music";
}

TEST_F(Credits, EveryLineFitsAcrossThePanelWithTheShippedFont)
{
    ASSERT_GT(Text("A", 0.0f, 0.0f, Small).getWidth(), 0) << "the font is missing from media/";
    const tovi::Rect roll = SceneCredits::rollArea();
    for (const auto& line : lines()) {
        SCOPED_TRACE(line->getText());
        EXPECT_GE(line->getPosition().x, static_cast<float>(roll.x + 2));
        EXPECT_LE(line->getPosition().x + static_cast<float>(line->getWidth()),
                  static_cast<float>(roll.x + roll.w - 2));
    }
}

// At every moment of the roll, from its start through lines crossing the
// window's top and bottom edges to its stop, the screen outside the roll's
// window is the background and the footer alone: no glyph shows over the
// panel's edges or the footer. The footer's texts lie inside the panel, and
// "BACK" inside its button.
TEST_F(Credits, NoTextCrossesThePanelOrTheFooterAtAnyMoment)
{
    const tovi::Rect roll = SceneCredits::rollArea();
    const tovi::Rect back = SceneCredits::backArea();
    const auto within = [](const tovi::Rect& area, Text text, int margin) {
        const tovi::Vector2f at = text.getPosition();
        return at.x >= static_cast<float>(area.x + margin) && at.y >= static_cast<float>(area.y + margin) &&
            at.x + static_cast<float>(text.getWidth()) <= static_cast<float>(area.x + area.w - margin) &&
            at.y + static_cast<float>(text.getHeight()) <= static_cast<float>(area.y + area.h - margin);
    };
    ASSERT_NE(credits().getBackLabel(), nullptr);
    EXPECT_TRUE(within(back, *credits().getBackLabel(), 1)) << "\"BACK\" inside its button";
    // The footer: the panel ("general") below the roll's window, down to its bottom rim.
    const tovi::Rect footer(roll.x, roll.y + roll.h + 1, roll.w, 235 - (roll.y + roll.h + 1));
    EXPECT_TRUE(within(footer, *credits().getHint(), 1)) << "the hint inside the panel's footer";

    const float startY = lines().front()->getPosition().y;
    int at = 0;
    // The title entering at the bottom, lines crossing both edges, the roll stopped.
    for (int moment : {40, 500, 1200, 2500, 4000, 5800}) {
        SCOPED_TRACE(testing::Message() << "step " << moment);
        harness::steps(moment - at);
        at = moment;
        const std::vector<std::uint16_t> frame = screen::snapshot();
        // The same frame with every line moved off the screen: what must show outside the window.
        std::vector<float> ys;
        for (const auto& line : lines()) {
            ys.push_back(line->getPosition().y);
            line->getPosition().y = 1000.0f;
        }
        credits().draw();
        const std::vector<std::uint16_t> bare = screen::snapshot();
        for (std::size_t i = 0; i < ys.size(); ++i)
            lines()[i]->getPosition().y = ys[i];
        int strays = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool inRoll = x >= roll.x && x < roll.x + roll.w && y >= roll.y && y < roll.y + roll.h;
                const std::size_t i = static_cast<std::size_t>(y * 320 + x);
                strays += !inRoll && frame[i] != bare[i];
            }
        EXPECT_EQ(strays, 0) << "pixels of the roll outside its window";
    }
    EXPECT_LT(lines().front()->getPosition().y, startY - 1000.0f) << "the roll moved between the moments";
}

TEST_F(Credits, RollsUpAtAThirdOfAPixelPerStepAndStopsForGood)
{
    std::vector<float> previous;
    for (const auto& line : lines())
        previous.push_back(line->getPosition().y);
    EXPECT_NEAR(previous.front(), 250.0f - 0.3f, 1e-3f) << "entering runs one step";
    EXPECT_FALSE(SceneCredits::isInDrawBand(previous.front())) << "the roll starts below the screen";

    int steps = 0;
    int firstVisible = -1;
    bool stopped = false;
    while (!stopped && steps < 6000) {
        harness::steps(1);
        ++steps;
        stopped = lines().front()->getPosition().y == previous.front();
        for (std::size_t i = 0; i < lines().size(); ++i) {
            const float y = lines()[i]->getPosition().y;
            // All lines move together, by 0.3 or, once stopped, not at all.
            if (stopped)
                ASSERT_EQ(y, previous[i]) << "line " << i + 1 << " after " << steps << " steps";
            else
                ASSERT_NEAR(previous[i] - y, 0.3f, 1e-3f) << "line " << i + 1 << " after " << steps << " steps";
            previous[i] = y;
        }
        if (firstVisible < 0 && SceneCredits::isInDrawBand(previous.front()))
            firstVisible = steps;
    }
    ASSERT_TRUE(stopped);
    // 250 - 0.3 n < 240 from the 34th step on; the first step ran on entering.
    EXPECT_EQ(firstVisible, 33);
    EXPECT_LE(lastY(), 120.0f);
    EXPECT_GT(lastY(), 119.7f);
    // About (1825 - 120) / 0.3 steps, a little under a minute.
    EXPECT_NEAR(steps, 5684, 3);

    harness::steps(500);
    for (std::size_t i = 0; i < lines().size(); ++i)
        EXPECT_EQ(lines()[i]->getPosition().y, previous[i]);
}

TEST_F(Credits, DrawsOnlyLinesInTheBandAroundTheScreen)
{
    struct Case {
        float y;
        bool drawn;
    };
    const Case cases[] = {{-40.0f, false}, {-39.9f, true}, {0.0f, true}, {239.9f, true}, {240.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(SceneCredits::isInDrawBand(c.y), c.drawn) << c.y;
}

// Only Start (Escape) leaves the program; B (Return), X (Backspace) and a
// click on "BACK" go back to the menu; nothing else does anything.
TEST_F(Credits, StartQuitsBackGoesToTheMenuTheRestDoNothing)
{
    enum class Effect { Nothing, Menu, Quit };
    struct Case {
        const char* name;
        std::uint16_t buttons;
        bool touch;
        int x;
        int y;
        Effect effect;
    };
    const tovi::Rect back = SceneCredits::backArea();
    const Case cases[] = {
        {"Start", tovi::mask(Button::Start), false, 0, 0, Effect::Quit},
        {"B", tovi::mask(Button::B), false, 0, 0, Effect::Menu},
        {"X", tovi::mask(Button::X), false, 0, 0, Effect::Menu},
        {"a click on BACK", 0, true, back.x + 3, back.y + back.h - 3, Effect::Menu},
        {"a click on the roll", 0, true, 160, 120, Effect::Nothing},
        {"a click beside BACK", 0, true, back.x + back.w + 2, back.y + 5, Effect::Nothing},
        {"A, Y and Select", tovi::mask(Button::A | Button::Y | Button::Select), false, 0, 0, Effect::Nothing},
        {"d-pad, L, R and volume",
         tovi::mask(Button::Up | Button::Down | Button::Left | Button::Right | Button::L | Button::R |
                    Button::VolumeUp | Button::VolumeDown),
         false, 0, 0, Effect::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screens::enter("credits");
        harness::steps(1);
        if (c.touch)
            screens::touch(c.x, c.y);
        else
            harness::holdUntilSeen(c.buttons);
        harness::steps(c.effect == Effect::Nothing ? 200 : 0);
        EXPECT_EQ(screens::quitRequested(), c.effect == Effect::Quit);
        EXPECT_EQ(screens::sceneRequests(),
                  c.effect == Effect::Menu ? std::vector<std::string>{"menu"} : std::vector<std::string>{});
        // The loop cannot run on after a quit: take the request back.
        harness::dropMessages();
        harness::releaseUntilSeen();
        screens::lift();
    }
}

TEST_F(Credits, StartHeldFromTheMenuMustBeReleasedThenEndsTheProgram)
{
    screens::enter("menu");
    harness::holdUntilSeen(Button::Start);
    harness::steps(1);
    ASSERT_EQ(harness::currentScene(), "credits");
    harness::steps(100);
    EXPECT_FALSE(screens::quitRequested());

    harness::releaseUntilSeen();
    harness::holdUntilSeen(Button::Start);
    ASSERT_TRUE(screens::quitRequested());
    harness::steps(1);
    EXPECT_FALSE(tovi::Application::instance().isRunning());
}

}  // namespace
