#include <gtest/gtest.h>

#include <cmath>

#include "Application.h"
#include "SceneCredits.h"
#include "support/Harness.h"
#include "support/ScreenDriver.h"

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

TEST_F(Credits, RollHasItsLinesSizesGapsAndIndents)
{
    // nullptr: a line of our own wording. Starting heights before any scrolling.
    struct Row {
        const char* text;
        int size;
        bool centred;
        float y;
    };
    const Row rows[] = {
        {"CREDITS", Large, true, 250},
        {"", Medium, false, 300},
        {"Producer", Medium, false, 350},
        {nullptr, Small, false, 375},
        {"Game Design", Medium, false, 425},
        {"Tovi community", Small, false, 450},
        {"Game Programmer", Medium, false, 500},
        {nullptr, Small, false, 525},
        {"Engine Programmer", Medium, false, 575},
        {nullptr, Small, false, 600},
        {"Graphics", Medium, false, 650},
        {nullptr, Small, false, 675},
        {"Concept artist", Medium, false, 725},
        {nullptr, Small, false, 750},
        {"GP2x Testers", Medium, false, 800},
        {nullptr, Small, false, 825},
        {nullptr, Small, false, 850},
        {nullptr, Small, false, 875},
        {"Fonts", Medium, false, 925},
        {nullptr, Small, false, 950},
        {nullptr, Small, false, 975},
        {"Sound Effects", Medium, false, 1025},
        {nullptr, Small, false, 1050},
        {nullptr, Small, false, 1075},
        {nullptr, Small, false, 1100},
        {"Menu Music", Medium, false, 1150},
        {nullptr, Small, false, 1175},
        {"Highscore Music", Medium, false, 1225},
        {nullptr, Small, false, 1250},
        {"Game Music", Medium, false, 1300},
        {nullptr, Small, false, 1325},
        {"", Medium, false, 1375},
        {"Special thanks to", Medium, true, 1425},
        {nullptr, Small, true, 1450},
        {"Anyone who provided feedback", Small, true, 1475},
        {"Everyone who participated", Small, true, 1500},
        {"All the sponsors", Small, true, 1525},
        {nullptr, Small, true, 1550},
        {"", Medium, false, 1600},
        {"And a big shout-out to", Small, true, 1625},
        {nullptr, Small, true, 1650},
        {"", Medium, false, 1700},
        {"Thank you for playing", Medium, true, 1750},
        {"", Small, false, 1775},
        {nullptr, Medium, true, 1825},
    };
    const float indent[] = {100.0f, 60.0f, 30.0f};

    // Lay the roll out afresh: entering the credits already ran one step of scrolling.
    screens::enter("credits");
    credits().unload();
    credits().load();
    ASSERT_EQ(lines().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        Text& line = *lines()[i];
        SCOPED_TRACE(testing::Message() << "line " << i + 1 << " \"" << line.getText() << "\"");
        if (row.text)
            EXPECT_EQ(line.getText(), row.text);
        else
            EXPECT_FALSE(line.getText().empty());
        EXPECT_EQ(line.getSize(), row.size);
        EXPECT_FLOAT_EQ(line.getPosition().y, row.y);
        const float x = row.centred ? 160.0f - static_cast<float>(line.getWidth()) * 0.5f : indent[row.size];
        EXPECT_FLOAT_EQ(line.getPosition().x, x);
    }
    EXPECT_EQ(lines()[9]->getText(), lines()[3]->getText()) << "the engine programmer is the producer";
    EXPECT_EQ(lines()[30]->getText(), lines()[26]->getText()) << "game music credited as the menu music";
}

TEST_F(Credits, EveryLineFitsOnTheScreenWithTheShippedFont)
{
    ASSERT_GT(Text("A", 0.0f, 0.0f, Small).getWidth(), 0) << "the font is missing from media/";
    for (const auto& line : lines()) {
        SCOPED_TRACE(line->getText());
        EXPECT_GE(line->getPosition().x, 0.0f);
        EXPECT_LE(line->getPosition().x + static_cast<float>(line->getWidth()), 316.0f);
    }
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

TEST_F(Credits, AFreshPressOrTapQuitsOtherButtonsDoNot)
{
    for (const screens::ExitInput& c : screens::exitInputs()) {
        SCOPED_TRACE(c.name);
        screens::enter("credits");
        harness::steps(1);
        if (c.touch)
            screens::touch(300, 20);
        else
            screens::press(c.buttons);
        harness::steps(c.acts ? 0 : 200);
        EXPECT_EQ(screens::quitRequested(), c.acts);
        // The loop cannot run on after a quit: take the request back.
        MessageQueue::instance().clear();
        screens::release();
        screens::lift();
    }
}

TEST_F(Credits, StartHeldFromTheMenuMustBeReleasedThenEndsTheProgram)
{
    screens::enter("menu");
    screens::press(Button::Start);
    harness::steps(1);
    ASSERT_EQ(harness::currentScene(), "credits");
    harness::steps(100);
    EXPECT_FALSE(screens::quitRequested());

    screens::release();
    screens::press(Button::Start);
    ASSERT_TRUE(screens::quitRequested());
    harness::steps(1);
    EXPECT_FALSE(tovi::Application::instance().isRunning());
}

}  // namespace
