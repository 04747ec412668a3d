#include "ReactionPlayer.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "Board.h"
#include "Button.h"
#include "GameSession.h"
#include "Harness.h"
#include "ResourceManager.h"
#include "SceneGame.h"

namespace harness {

namespace {

using tovi::Button;
using tovi::mask;

// The scene's cursor timing: a held direction is taken when the scene's
// counter has passed the repeat, and the cursor moves the delay after that.
constexpr int CursorDelay = 6;
constexpr int CursorRepeat = 21;
// A d-pad direction as the screen shows it: x right, y down.
struct PadDirection {
    int x;
    int y;
    std::uint16_t buttons() const
    {
        std::uint16_t m = 0;
        if (x > 0)
            m = static_cast<std::uint16_t>(m | mask(Button::Right));
        if (x < 0)
            m = static_cast<std::uint16_t>(m | mask(Button::Left));
        if (y > 0)
            m = static_cast<std::uint16_t>(m | mask(Button::Down));
        if (y < 0)
            m = static_cast<std::uint16_t>(m | mask(Button::Up));
        return m;
    }
    // The direction on the board, turned as the scene turns it.
    tovi::Vector2f onBoard() const
    {
        const float turn = std::sqrt(0.5f);
        const float fx = static_cast<float>(x);
        const float fy = static_cast<float>(y);
        tovi::Vector2f board(fx * turn - fy * turn, fx * turn + fy * turn);
        board.normalise();
        return board;
    }
};

const PadDirection PadDirections[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};

// Plays one level: the loop of seeing, waiting out the reaction and acting.
class Session {
public:
    Session(int reaction_, Controls controls_, int maxSteps_)
        : game(gameScene()), reaction(reaction_), controls(controls_), maxSteps(maxSteps_), start(stepCount())
    {
    }

    ReactionResult play()
    {
        ReactionResult result;
        AutoPlayer planner;
        while (!over()) {
            const BoardObject* need = planner.choose();
            if (!need) {
                step();
                continue;
            }
            for (int i = 0; i < reaction && !over(); ++i)
                step();
            if (over())
                break;
            ++result.actions;
            if (controls == Controls::Touch)
                touch(*need);
            else
                turnWithPad(need);
        }
        releaseAll();
        result.won = game.isEnding() && game.isWon();
        result.lost = game.getState().lostCount;
        result.steps = static_cast<int>(stepCount() - start);
        return result;
    }

private:
    bool over() const
    {
        return game.isEnding() || game.getState().lostCount > 0 || static_cast<int>(stepCount() - start) >= maxSteps;
    }

    // One update step and its frame; then a look at which switch blinks.
    void step()
    {
        steps(1);
        ++updates;
        readSelection();
    }

    void touch(const BoardObject& sw)
    {
        tap(boardToScreen(sw.position));
        updates += 2;
    }

    // The selected switch blinks (its picture unlit half the time) while the
    // others stay lit: one switch shown unlit is the cursor.
    void readSelection()
    {
        const GameState& state = game.getState();
        // While the first level's hint blinks every switch, the cursor's own
        // blink cannot be told apart.
        if (state.levelNumber == 1 && state.stepCount <= hintSteps())
            return;
        BoardObject* unlit = nullptr;
        for (BoardObject* sw : state.switches) {
            const int curve = sw->switchState ? sw->direction : (sw->direction + 1) % 4;
            if (sw->sprite.getImage() !=
                &ResourceManager::instance().getImage("conveyor " + std::to_string(curve) + " turn"))
                continue;
            if (unlit)
                return;
            unlit = sw;
        }
        if (unlit)
            selected = unlit;
    }

    // The shortest chain of presses from the selected switch to the target,
    // with the scene's own choice of the next switch.
    std::vector<PadDirection> route(const BoardObject* target) const
    {
        const GameState& state = game.getState();
        std::map<BoardObject*, std::vector<PadDirection>> found;
        std::deque<BoardObject*> queue;
        found[selected] = {};
        queue.push_back(selected);
        while (!queue.empty()) {
            BoardObject* from = queue.front();
            queue.pop_front();
            if (from == target)
                return found[from];
            for (const PadDirection& d : PadDirections) {
                BoardObject* to = nextSwitch(state, from, d.onBoard());
                if (found.count(to))
                    continue;
                found[to] = found[from];
                found[to].push_back(d);
                queue.push_back(to);
            }
        }
        return {};
    }

    void turnWithPad(const BoardObject* target)
    {
        for (const PadDirection& d : route(target)) {
            if (over())
                return;
            // Held from the next step, the press is seen one step later, and
            // taken once the repeat has run out since the last one.
            hold(d.buttons());
            const int taken = std::max(updates + 2, lastTaken + CursorRepeat);
            while (updates < taken + CursorDelay && !over())
                step();
            releaseAll();
            lastTaken = taken;
            selected = nextSwitch(game.getState(), selected, d.onBoard());
        }
        if (over() || selected != target)
            return;
        // Released for a step, so that the next press of B counts as a new one.
        hold(mask(Button::B));
        step();
        step();
        releaseAll();
        step();
    }

    SceneGame& game;
    const int reaction;
    const Controls controls;
    const int maxSteps;
    const std::uint64_t start;
    int updates = 0;
    int lastTaken = -CursorRepeat;
    BoardObject* selected = nullptr;
};

}  // namespace

ReactionResult playWithReaction(int number, unsigned seed, int reaction, Controls controls, int maxSteps)
{
    playRandom().setSeed(seed);
    releaseAll();
    enterGame(number, 0);
    return playOnScreen(reaction, controls, maxSteps);
}

ReactionResult playOnScreen(int reaction, Controls controls, int maxSteps)
{
    return Session(reaction, controls, maxSteps).play();
}

}  // namespace harness
