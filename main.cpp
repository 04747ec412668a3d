// Entry point: read the command line and the settings, open the window and run the main loop.
#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "Application.h"
#include "Platform.h"
#include "Version.h"
#include "records/CommandLine.h"
#include "records/Settings.h"
#include "rules/LevelFile.h"
#include "rules/Random.h"
#include "scenes/GameRecording.h"

int main(int argc, char** argv)
{
    const std::string settingsPath = tovi::Application::instance().getPlatform().configPath("settings");
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    switch (line.action) {
    case CommandLine::Action::Help: std::cout << usageText(settingsPath); return 0;
    case CommandLine::Action::Version: std::cout << "palletto " << PallettoVersion << std::endl; return 0;
    case CommandLine::Action::Refuse:
        std::cerr << "palletto: " << line.error << "\n\n" << usageText(settingsPath);
        return 2;
    case CommandLine::Action::Play: break;
    }
    // A replay to watch is read and checked before a window opens: one that
    // cannot be played ends the program with the reason.
    Replay watched;
    std::string refusal;
    if (!line.replay.empty() &&
        (!readReplay(line.replay, watched, refusal) || !compareLevels(watched, levelFilePath, refusal))) {
        std::cerr << "palletto: " << line.replay << ": " << refusal << std::endl;
        return 2;
    }

    Settings saved;
    std::string warning;
    readSettings(settingsPath, saved, warning);
    if (!warning.empty())
        std::cerr << warning << std::endl;
    Settings settings = saved;
    if (line.scale > 0)
        settings.scale = line.scale;
    if (line.fullscreenChosen)
        settings.fullscreen = line.fullscreen;

    tovi::Application& application = tovi::Application::instance();
    application.getWindow().setDisplay(settings.scale, settings.fullscreen);
    tovi::PadLayout ownPad;
    if (readPadLayout(tovi::Application::instance().getPlatform().configPath("gamepad"), ownPad, warning))
        application.setPadLayout(ownPad);
    else if (!warning.empty())
        std::cerr << warning << std::endl;
    if (!application.init(320, 240, 16, "Palletto")) {
        std::cerr << "Failed to init app: " << application.getWindow().getFailure() << std::endl;
        return 1;
    }
    if (!application.getWindow().hasSound())
        std::cerr << "No sound device found: playing without sound" << std::endl;
    application.setVolume(settings.volume);
    // Saved when they change, so a crash later keeps them; a broken file stays
    // as it was until the player changes something.
    const auto keep = [&application, &settings, &saved, &settingsPath]() {
        settings.volume = application.getVolume();
        settings.fullscreen = application.getWindow().isFullscreen();
        if (settings != saved && writeSettings(settingsPath, settings)) {
            saved = settings;
            tovi::Application::instance().getPlatform().written();
        }
    };
    keep();
    application.setSettingsHook(keep);
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));
    playRandom().setSeed(now);
    decorationRandom().setSeed(~now);
    application.setUpdateRate(100.0f);
    // Played from the first step on, after the splash has loaded the pictures.
    if (!line.replay.empty())
        GameRecording::instance().watch(watched, "highscore", true, line.speed);
    application.run();
    return 0;
}
