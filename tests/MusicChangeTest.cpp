// Changes of music on the road of a game, through the real program and the real
// music files: no frame waits in the mixer for the old track's fade-out.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "Application.h"
#include "Button.h"
#include "Harness.h"
#include "Music.h"
#include "ResourceManager.h"
#include "Scene.h"

int programMain(int argc, char** argv);

namespace {

using tovi::Button;
using tovi::mask;

struct Start {
    const tovi::Music* track;
    Mix_Fading fading;  // what the mixer was doing when it was asked to start the track
};

// The legs of the road after the splash: two presses on the screen the leg
// starts from, then the change, which lasts (in real time, step by step) until
// the new screen is current and its track has started.
struct Leg {
    std::uint16_t first;
    std::uint16_t second;
    const char* scene;
    const char* track;
};
const Leg Legs[] = {
    {mask(Button::Up), mask(Button::B), "game", "game"},               // Play (the top item), from the menu
    {mask(Button::Start), mask(Button::X), "highscore", "game over"},  // pause, quit the game
};
constexpr int LegCount = sizeof Legs / sizeof Legs[0];

struct Road {
    int leg = -1;  // on the splash
    bool changing = false;
    int stageSteps = 0;
    std::vector<Start> starts;
    std::size_t startsBefore = 0;
    Uint32 lastStep = 0;
    // Longest real time between the starts of two steps (each a step and a
    // frame) during each change.
    Uint32 longest[LegCount] = {};

    bool done() const { return leg == LegCount; }

    static std::string scene()
    {
        const tovi::Scene* current = tovi::Application::instance().getCurrentScene();
        return current ? current->getName() : std::string();
    }
    bool started(const char* name) const
    {
        const tovi::Music* track = &ResourceManager::instance().getMusic(name);
        return std::any_of(starts.begin() + static_cast<long>(startsBefore), starts.end(),
                           [track](const Start& start) { return start.track == track; });
    }
    // The buttons held from step `from` of the stage for two steps.
    static std::uint16_t pressAt(int step, int from, std::uint16_t buttons)
    {
        return step >= from && step < from + 2 ? buttons : 0;
    }
    void next(int toLeg, bool toChanging)
    {
        leg = toLeg;
        changing = toChanging;
        stageSteps = 0;
        startsBefore = starts.size();
    }

    void step()
    {
        const Uint32 now = SDL_GetTicks();
        const Uint32 gap = lastStep ? now - lastStep : 0;
        lastStep = now;
        if (changing)
            longest[leg] = std::max(longest[leg], gap);
        const int at = stageSteps++;
        std::uint16_t held = 0;
        if (leg < 0) {
            held = pressAt(at, 2, mask(Button::A));
            if (scene() == "menu")
                next(0, false);
        } else if (!done() && !changing) {
            held = pressAt(at, 5, Legs[leg].first) | pressAt(at, 10, Legs[leg].second);
            if (at == 11)
                next(leg, true);
        } else if (!done() && scene() == Legs[leg].scene && started(Legs[leg].track) && at > 20) {
            next(leg + 1, false);
        }
        harness::hold(held);
        // The road's end, or one gone astray, ends the program.
        if (done() || at > 20000) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

TEST(MusicChange, NoFrameWaitsForTheOldTrackToFadeOut)
{
    Road road;
    harness::installSeams();
    harness::setStepScript([&road](std::uint64_t) { road.step(); });
    harness::setMusicStartObserver([&road](const tovi::Music& track) {
        road.starts.push_back({&track, Mix_FadingMusic()});
    });
    harness::enterTempRunDir();
    char name[] = "palletto";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(programMain(1, argv), 0);
    harness::setMusicStartObserver(nullptr);

    EXPECT_TRUE(road.done()) << "the road stopped short";
    ResourceManager& media = ResourceManager::instance();
    std::vector<const tovi::Music*> tracks;
    for (const Start& start : road.starts) {
        tracks.push_back(start.track);
        EXPECT_NE(start.fading, MIX_FADING_OUT) << "a start during a fade-out waits for it inside the mixer";
    }
    const std::vector<const tovi::Music*> expected = {&media.getMusic("menu"), &media.getMusic("game"),
                                                      &media.getMusic("game over")};
    EXPECT_EQ(tracks, expected);
    // Real time, so only reported: a frame that waited showed as about 200 ms.
    std::cout << "longest time between two frames: menu to game " << road.longest[0] << " ms, game to high score table "
              << road.longest[1] << " ms" << std::endl;
}

}  // namespace
