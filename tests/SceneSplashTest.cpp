#include <gtest/gtest.h>

#include "Application.h"
#include "Harness.h"
#include "ScreenDriver.h"
#include "Version.h"
#include "scenes/SceneSplash.h"

using tovi::Button;

namespace {

SceneSplash& splash()
{
    auto* scene = dynamic_cast<SceneSplash*>(tovi::Application::instance().getCurrentScene());
    if (!scene)
        throw std::runtime_error("the splash screen is not showing");
    return *scene;
}

TEST(SceneSplash, ShowsItsFourLinesAgainOnEveryVisit)
{
    struct Expected {
        std::string text;
        int size;
        float x;
        float y;
    };
    screens::startOnSplash();
    for (int visit = 0; visit < 2; ++visit) {
        const auto& texts = splash().getTexts();
        ASSERT_EQ(texts.size(), 4u);
        // The version line hugs the right edge whatever its measured width.
        const float versionX = 320.0f - 6.0f - static_cast<float>(texts[3]->getWidth());
        const Expected expected[] = {
            {"Tovi Works Studios", Medium, 58.0f, 100.0f},
            {"presents", Small, 124.0f, 130.0f},
            {"a R.O.V.E. February 2010 entry", Small, 6.0f, 224.0f},
            {std::string("v") + PallettoVersion, Small, versionX, 224.0f},
        };
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(texts[i]->getText(), expected[i].text);
            EXPECT_EQ(texts[i]->getSize(), expected[i].size);
            EXPECT_FLOAT_EQ(texts[i]->getPosition().x, expected[i].x);
            EXPECT_FLOAT_EQ(texts[i]->getPosition().y, expected[i].y);
        }
        screens::enter("menu");
        screens::enter("splash");
    }
}

TEST(SceneSplash, HoldingAFromTheStartLeavesOnTheSecondStep)
{
    screens::startOnSplash();
    harness::hold(Button::A);
    // The first step's update sees the mask of no poll yet: nothing held.
    harness::steps(1);
    EXPECT_TRUE(screens::sceneRequests().empty());
    harness::steps(1);
    EXPECT_EQ(screens::sceneRequests(), std::vector<std::string>{"menu"});
    harness::steps(1);
    EXPECT_EQ(harness::currentScene(), "menu");
    EXPECT_TRUE(screens::sceneRequests().empty());
}

TEST(SceneSplash, FaceButtonsAndTouchLeaveTheRestDoNot)
{
    screens::startOnSplash();
    for (const screens::ExitInput& c : screens::exitInputs()) {
        SCOPED_TRACE(c.name);
        screens::enter("splash");
        if (c.touch)
            screens::touch(160, 120);
        else
            harness::hold(c.buttons);
        harness::steps(300);
        EXPECT_EQ(harness::currentScene(), c.acts ? "menu" : "splash");
        harness::releaseUntilSeen();
        screens::lift();
    }
}

}  // namespace
