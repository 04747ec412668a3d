// Every game recorded as a replay, and a replay played back through the real loop in a game's place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Button.h"
#include "InputRecord.h"
#include "records/Replay.h"

struct GameState;

// The buttons whose press is the player's doing something: all but the volume
// keys and the frame-rate read-out (L), which change no screen and work while
// a replay plays.
constexpr std::uint16_t ActingButtons = static_cast<std::uint16_t>(
    ~(tovi::mask(tovi::Button::VolumeUp) | tovi::mask(tovi::Button::VolumeDown) | tovi::mask(tovi::Button::L)));

// Whether the player did anything in the step of `now`: one of the
// ActingButtons held, the pointer down or moved since the step of `before`, a
// character typed. A window that loses the focus is no sign of a player.
bool playerActed(const tovi::InputRecord& now, const tovi::InputRecord& before);

// What a played-back (or recorded) game came to.
struct GameResult {
    std::int32_t score = 0;
    int level = 0;
    int lives = 0;
    // A hash of the board at the end of each level, in order (boardHash).
    std::vector<std::uint64_t> boards;
    // The game reached its end (the high score screen); false while it runs.
    bool ended = false;
};

// A hash of what the rules hold at this moment: the score, the lives lost,
// and every object on the board with its place, direction, colour and state.
// Two runs of one replay give the same hashes, on every platform.
std::uint64_t boardHash(const GameState& state);

class GameRecording {
public:
    static GameRecording& instance();

    GameRecording(const GameRecording&) = delete;
    GameRecording& operator=(const GameRecording&) = delete;
    virtual ~GameRecording();

    // The game scene's part. A game starts at level 1 from the menu: the
    // game's generator is seeded afresh (or with the watched replay's seed).
    void beginGame();
    // The game looked for the level file of that number at path.
    void noteLevel(int number, const std::string& path);
    // The input the game scene read in one update step.
    void noteStep(const tovi::InputRecord& input);
    // A level ended (won, lost, quit, or its file missing) with this board.
    void noteLevelEnd(const GameState& state);
    // The game is over: its result. True when it was a watched replay, whose
    // return scene then follows; otherwise the game goes to the table.
    bool endGame(std::int32_t score, int level, int lives);

    // The game being recorded now, before it has ended; null when none is.
    const Replay* getRecording() const { return recording.get(); }
    // The game that ended last, while it has not been kept; null after a watched game.
    const Replay* getFinished() const { return finished.get(); }
    void dropFinished() { finished.reset(); }
    // The result of the game that ended last, recorded or watched.
    const GameResult& getResult() const { return result; }

    // Plays the replay in the next update steps in place of the player's
    // input (the menu pushes the same messages for a new game); returnScene
    // follows its end, or a press of the player's. stopOnPress false plays
    // it to its end whatever the player does (the headless check).
    // speed: update steps run that many times as often while it plays.
    void watch(const Replay& replay, const std::string& returnScene, bool stopOnPress, int speed = 1);
    // Watches the menu's demo, a part of a game, as watch does with a press
    // ending it; besides, anything the player does ends it (a move of the
    // pointer too, see playerActed), and so does the replay's last step: past
    // it the game would go on without input. The game scene is told it shows
    // the demo (GameMessage::Demo).
    void watchDemo(const Replay& replay, const std::string& returnScene);
    bool isWatching() const { return watchingNow; }
    // Ends the watching at once; the return scene follows.
    void stopWatching();

private:
    GameRecording();
    class Playback;
    void startWatching(const Replay& replay, const std::string& returnScene, bool stopOnPress, bool demo, int speed);

    std::unique_ptr<Replay> recording;
    std::unique_ptr<Replay> finished;
    std::unique_ptr<Replay> watching;
    std::unique_ptr<Playback> playback;
    bool watchingNow = false;
    std::string returnTo;
    GameResult result;
};
