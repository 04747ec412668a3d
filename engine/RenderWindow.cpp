#include "RenderWindow.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "FrameRecord.h"
#include "Image.h"
#include "Platform.h"
#include "Rect.h"
#include "ScreenChanges.h"
#include "SdlRect.h"
#include "Sprite.h"

namespace tovi {

namespace {

// Copies the sprite's picture onto the screen where the sprite's bounds put
// it, only inside clip when one is given; SDL cuts it to the screen's edges.
// With a record the copy is kept there, to be played at the flip.
void blitSprite(const Sprite& sprite, SDL_Surface* target, const Rect* clip, FrameRecord* record)
{
    const Image* image = sprite.getImage();
    if (!target || !image || !image->getSurface())
        return;
    const Rect whole(0, 0, target->w, target->h);
    const Rect place = sprite.getBounds();
    // Only a sprite that meets the area reaches SDL, so its place always fits
    // SDL's 16-bit coordinates, however far off the screen the sprite stands.
    const Rect shown = place.intersection(clip ? clip->intersection(whole) : whole);
    if (shown.isEmpty())
        return;
    SDL_Rect destination = toSdl(place);
    if (!clip) {
        if (record)
            record->add({image->getSurface(), Rect(0, 0, image->getWidth(), image->getHeight()), place, 0});
        else
            SDL_BlitSurface(image->getSurface(), nullptr, target, &destination);
        return;
    }
    // A clip is a part of the picture: a source rectangle, not a clip
    // rectangle on the screen, which the browser's SDL does not honour.
    const Rect partOfPicture(shown.x - place.x, shown.y - place.y, shown.w, shown.h);
    if (record) {
        record->add({image->getSurface(), partOfPicture, shown, 0});
        return;
    }
    SDL_Rect part = toSdl(partOfPicture);
    destination = toSdl(shown);
    SDL_BlitSurface(image->getSurface(), &part, target, &destination);
}

// Plays one recorded draw onto the screen.
void playDraw(SDL_Surface* screen, const FrameRecord::Draw& draw)
{
    SDL_Rect place = toSdl(draw.place);
    if (!draw.picture) {
        SDL_FillRect(screen, &place, draw.colour);
        return;
    }
    SDL_Rect part = toSdl(draw.part);
    SDL_BlitSurface(static_cast<SDL_Surface*>(const_cast<void*>(draw.picture)), &part, screen, &place);
}

RenderWindow::JoystickReader& joystickReader()
{
    static RenderWindow::JoystickReader reader;
    return reader;
}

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

#ifdef __EMSCRIPTEN__

// The page's canvas is the only driver, and always shown.
bool visibleDriver(std::string&) { return true; }

#else

// Video drivers that show nobody a picture. SDL falls back to them on its own
// when it finds no display: classic SDL to drawing in the terminal with
// characters, SDL 2 under the compatibility library to drawing into memory.
// The game would then run unseen. Any other driver is taken to show the
// screen: the desktop's, the handheld's framebuffer, a console's.
constexpr const char* UnseenDrivers[] = {"dummy", "offscreen", "caca", "aalib"};

bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether SDL_VIDEODRIVER (one name, or a list separated by commas for SDL 2)
// names the driver.
bool askedFor(const std::string& driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::istringstream names(asked ? asked : "");
    std::string name;
    while (std::getline(names, name, ','))
        if (sameName(name, driver))
            return true;
    return false;
}

// True when the video driver SDL started shows the game to a person; the
// dummy driver counts when SDL_VIDEODRIVER asks for it by name, as the tests
// and benchmarks do. Otherwise why not is put in reason.
bool visibleDriver(std::string& reason)
{
    char name[64] = "";
    if (!SDL_VideoDriverName(name, sizeof name))
        return true;
    const std::string driver = name;
    if (driver == "dummy" && askedFor(driver))
        return true;
    for (const char* unseen : UnseenDrivers) {
        if (sameName(driver, unseen)) {
            reason = "no display to show the game on: SDL found only its \"" + driver +
                "\" video driver, which shows no picture";
            return false;
        }
    }
    return true;
}
#endif

// The largest window factor chosen without being asked; beyond it the pixels
// only grow on a wall-sized screen.
constexpr int MaxAutoScale = 8;
// Room left on the desktop for a window's title bar and a panel.
constexpr int DesktopMargin = 80;

// Copies the area of source (in its own pixels) onto target at (x, y),
// every pixel a factor x factor square. Both have the same pixel format.
template <typename Pixel>
void scaleArea(const SDL_Surface* source, SDL_Surface* target, const Rect& area, int factor, int x, int y)
{
    for (int row = area.y; row < area.y + area.h; ++row) {
        const auto* from =
            reinterpret_cast<const Pixel*>(static_cast<const Uint8*>(source->pixels) + row * source->pitch) + area.x;
        Uint8* firstLine = static_cast<Uint8*>(target->pixels) + (y + (row - area.y) * factor) * target->pitch;
        Pixel* to = reinterpret_cast<Pixel*>(firstLine) + x;
        for (int column = 0; column < area.w; ++column) {
            for (int copy = 0; copy < factor; ++copy)
                *to++ = from[column];
        }
        const std::size_t lineBytes = static_cast<std::size_t>(area.w * factor) * sizeof(Pixel);
        for (int copy = 1; copy < factor; ++copy)
            std::memcpy(firstLine + copy * target->pitch + x * static_cast<int>(sizeof(Pixel)),
                        firstLine + x * static_cast<int>(sizeof(Pixel)), lineBytes);
    }
}
// While it lives, standard error goes nowhere. The sound libraries under SDL
// (ALSA's among them) write lines of their own when there is no sound device;
// the program says so itself, once.
class QuietStandardError {
public:
    QuietStandardError() : saved(::dup(STDERR_FILENO))
    {
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && nowhere >= 0)
            ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            ::close(nowhere);
    }
    ~QuietStandardError()
    {
        if (saved < 0)
            return;
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved;
};
}  // namespace

void RenderWindow::setJoystickReader(JoystickReader reader) { joystickReader() = std::move(reader); }

RenderWindow::RenderWindow()
    : pointerX(0.0f), pointerY(0.0f), pointerDown(false), buttons(0), screen(nullptr), display(nullptr),
      offscreen(nullptr), screenWidth(0), screenHeight(0), bitsPerPixel(0), desktopWidth(0), desktopHeight(0),
      requestedScale(0), fullscreen(false), scale(1), offsetX(0), offsetY(0), displayStale(true), sound(false),
      convertsOnFlip(false), recordsFrames(false), changedFrames(0), pressedInDrain(false), releasePending(false),
      heldKeys(0), tappedKeyButtons(0), joystickPresses(0), textEntry(false), focusLost(false), gamepadUsed(false),
      ownPadLayout(false), tappedPadButtons(0)
{
}

RenderWindow::~RenderWindow()
{
    if (screen)
        SDL_Quit();
}

bool RenderWindow::create(int width, int height, int bitsPerPixel_, const std::string& caption)
{
    // Every subsystem the game uses, and not SDL 1.2's timers: the game sets
    // none, and their thread would wake the processor every millisecond.
    // Classic SDL starts without a sound device; SDL 1.2 over SDL2 refuses,
    // and is asked again for everything but sound.
    const Uint32 used = SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_JOYSTICK;
    failure.clear();
    {
        const QuietStandardError quiet;
        if (SDL_Init(used) < 0 && SDL_Init(used & ~SDL_INIT_AUDIO) < 0) {
            failure = std::string("SDL could not start: ") + SDL_GetError();
            return false;
        }
    }
    // Before the sound device opens: a refusal is then quick and leaves nothing running.
    if (!visibleDriver(failure)) {
        SDL_Quit();
        return false;
    }
    {
        const QuietStandardError quiet;
        // Without the mixer every sound and track fails to load, so nothing plays.
        sound = Mix_OpenAudio(22050, AUDIO_S16LSB, 1, 512) == 0;
    }
    screenWidth = width;
    screenHeight = height;
    bitsPerPixel = bitsPerPixel_;
    // The desktop's size, which SDL tells only before the first video mode.
    const SDL_VideoInfo* desktop = SDL_GetVideoInfo();
    desktopWidth = desktop ? desktop->current_w : 0;
    desktopHeight = desktop ? desktop->current_h : 0;
    if (!openDisplay()) {
        failure =
            "cannot open a " + std::to_string(width) + "x" + std::to_string(height) + " window: " + SDL_GetError();
        // Closed again: SDL 1.2 over SDL2 would leave its audio thread running
        // into the end of the process, which then crashes.
        if (sound)
            Mix_CloseAudio();
        sound = false;
        SDL_Quit();
        return false;
    }
    // A display without this depth converts every frame (SDL keeps a shadow
    // of the screen in the depth asked for and converts what is sent).
    convertsOnFlip = SDL_VideoModeOK(width, height, bitsPerPixel, 0) != bitsPerPixel;
#ifdef __EMSCRIPTEN__
    // The browser's screen is the page's canvas, which every draw repaints.
    recordsFrames = true;
#endif
    resendWholeFrame();
    // The handheld's touch screen needs no arrow; a desktop player clicking
    // with a mouse must see where it points.
    SDL_ShowCursor(isHandheld() ? SDL_DISABLE : SDL_ENABLE);
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    openJoysticks();
    buttons = 0;
    return screen != nullptr;
}

void RenderWindow::close()
{
    if (!screen)
        return;
    closeJoysticks();
    if (sound)
        Mix_CloseAudio();
    if (offscreen)
        SDL_FreeSurface(offscreen);
    SDL_Quit();
    screen = nullptr;
    display = nullptr;
    offscreen = nullptr;
    sound = false;
}

bool RenderWindow::setDisplay(int scale_, bool fullscreen_)
{
    const int oldScale = requestedScale;
    const bool oldFullscreen = fullscreen;
    requestedScale = scale_;
    fullscreen = fullscreen_;
    if (!screen || openDisplay())
        return true;
    // The mode asked for is refused: back to the one shown before.
    requestedScale = oldScale;
    fullscreen = oldFullscreen;
    openDisplay();
    return false;
}

int RenderWindow::windowScale() const
{
    if (requestedScale > 0)
        return requestedScale;
    if (desktopWidth <= 0 || desktopHeight <= 0)
        return 1;
    const int fit = std::min(desktopWidth / screenWidth, (desktopHeight - DesktopMargin) / screenHeight);
    return std::clamp(fit, 1, MaxAutoScale);
}

bool RenderWindow::openDisplay()
{
    SDL_Surface* shown = nullptr;
    if (fullscreen && desktopWidth >= screenWidth && desktopHeight >= screenHeight)
        shown = SDL_SetVideoMode(desktopWidth, desktopHeight, bitsPerPixel, SDL_FULLSCREEN);
    if (!shown) {
        const int factor = windowScale();
        shown = SDL_SetVideoMode(screenWidth * factor, screenHeight * factor, bitsPerPixel, 0);
        // A desktop without room for the fullscreen picture keeps the window.
        if (shown)
            fullscreen = false;
    }
    if (!shown)
        return false;
    display = shown;
    scale = std::max(1, std::min(display->w / screenWidth, display->h / screenHeight));
    offsetX = (display->w - screenWidth * scale) / 2;
    offsetY = (display->h - screenHeight * scale) / 2;
    const bool unscaled = display->w == screenWidth && display->h == screenHeight;
    if (unscaled && !offscreen) {
        // Shown as it is drawn: no copy in between, as on the handheld.
        screen = display;
    } else {
        // Once drawn aside, always: the pictures already converted to its
        // format stay valid whatever the display does next.
        if (!offscreen) {
            const SDL_PixelFormat* format = display->format;
            offscreen = SDL_CreateRGBSurface(SDL_SWSURFACE, screenWidth, screenHeight, format->BitsPerPixel,
                                             format->Rmask, format->Gmask, format->Bmask, format->Amask);
            if (!offscreen)
                return false;
        }
        screen = offscreen;
    }
    resendWholeFrame();
    return true;
}

void RenderWindow::setPointerFromDisplay(int x, int y)
{
    setPointerPosition(std::floor(static_cast<float>(x - offsetX) / static_cast<float>(scale)),
                       std::floor(static_cast<float>(y - offsetY) / static_cast<float>(scale)));
}

void RenderWindow::clear(int red, int green, int blue)
{
    if (!screen)
        return;
    const Uint32 colour = SDL_MapRGB(screen->format, static_cast<Uint8>(red & 0xFF), static_cast<Uint8>(green & 0xFF),
                                     static_cast<Uint8>(blue & 0xFF));
    if (recordsFrames)
        frames.add({nullptr, Rect(), Rect(0, 0, screen->w, screen->h), colour});
    else
        SDL_FillRect(screen, nullptr, colour);
}

void RenderWindow::draw(const Sprite& sprite)
{
    blitSprite(sprite, screen, nullptr, recordsFrames ? &frames : nullptr);
}

void RenderWindow::draw(const Sprite& sprite, const Rect& clip)
{
    blitSprite(sprite, screen, &clip, recordsFrames ? &frames : nullptr);
}

void RenderWindow::fill(const Rect& area, int red, int green, int blue)
{
    if (!screen || area.isEmpty())
        return;
    SDL_Rect place = toSdl(area);
    SDL_FillRect(
        screen, &place,
        SDL_MapRGB(screen->format, static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue)));
}

