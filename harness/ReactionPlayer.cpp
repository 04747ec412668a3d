#include "ReactionPlayer.h"
#include "rules/Random.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "Button.h"
#include "GameSession.h"
#include "Harness.h"
#include "ResourceManager.h"
#include "Sight.h"
#include "rules/Board.h"
#include "scenes/SceneGame.h"
#include "view/BoardPictures.h"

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
    Session(int reaction_, Player player_, int maxSteps_)
        : game(gameScene()), reaction(reaction_), player(player_), maxSteps(maxSteps_), start(stepCount())
    {
        const tovi::Application& app = tovi::Application::instance();
        finger = tovi::Vector2f(static_cast<float>(app.getWidth()) / 2.0f, static_cast<float>(app.getHeight()) / 2.0f);
    }

    ReactionResult play()
    {
        ReactionResult result;
        AutoPlayer planner;
        const auto known = [this](const BoardObject& crate) { return sightings.known(crate); };
        while (!over()) {
            const BoardObject* need = player.seenColour ? planner.choose(known) : planner.choose();
            if (!need) {
                step();
                continue;
            }
            Action action;
            action.seen = updates;
            action.column = static_cast<int>(std::lround(need->position.x));
            action.row = static_cast<int>(std::lround(need->position.y));
            for (int i = 0; i < reaction && !over(); ++i)
                step();
            if (over())
                break;
            ++result.actions;
            target = need;
            targetSetting = need->switchState;
            turned = -1;
            if (player.controls == Controls::Touch)
                action.travel = touch(*need);
            else
                turnWithPad(need);
            target = nullptr;
            action.turned = turned;
            action.cursorLanded = player.controls == Controls::Pad && landed >= action.seen ? landed : -1;
            result.log.push_back(action);
            if (!over() && turned < 0)
                ++result.missed;
        }
        releaseAll();
        result.won = game.isEnding() && game.isWon();
        result.lost = game.getState().lostCount;
        result.steps = static_cast<int>(stepCount() - start);
        for (const Sightings::Arrival& arrival : sightings.arrivals())
            result.seenMargin = std::min(result.seenMargin, arrival.margin);
        return result;
    }

