#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "GameSession.h"
#include "Harness.h"
#include "Image.h"
#include "LevelFiles.h"
#include "MediaFiles.h"
#include "ResourceManager.h"
#include "Screen.h"
#include "rules/Board.h"
#include "rules/Direction.h"
#include "rules/GameState.h"
#include "rules/LevelData.h"
#include "rules/Random.h"
#include "scenes/SceneGame.h"
#include "view/BoardPictures.h"
#include "view/BoardView.h"
#include "view/DepthOrder.h"
#include "view/HudIcon.h"
#include "view/Text.h"

// The board drawn from its kept still part, and the HUD over it, must show,
// pixel for pixel, what drawing everything in full shows.
namespace {

tovi::Sprite levelBackground()
{
    harness::app();
    return tovi::Sprite(&ResourceManager::instance().getImage("level"));
}

// The plain way: the background, then every object in list order, each placed
// and given its picture of this frame.
void drawInFull(const GameState& state, const tovi::Sprite& background)
{
    tovi::RenderWindow& window = harness::app().getWindow();
    window.draw(background);
    for (const BoardObject* object : state.objects)
        window.draw(objectSprite(state, *object));
}

// "" when the two frames are equal, else how many pixels differ and where the first is.
std::string difference(const std::vector<std::uint16_t>& cached, const std::vector<std::uint16_t>& full)
{
    if (cached == full)
        return "";
    int count = 0;
    std::size_t first = 0;
    for (std::size_t i = cached.size(); i-- > 0;) {
        if (cached[i] != full[i]) {
            ++count;
            first = i;
        }
    }
    std::ostringstream out;
    out << count << " pixels differ, the first at (" << first % 320 << ", " << first / 320 << ")";
    return out.str();
}

// Draws the state with the view, then in full, and tells how the two differ.
std::string compareViewWithFullRedraw(BoardView& view, const GameState& state, const tovi::Sprite& background)
{
    view.draw(state, background, harness::app().getWindow());
    const std::vector<std::uint16_t> cached = screen::snapshot();
    drawInFull(state, background);
    return difference(cached, screen::snapshot());
}

// The game scene's frame drawn the plain way, everything in full, in the
// order the scene draws it: board, icons, pause button, quit button while
// paused, overlay, click burst, score line. The scene's own frame has set
// every sprite's picture and place.
void drawFrameInFull(const SceneGame& game)
{
    tovi::RenderWindow& window = harness::app().getWindow();
    const GameState& state = game.getState();
    drawInFull(state, levelBackground());
    for (const HudIcon* icon : state.icons)
        window.draw(iconSprite(*icon));
    window.draw(game.getPauseButton());
    if (game.isPaused())
        window.draw(game.getQuitButton());
    if (game.getOverlay())
        window.draw(*game.getOverlay());
    if (game.getClickAnimation().isPlaying())
        window.draw(game.getClickAnimation());
    game.getScoreText().draw();
}

// Checks the game scene's frame at every update step: at the start of each
// step the scene draws its frame as the loop does, and then the same frame is
// drawn in full.
class EveryFrame {
public:
    EveryFrame()
    {
        harness::setStepScript([this](std::uint64_t step) { check(step); });
    }
    ~EveryFrame() { harness::setStepScript(nullptr); }
    EveryFrame(const EveryFrame&) = delete;
    EveryFrame& operator=(const EveryFrame&) = delete;

