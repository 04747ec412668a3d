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

// Menu -> Play -> the game, paused and quit -> the high score table. Each
// change waits (in real time, step by step) until its new track has started.
struct Road {
    enum Stage { Splash, Menu, ToGame, Game, ToTable, Done } stage = Splash;
    int stageSteps = 0;
    std::vector<Start> starts;
    std::size_t startsBefore = 0;
    Uint32 lastStep = 0;
    // Longest real time between the starts of two steps, each a step and a frame.
    Uint32 longestToGame = 0;
    Uint32 longestToTable = 0;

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
    void next(Stage to)
    {
        stage = to;
        stageSteps = 0;
        startsBefore = starts.size();
    }
    // The buttons held from step `from` of the stage for two steps.
    static std::uint16_t pressAt(int step, int from, std::uint16_t buttons)
    {
        return step >= from && step < from + 2 ? buttons : 0;
    }

    void step()
    {
        const Uint32 now = SDL_GetTicks();
        const Uint32 gap = lastStep ? now - lastStep : 0;
        lastStep = now;
        if (stage == ToGame)
            longestToGame = std::max(longestToGame, gap);
        if (stage == ToTable)
            longestToTable = std::max(longestToTable, gap);
        const int at = stageSteps++;
        std::uint16_t held = 0;
        switch (stage) {
        case Splash:
            held = pressAt(at, 2, mask(Button::A));
            if (scene() == "menu")
                next(Menu);
            break;
        case Menu:
            held = pressAt(at, 5, mask(Button::Down)) | pressAt(at, 10, mask(Button::B));
            if (at == 11)
                next(ToGame);
            break;
        case ToGame:
            if (scene() == "game" && started("game") && at > 20)
                next(Game);
            break;
        case Game:
            held = pressAt(at, 5, mask(Button::Start)) | pressAt(at, 10, mask(Button::X));
            if (at == 11)
                next(ToTable);
            break;
        case ToTable:
            if (scene() == "highscore" && started("game over") && at > 20)
                next(Done);
            break;
        case Done: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            break;
        }
        }
        // A road gone astray ends instead of running on.
        if (at > 20000) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        harness::hold(held);
    }
};

TEST(MusicChange, NoFrameWaitsForTheOldTrackToFadeOut)
{
    Road road;
    harness::installSeams();
    harness::setStepScript([&road](std::uint64_t) { road.step(); });
    tovi::Music::setStartObserver([&road](const tovi::Music& track) {
        road.starts.push_back({&track, Mix_FadingMusic()});
    });
    harness::enterTempRunDir();
    char name[] = "palletto";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(programMain(1, argv), 0);
    tovi::Music::setStartObserver(nullptr);

    EXPECT_EQ(road.stage, Road::Done) << "the road stopped short";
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
    std::cout << "longest time between two frames: menu to game " << road.longestToGame
              << " ms, game to high score table " << road.longestToTable << " ms" << std::endl;
}

}  // namespace
