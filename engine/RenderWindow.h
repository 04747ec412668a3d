// The screen surface, SDL start-up and close-down.
#pragma once

#include <cstdint>
#include <string>

#include "FrameRecord.h"
#include "Platform.h"
#include "ScreenChanges.h"

struct SDL_Surface;

namespace tovi {

class Image;
class Sprite;
struct Rect;

class RenderWindow {
public:
    RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;
    virtual ~RenderWindow();

    // False when SDL or the video mode cannot be opened; nothing stays open
    // then. Without a usable sound device the window still opens and the game
    // plays silently.
    // A video driver that shows no picture (SDL's fallbacks when there is no
    // display) counts as a failure; the dummy driver only when SDL_VIDEODRIVER
    // names it.
    // The platform says whether the driver shows a picture and whether every
    // draw repaints the display.
    bool create(int width, int height, int bitsPerPixel, const std::string& caption,
                Platform& platform = buildPlatform());
    // Why the last create failed, in words for the player; empty after success.
    const std::string& getFailure() const { return failure; }
    void close();
    bool isOpen() const { return screen != nullptr; }

    // How the screen is shown on a desktop: in a window at a whole factor
    // (0: the largest that fits the desktop with room for a title bar and a
    // panel), or filling the desktop at the largest whole factor that fits,
    // centred on black. Takes effect at create, or at once on an open window;
    // false when the open window could not be changed (it stays as it was).
    bool setDisplay(int scale, bool fullscreen);
    bool toggleFullscreen() { return setDisplay(requestedScale, !fullscreen); }
    int getRequestedScale() const { return requestedScale; }
    bool isFullscreen() const { return fullscreen; }
    // The factor the screen is shown at now.
    int getScale() const { return scale; }
    // True while the mixer is open on a sound device.
    bool hasSound() const { return sound; }

    void clear(int red, int green, int blue);
    // Fills the part of area that lies on the screen with one colour.
    void fill(const Rect& area, int red, int green, int blue);
    void draw(const Sprite& sprite);
    // Draws only the part of the sprite that lies inside clip.
    void draw(const Sprite& sprite, const Rect& clip);
    // Shows the frame drawn. Where the display converts every pixel sent,
    // only the parts changed since the last frame are sent; where every draw
    // repaints the display (a browser's canvas), the draws are kept until the
    // flip and only those parts of them are sent where they differ from the
    // last frame's.
    void flip();
    // The number of flips so far that changed what the display shows.
    std::uint64_t getChangedFrames() const { return changedFrames; }
    // Whether the display converts every pixel it is sent, as found when the
    // window opened. A harness may set it to drive that path on a display
    // that converts nothing; the next flip sends the whole frame.
    bool isConvertingOnFlip() const { return convertsOnFlip; }
    void setConvertingOnFlip(bool converts)
    {
        convertsOnFlip = converts;
        resendWholeFrame();
    }
    // The next flip sends the whole frame, changed or not.
    void resendWholeFrame()
    {
        changes = ScreenChanges();
        displayStale = true;
        frames.forget();
    }
    // Keeps what the screen shows now in picture, to be drawn again later as
    // one sprite; false when there is no screen or no memory for the copy.
    bool capture(Image& picture) const;
    // The same for the part of the screen inside area; false when it is empty.
    bool capture(Image& picture, const Rect& area) const;

    // A pointer position in the pixels of the window shown, brought back to
    // screen pixels; a point on the black border lies outside the screen.
    int screenX(int x) const;
    int screenY(int y) const;
    // The window pixel where a screen pixel is shown (its top-left corner).
    int displayX(int x) const { return offsetX + x * scale; }
    int displayY(int y) const { return offsetY + y * scale; }

    SDL_Surface* getScreen() const { return screen; }

private:
    // Sets the video mode for the display wanted; false when there is none.
    bool openDisplay();
    int windowScale() const;
    // Shows the screen scaled on the display: only what changed since the
    // last frame. False when nothing was sent.
    bool presentScaled();

    // What the game draws on, width x height. The display itself when it is
    // shown unscaled in a window; otherwise a surface of its own, scaled onto
    // the display by flip.
    SDL_Surface* screen;
    SDL_Surface* display;
    SDL_Surface* offscreen;
    int screenWidth;
    int screenHeight;
    int bitsPerPixel;
    int desktopWidth;
    int desktopHeight;
    int requestedScale;
    bool fullscreen;
    int scale;
    int offsetX;
    int offsetY;
    // The black border around a scaled screen must be painted again.
    bool displayStale;
    bool sound;
    bool convertsOnFlip;
    ScreenChanges changes;
    bool recordsFrames;
    // Played onto the screen before it is read back, hence mutable.
    mutable FrameRecord frames;
    std::uint64_t changedFrames;

    std::string failure;
};

}  // namespace tovi
