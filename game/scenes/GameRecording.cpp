#include "scenes/GameRecording.h"

#include <algorithm>
#include <cstring>

#include "Application.h"
#include "rules/BoardObject.h"
#include "rules/GameState.h"
#include "rules/Random.h"
#include "scenes/Messages.h"

bool playerActed(const tovi::InputRecord& now, const tovi::InputRecord& before)
{
    return (now.buttons & ActingButtons) != 0 || now.pointerDown || !now.typed.empty() ||
        now.pointerX != before.pointerX || now.pointerY != before.pointerY;
}

namespace {

// FNV-1a, fed field by field in a fixed byte order, so the hash is the same on
// every platform; floats go in by their bits, which the same arithmetic
// gives alike everywhere.
class Hash {
public:
    void add(std::uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 0x100000001B3ull;
        }
    }
    void add(int value) { add(static_cast<std::uint32_t>(value), 4); }
    void add(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits, 4);
    }
    std::uint64_t get() const { return hash; }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t boardHash(const GameState& state)
{
    Hash hash;
    hash.add(state.score);
    hash.add(state.lostCount);
    hash.add(state.deliveredCount);
    hash.add(state.trucksLeft);
    hash.add(state.stepCount);
    for (const BoardObject* object : state.objects) {
        hash.add(object->kind);
        hash.add(object->position.x);
        hash.add(object->position.y);
        hash.add(object->direction);
        hash.add(object->colour);
        hash.add(object->switchState ? 1 : 0);
        hash.add(object->points);
        hash.add(object->countdown);
        hash.add(object->cratesLeft);
    }
    return hash.get();
}

// Gives the scenes the replay's input, one record per update step, while the
// player's own input is still read to stop the watching.
class GameRecording::Playback : public tovi::InputFeed {
public:
    Playback(const Replay& replay, bool stopOnPress_, bool demo_)
        : cursor(replay), stopOnPress(stopOnPress_), demo(demo_), before(tovi::Application::instance().getInput())
    {
    }

    void feed(std::uint64_t, tovi::InputRecord& record) override
    {
        // The press that chose the replay may still be held: it must be let go
        // first. Nothing is held when the demo starts: the menu was left alone.
        const bool pressed = (record.buttons & ActingButtons) != 0 || record.pointerDown || !record.typed.empty();
        const bool stop = demo ? playerActed(record, before) : stopOnPress && pressed && !latch;
        before = record;
        latch = pressed;
        // The player's own input reaches the screen that follows.
        if (stop || (demo && cursor.atEnd())) {
            GameRecording::instance().stopWatching();
            return;
        }
        if (!cursor.next(record)) {
            // Past its last step the game stands still until the watching ends.
            record = tovi::InputRecord();
        }
    }

private:
    ReplayCursor cursor;
    bool stopOnPress;
    bool demo;
    // The player's own input in the last step, to tell a pointer that moved.
    tovi::InputRecord before;
    bool latch = true;
};

GameRecording& GameRecording::instance()
{
    static GameRecording recording;
    return recording;
}

GameRecording::GameRecording() = default;

GameRecording::~GameRecording() = default;

void GameRecording::beginGame()
{
    result = GameResult();
    if (watchingNow) {
        playRandom().setState(watching->seed);
        return;
    }
    // The generator goes on from where the last game left it (the program
    // seeds it from the clock); its state now is this game's seed.
    recording.reset(new Replay);
    recording->seed = playRandom().getState();
}

void GameRecording::noteLevel(int number, const std::string& path)
{
    if (recording)
        recording->levels.push_back(digestLevel(number, path));
}

void GameRecording::noteStep(const tovi::InputRecord& input)
{
    if (!recording)
        return;
    tovi::InputRecord step = input;
    step.typed.resize(std::min(step.typed.size(), MaxTypedBytes));
    recording->append(step);
    // A game longer than a replay may be is played on, and not kept.
    if (recording->steps() >= MaxReplaySteps)
        recording.reset();
}

void GameRecording::noteLevelEnd(const GameState& state) { result.boards.push_back(boardHash(state)); }

bool GameRecording::endGame(std::int32_t score, int level, int lives)
{
    result.score = score;
    result.level = level;
    result.lives = lives;
    result.ended = true;
    finished.reset();
    if (watchingNow) {
        stopWatching();
        return true;
    }
    if (!recording)
        return false;
    recording->score = score;
    recording->level = level;
    recording->lives = lives;
    finished = std::move(recording);
    return false;
}

void GameRecording::watch(const Replay& replay, const std::string& returnScene, bool stopOnPress, int speed)
{
    startWatching(replay, returnScene, stopOnPress, false, speed);
}

void GameRecording::watchDemo(const Replay& replay, const std::string& returnScene)
{
    startWatching(replay, returnScene, true, true, 1);
    MessageQueue::instance().push(Channel::Game, Message::of(GameMessage::Demo));
}

void GameRecording::startWatching(const Replay& replay, const std::string& returnScene, bool stopOnPress, bool demo,
                                  int speed)
{
    recording.reset();
    finished.reset();
    watching.reset(new Replay(replay));
    playback.reset(new Playback(*watching, stopOnPress, demo));
    returnTo = returnScene;
    watchingNow = true;
    result = GameResult();
    tovi::Application::instance().setInputFeed(playback.get());
    tovi::Application::instance().setSpeed(speed);
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Application, Message::changeScene("game"));
    queue.push(Channel::Game, Message::of(GameMessage::Level, 1));
    queue.push(Channel::Game, Message::of(GameMessage::Score, 0));
}

void GameRecording::stopWatching()
{
    if (!watchingNow)
        return;
    tovi::Application& application = tovi::Application::instance();
    if (application.getInputFeed() == playback.get())
        application.setInputFeed(nullptr);
    application.setSpeed(1);
    // The playback and its replay stay until the next watch: this may run inside its own feed.
    watchingNow = false;
    MessageQueue::instance().push(Channel::Application, Message::changeScene(returnTo));
}
