#include "scenes/GameRecording.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
    Playback(const Replay& replay, bool stopOnPress_, bool demo_, const bool& standing_)
        : cursor(replay), stopOnPress(stopOnPress_), demo(demo_), standing(standing_),
          before(tovi::Application::instance().getInput())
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
        if (stop) {
            GameRecording::instance().stopWatching();
            return;
        }
        // A paused game left alone for hours costs no more than a short pause.
        if (standingSteps.isSpent(standing))
            cursor.skipRepeats(standingSteps.getLast());
        if (!cursor.next(record)) {
            // The recording ended here: the game scene ends the game in this step.
            pastEnd = true;
            record = tovi::InputRecord();
            return;
        }
        standingSteps.take(standing, record);
    }

    bool isPastEnd() const { return pastEnd; }
    const ReplayCursor& getCursor() const { return cursor; }

private:
    ReplayCursor cursor;
    bool stopOnPress;
    bool demo;
    const bool& standing;
    StandingSteps standingSteps;
    // The player's own input in the last step, to tell a pointer that moved.
    tovi::InputRecord before;
    bool latch = true;
    bool pastEnd = false;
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
    lastLevelEnd = GameStanding();
    standing = false;
    if (watchingNow) {
        playRandom().setState(watching->seed);
        return;
    }
    // The generator goes on from where the last game left it (the program
    // seeds it from the clock); its state now is this game's seed.
    recording.reset(new Replay);
    recording->seed = playRandom().getState();
    levelBytes = 0;
    standingSteps = StandingSteps();
}

bool GameRecording::noteLevel(int number, const std::string& path)
{
    if (watchingNow) {
        if (number >= 1 && static_cast<std::size_t>(number) <= watching->levels.size())
            return true;
        endGame(lastLevelEnd.score, lastLevelEnd.level, lastLevelEnd.lives);
        return false;
    }
    // A recording cut short lists the levels up to its cut.
    if (recording && !recording->cut) {
        recording->levels.push_back(digestLevel(number, path));
        levelBytes += levelLineBytes(recording->levels.back());
    }
    return true;
}

bool GameRecording::hasRoomFor(const tovi::InputRecord& input) const
{
    // Room is kept for the lines still to come: the result, the cut, and the
    // line of a level the game may go on to.
    return recording->steps() < MaxReplaySteps &&
        MaxFixedLineBytes + levelBytes + MaxLevelLineBytes + recording->runTextBytesWith(input) <= MaxReplayBytes;
}

void GameRecording::noteStep(const tovi::InputRecord& input, const GameState& state)
{
    if (!recording || recording->cut)
        return;
    tovi::InputRecord step = input;
    step.typed.resize(std::min(step.typed.size(), MaxTypedBytes));
    if (standingSteps.isSpent(standing) && step == standingSteps.getLast())
        return;
    // The file must stay one the game can read: the recording ends here, and
    // keeps where the game stands, which its input plays to.
    if (!hasRoomFor(step)) {
        recording->cut = true;
        recording->atCut.score = state.score;
        recording->atCut.level = state.levelNumber;
        recording->atCut.lives = Lives - state.lostCount;
        return;
    }
    recording->append(step);
    standingSteps.take(standing, step);
}

void GameRecording::noteLevelEnd(const GameState& state)
{
    result.boards.push_back(boardHash(state));
    lastLevelEnd.score = state.score;
    lastLevelEnd.level = state.levelNumber;
    lastLevelEnd.lives = Lives - state.lostCount;
}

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

bool GameRecording::isPastRecording() const { return watchingNow && playback && playback->isPastEnd(); }

void GameRecording::watch(Replay replay, const std::string& returnScene, bool stopOnPress, int speed)
{
    startWatching(std::move(replay), returnScene, stopOnPress, false, speed);
}

void GameRecording::watchDemo(Replay replay, const std::string& returnScene)
{
    startWatching(std::move(replay), returnScene, true, true, 1);
    MessageQueue::instance().push(Channel::Game, Message::of(GameMessage::Demo));
}

std::uint64_t GameRecording::getWatchedPassed() const { return playback ? playback->getCursor().getPassed() : 0; }

void GameRecording::startWatching(Replay replay, const std::string& returnScene, bool stopOnPress, bool demo, int speed)
{
    recording.reset();
    finished.reset();
    watching.reset(new Replay(std::move(replay)));
    standing = false;
    playback.reset(new Playback(*watching, stopOnPress, demo, standing));
    returnTo = returnScene;
    watchingNow = true;
    result = GameResult();
    lastLevelEnd = GameStanding();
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
