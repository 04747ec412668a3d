#include "RenderWindow.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
            record->add({image->getSurface(), image->getVersion(), Rect(0, 0, image->getWidth(), image->getHeight()),
                         place, 0});
        else
            SDL_BlitSurface(image->getSurface(), nullptr, target, &destination);
        return;
    }
    // A clip is a part of the picture: a source rectangle, not a clip
    // rectangle on the screen, which the browser's SDL does not honour.
    const Rect partOfPicture(shown.x - place.x, shown.y - place.y, shown.w, shown.h);
    if (record) {
        record->add({image->getSurface(), image->getVersion(), partOfPicture, shown, 0});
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

RenderWindow::RenderWindow()
    : screen(nullptr), display(nullptr), offscreen(nullptr), screenWidth(0), screenHeight(0), bitsPerPixel(0),
      desktopWidth(0), desktopHeight(0), requestedScale(0), fullscreen(false), scale(1), offsetX(0), offsetY(0),
      displayStale(true), sound(false), convertsOnFlip(false), recordsFrames(false), changedFrames(0)
{
}

RenderWindow::~RenderWindow()
{
    if (screen)
        SDL_Quit();
}

bool RenderWindow::create(int width, int height, int bitsPerPixel_, const std::string& caption, Platform& platform)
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
    if (!platform.showsPicture(failure)) {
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
    // Where every draw repaints the display, the draws wait for the flip.
    recordsFrames = platform.drawsRepaint();
    resendWholeFrame();
    // The handheld's touch screen needs no arrow; a desktop player clicking
    // with a mouse must see where it points.
    SDL_ShowCursor(isHandheld() ? SDL_DISABLE : SDL_ENABLE);
    SDL_WM_SetCaption(caption.c_str(), nullptr);
    return screen != nullptr;
}

void RenderWindow::close()
{
    if (!screen)
        return;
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

int RenderWindow::screenX(int x) const
{
    return static_cast<int>(std::floor(static_cast<float>(x - offsetX) / static_cast<float>(scale)));
}

int RenderWindow::screenY(int y) const
{
    return static_cast<int>(std::floor(static_cast<float>(y - offsetY) / static_cast<float>(scale)));
}

void RenderWindow::clear(int red, int green, int blue)
{
    if (!screen)
        return;
    const Uint32 colour = SDL_MapRGB(screen->format, static_cast<Uint8>(red & 0xFF), static_cast<Uint8>(green & 0xFF),
                                     static_cast<Uint8>(blue & 0xFF));
    if (recordsFrames)
        frames.add({nullptr, 0, Rect(), Rect(0, 0, screen->w, screen->h), colour});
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
    const Uint32 colour =
        SDL_MapRGB(screen->format, static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue));
    // Kept in order with the pictures where the draws wait for the flip.
    if (recordsFrames) {
        frames.add({nullptr, 0, Rect(), area, colour});
        return;
    }
    SDL_Rect place = toSdl(area);
    SDL_FillRect(screen, &place, colour);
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
        if (frames.finish(screen->w, screen->h, [this](const FrameRecord::Draw& draw) { playDraw(screen, draw); }))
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

}  // namespace tovi
