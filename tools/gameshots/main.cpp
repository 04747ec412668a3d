// Plays shipped levels headless and saves the screen at telling moments, for looking at the game in play.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Board.h"
#include "SceneGame.h"
#include "support/AutoPlayer.h"
#include "support/GameSession.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"
#include "support/Screen.h"

namespace {

std::string outDir;

void save(const std::string& name)
{
    SDL_Surface* surface = harness::app().getWindow().getScreen();
    const std::vector<std::uint16_t> pixels = screen::snapshot();
    std::vector<media::Rgba> rgba;
    rgba.reserve(pixels.size());
    for (std::uint16_t p : pixels) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(p, surface->format, &r, &g, &b);
        rgba.push_back({r, g, b, 255});
    }
    const std::string path = outDir + "/" + name + ".png";
    media::writePng(path, surface->w, surface->h, rgba);
    std::printf("%s\n", path.c_str());
}

int crateCount()
{
    int count = 0;
    for (const BoardObject* object : harness::gameScene().getState().objects)
        count += object->kind == Crate ? 1 : 0;
    return count;
}

bool anyTruckDriving()
{
    for (const BoardObject* object : harness::gameScene().getState().objects) {
        if (object->kind == Truck && !object->parked && object->wait <= 0)
            return true;
    }
    return false;
}

// Lets the automated player run until the condition holds (or the level ends).
template <typename Condition>
void playUntil(Condition condition, int limit = 20000)
{
    harness::AutoPlayer player;
    SceneGame& game = harness::gameScene();
    for (int i = 0; i < limit && !game.isEnding() && !condition(); ++i)
        player.act();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gameshots OUTPUT_DIR (run from the run directory)\n");
        return 2;
    }
    outDir = argv[1];
    harness::openGameRun(false);
    srand(1);

    // Level 1: the truck drives in while every switch and the pause button blink.
    harness::enterGame(1, 0);
    harness::steps(120);
    save("level1-truck-driving-in-hint-lit");
    harness::steps(20);
    save("level1-hint-unlit");
    playUntil([] { return crateCount() >= 2; });
    save("level1-crates-on-belts");

    // Level 4: both kinds of bay, parked and driving, crates entering gates and stars flying.
    harness::enterGame(4, 0);
    playUntil([] { return crateCount() >= 3; });
    save("level4-both-trucks-parked");
    playUntil([] { return !harness::gameScene().getState().icons.empty() &&
                          harness::gameScene().getState().icons.back()->isStar; });
    harness::steps(8);
    save("level4-stars-flying");
    playUntil([] { return anyTruckDriving() && crateCount() == 0; });
    harness::steps(40);
    save("level4-trucks-driving-off");

    // Level 9: six colours; a switch chosen with the cursor blinks.
    harness::enterGame(9, 0);
    playUntil([] { return crateCount() >= 4; });
    harness::press(tovi::mask(tovi::Button::Down));
    harness::steps(8);
    save("level9-six-colours-cursor-lit");
    harness::steps(10);
    save("level9-cursor-unlit");

    // Level 12 left alone: crates go astray, life markers fly, the level fails.
    harness::enterGame(12, 0);
    SceneGame& game = harness::gameScene();
    while (game.getState().lostCount < 2 && !game.isEnding())
        harness::steps(1);
    harness::steps(30);
    save("level12-life-marker-waiting");
    harness::steps(60);
    save("level12-life-marker-flying");
    harness::press(tovi::mask(tovi::Button::Start));
    harness::steps(40);
    save("level12-paused");
    harness::press(tovi::mask(tovi::Button::Left));
    save("level12-paused-quit-highlighted");
    harness::press(tovi::mask(tovi::Button::Right));
    harness::press(tovi::mask(tovi::Button::Start));
    while (!game.isEnding())
        harness::steps(1);
    harness::steps(60);
    save("level12-failed");

    // Level 2 won by the automated player.
    harness::enterGame(2, 0);
    playUntil([] { return false; }, 60000);
    harness::steps(60);
    save("level2-won");
    return 0;
}