bool RenderWindow::capture(Image& picture) const
{
    return screen && capture(picture, Rect(0, 0, screen->w, screen->h));
}

bool RenderWindow::capture(Image& picture, const Rect& area) const
{
    if (!screen)
        return false;
    // What is read back must be on the screen.
    if (recordsFrames)
        frames.playUnplayed([this](const FrameRecord::Draw& draw) { playDraw(screen, draw); });
    return picture.copy(screen, area.intersection(Rect(0, 0, screen->w, screen->h)));
}

void RenderWindow::flip()
{
    if (!screen)
        return;
    if (recordsFrames) {
        if (frames.finish(Image::changeCount(), [this](const FrameRecord::Draw& draw) { playDraw(screen, draw); }))
            ++changedFrames;
        return;
    }
    if (screen != display) {
        if (presentScaled())
            ++changedFrames;
        return;
    }
    if (!convertsOnFlip) {
        SDL_Flip(screen);
        ++changedFrames;
        return;
    }
    // Every pixel sent is converted to the display's format: only what
    // changed since the last frame is sent.
    if (SDL_LockSurface(screen) != 0)
        return;
    const std::vector<Rect>& changed = changes.compare(static_cast<const std::uint8_t*>(screen->pixels), screen->w,
                                                       screen->h, screen->pitch, screen->format->BytesPerPixel);
    SDL_UnlockSurface(screen);
    std::vector<SDL_Rect> areas;
    for (const Rect& area : changed)
        areas.push_back(toSdl(area));
    if (!areas.empty()) {
        SDL_UpdateRects(screen, static_cast<int>(areas.size()), areas.data());
        ++changedFrames;
    }
}

