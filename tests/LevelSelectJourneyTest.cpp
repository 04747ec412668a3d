// A returning player through the real program, by pad, by keyboard and by
// touch (a mouse gives the same events): menu, "Levels", the highest level
// reached chosen at once, practised, quit, back to the select, out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Application.h"
#include "Button.h"
#include "Journey.h"
#include "TempFiles.h"
#include "records/Progress.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneLevels.h"
#include "scenes/SceneMenu.h"

using tovi::Button;
using tovi::mask;

namespace {

using scratch::slurp;

// The same road is walked once for each value, and the player below picks its keys, buttons or
// taps by it.
enum class Input { Pad, Keys, Touch };

// Written into the run's folder before the program reads it and compared byte for byte at the end:
// quitting a practice game must leave the high score table exactly as it was.
const std::string Table = "5000=KEPT\n100=ALSO\n";

template <typename SceneType>
SceneType* current()
{
    // Null when the scene on show is of another type; the callers dereference it at once, so they
    // call it only after j.scene() has named the matching scene.
    return dynamic_cast<SceneType*>(tovi::Application::instance().getCurrentScene());
}

// Called by the journey at each step; it acts on the scene on show and keeps what it saw for the
// checks in expectTheReturningPlayersRoad.
struct ReturningPlayer {
    explicit ReturningPlayer(Input input_) : input(input_) {}
    Input input;
    std::vector<std::string> scenes;
    int menuVisits = 0;
    int selectVisits = 0;
    int chosenAtFirst = 0;
    int chosenOnReturn = 0;
    int practisedLevel = 0;
    bool practice = false;
    bool pausedSeen = false;
    int gameCalls = 0;

    // Taps the centre of the rectangle, with integer halves: a cell at x 40 of width 25 is tapped
    // at x 52.
    void tapAt(journey::Journey& j, const tovi::Rect& area) { j.tap(area.x + area.w / 2, area.y + area.h / 2); }