private:
    bool over() const
    {
        return game.isEnding() || game.getState().lostCount > 0 || static_cast<int>(stepCount() - start) >= maxSteps;
    }

    // One update step and its frame; then a look at the screen: which switch
    // blinks, and which crates show their colour.
    void step()
    {
        steps(1);
        ++updates;
        const GameState& state = game.getState();
        // What the game did, for the log: not what the player knows.
        if (target && turned < 0 && target->switchState != targetSetting)
            turned = updates;
        if (state.selectedSwitch != sceneSelected) {
            sceneSelected = state.selectedSwitch;
            landed = updates;
        }
        readSelection();
        if (player.seenColour)
            sightings.observe(state, updates);
    }

    // The finger travels to the switch and rests on it; returns the travel in steps.
    int touch(const BoardObject& sw)
    {
        const tovi::Vector2f aim = boardToScreen(sw.position);
        const tovi::Vector2f way = aim - finger;
        const float distance = way.length();
        const int travel =
            travelSteps(distance, distance > 0.0f ? widthAlong(objectSprite(game.getState(), sw), aim, way) : 1.0f);
        for (int i = 0; i < travel && !over(); ++i)
            step();
        if (over())
            return travel;
        finger = aim;
        pointerMove(static_cast<int>(aim.x), static_cast<int>(aim.y));
        pointerPress();
        for (int i = 0; i < ContactSteps && !over(); ++i)
            step();
        pointerRelease();
        return travel;
    }

    // The selected switch blinks (its picture unlit half the time) while the
    // others stay lit: one switch shown unlit is the cursor.
    void readSelection()
    {
        const GameState& state = game.getState();
        // While the first level's hint blinks every switch, the cursor's own
        // blink cannot be told apart.
        if (hintShown(state))
            return;
        BoardObject* unlit = nullptr;
        for (BoardObject* sw : state.switches) {
            const int curve = sw->switchState ? sw->direction : (sw->direction + 1) % 4;
            if (objectSprite(state, *sw).getImage() !=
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
    std::vector<PadDirection> route(const BoardObject* goal) const
    {
        const GameState& state = game.getState();
        std::map<BoardObject*, std::vector<PadDirection>> found;
        std::deque<BoardObject*> queue;
        found[selected] = {};
        queue.push_back(selected);
        while (!queue.empty()) {
            BoardObject* from = queue.front();
            queue.pop_front();
            if (from == goal)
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

    void turnWithPad(const BoardObject* goal)
    {
        const std::vector<PadDirection> presses = route(goal);
        for (const PadDirection& d : presses) {
            if (over())
                return;
            // Where the cursor stands before the press: the blink read while
            // the press is held may already show it on the next switch.
            BoardObject* from = selected;
            // Held from the next step, the press is seen one step later, and
            // taken once the repeat has run out since the last one.
            hold(d.buttons());
            const int taken = std::max(updates + 2, lastTaken + CursorRepeat);
            while (updates < taken + CursorDelay && !over())
                step();
            releaseAll();
            lastTaken = taken;
            selected = nextSwitch(game.getState(), from, d.onBoard());
        }
        if (over() || selected != goal)
            return;
        // A cursor that moved is watched where it landed before B.
        if (!presses.empty())
            for (int i = 0; i < CursorLookSteps && !over(); ++i)
                step();
        if (over())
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
    const Player player;
    const int maxSteps;
    const std::uint64_t start;
    int updates = 0;
    int lastTaken = -CursorRepeat;
    BoardObject* selected = nullptr;
    tovi::Vector2f finger;
    Sightings sightings;
    // The action under way, what the game did with it and where its cursor is.
    const BoardObject* target = nullptr;
    bool targetSetting = false;
    int turned = -1;
    const BoardObject* sceneSelected = nullptr;
    int landed = -1;
};

}  // namespace

const char* playerName(const Player& player)
{
    if (player.controls == Controls::Touch)
        return player.seenColour ? "touch, seen colour" : "touch";
    return player.seenColour ? "d-pad, seen colour" : "d-pad";
}

int travelSteps(float distance, float width)
{
    const float bits = std::log2(std::max(distance, 0.0f) / std::max(width, 1.0f) + 1.0f);
    return TravelBaseSteps + static_cast<int>(std::lround(static_cast<float>(TravelStepsPerBit) * bits));
}

ReactionResult playWithReaction(int number, unsigned seed, int reaction, Player player, int maxSteps)
{
    playRandom().setSeed(seed);
    releaseAll();
    enterGame(number, 0);
    return playOnScreen(reaction, player, maxSteps);
}

ReactionResult playOnScreen(int reaction, Player player, int maxSteps)
{
    return Session(reaction, player, maxSteps).play();
}

Visibility crateVisibility(int number, unsigned seed, int maxSteps)
{
    playRandom().setSeed(seed);
    releaseAll();
    enterGame(number, 0);
    SceneGame& game = gameScene();
    AutoPlayer planner;
    Sightings sightings;
    int step = 0;
    const auto advance = [&] {
        steps(1);
        sightings.observe(game.getState(), ++step);
    };
    while (!game.isEnding() && step < maxSteps) {
        const BoardObject* need = planner.choose();
        if (!need) {
            advance();
            continue;
        }
        const tovi::Vector2f aim = boardToScreen(need->position);
        pointerMove(static_cast<int>(aim.x), static_cast<int>(aim.y));
        pointerPress();
        advance();
        pointerRelease();
        advance();
    }
    Visibility result;
    result.worstMargin = INT_MAX;
    for (const Sightings::Arrival& arrival : sightings.arrivals()) {
        ++result.crates;
        if (arrival.margin < SeenMarginSteps)
            ++result.late;
        if (arrival.margin < result.worstMargin) {
            result.worstMargin = arrival.margin;
            result.worstColumn = arrival.column;
            result.worstRow = arrival.row;
        }
    }
    if (result.crates == 0)
        result.worstMargin = 0;
    return result;
}

}  // namespace harness