bool RenderWindow::presentScaled()
{
    const int bytes = screen->format->BytesPerPixel;
    if (display->format->BytesPerPixel != bytes || (bytes != 2 && bytes != 4))
        return false;
    if (SDL_LockSurface(screen) != 0)
        return false;
    const std::vector<Rect>& changed = changes.compare(static_cast<const std::uint8_t*>(screen->pixels), screen->w,
                                                       screen->h, screen->pitch, static_cast<int>(bytes));
    if (displayStale)
        SDL_FillRect(display, nullptr, SDL_MapRGB(display->format, 0, 0, 0));
    if (changed.empty() || SDL_LockSurface(display) != 0) {
        SDL_UnlockSurface(screen);
        return false;
    }
    std::vector<SDL_Rect> areas;
    if (displayStale)
        areas.push_back(toSdl(Rect(0, 0, display->w, display->h)));
    displayStale = false;
    for (const Rect& area : changed) {
        const int x = offsetX + area.x * scale;
        const int y = offsetY + area.y * scale;
        if (bytes == 2)
            scaleArea<Uint16>(screen, display, area, scale, x, y);
        else
            scaleArea<Uint32>(screen, display, area, scale, x, y);
        areas.push_back(toSdl(Rect(x, y, area.w * scale, area.h * scale)));
    }
    SDL_UnlockSurface(display);
    SDL_UnlockSurface(screen);
    SDL_UpdateRects(display, static_cast<int>(areas.size()), areas.data());
    return true;
}

