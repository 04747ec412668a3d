#include "Input.h"

#include <SDL.h>

#include "Platform.h"
#include "RenderWindow.h"

namespace tovi {

namespace {

// The desktop keyboard stands in for the handheld's controls. Keys marked as
// typing give a character instead while text entry is on.
struct KeyMapping {
    int key;
    Button bit;
    bool types;
};
constexpr KeyMapping KeyTable[] = {
    {SDLK_RIGHT, Button::Right, false},
    {SDLK_UP, Button::Up, false},
    {SDLK_LEFT, Button::Left, false},
    {SDLK_DOWN, Button::Down, false},
    {SDLK_RETURN, Button::B, true},
    {SDLK_KP_ENTER, Button::B, true},
    {SDLK_SPACE, Button::B, true},
    {SDLK_ESCAPE, Button::Start, false},
    {SDLK_p, Button::Start, true},
    {SDLK_BACKSPACE, Button::X, true},
    {SDLK_PLUS, Button::VolumeUp, false},
    {SDLK_KP_PLUS, Button::VolumeUp, false},
    // The key that carries "+" on US layouts.
    {SDLK_EQUALS, Button::VolumeUp, false},
    {SDLK_MINUS, Button::VolumeDown, false},
    {SDLK_KP_MINUS, Button::VolumeDown, false},
    {SDLK_TAB, Button::L, false},
};
static_assert(sizeof(KeyTable) / sizeof(KeyTable[0]) <= 32, "one bit of heldKeys per entry");

int keyEntry(int key)
{
    for (std::size_t i = 0; i < sizeof(KeyTable) / sizeof(KeyTable[0]); ++i) {
        if (KeyTable[i].key == key)
            return static_cast<int>(i);
    }
    return -1;
}

// The character a key press types, or 0. Return, Enter and Backspace are
// taken from the key itself: not every SDL gives them a character.
char typedCharacter(int key, std::uint16_t character)
{
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        return '\n';
    if (key == SDLK_BACKSPACE)
        return '\b';
    // The symbols of printable keys are their unshifted ASCII characters.
    if (character == 0 && key >= 0x20 && key < 0x7F)
        character = static_cast<std::uint16_t>(key);
    if (character >= 0x20 && character < 0x7F)
        return static_cast<char>(character);
    return 0;
}

// SDL joystick button numbers of the handheld, in the order of the mask bits.
struct ButtonMapping {
    Button bit;
    int joystickButton;
};
constexpr ButtonMapping ButtonTable[] = {
    {Button::Right, 6}, {Button::Up, 0}, {Button::Left, 2},        {Button::Down, 4},      {Button::B, 13},
    {Button::Y, 15},    {Button::A, 12}, {Button::X, 14},          {Button::Start, 8},     {Button::Select, 9},
    {Button::L, 10},    {Button::R, 11}, {Button::VolumeDown, 17}, {Button::VolumeUp, 16},
};
// The pad's diagonals have no bits of their own: each sets its two directions.
constexpr ButtonMapping DiagonalTable[] = {
    {Button::Right | Button::Up, 7},
    {Button::Up | Button::Left, 1},
    {Button::Left | Button::Down, 3},
    {Button::Right | Button::Down, 5},
};
}  // namespace

Input::Input()
    : platform(&buildPlatform()), buttons(0), open_(false), pressedInDrain(false), releasePending(false), heldKeys(0),
      tappedKeyButtons(0), joystickPresses(0), textEntry(false), gamepadUsed(false), ownPadLayout(false),
      tappedPadButtons(0), padsLooked(false)
{
}

Input::~Input() { closeJoysticks(); }

void Input::open(Platform& platform_)
{
    platform = &platform_;
    open_ = true;
    buttons = 0;
    padsLooked = false;
    if (platform->padsMayBePresent())
        openJoysticks();
}

void Input::close()
{
    closeJoysticks();
    open_ = false;
}

void Input::beginEvents()
{
    if (releasePending)
        record.pointerDown = false;
    releasePending = false;
    pressedInDrain = false;
    record.typed.clear();
    record.focusLost = false;
    record.buttons = buttons;
}

bool Input::handle(const SDL_Event& event, const RenderWindow& window)
{
    switch (event.type) {
    case SDL_MOUSEMOTION:
        record.pointerX = window.screenX(event.motion.x);
        record.pointerY = window.screenY(event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // The press keeps the position of the last motion: touch screens
        // report the point with a motion event just before the press.
        pressPointer();
        return true;
    case SDL_MOUSEBUTTONUP: releasePointer(); return true;
    case SDL_KEYDOWN: pressKey(event.key.keysym.sym, static_cast<std::uint16_t>(event.key.keysym.unicode)); return true;
    case SDL_KEYUP: releaseKey(event.key.keysym.sym); return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // The handheld's own buttons are polled in its numbering; a
        // desktop pad's buttons go through its layout.
        if (isHandheld()) {
            if (event.jbutton.which == 0 && event.type == SDL_JOYBUTTONDOWN)
                pressJoystickButton(event.jbutton.button);
        } else {
            padButton(event.jbutton.which, event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        }
        return true;
    case SDL_JOYHATMOTION:
        if (!isHandheld())
            padHat(event.jhat.which, event.jhat.value);
        return true;
    case SDL_JOYAXISMOTION:
        if (!isHandheld())
            padAxis(event.jaxis.which, event.jaxis.axis, event.jaxis.value);
        return true;
    case SDL_ACTIVEEVENT:
        // Losing the pointer alone is no reason to stop: it only left the window.
        if (!event.active.gain && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)))
            record.focusLost = true;
        return true;
    default: return false;
    }
}

void Input::poll()
{
    // A button pressed and let go between two polls still counts once.
    const std::uint32_t presses = joystickPresses;
    joystickPresses = 0;
    const auto down = [this, presses](int button) {
        return isJoystickButtonDown(button) || (presses & (1u << button)) != 0;
    };
    for (const ButtonMapping& entry : ButtonTable) {
        if (down(entry.joystickButton))
            buttons = static_cast<std::uint16_t>(buttons | mask(entry.bit));
        else
            buttons = static_cast<std::uint16_t>(buttons & ~mask(entry.bit));
    }
    for (const ButtonMapping& entry : DiagonalTable) {
        if (down(entry.joystickButton))
            buttons = static_cast<std::uint16_t>(buttons | mask(entry.bit));
    }
    buttons = static_cast<std::uint16_t>(buttons | keyButtons() | padButtons());
    tappedKeyButtons = 0;
    tappedPadButtons = 0;
}

void Input::setTextEntry(bool on)
{
    textEntry = on;
    // SDL works out characters only when asked to.
    if (open_)
        SDL_EnableUNICODE(on ? 1 : 0);
}

Controls Input::getControls() const
{
    if (isHandheld())
        return Controls::Handheld;
    return gamepadUsed ? Controls::Gamepad : Controls::Keyboard;
}

void Input::pressPointer()
{
    record.pointerDown = true;
    pressedInDrain = true;
    releasePending = false;
}

void Input::releasePointer()
{
    // A press and its release read in one drain: the step sees the press, the
    // next step the release.
    if (pressedInDrain)
        releasePending = true;
    else
        record.pointerDown = false;
}

void Input::pressKey(int key, std::uint16_t character)
{
    gamepadUsed = false;
    const int entry = keyEntry(key);
    if (textEntry && (entry < 0 || KeyTable[entry].types)) {
        const char c = typedCharacter(key, character);
        if (c)
            record.typed += c;
        return;
    }
    if (entry < 0)
        return;
    heldKeys |= 1u << entry;
    tappedKeyButtons = static_cast<std::uint16_t>(tappedKeyButtons | mask(KeyTable[entry].bit));
}

void Input::releaseKey(int key)
{
    const int entry = keyEntry(key);
    if (entry >= 0)
        heldKeys &= ~(1u << entry);
}

std::uint16_t Input::keyButtons() const
{
    std::uint16_t held = tappedKeyButtons;
    for (std::size_t i = 0; i < sizeof(KeyTable) / sizeof(KeyTable[0]); ++i) {
        if (heldKeys & (1u << i))
            held = static_cast<std::uint16_t>(held | mask(KeyTable[i].bit));
    }
    return held;
}

void Input::pressJoystickButton(int button)
{
    gamepadUsed = true;
    if (button >= 0 && button < 32)
        joystickPresses |= 1u << button;
}

bool Input::isJoystickButtonDown(int button) const
{
    return platform->isJoystickButtonDown(joysticks.empty() ? nullptr : joysticks.front(), button);
}

void Input::openJoysticks()
{
    padsLooked = true;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_Joystick* opened = SDL_JoystickOpen(i);
        if (!opened)
            continue;
        joysticks.push_back(opened);
        const char* name = SDL_JoystickName(i);
        pad(i).layout = ownPadLayout ? padLayout : padLayoutFor(name ? name : "");
    }
    SDL_JoystickEventState(SDL_ENABLE);
}

