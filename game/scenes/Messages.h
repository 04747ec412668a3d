// The game's own channels and kinds of message, which the game gives the engine at start-up.
#pragma once

#include "MessageQueue.h"

// Who drains which of the game's channels (the application drains its own).
namespace Channel {
constexpr int Game = 1;
constexpr int Highscore = 2;
constexpr int Levels = 3;
}  // namespace Channel

enum class GameMessage : int {
    // To the high score table: the score a game ended with.
    FinalScore = FirstGameKind,
    // To the game: the level to play; to the level select: the level practised.
    Level,
    // To the game: the score to start from; to the level select: what the practice scored.
    Score,
    // To the game: the level is played alone, as practice.
    Practice,
    // To the level select: how a practised level ended (a PracticeOutcome).
    Outcome,
    // To the game: the game is the menu's demo, played by a replay; it keeps
    // nothing and goes back to the menu.
    Demo,
};
