#include "GameSession.h"

#include <SDL.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "Harness.h"
#include "MediaFiles.h"
#include "ResourceManager.h"
#include "scenes/Messages.h"
#include "scenes/SceneGame.h"
#include "view/MediaCatalogue.h"

namespace harness {

namespace {
// media/ of the run directory, file by file, with blips in place of the sound
// effects: each frees its mixer channel at once, so a burst of sounds never
// crowds out the one a test watches for.
void linkMediaWithSounds()
{
    const std::string source = std::string(PALLETTO_RUN_DIR) + "/media/";
    if (unlink("media") != 0 || mkdir("media", 0755) != 0)
        throw std::runtime_error("could not make an own media/ folder");
    if (DIR* dir = opendir(source.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name.find(".wav") == std::string::npos &&
                symlink((source + name).c_str(), ("media/" + name).c_str()) != 0)
                throw std::runtime_error("could not link media/" + name);
        }
        closedir(dir);
    }
    for (const ResourceManager::FileEntry& sound : mediaCatalogue().sounds)
        media::writeWav(sound.file, 0.02);
}
}  // namespace

void openGameRun(bool ownLevels)
{
    enterTempRunDir();
    if (ownLevels && (unlink("levels") != 0 || mkdir("levels", 0755) != 0))
        throw std::runtime_error("could not make an own levels/ folder");
    linkMediaWithSounds();
    app();
    // The loop's clock starts once per process: a second start would send it back in time.
    static bool started = false;
    if (!started)
        start();
    started = true;
}

const std::vector<std::string> WinningBoard = {
    "..................", "..................", "..................", "..................",
    "..................", "..................", "..................", "..................",
    "..........J.......", "...V.BBBBBF.......", "..................",
};

const std::vector<std::string> LosingBoard = {
    "..................", "..................", "..................", "..................", "..................",
    "..................", "..................", "..................", "..................", "...V.BBBJ.........",
    "..................", "..................", "........R.........",
};

void writeLevel(int number, const LevelText& level)
{
    std::string tiles;
    for (const std::string& row : level.rows)
        tiles += row;
    std::ofstream file("levels/" + std::to_string(number) + ".lvl");
    file << "width=18\n"
         << "height=" << level.rows.size() << "\n"
         << "cratespeed=" << level.crateSpeed << "\n"
         << "crateinterval=" << level.crateInterval << "\n"
         << "cratespeedincrement=" << level.crateSpeedIncrement << "\n"
         << "cratespertruck=" << level.cratesPerTruck << "\n"
         << "truckdelay=500\n"
         << "amountoftrucks=" << level.truckCount << "\n"
         << "tiles=" << tiles << "\n";
}

void loseFocus()
{
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = 0;
    event.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&event);
}

void enterGame(int number, int score)
{
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Application, Message::changeScene("game"));
    queue.push(Channel::Game, Message::of(GameMessage::Level, number));
    queue.push(Channel::Game, Message::of(GameMessage::Score, score));
    steps(1);
}

SceneGame& gameScene()
{
    // Found the first time it is on screen; the scene object lives for the whole run.
    static SceneGame* scene = nullptr;
    if (!scene)
        scene = dynamic_cast<SceneGame*>(app().getCurrentScene());
    if (!scene)
        throw std::runtime_error("the game scene has not been on screen yet");
    return *scene;
}

void tap(const tovi::Vector2f& point)
{
    pointerMove(static_cast<int>(point.x), static_cast<int>(point.y));
    pointerPress();
    steps(1);
    pointerRelease();
    steps(1);
}

// The displaced scene is looked up before the base constructor registers the recorder in its place.
ScoreRecorder::ScoreRecorder() : ScoreRecorder(tovi::Application::instance().findScene("highscore")) {}

ScoreRecorder::ScoreRecorder(tovi::Scene* displaced_) : tovi::Scene("highscore"), displaced(displaced_) {}

void ScoreRecorder::load()
{
    MessageQueue& queue = MessageQueue::instance();
    while (queue.hasMessages(Channel::Highscore)) {
        if (queue.front(Channel::Highscore).is(GameMessage::FinalScore))
            scores.push_back(queue.front(Channel::Highscore).getValue());
        queue.pop(Channel::Highscore);
    }
}

ScoreRecorder& recordFinalScores()
{
    // Registering under the same name replaces the real scene.
    static ScoreRecorder* recorder = new ScoreRecorder();
    return *recorder;
}

}  // namespace harness