    void operator()(journey::Journey& j)
    {
        // Only at the first step are the saved files laid down: reached level 22 and a best of 900
        // on level 21, which the select and the final checks rely on.
        if (j.step() == 1) {
            std::ofstream(j.directory() + "/" + Progress::FileName)
                << "reached=22\nlevel=21 score=900 crates=30 lives=4\n";
            std::ofstream(j.directory() + "/highscores.plh") << Table;
        }
        const std::string scene = j.scene();
        // True only in the first step of a visit, so the menu, select and credits branches act
        // once per visit, while splash and game act at every step.
        const bool arrived = scenes.empty() || scenes.back() != scene;
        if (arrived)
            scenes.push_back(scene);
        if (scene == "splash") {
            input == Input::Pad        ? j.press(mask(Button::A))
                : input == Input::Keys ? j.key(SDLK_RETURN, '\r')
                                       : j.tap(160, 120);
        } else if (scene == "menu" && arrived) {
            // The second visit is the one back from the select, where Start, Escape or a tap on
            // the fifth item rolls the credits.
            if (++menuVisits == 1) {
                // "Levels", just below the "Play" the menu opens on, in two presses (or one tap).
                if (input == Input::Pad) {
                    j.press(mask(Button::Down));
                    j.press(mask(Button::B));
                } else if (input == Input::Keys) {
                    j.key(SDLK_DOWN);
                    j.key(SDLK_RETURN, '\r');
                } else {
                    // Half an item below the top of the second row is the middle of "Levels".
                    j.tap(60, static_cast<int>(SceneMenu::ItemTop + SceneMenu::ItemHeight * 1.5f));
                }
            } else {
                input == Input::Pad ? j.press(mask(Button::Start))
                    : input == Input::Keys
                    ? j.key(SDLK_ESCAPE)
                    : j.tap(60, static_cast<int>(SceneMenu::ItemTop + SceneMenu::ItemHeight * 4.5f));
            }
        } else if (scene == "levels" && arrived) {
            SceneLevels& select = *current<SceneLevels>();
            // The select is given a few steps before its selection is read.
            j.wait(5);
            if (++selectVisits == 1) {
                chosenAtFirst = select.getSelection();
                input == Input::Pad        ? j.press(mask(Button::B))
                    : input == Input::Keys ? j.key(SDLK_RETURN, '\r')
                                           : tapAt(j, select.cellOf(select.getSelection()));
            } else {
                chosenOnReturn = select.getSelection();
                input == Input::Pad        ? j.press(mask(Button::Start))
                    : input == Input::Keys ? j.key(SDLK_ESCAPE)
                                           : tapAt(j, select.backArea());
            }
        } else if (scene == "game") {
            SceneGame& game = *current<SceneGame>();
            // Read at every call, so these hold what the last step of the game showed.
            practisedLevel = game.getState().levelNumber;
            practice = game.isPractice();
            ++gameCalls;
            // First call: pause after 30 steps and give it 20 more; second call: note the pause
            // and quit. Later calls only record.
            if (gameCalls == 1) {
                j.wait(30);
                const tovi::Vector2f pause = game.getPauseButton().getPosition();
                input == Input::Pad        ? j.press(mask(Button::Start))
                    : input == Input::Keys ? j.key(SDLK_ESCAPE)
                                           : j.tap(static_cast<int>(pause.x), static_cast<int>(pause.y));
                j.wait(20);
            } else if (gameCalls == 2) {
                pausedSeen = game.isPaused();
                const tovi::Vector2f quit = game.getQuitButton().getPosition();
                input == Input::Pad        ? j.press(mask(Button::X))
                    : input == Input::Keys ? j.key(SDLK_BACKSPACE)
                                           : j.tap(static_cast<int>(quit.x), static_cast<int>(quit.y));
            }
        } else if (scene == "credits" && arrived) {
            j.wait(10);
            // Only Start (Escape) leaves the program from the credits: the
            // mouse player takes the key.
            input == Input::Pad ? j.press(mask(Button::Start)) : j.key(SDLK_ESCAPE);
        }
    }
};

void expectTheReturningPlayersRoad(Input input)
{
    ReturningPlayer player(input);
    journey::Journey journey([&player](journey::Journey& j) { player(j); }, input == Input::Pad);
    // The run is capped at 20000 steps and must end with status 0.
    EXPECT_EQ(journey.run(20000), 0);
    // A step count below the cap shows the credits closed the program rather than the cap stopping
    // it.
    EXPECT_LT(journey.step(), 20000u) << "the program did not end by itself";
    const std::vector<std::string> expected = {"splash", "menu", "levels", "game", "levels", "menu", "credits"};
    EXPECT_EQ(player.scenes, expected);
    EXPECT_EQ(player.chosenAtFirst, 22) << "the highest level reached is chosen at first";
    EXPECT_EQ(player.practisedLevel, 22);
    EXPECT_TRUE(player.practice);
    EXPECT_TRUE(player.pausedSeen);
    EXPECT_EQ(player.chosenOnReturn, 22) << "back on the level practised";
    EXPECT_EQ(slurp(journey.directory() + "/highscores.plh"), Table) << "the quit practice reached the table";
    Progress progress;
    // Progress must read back unchanged: still reached 22 and level 21's best of 900, so
    // practising level 22 kept nothing.
    ASSERT_EQ(progress.read(journey.directory() + "/" + Progress::FileName), Progress::FileState::Read);
    EXPECT_EQ(progress.getReached(), 22);
    ASSERT_NE(progress.best(21), nullptr);
    EXPECT_EQ(progress.best(21)->score, 900);
}

TEST(LevelSelectJourney, ByPad) { expectTheReturningPlayersRoad(Input::Pad); }

TEST(LevelSelectJourney, ByKeyboard) { expectTheReturningPlayersRoad(Input::Keys); }

TEST(LevelSelectJourney, ByTouchOrMouse) { expectTheReturningPlayersRoad(Input::Touch); }

}  // namespace
