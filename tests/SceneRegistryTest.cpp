// Switching scenes by name through the application's registry.
#include <gtest/gtest.h>

#include "Harness.h"
#include "ProbeScene.h"

namespace {
// Built during static initialisation, before any test runs, and never deleted; the tests reach
// them only through changeScene by the name given here.
ProbeScene* const menuLike = new ProbeScene("registry probe");
// Both probes use the name "twice"; the one constructed later is the one changeScene must pick.
ProbeScene* const replaced = new ProbeScene("twice");
ProbeScene* const replacement = new ProbeScene("twice");

using Log = std::vector<std::string>;
}  // namespace

// Expects no scene yet, so it has to run before every other test in the file.
TEST(SceneRegistry, FirstSwitchLoadsWithoutUnload)
{
    tovi::Application& app = tovi::Application::instance();
    ASSERT_EQ(app.getCurrentScene(), nullptr);
    ProbeScene::log().clear();
    app.changeScene("registry probe");
    EXPECT_EQ(ProbeScene::log(), Log{"registry probe:load"});
    EXPECT_EQ(app.getCurrentScene(), menuLike);
}

// The loop opens on the scene the game named first, not on one of its own choosing.
TEST(SceneRegistry, LoopStartsOnTheFirstSceneTheGameNamed)
{
    tovi::Application& app = harness::app();
    app.setFirstScene("registry probe");
    ProbeScene::log().clear();
    harness::start();
    EXPECT_EQ(app.getCurrentScene(), menuLike);
    EXPECT_EQ(ProbeScene::log(), Log{"registry probe:load"});
}

TEST(SceneRegistry, UnknownOrMiscapitalisedNamesChangeNothing)
{
    tovi::Application& app = tovi::Application::instance();
    app.changeScene("registry probe");
    ProbeScene::log().clear();
    // Only an exact match counts: a different case, a trailing space and the empty name each leave
    // the scene alone and log no unload or load.
    for (const char* name : {"no such scene", "Registry probe", "registry probe ", ""}) {
        app.changeScene(name);
        EXPECT_EQ(app.getCurrentScene(), menuLike) << name;
    }
    EXPECT_TRUE(ProbeScene::log().empty());
}

TEST(SceneRegistry, SwitchingToTheCurrentSceneRestartsIt)
{
    tovi::Application& app = tovi::Application::instance();
    app.changeScene("registry probe");
    ProbeScene::log().clear();
    // Naming the current scene again unloads it and then loads it, in that order.
    app.changeScene("registry probe");
    EXPECT_EQ(ProbeScene::log(), (Log{"registry probe:unload", "registry probe:load"}));
}

TEST(SceneRegistry, LaterRegistrationUnderTheSameNameWins)
{
    tovi::Application& app = tovi::Application::instance();
    app.changeScene("twice");
    EXPECT_EQ(app.getCurrentScene(), replacement);
    EXPECT_NE(app.getCurrentScene(), replaced);
}