void Input::closeJoysticks()
{
    for (SDL_Joystick* opened : joysticks)
        SDL_JoystickClose(opened);
    joysticks.clear();
}

void Input::watchJoysticks(std::uint64_t step)
{
    // Every two seconds at 100 steps a second: reading the list costs a
    // scan of the input devices, which a player never notices at this rate.
    constexpr std::uint64_t RescanSteps = 200;
    if (!open_ || !joysticks.empty() || isHandheld() || !platform->padsMayBePresent())
        return;
    // The first step after a pad may have come looks at once.
    if (padsLooked && step % RescanSteps != 0)
        return;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
        openJoysticks();
}

Input::Pad& Input::pad(int index)
{
    if (index >= static_cast<int>(pads.size())) {
        Pad fresh;
        fresh.layout = ownPadLayout ? padLayout : padLayoutFor("");
        pads.resize(static_cast<std::size_t>(index) + 1, fresh);
    }
    return pads[static_cast<std::size_t>(index)];
}

void Input::setPadLayout(const PadLayout& layout)
{
    ownPadLayout = true;
    padLayout = layout;
    for (Pad& each : pads)
        each.layout = layout;
}

void Input::padButton(int index, int button, bool down)
{
    if (index < 0 || button < 0 || button >= 32)
        return;
    Pad& p = pad(index);
    gamepadUsed = true;
    if (down) {
        p.buttonsDown |= 1u << button;
        tappedPadButtons = static_cast<std::uint16_t>(tappedPadButtons | p.layout.buttons[button]);
    } else {
        p.buttonsDown &= ~(1u << button);
    }
}

void Input::padHat(int index, int position)
{
    if (index < 0)
        return;
    Pad& p = pad(index);
    gamepadUsed = true;
    p.hat = hatDirections(position);
    tappedPadButtons = static_cast<std::uint16_t>(tappedPadButtons | p.hat);
}

void Input::padAxis(int index, int axis, int value)
{
    if (index < 0 || axis > 1)
        return;
    Pad& p = pad(index);
    (axis == 0 ? p.stickX : p.stickY) = value;
    // A resting stick drifts a little: only a real lean counts as playing
    // with the pad. The stick is read as where it stands: the positions it
    // passes on the way are no presses.
    if (stickDirections(p.stickX, p.stickY))
        gamepadUsed = true;
}

std::uint16_t Input::padButtons() const
{
    std::uint16_t held = tappedPadButtons;
    for (const Pad& p : pads) {
        for (int button = 0; button < 32; ++button) {
            if (p.buttonsDown & (1u << button))
                held = static_cast<std::uint16_t>(held | p.layout.buttons[button]);
        }
        held = static_cast<std::uint16_t>(held | p.hat | stickDirections(p.stickX, p.stickY));
    }
    return held;
}

}  // namespace tovi
