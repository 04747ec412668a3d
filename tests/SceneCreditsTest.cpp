#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Application.h"
#include "Harness.h"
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
    const float indent[] = {100.0f, 60.0f, 30.0f};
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
            harness::holdUntilSeen(c.buttons);
        harness::steps(c.acts ? 0 : 200);
        EXPECT_EQ(screens::quitRequested(), c.acts);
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
