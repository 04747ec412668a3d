// Joystick buttons into the button mask, pointer events, the timer and the window's life cycle.
#include <SDL.h>
#include <gtest/gtest.h>

#include "Harness.h"
#include "Screen.h"
#include "Timer.h"

using tovi::Button;

namespace {
std::uint16_t maskAfterHolding(std::initializer_list<int> joystickButtons)
{
    harness::app();
    harness::releaseAll();
    for (int b : joystickButtons)
        harness::holdJoystickButton(b, true);
    tovi::Application::instance().pollButtons();
    return tovi::Application::instance().getWindow().getButtons();
}
}  // namespace

TEST(Input, JoystickButtonsMapOntoTheMask)
{
    const struct {
        int joystickButton;
        std::uint16_t bits;
    } cases[] = {
        {6, 0x0001},  {0, 0x0002},  {2, 0x0004},  {4, 0x0008},  {13, 0x0010}, {15, 0x0020},
        {12, 0x0040}, {14, 0x0080}, {8, 0x0100},  {9, 0x0200},  {10, 0x0400}, {11, 0x0800},
        {17, 0x1000}, {16, 0x2000}, {7, 0x0003},  {1, 0x0006},  {3, 0x000C},  {5, 0x0009},
        {18, 0x0000}, {19, 0x0000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maskAfterHolding({c.joystickButton}), c.bits) << "button " << c.joystickButton;
    EXPECT_EQ(maskAfterHolding({}), 0);
}

TEST(Input, DiagonalSetsBothDirectionsAndTestsMatchAnyBit)
{
    maskAfterHolding({7});
    const tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    EXPECT_TRUE(window.isButtonDown(Button::Right));
    EXPECT_TRUE(window.isButtonDown(Button::Up));
    EXPECT_FALSE(window.isButtonDown(Button::Left));
    maskAfterHolding({0});
    EXPECT_TRUE(window.isButtonDown(Button::Right | Button::Up));
    // A diagonal never clears a direction held on its own.
    EXPECT_EQ(maskAfterHolding({2, 7}), 0x0007);
}

TEST(Input, PointerPressReportsThePositionOfTheLastMotion)
{
    harness::app();
    harness::start();
    const tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    harness::pointerPress();
    harness::steps(1);
    EXPECT_TRUE(window.isPointerDown());
    EXPECT_EQ(window.getPointerX(), 0.0f);
    EXPECT_EQ(window.getPointerY(), 0.0f);
    harness::pointerRelease();
    harness::pointerMove(60, 90);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 200;
    press.button.y = 10;
    SDL_PushEvent(&press);
    harness::steps(1);
    EXPECT_TRUE(window.isPointerDown());
    EXPECT_EQ(window.getPointerX(), 60.0f);
    EXPECT_EQ(window.getPointerY(), 90.0f);
    harness::pointerRelease();
    harness::steps(1);
    EXPECT_FALSE(window.isPointerDown());
}

TEST(Timer, ElapsedTimeIsSecondsSinceResetAcrossTickWrapAround)
{
    std::uint32_t ms = 0xFFFFFF00u;
    tovi::Timer::setClock([&ms] { return ms; });
    tovi::Timer timer;
    EXPECT_EQ(timer.getElapsedTime(), 0.0f);
    ms += 1500;  // wraps past zero
    EXPECT_FLOAT_EQ(timer.getElapsedTime(), 1.5f);
    timer.reset();
    EXPECT_EQ(timer.getElapsedTime(), 0.0f);
    tovi::Timer::setClock(nullptr);
}

TEST(RenderWindow, OpensAndClosesOnce)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tovi::RenderWindow window;
    EXPECT_FALSE(window.isOpen());
    ASSERT_TRUE(window.create(320, 240, 16, "Palletto"));
    ASSERT_NE(window.getScreen(), nullptr);
    EXPECT_EQ(window.getScreen()->w, 320);
    EXPECT_EQ(window.getScreen()->h, 240);
    EXPECT_EQ(window.getScreen()->format->BitsPerPixel, 16);
    char* caption = nullptr;
    SDL_WM_GetCaption(&caption, nullptr);
    EXPECT_STREQ(caption, "Palletto");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK),
              static_cast<Uint32>(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u) << "its thread would wake every millisecond";
    window.close();
    EXPECT_FALSE(window.isOpen());
    window.close();
    EXPECT_FALSE(window.isOpen());
}

TEST(RenderWindow, ClearFillsTheScreenWithTheColourModulo256)
{
    harness::app();
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    window.clear(256 + 255, 0, 255);
    EXPECT_EQ(screen::pixel(160, 240 / 2), screen::mapped(255, 0, 255));
}