void RenderWindow::setTextEntry(bool on)
{
    textEntry = on;
    // SDL works out characters only when asked to.
    if (screen)
        SDL_EnableUNICODE(on ? 1 : 0);
}

void RenderWindow::beginEvents()
{
    if (releasePending)
        pointerDown = false;
    releasePending = false;
    pressedInDrain = false;
    typed.clear();
    focusLost = false;
}

void RenderWindow::pressPointer()
{
    pointerDown = true;
    pressedInDrain = true;
    releasePending = false;
}

void RenderWindow::releasePointer()
{
    // A press and its release read in one drain: the step sees the press, the
    // next step the release.
    if (pressedInDrain)
        releasePending = true;
    else
        pointerDown = false;
}

void RenderWindow::openJoysticks()
{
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

void RenderWindow::closeJoysticks()
{
    for (SDL_Joystick* opened : joysticks)
        SDL_JoystickClose(opened);
    joysticks.clear();
}

void RenderWindow::watchJoysticks(std::uint64_t step)
{
    // Every two seconds at 100 steps a second: reading the list costs a
    // scan of the input devices, which a player never notices at this rate.
    constexpr std::uint64_t RescanSteps = 200;
    if (!screen || !joysticks.empty() || step % RescanSteps != 0 || isHandheld())
        return;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
        openJoysticks();
}

RenderWindow::Pad& RenderWindow::pad(int index)
{
    if (index >= static_cast<int>(pads.size())) {
        Pad fresh;
        fresh.layout = ownPadLayout ? padLayout : padLayoutFor("");
        pads.resize(static_cast<std::size_t>(index) + 1, fresh);
    }
    return pads[static_cast<std::size_t>(index)];
}

void RenderWindow::setPadLayout(const PadLayout& layout)
{
    ownPadLayout = true;
    padLayout = layout;
    for (Pad& each : pads)
        each.layout = layout;
}

void RenderWindow::padButton(int index, int button, bool down)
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

void RenderWindow::padHat(int index, int position)
{
    if (index < 0)
        return;
    Pad& p = pad(index);
    gamepadUsed = true;
    p.hat = hatDirections(position);
    tappedPadButtons = static_cast<std::uint16_t>(tappedPadButtons | p.hat);
}

void RenderWindow::padAxis(int index, int axis, int value)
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

std::uint16_t RenderWindow::takePadButtons()
{
    std::uint16_t held = tappedPadButtons;
    for (const Pad& p : pads) {
        for (int button = 0; button < 32; ++button) {
            if (p.buttonsDown & (1u << button))
                held = static_cast<std::uint16_t>(held | p.layout.buttons[button]);
        }
        held = static_cast<std::uint16_t>(held | p.hat | stickDirections(p.stickX, p.stickY));
    }
    tappedPadButtons = 0;
    return held;
}

Controls RenderWindow::getControls() const
{
    if (isHandheld())
        return Controls::Handheld;
    return gamepadUsed ? Controls::Gamepad : Controls::Keyboard;
}

void RenderWindow::pressKey(int key, std::uint16_t character)
{
    gamepadUsed = false;
    const int entry = keyEntry(key);
    if (textEntry && (entry < 0 || KeyTable[entry].types)) {
        const char c = typedCharacter(key, character);
        if (c)
            typed += c;
        return;
    }
    if (entry < 0)
        return;
    heldKeys |= 1u << entry;
    tappedKeyButtons = static_cast<std::uint16_t>(tappedKeyButtons | mask(KeyTable[entry].bit));
}

void RenderWindow::releaseKey(int key)
{
    const int entry = keyEntry(key);
    if (entry >= 0)
        heldKeys &= ~(1u << entry);
}

std::uint16_t RenderWindow::takeKeyButtons()
{
    std::uint16_t held = tappedKeyButtons;
    for (std::size_t i = 0; i < sizeof(KeyTable) / sizeof(KeyTable[0]); ++i) {
        if (heldKeys & (1u << i))
            held = static_cast<std::uint16_t>(held | mask(KeyTable[i].bit));
    }
    tappedKeyButtons = 0;
    return held;
}

void RenderWindow::pressJoystickButton(int button)
{
    gamepadUsed = true;
    if (button >= 0 && button < 32)
        joystickPresses |= 1u << button;
}

std::uint32_t RenderWindow::takeJoystickPresses()
{
    const std::uint32_t presses = joystickPresses;
    joystickPresses = 0;
    return presses;
}

bool RenderWindow::isJoystickButtonDown(int button) const
{
    const JoystickReader& reader = joystickReader();
    if (reader)
        return reader(button);
    // A desktop pad numbers its buttons its own way: it is read by its events.
    return isHandheld() && !joysticks.empty() && SDL_JoystickGetButton(joysticks.front(), button) != 0;
}

}  // namespace tovi
