/*
 * Tests for the high score scene, driven step by step through the harness: arriving from the menu
 * or with a finished game's score, the table's layout, which presses leave, typing a name with the
 * pad or by touch, saving, blinking, and odd or hostile table files. A score must be queued on the
 * Highscore channel before the scene is entered, which is why arrive pushes first and enters
 * second. leavesOn always releases everything and runs two more steps, so each later call starts
 * with nothing held. Tests that write the table file remove it again so later cases start from the
 * default table.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MixerHold.h"
#include "OrdinaryUser.h"
#include "ResourceManager.h"
#include "ScriptedPlay.h"
#include "TempFiles.h"
#include "scenes/Messages.h"
#include "scenes/SceneHighscore.h"

using tovi::Button;

namespace {

using scratch::slurp;

// The same ten entries the scene shows when no file exists, written the way the file stores them,
// without the dot that the screen puts into scores of a thousand or more.
const char* const DefaultFile =
    "25000=Your mom\n20000=Crateman\n16250=Forklift9\n12500=Dock Boss\n10000=Bo\n7500=Average Joe\n"
    "5000=mr L337\n2500=Novice\n1250=Newbie\n250=Noob\n";

// Binary mode keeps every byte as given, including "\r". The temporary stream is flushed and
// closed at the end of the statement.
void spit(const std::string& bytes) { std::ofstream(SceneHighscore::FileName, std::ios::binary) << bytes; }

// F_OK only asks whether the path exists, so this is also true for a file the process cannot read.
bool fileExists() { return access(SceneHighscore::FileName, F_OK) == 0; }

class SceneHighscoreTest : public testing::Test {
protected:
    // Arrives from a finished game (a score) or from the menu (none).
    void arrive(const std::int32_t* score)
    {
        // A null score means a visit from the menu, which queues no message at all.
        if (score)
            MessageQueue::instance().push(Channel::Highscore, Message::of(GameMessage::FinalScore, *score));
        scripted::enter("highscore");
        // A failed ASSERT here returns only from this helper, not from the calling test.
        ASSERT_EQ(harness::currentScene(), "highscore");
    }
    void arriveWith(std::int32_t score) { arrive(&score); }
    void arriveFromMenu() { arrive(nullptr); }

    SceneHighscore& scene() { return *dynamic_cast<SceneHighscore*>(harness::app().getCurrentScene()); }

    // Each shown row as "rank|name|score".
    std::vector<std::string> shownRows()
    {
        std::vector<std::string> shown;
        const auto& rows = scene().getRows();
        // The rows are a flat list of three Texts per table row: rank, name, score. The i + 2
        // bound skips any incomplete trailing triple and yields nothing for an empty list.
        for (std::size_t i = 0; i + 2 < rows.size(); i += 3)
            shown.push_back(rows[i]->getText() + "|" + rows[i + 1]->getText() + "|" + rows[i + 2]->getText());
        return shown;
    }

    // Holds the buttons (or touches) until an update has seen them; true if
    // that asked to go to the menu. Released again afterwards.
    bool leavesOn(std::uint16_t buttons, bool touch = false)
    {
        // The buttons are held across two steps. The first step polls them, and the update in the
        // second step acts on them.
        harness::hold(buttons);
        harness::steps(1);
        // Touches are read at the start of a step, buttons polled at its end.
        if (touch) {
            harness::pointerMove(160, 30);
            // The touch starts only after the first step, so the same second update sees it.
            harness::pointerPress();
        }
        harness::steps(1);
        const bool left = scripted::requestedScene() == "menu";
        // Releasing and stepping twice makes the next press a fresh one, which is what the scene
        // needs before it will leave.
        harness::releaseAll();
        harness::pointerRelease();
        harness::steps(2);
        return left;
    }

    // Moves and types with the d-pad: r/u/l/d move, b types the highlighted key.
    void pad(const std::string& script)
    {
        for (char c : script) {
            // Each character is found by its position in "ruldb" and mapped to the button at the
            // same index, so 'd' gives index 3, Down. Repeated letters give repeated, separate
            // presses.
            const std::size_t i = std::string("ruldb").find(c);
            const Button buttons[] = {Button::Right, Button::Up, Button::Left, Button::Down, Button::B};
            harness::press(buttons[i]);
        }
    }

    // Enough steps for the keyboard to finish sliding in. AQualifyingScoreIsNamedSavedAndBlinks
    // checks the offset is under one pixel after this.
    void stepUntilSlidIn() { harness::steps(60); }

    // Lives for the whole test. Its directory is handed over in
    // AFileThatCannotBeReadIsNeverReplaced.
    scripted::Session session;
};

}  // namespace

TEST_F(SceneHighscoreTest, DefaultTableFromTheMenu)
{
    const tovi::Music* musicBefore = tovi::Music::getCurrent();
    arriveFromMenu();
    const std::vector<std::string> expected = {
        "1.|Your mom|25.000",   "2.|Crateman|20.000", "3.|Forklift9|16.250", "4.|Dock Boss|12.500", "5.|Bo|10.000",
        "6.|Average Joe|7.500", "7.|mr L337|5.000",   "8.|Novice|2.500",     "9.|Newbie|1.250",     "10.|Noob|250",
    };
    EXPECT_EQ(shownRows(), expected);
    const auto& rows = scene().getRows();
    for (std::size_t i = 0; i < 10; ++i) {
        // Rows start at y 35 and are 20 apart, so the tenth row sits at 35 + 20 * 9 = 215.
        const float y = static_cast<float>(35 + 20 * i);
        Text& score = *rows[3 * i + 2];
        EXPECT_EQ(rows[3 * i]->getPosition().x, 30.0f);
        EXPECT_EQ(rows[3 * i]->getPosition().y, y);
        EXPECT_EQ(rows[3 * i + 1]->getPosition().x, 60.0f);
        // Scores are right-aligned on the 320-wide screen: a score 40 wide starts at 320 - 40 - 30
        // = 250.
        EXPECT_EQ(score.getPosition().x, static_cast<float>(320 - score.getWidth() - 30)) << "ends 30 from the edge";
        EXPECT_EQ(score.getPosition().y, y);
    }
    Text title = scene().getTitle();
    EXPECT_EQ(title.getText(), "HIGHSCORES");
    // Centred on x 160, half its width to the left.
    EXPECT_EQ(title.getPosition().x, 160.0f - 0.5f * static_cast<float>(title.getWidth()));
    EXPECT_EQ(title.getPosition().y, 2.0f);
    EXPECT_EQ(scene().getKeyboard(), nullptr);
    EXPECT_EQ(tovi::Music::getCurrent(), musicBefore) << "no music from the menu";

    EXPECT_TRUE(leavesOn(tovi::mask(Button::A)));
    EXPECT_FALSE(fileExists()) << "the defaults are never written";
}

TEST_F(SceneHighscoreTest, OnlyAFreshExitPressLeaves)
{
    // A is held before the scene opens, so it is not a fresh press. Twenty steps with it still
    // held must not ask for the menu.
    harness::hold(Button::A);
    harness::steps(1);
    arriveFromMenu();
    harness::steps(20);
    EXPECT_EQ(scripted::requestedScene(), "") << "the press that chose the screen does not leave it";
    harness::releaseAll();
    harness::steps(2);

    const std::uint16_t neverLeave[] = {tovi::mask(Button::Right), tovi::mask(Button::Up), tovi::mask(Button::Left),
                                        tovi::mask(Button::Down),  tovi::mask(Button::L),  tovi::mask(Button::R)};
    for (std::uint16_t buttons : neverLeave)
        EXPECT_FALSE(leavesOn(buttons)) << buttons;

    const std::uint16_t exits[] = {tovi::mask(Button::Start), tovi::mask(Button::Select), tovi::mask(Button::B),
                                   tovi::mask(Button::A),     tovi::mask(Button::Y),      tovi::mask(Button::X)};
    // Each exit gets a new arrival, because the previous leave has already asked for the menu.
    for (std::uint16_t buttons : exits) {
        arriveFromMenu();
        harness::steps(1);
        EXPECT_TRUE(leavesOn(buttons)) << buttons;
    }
    arriveFromMenu();
    harness::steps(1);
    EXPECT_TRUE(leavesOn(0, true)) << "a touch anywhere";
}

TEST_F(SceneHighscoreTest, AScoreThatDoesNotQualifyOnlyShowsTheTable)
{
    tovi::Music& gameOver = ResourceManager::instance().getMusic("game over");
    ASSERT_TRUE(gameOver.isLoaded());
    arriveWith(250);
    EXPECT_TRUE(gameOver.isCurrent()) << "a finished game brings the game over music";
    EXPECT_EQ(scene().getKeyboard(), nullptr);
    // 250 equals the lowest entry and does not get in, so no keyboard appears.
    EXPECT_EQ(shownRows().back(), "10.|Noob|250");
    harness::steps(1);
    EXPECT_TRUE(leavesOn(tovi::mask(Button::Start)));

    // Leaving fades the music out (the visit from the menu starts none). The
    // credits follow here because they leave the music alone.
    arriveFromMenu();
    // Music is restarted directly because the visit from the menu starts none, and the fade needs
    // something playing.
    Mix_HaltMusic();
    gameOver.play();
    MixerHold hold;  // the fade lasts 100 ms of real time
    tovi::Application::instance().changeScene("credits");
    // Read straight after the change, while the fade is still running.
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
}

// A finished game, replayed step by step: the score arrives, the name is typed
// with the pad and by touch, saved, and an exit press asks for the menu; the
// next visit from the menu reads the name back from the file.
TEST_F(SceneHighscoreTest, JourneyFromAFinishedGameBackToTheMenu)
{
    struct Event {
        int step;
        std::uint16_t buttons;
        int touchX;  // -1: no touch, 0: lift
        int touchY;
    };
    const std::uint16_t none = 0, down = tovi::mask(Button::Down), b = tovi::mask(Button::B), a = tovi::mask(Button::A);
    // Events start at step 60, after the keyboard has slid in. Each button event is followed by a
    // release a few steps later, so every one is a separate press.
    const std::vector<Event> replay = {
        {60, down, -1, 0},    {64, none, -1, 0},   // Q highlighted
        {68, down, -1, 0},    {72, none, -1, 0},   // A
        {76, b, -1, 0},       {80, none, -1, 0},   // types A
        {84, none, 280, 160}, {86, none, 0, 0},    // touches L
        {90, none, 260, 220}, {92, none, 0, 0},    // touches Return
        {200, a, -1, 0},      {206, none, -1, 0},  // leaves
    };
    MessageQueue::instance().push(Channel::Highscore, Message::of(GameMessage::FinalScore, 5000));
    scripted::enter("highscore");
    int menuAskedAt = -1;
    std::size_t next = 0;
    for (int step = 0; step < 220; ++step) {
        // Every event due at this step is applied before the step runs. next only moves forward,
        // so each event is applied once.
        for (; next < replay.size() && replay[next].step == step; ++next) {
            const Event& e = replay[next];
            harness::hold(e.buttons);
            if (e.touchX > 0) {
                harness::pointerMove(e.touchX, e.touchY);
                harness::pointerPress();
            } else if (e.touchX == 0) {
                harness::pointerRelease();
            }
        }
        harness::steps(1);
        if (menuAskedAt < 0 && scripted::requestedScene() == "menu")
            menuAskedAt = step;
    }
    EXPECT_EQ(menuAskedAt, 201) << "held at 200, polled at its end, acted on in the next update";
    // 5000 ties with mr L337, and the new entry lands below it.
    EXPECT_NE(slurp(SceneHighscore::FileName).find("\n5000=mr L337\n5000=AL\n2500=Novice\n"), std::string::npos);

    scripted::enter("highscore");
    EXPECT_EQ(shownRows()[7], "8.|AL|5.000");
    EXPECT_EQ(scene().getKeyboard(), nullptr);
}

TEST_F(SceneHighscoreTest, AQualifyingScoreIsNamedSavedAndBlinks)
{
    arriveWith(3000);
    ASSERT_NE(scene().getKeyboard(), nullptr);
    // 3000 falls between 5000 and 2500, so it takes index 7. Noob at 250 drops off, which leaves
    // Newbie last.
    EXPECT_EQ(shownRows()[7], "8.||3.000");
    EXPECT_EQ(shownRows()[9], "10.|Newbie|1.250");
    stepUntilSlidIn();
    EXPECT_LT(scene().getKeyboard()->getSlideOffset(), 1.0f);

    // While the keyboard is up, exit presses and a touch outside the keys neither leave nor type
    // anything.
    EXPECT_FALSE(leavesOn(tovi::mask(Button::Start)));
    EXPECT_FALSE(leavesOn(tovi::mask(Button::A)));
    EXPECT_FALSE(leavesOn(0, true)) << "a touch outside the keys";
    EXPECT_EQ(scene().getKeyboard()->getText(), "");

    pad("ddb"
        "rrdb"
        "uub"
        "dddr");  // A, C, E, then down to Return
    EXPECT_EQ(scene().getKeyboard()->getText(), "ACE");
    // Nothing is written until the finish key is typed.
    EXPECT_FALSE(fileExists());

    // Type the finish key and keep B held.
    harness::hold(Button::B);
    harness::steps(2);
    EXPECT_FALSE(scene().getKeyboard()->isActive());
    EXPECT_EQ(shownRows()[7], "8.|ACE|3.000");
    // The saved file holds ten lines; the displaced Noob entry is gone.
    EXPECT_EQ(slurp(SceneHighscore::FileName),
              "25000=Your mom\n20000=Crateman\n16250=Forklift9\n12500=Dock Boss\n10000=Bo\n7500=Average Joe\n"
              "5000=mr L337\n3000=ACE\n2500=Novice\n1250=Newbie\n");

    // Blinking: count the dark phases over the five seconds.
    std::vector<int> darkPhaseLengths;
    bool wasVisible = true;
    int firstDark = -1;
    for (int step = 1; step <= 520; ++step) {
        harness::steps(1);
        const bool visible = scene().isNewEntryVisible();
        // A dark phase is counted from each visible-to-dark edge. The first dark step always
        // pushes before back() is used, so back() is never read on an empty vector.
        if (!visible && wasVisible) {
            darkPhaseLengths.push_back(0);
            if (firstDark < 0)
                firstDark = step;
        }
        if (!visible)
            ++darkPhaseLengths.back();
        wasVisible = visible;
        ASSERT_EQ(scripted::requestedScene(), "") << "B held since the finish key does not leave";
    }
    EXPECT_EQ(darkPhaseLengths, std::vector<int>({60, 60, 60, 60}));
    EXPECT_EQ(firstDark, 21) << "visible from 500 down to 480";
    EXPECT_EQ(scene().getKeyboard()->getSlideOffset(), 240.0f) << "slid out";

    harness::releaseAll();
    // After a full release, a fresh B press leaves as usual.
    harness::steps(2);
    EXPECT_TRUE(leavesOn(tovi::mask(Button::B)));
}

TEST_F(SceneHighscoreTest, FinishingAtOnceStoresAnEmptyName)
{
    arriveWith(3000);
    stepUntilSlidIn();
    // Return with nothing typed finishes the entry with an empty name.
    scripted::tap(250, 220);  // Return
    EXPECT_EQ(shownRows()[7], "8.||3.000");
    EXPECT_NE(slurp(SceneHighscore::FileName).find("\n3000=\n2500=Novice\n"), std::string::npos);
    EXPECT_FALSE(leavesOn(0, false));
    EXPECT_TRUE(leavesOn(0, true)) << "the finishing touch was released, so the next one leaves";
}

TEST_F(SceneHighscoreTest, NewScoresTakeTheirPlaceInTheTable)
{
    struct Case {
        std::string file;  // empty: no file
        std::int32_t score;
        int row;  // index of the new row, -1 when it does not qualify
        std::string lastRow;
    };
    // Twelve entries, 100 to 1200. Only the top ten are shown, 1200 down to 300. So 350 lands at
    // index 9 and pushes 300 out.
    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += std::to_string(i * 100) + "=N" + std::to_string(i) + "\n";
    const std::vector<Case> cases = {
        {"", 10000, 5, "10.|Newbie|1.250"},      {"", 30000, 0, "10.|Newbie|1.250"},     {"", 251, 9, "10.||251"},
        {"100=A\n300=B\n", 100, -1, "2.|A|100"}, {"100=A\n300=B\n", 101, 1, "3.|A|100"}, {twelve, 350, 9, "10.||350"},
    };
    for (const Case& c : cases) {
        // An empty file field keeps the default table, since the previous case removed any file.
        if (!c.file.empty())
            spit(c.file);
        arriveWith(c.score);
        EXPECT_EQ(shownRows().back(), c.lastRow) << c.score;
        if (c.row < 0) {
            EXPECT_EQ(scene().getKeyboard(), nullptr);
            std::remove(SceneHighscore::FileName);
            continue;
        }
        ASSERT_NE(scene().getKeyboard(), nullptr) << c.score;
        stepUntilSlidIn();
        scripted::tap(30, 160);   // A
        scripted::tap(250, 220);  // Return
        // formatScore adds the dot to match the screen: 10000 gives "10.000".
        EXPECT_EQ(shownRows()[static_cast<std::size_t>(c.row)],
                  std::to_string(c.row + 1) + ".|A|" + formatScore(c.score))
            << c.score;
        if (c.score == 10000) {
            EXPECT_EQ(shownRows()[4], "5.|Bo|10.000") << "an equal score lands below";
        }
        const std::string saved = slurp(SceneHighscore::FileName);
        // The two-entry table grows to three lines. The default and twelve-entry tables are saved
        // with exactly ten.
        EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), c.file == "100=A\n300=B\n" ? 3 : 10);
        std::remove(SceneHighscore::FileName);
    }
}

TEST_F(SceneHighscoreTest, OddLinesAndAnyBytesShowWithoutTrouble)
{
    // Per the expected rows: a line without '=' shows its number as both name and score. Only the
    // first '=' splits, so "7=a=b" is named "a=b". "\r" stays in the name. Lines that are not a
    // score, or whose number is too big, are dropped. The rest are sorted from the highest score
    // down.
    spit("500\n7=a=b\n300=\n42=ZED\r\nnot a score\n99999999999=too big");
    arriveFromMenu();
    const std::vector<std::string> expected = {"1.|500|500", "2.||300", "3.|ZED\r|42", "4.|a=b|7"};
    EXPECT_EQ(shownRows(), expected);

    std::string bytes;
    // Every byte but the newline, which would end the entry.
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            bytes += static_cast<char>(b);
    }
    // Score 3 goes above 2 and 1, so the third row's name, flat index 7, is the one holding bytes
    // in their original order.
    spit("1=" + bytes + "\n2=" + std::string(bytes.rbegin(), bytes.rend()) + "\n");
    arriveWith(3);
    stepUntilSlidIn();
    const std::string shown = scene().getRows()[7]->getText();
    EXPECT_EQ(bytes.compare(0, shown.size(), shown), 0) << "the name, cut to fit before its score";
    EXPECT_GT(shown.size(), 40u);
    scripted::tap(250, 220);
    harness::steps(5);
    // The new, empty-named entry for 3 comes first, followed by the entry for 2.
    EXPECT_EQ(slurp(SceneHighscore::FileName).substr(0, 4), "3=\n2");
}

TEST_F(SceneHighscoreTest, AFailedSaveKeepsTheOldFileAndStillShowsTheName)
{
    // No write permission: how a player keeps a table as it is.
    spit(DefaultFile);
    // Read-only, so the save fails.
    chmod(SceneHighscore::FileName, 0444);
    arriveWith(30000);
    stepUntilSlidIn();
    scripted::tap(30, 160);   // A
    scripted::tap(250, 220);  // Return
    EXPECT_EQ(shownRows()[0], "1.|A|30.000");
    EXPECT_EQ(slurp(SceneHighscore::FileName), DefaultFile);
}

// A pipe or a device in the place of the table: the screen shows the
// defaults at once, takes a name, leaves as usual and never writes there.
TEST_F(SceneHighscoreTest, ASpecialFileInThePlaceOfTheTableNeitherHangsNorIsReplaced)
{
    const char* const kinds[] = {"a pipe", "a link to /dev/zero"};
    for (const char* kind : kinds) {
        std::remove(SceneHighscore::FileName);
        // Reading a pipe with no writer would block, and /dev/zero never ends. The scene is
        // expected to fall back to the defaults instead of reading either.
        if (kind == kinds[0])
            ASSERT_EQ(mkfifo(SceneHighscore::FileName, 0644), 0);
        else
            ASSERT_EQ(symlink("/dev/zero", SceneHighscore::FileName), 0);
        arriveWith(30000);
        EXPECT_EQ(shownRows()[1], "2.|Your mom|25.000") << kind;
        stepUntilSlidIn();
        scripted::tap(30, 160);   // A
        scripted::tap(250, 220);  // Return
        EXPECT_EQ(shownRows()[0], "1.|A|30.000") << kind;
        struct stat status;
        // lstat looks at the path itself, so this proves the pipe or link was not replaced by a
        // regular file.
        ASSERT_EQ(lstat(SceneHighscore::FileName, &status), 0);
        EXPECT_TRUE(kind == kinds[0] ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode)) << kind;
        EXPECT_TRUE(leavesOn(tovi::mask(Button::B))) << kind;
    }
    std::remove(SceneHighscore::FileName);
}

// Names too wide for their row are cut before their score on the screen; the
// file keeps them whole when a new name is saved.
TEST_F(SceneHighscoreTest, NamesTooWideForTheirRowAreCutOnlyOnTheScreen)
{
    const std::string huge(4000, 'W');
    const std::string table = "9000=" + huge + "\n8000=" + std::string(40, 'I') + "\n7000=SHORT\n";
    spit(table);
    arriveWith(8500);
    stepUntilSlidIn();
    const auto& rows = scene().getRows();
    for (std::size_t i = 0; i + 2 < rows.size(); i += 3) {
        const std::string shown = rows[i + 1]->getText();
        // The room a name has runs from the name column to where its score begins.
        const int room = static_cast<int>(rows[i + 2]->getPosition().x) - SceneHighscore::NameX;
        // The table entry behind this screen row, counting one entry per three Texts.
        const std::string& name = (*std::next(scene().getTable().getEntries().begin(), static_cast<long>(i / 3)))->name;
        const auto width = [](const std::string& text) { return Text(text, 0.0f, 0.0f, Medium).getWidth(); };
        EXPECT_EQ(name.compare(0, shown.size(), shown), 0) << "row " << i / 3 << ": the beginning of the name";
        EXPECT_LT(width(shown), room) << "row " << i / 3 << " reaches its score";
        // Cut only as far as needed: one more letter would not leave a gap.
        if (shown.size() < name.size()) {
            // Adding the next letter would bring the name to within 10 pixels of its score, so the
            // cut went no further than it had to.
            EXPECT_GE(width(shown + name[shown.size()]), room - 10) << "row " << i / 3 << " was cut too far";
        }
    }
    EXPECT_EQ(rows[1]->getText().substr(0, 3), "WWW");
    EXPECT_EQ(rows[10]->getText(), "SHORT");
    scripted::tap(30, 160);   // A
    scripted::tap(250, 220);  // Return
    EXPECT_EQ(shownRows()[1], "2.|A|8.500");
    // The saved file keeps both long names whole.
    EXPECT_EQ(slurp(SceneHighscore::FileName),
              "9000=" + huge + "\n8500=A\n8000=" + std::string(40, 'I') + "\n7000=SHORT\n");
}

// Another game or program saves while a name is being entered: the name goes
// into the file as it is then, and what the other one saved stays.
TEST_F(SceneHighscoreTest, ATableChangedWhileANameIsEnteredKeepsItsEntries)
{
    spit(DefaultFile);
    arriveWith(30000);
    stepUntilSlidIn();
    // Rewrites the file after the scene read it, as another writer would.
    spit("40000=OTHER GAME\n" + std::string(DefaultFile));
    scripted::tap(30, 160);   // A
    scripted::tap(250, 220);  // Return
    EXPECT_EQ(shownRows()[0], "1.|A|30.000") << "the visit shows the table it read";
    // The save merges into the file as it is now. OTHER GAME stays, the new entry goes in by
    // score, and the ten-line limit drops Newbie and Noob.
    EXPECT_EQ(slurp(SceneHighscore::FileName),
              "40000=OTHER GAME\n30000=A\n25000=Your mom\n20000=Crateman\n16250=Forklift9\n12500=Dock Boss\n"
              "10000=Bo\n7500=Average Joe\n5000=mr L337\n2500=Novice\n");
}

TEST_F(SceneHighscoreTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // The player's own table, which the player may write but not read.
    const std::string bytes = "90000=THE PLAYERS OWN\n";
    spit(bytes);
    // Write permission only, so the scene cannot read the player's table.
    chmod(SceneHighscore::FileName, 0200);
    ordinary::handOver(SceneHighscore::FileName);
    ordinary::handOver(session.directory);
    {
        ordinary::Acting player;
        // The test is skipped, with the reason given, when the Acting scope could not be set up.
        if (!player.active())
            GTEST_SKIP() << player.reason();
        arriveWith(30000);
        stepUntilSlidIn();
        scripted::tap(30, 160);   // A
        scripted::tap(250, 220);  // Return
    }
    const std::vector<std::string> rows = shownRows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "1.|A|30.000") << "the name still shows";
    EXPECT_EQ(rows[1], "2.|Your mom|25.000") << "over the default table";
    // Restores read access so the test can compare the bytes.
    chmod(SceneHighscore::FileName, 0600);
    EXPECT_EQ(slurp(SceneHighscore::FileName), bytes);
    // Any directory entry whose name begins with the table's name must be exactly that file, so no
    // side file is left next to it.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().rfind(SceneHighscore::FileName, 0) == 0,
                  entry.path().filename() == SceneHighscore::FileName)
            << "left behind: " << entry.path();
}