    int frames = 0;
    int mismatches = 0;
    // Boards seen, by their generation: a won level brings a new one.
    std::vector<int> boards;
    // Frames seen paused, and ended (won, lost or quit).
    int paused = 0;
    int ended = 0;

private:
    void check(std::uint64_t step)
    {
        if (harness::currentScene() != "game")
            return;
        SceneGame& game = harness::gameScene();
        const GameState& state = game.getState();
        if (state.level.tiles.empty())
            return;
        ++frames;
        paused += game.isPaused() ? 1 : 0;
        ended += game.isEnding() ? 1 : 0;
        if (boards.empty() || boards.back() != state.boardGeneration)
            boards.push_back(state.boardGeneration);
        game.draw();
        const std::vector<std::uint16_t> shown = screen::snapshot();
        drawFrameInFull(game);
        const std::string differs = difference(shown, screen::snapshot());
        // A few reports tell enough; every later frame would repeat them.
        if (!differs.empty() && ++mismatches <= 3)
            ADD_FAILURE() << "level " << state.levelNumber << ", step " << step << ": " << differs;
    }
};

// The numbers of the level files in the run directory's levels/, in order.
std::vector<int> shippedLevelNumbers()
{
    std::vector<int> numbers;
    if (DIR* dir = opendir(PALLETTO_RUN_DIR "/levels")) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            const std::size_t digits = name.find_first_not_of("0123456789");
            if (digits > 0 && digits != std::string::npos && name.substr(digits) == ".lvl")
                numbers.push_back(std::atoi(name.c_str()));
        }
        closedir(dir);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Steps of play by the automated player, or fewer if the level ends first.
void play(int steps)
{
    harness::AutoPlayer player;
    const std::uint64_t until = harness::stepCount() + static_cast<std::uint64_t>(steps);
    while (harness::stepCount() < until && !harness::gameScene().isEnding())
        player.act();
}

class ShippedLevelFrames : public testing::TestWithParam<int> {};

// Sensible play with a pause in it, then the board left alone, so crates pile
// into wrong gates and some levels are lost: every frame, also the paused and
// ended ones, is the full redraw's.
TEST_P(ShippedLevelFrames, MatchAFullRedrawThroughPlay)
{
    harness::openGameRun(false);
    playRandom().setSeed(static_cast<unsigned>(GetParam()));
    EveryFrame frames;
    harness::enterGame(GetParam(), 0);
    SceneGame& game = harness::gameScene();
    play(1200);
    harness::press(tovi::mask(tovi::Button::Start));
    EXPECT_TRUE(game.isPaused() || game.isEnding());
    harness::steps(40);
    harness::press(tovi::mask(tovi::Button::Start));
    play(800);
    for (int step = 0; step < 800 && harness::currentScene() == "game"; ++step)
        harness::steps(1);
    EXPECT_GT(frames.frames, 1500);
    EXPECT_GE(frames.paused, 40);
    EXPECT_EQ(frames.mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Level, ShippedLevelFrames, testing::ValuesIn(shippedLevelNumbers()));

// The next level: the same cells with a green gate, so its objects are made
// in the same sizes and order as the first's and may well take their addresses.
const std::vector<std::string> NextBoard = {
    "..................", "..................", "..................", "..................",
    "..................", "..................", "..................", "..................",
    "..........L.......", "...V.BBBBBF.......", "..................",
};

// A won level is followed by a new board, whose objects may sit at the old
// ones' addresses: the view draws the new board, not the old one kept.
TEST(BoardViewFrames, MatchAFullRedrawFromAWonLevelIntoTheNext)
{
    harness::openGameRun(true);
    harness::LevelText first;
    first.rows = harness::WinningBoard;
    first.crateSpeed = 1000000;
    first.crateInterval = 10;
    first.cratesPerTruck = 3;
    first.truckCount = 1;
    harness::writeLevel(1, first);
    harness::LevelText next = first;
    next.rows = NextBoard;
    harness::writeLevel(2, next);
    EveryFrame frames;
    harness::enterGame(1, 0);
    SceneGame& game = harness::gameScene();
    play(5000);
    ASSERT_TRUE(game.isEnding() && game.isWon());
    for (int step = 0; step < 400 && game.getState().levelNumber == 1; ++step)
        harness::steps(1);
    ASSERT_EQ(game.getState().levelNumber, 2);
    play(300);
    EXPECT_EQ(frames.boards.size(), 2u);
    EXPECT_GE(frames.ended, 300);
    EXPECT_GT(frames.frames, 600);
    EXPECT_EQ(frames.mismatches, 0);
}

// Belts into two blue gates and a switch, in the middle of the screen.
const std::string StillBoard =
    levels::rows({"", "", "", "", "", "", "", "........BBBBJ", "........B", "........FBBBK", "", ""});

// The same cells turned about: other belt pictures, other gates.
const std::string OtherBoard =
    levels::rows({"", "", "", "", "", "", "", "........CCCCL", "........C", "........GCCCM", "", ""});

std::string levelText(const std::string& tiles) { return levels::text(tiles, "height=12\n"); }

class BoardViewTest : public testing::Test {
protected:
    BoardViewTest() : board(levelText(StillBoard)) {}

    BoardObject* objectOf(int kind, int column, int row) const
    {
        for (BoardObject* object : board.state.objects)
            if (object->kind == kind && static_cast<int>(object->position.x) == column &&
                static_cast<int>(object->position.y) == row)
                return object;
        return nullptr;
    }

    // One insertion-sort pass over the whole list, as a step of play runs.
    void sortForDrawing()
    {
        std::list<BoardObject*>& objects = board.state.objects;
        for (auto it = objects.begin(); it != objects.end(); ++it)
            depthSortStep(objects, it);
    }

    std::string compare() { return compareViewWithFullRedraw(view, board.state, background); }

    levels::Board board;
    BoardView view;
    tovi::Sprite background = levelBackground();
};

// The still part is drawn once: a still object's picture changed behind the
// view's back stays unseen where nothing moves; a crate standing in the gate,
// drawn between the gate's wall and its front, shows with the front over it.
TEST_F(BoardViewTest, DrawsTheStillPartOnceAndWhatMovesOverAndUnderIt)
{
    sortForDrawing();
    EXPECT_EQ(compare(), "");
    const std::vector<std::uint16_t> first = screen::snapshot();
    BoardObject* gate = objectOf(Gate, 12, 7);
    ASSERT_NE(gate, nullptr);
    const int blue = gate->colour;
    gate->colour = Red;
    view.draw(board.state, background, harness::app().getWindow());
    EXPECT_EQ(difference(screen::snapshot(), first), "") << "the still part was drawn again";
    gate->colour = blue;

    board.placeCrate(12, 7, 4);
    board.placeCrate(11, 7, 1);
    sortForDrawing();
    EXPECT_EQ(compare(), "");
    EXPECT_NE(difference(screen::snapshot(), first), "") << "the crates do not show";
}

// The kept picture follows the list: still objects that trade places, or a
// new board in the same state (its objects perhaps at the old addresses),
// are drawn as they are now.
TEST_F(BoardViewTest, FollowsTheOrderOfTheListAndANewBoard)
{
    EXPECT_EQ(compare(), "");
    const std::vector<std::uint16_t> before = screen::snapshot();
    // The gate's wall and the belt under it stand on the same cell.
    std::list<BoardObject*>& objects = board.state.objects;
    auto wall = std::find(objects.begin(), objects.end(), objectOf(GateBackground, 12, 7));
    ASSERT_NE(wall, objects.end());
    std::iter_swap(wall, std::next(wall));
    EXPECT_EQ(compare(), "");
    EXPECT_NE(difference(screen::snapshot(), before), "") << "the swap changes nothing to see";

    releaseBoard(board.state);
    loadLevelFile(board.state.level, levels::write(levelText(OtherBoard)));
    buildBoard(board.state);
    EXPECT_EQ(compare(), "");
    const std::vector<std::uint16_t> other = screen::snapshot();
    EXPECT_NE(difference(other, before), "");

    // A new board may be made of objects at the old ones' addresses, in the
    // same order: as if so, the gate turns red with the board's generation.
    BoardObject* gate = objectOf(Gate, 12, 7);
    ASSERT_NE(gate, nullptr);
    gate->colour = Red;
    ++board.state.boardGeneration;
    EXPECT_EQ(compare(), "");
    EXPECT_NE(difference(screen::snapshot(), other), "");
}

// A half-transparent sprite over the board is blended while it may still be
// flying, kept once it stood still for a frame over the bare board, copied
// from then on, and blended anew over anything that moves under it.
TEST_F(BoardViewTest, KeepsWhatAStillSpriteOverTheBoardMakes)
{
    const std::string file = media::makeTempDir() + "/glass.png";
    media::writeSolidPng(file, 30, 30, {40, 200, 90, 128});
    tovi::Image glass;
    ASSERT_TRUE(glass.load(file, true));
    tovi::Sprite pane(&glass);
    sortForDrawing();
    BoardObject* belt = objectOf(Conveyor, 11, 7);
    ASSERT_NE(belt, nullptr);
    pane.setPosition(boardToScreen(belt->position) - tovi::Vector2f(15.0f, 15.0f));
    tovi::RenderWindow& window = harness::app().getWindow();
    auto frame = [&] {
        view.draw(board.state, background, window);
        view.drawOver(pane, window);
        return screen::snapshot();
    };
    auto frameInFull = [&] {
        drawInFull(board.state, background);
        window.draw(pane);
        return screen::snapshot();
    };
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(difference(frame(), frameInFull()), "") << "frame " << k;

    // Repainted behind the view's back, the pane still shows as it was kept.
    SDL_Surface* surface = glass.getSurface();
    ASSERT_EQ(SDL_LockSurface(surface), 0);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x] =
                SDL_MapRGBA(surface->format, 250, 20, 20, 128);
    SDL_UnlockSurface(surface);
    EXPECT_NE(difference(frame(), frameInFull()), "") << "the pane was blended again";

    // A crate under it: the pane is blended over the crate, as in full.
    BoardObject* crate = board.placeCrate(11, 7, 2);
    sortForDrawing();
    EXPECT_EQ(difference(frame(), frameInFull()), "");
    EXPECT_FALSE(objectSprite(board.state, *crate).getBounds().intersection(pane.getBounds()).isEmpty());
    // Moved, it is another sprite, blended until it stands still again.
    pane.setPosition(pane.getPosition() + tovi::Vector2f(0.0f, 60.0f));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(difference(frame(), frameInFull()), "") << "frame " << k << " moved";
}

}  // namespace
