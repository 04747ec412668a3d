// Renders the front-end screens through the real loop into BMP files for looking at.
// Run by hand: palletto_tests --gtest_also_run_disabled_tests --gtest_filter='Screenshots.*'
// (from build/run); PALLETTO_SHOTS names the folder, build/shots by default.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Application.h"
#include "support/Harness.h"
#include "support/ScreenDriver.h"

using tovi::Button;

namespace {

// The folder comes from PALLETTO_SHOTS when it is set, otherwise from the build-time
// PALLETTO_RUN_DIR.
std::string shotsFolder()
{
    const char* folder = std::getenv("PALLETTO_SHOTS");
    return folder ? folder : PALLETTO_RUN_DIR "/../shots";
}

void shoot(const std::string& name)
{
    const std::string folder = shotsFolder();
    // With -p, mkdir also makes missing parent folders and succeeds when the folder already
    // exists, so every shot can call it; the single quotes keep a path with spaces as one
    // argument.
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    const std::string path = folder + "/" + name + ".bmp";
    // SDL_SaveBMP returns 0 on success; the path is printed with any failure.
    EXPECT_EQ(SDL_SaveBMP(tovi::Application::instance().getWindow().getScreen(), path.c_str()), 0) << path;
}

// The button is released straight after the press, so it is not still held when the next tap
// comes.
void tap(Button b)
{
    screens::press(b);
    screens::release();
}

TEST(Screenshots, DISABLED_FrontEnd)
{
    screens::startOnSplash();
    harness::steps(1);
    shoot("splash");

    screens::enter("menu");
    harness::steps(1);
    shoot("menu");
    for (int item = 0; item < 4; ++item) {
        tap(Button::Down);
        shoot("menu_" + std::to_string(item));
    }

    screens::enter("howtoplay");
    for (int page = 1; page <= 4; ++page) {
        harness::steps(1);
        shoot("howtoplay_" + std::to_string(page));
        tap(Button::B);
    }
    shoot("howtoplay_black");

    screens::enter("credits");
    for (int shot = 0; shot < 20; ++shot) {
        // Numbers below 10 get a leading zero so the files sort in shot order, credits_00 to
        // credits_19.
        shoot("credits_" + std::string(shot < 10 ? "0" : "") + std::to_string(shot));
        // The 300 steps between shots let the credits screen move on before the next picture is
        // taken.
        harness::steps(300);
    }
}

}  // namespace
