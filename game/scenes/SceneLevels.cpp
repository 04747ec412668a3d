#include "scenes/SceneLevels.h"

#include <string>

#include "Application.h"
#include "RegularFile.h"
#include "ResourceManager.h"
#include "records/HighscoreTable.h"
#include "rules/Board.h"
#include "rules/GameState.h"
#include "rules/LevelData.h"
#include "rules/Random.h"
#include "scenes/Messages.h"
#include "view/BoardView.h"

namespace {

using tovi::Button;

// The grid: cells of a thumbnail and two lines of text, and a bar along the bottom.
constexpr int GridLeft = 16;
constexpr int GridTop = 50;
constexpr int CellWidth = 104;
constexpr int CellHeight = 84;
constexpr int BarTop = 216;
// Colours of the frame round the chosen level and of a locked cell.
constexpr int Glow[] = {255, 214, 90};
constexpr int LockedFace[] = {40, 44, 70};
constexpr int LockedEdge[] = {70, 78, 120};

// The buttons that leave for the menu; B plays.
const Button BackButtons[] = {Button::Start, Button::Select, Button::A, Button::X, Button::Y};

const char* const LevelPath = "levels/";

std::string levelPath(int level) { return LevelPath + std::to_string(level) + ".lvl"; }

// The bar's buttons take touches a little above the bar too, up to the text
// under the thumbnails: a fingertip, 44 CSS pixels, on a phone held sideways.
constexpr int BarTapRise = 8;

tovi::Rect barTapArea(const tovi::Rect& drawn)
{
    return tovi::Rect(drawn.x, drawn.y - BarTapRise, drawn.w, drawn.h + BarTapRise);
}

bool inside(const tovi::Rect& area, float x, float y)
{
    return x >= static_cast<float>(area.x) && x < static_cast<float>(area.x + area.w) &&
        y >= static_cast<float>(area.y) && y < static_cast<float>(area.y + area.h);
}

void drawCentred(const std::string& line, float middle, float y, int size)
{
    Text text(line, 0.0f, y, size);
    text.setPosition(middle - static_cast<float>(text.getWidth()) / 2.0f, y);
    text.draw();
}

// A page arrow in the middle of its tap area, pointing left (-1) or right (1):
// the font has no arrow, so it is built of one-pixel columns.
void drawArrow(tovi::RenderWindow& window, const tovi::Rect& area, int way)
{
    constexpr int Length = 8;
    const int middleX = area.x + area.w / 2;
    const int middleY = area.y + area.h / 2 + 1;
    for (int i = 0; i < Length; ++i) {
        const int x = way > 0 ? middleX - Length / 2 + i : middleX + Length / 2 - 1 - i;
        const int half = Length - 1 - i;
        window.fill(tovi::Rect(x, middleY - half, 1, 2 * half + 1), Glow[0], Glow[1], Glow[2]);
    }
}

SceneLevels* levelsScene = new SceneLevels();

}  // namespace

SceneLevels::SceneLevels()
    : tovi::Scene("levels"), levelCount(0), selection(1), page(0), practised(0), outcome(PracticeOutcome::Quit),
      practisedScore(0), buttonLatch(true), pointerLatch(true), touched(0), blinkTimer(0)
{
}

int SceneLevels::getOpenCount() const
{
    return progress.getReached() < levelCount ? progress.getReached() : levelCount;
}

void SceneLevels::load()
{
    ResourceManager& resources = ResourceManager::instance();
    background = tovi::Sprite(&resources.getImage("general"));
    click = tovi::Sound(&resources.getSoundBuffer("click"));
    progress = loadProgress();
    // Levels are read one after the other until a number has no file, as a game plays them.
    levelCount = 0;
    while (levelCount < Progress::MaxLevel && tovi::RegularFile(levelPath(levelCount + 1)).isOpen())
        ++levelCount;

    practised = 0;
    MessageQueue& queue = MessageQueue::instance();
    while (queue.hasMessages(Channel::Levels)) {
        const Message& message = queue.front(Channel::Levels);
        if (message.is(GameMessage::Level))
            practised = message.getValue();
        else if (message.is(GameMessage::Score))
            practisedScore = message.getValue();
        else if (message.is(GameMessage::Outcome))
            outcome = static_cast<PracticeOutcome>(message.getValue());
        queue.pop(Channel::Levels);
    }
    // Back from practice on the level practised (or the one it opened); otherwise on the highest one open.
    selection = getOpenCount();
    if (practised >= 1 && practised <= getOpenCount())
        selection = practised;
    if (selection < 1)
        selection = 1;
    page = (selection - 1) / PerPage;
    touched = 0;
    blinkTimer = 0;
    buttonLatch = true;
    pointerLatch = true;

    tovi::Music& music = resources.getMusic("menu");
    if (!music.isCurrent())
        music.play();
}

void SceneLevels::unload() { background = tovi::Sprite(); }

tovi::Rect SceneLevels::cellOf(int level) const
{
    const int index = (level - 1) % PerPage;
    return tovi::Rect(GridLeft + (index % Columns) * CellWidth, GridTop + (index / Columns) * CellHeight, 320 / Shrink,
                      240 / Shrink);
}

tovi::Rect SceneLevels::previousArea() const { return tovi::Rect(190, BarTop, 44, 24); }

tovi::Rect SceneLevels::nextArea() const { return tovi::Rect(276, BarTop, 44, 24); }

tovi::Rect SceneLevels::backArea() const { return tovi::Rect(0, BarTop, 84, 24); }

int SceneLevels::levelAt(float x, float y) const
{
    for (int level = page * PerPage + 1; level <= levelCount && level <= (page + 1) * PerPage; ++level) {
        if (inside(cellOf(level), x, y))
            return level;
    }
    return 0;
}

void SceneLevels::choose(int level)
{
    const int open = getOpenCount();
    selection = level < 1 ? 1 : (level > open ? open : level);
    page = (selection - 1) / PerPage;
}

void SceneLevels::turnTo(int newPage)
{
    const int pages = (levelCount + PerPage - 1) / PerPage;
    if (newPage < 0 || newPage >= pages || newPage == page)
        return;
    page = newPage;
    click.play();
    // The chosen level follows to the page when it has an open level.
    if (page * PerPage + 1 <= getOpenCount())
        choose(page * PerPage + 1);
}

void SceneLevels::play(int level)
{
    if (level < 1 || level > getOpenCount())
        return;
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Application, Message::changeScene("game"));
    queue.push(Channel::Game, Message::of(GameMessage::Level, level));
    queue.push(Channel::Game, Message::of(GameMessage::Score, 0));
    queue.push(Channel::Game, Message::of(GameMessage::Practice));
    ResourceManager::instance().getMusic("menu").stop();
}

void SceneLevels::leave() { MessageQueue::instance().push(Channel::Application, Message::changeScene("menu")); }

void SceneLevels::update()
{
    ++blinkTimer;
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    const bool pointerDown = input.pointerDown;
    const float x = static_cast<float>(input.pointerX);
    const float y = static_cast<float>(input.pointerY);

    bool back = false;
    for (Button button : BackButtons)
        back = back || input.isButtonDown(button);
    // With another page turned to by touch, the first direction brings the chosen level back.
    const bool shown = (selection - 1) / PerPage == page;
    if (!buttonLatch) {
        if (!shown && input.isButtonDown(Button::Right | Button::Left | Button::Down | Button::Up))
            choose(selection);
        else if (input.isButtonDown(Button::Right))
            choose(selection + 1);
        else if (input.isButtonDown(Button::Left))
            choose(selection - 1);
        else if (input.isButtonDown(Button::Down))
            choose(selection + Columns);
        else if (input.isButtonDown(Button::Up))
            choose(selection - Columns);
        else if (input.isButtonDown(Button::R))
            turnTo(page + 1);
        else if (input.isButtonDown(Button::L))
            turnTo(page - 1);
        else if (input.isButtonDown(Button::B) && shown)
            play(selection);
        else if (back)
            leave();
    }
    buttonLatch = back ||
        input.isButtonDown(Button::Right | Button::Left | Button::Down | Button::Up | Button::R | Button::L |
                           Button::B);

    // A touch on an open level chooses it with a click and plays it when lifted
    // there; sliding off cancels. The bar's arrows turn the page, "BACK" leaves.
    if (pointerDown && !pointerLatch) {
        touched = levelAt(x, y);
        if (touched > getOpenCount())
            touched = 0;
        if (touched) {
            choose(touched);
            click.play();
        } else if (inside(barTapArea(previousArea()), x, y)) {
            turnTo(page - 1);
        } else if (inside(barTapArea(nextArea()), x, y)) {
            turnTo(page + 1);
        } else if (inside(barTapArea(backArea()), x, y)) {
            click.play();
            leave();
        }
    } else if (pointerDown && touched && levelAt(x, y) != touched) {
        touched = 0;
    } else if (!pointerDown && pointerLatch && touched) {
        play(touched);
        touched = 0;
    }
    pointerLatch = pointerDown;
}

tovi::Image* SceneLevels::thumbnail(int level)
{
    std::unique_ptr<tovi::Image>& kept = thumbnails[level];
    if (kept)
        return kept->getWidth() > 0 ? kept.get() : nullptr;
    kept.reset(new tovi::Image());
    // Loading a level draws the trucks' first countdowns from the play
    // generator; a thumbnail must not shift what the next game draws.
    const Random before = playRandom();
    GameState state;
    loadLevelFile(state.level, levelPath(level));
    playRandom() = before;
    if (state.level.tiles.empty())
        return nullptr;
    buildBoard(state);
    // The board as the game draws it, on the screen this frame paints over anyway.
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    tovi::Sprite floor(&ResourceManager::instance().getImage("level"));
    BoardView view;
    view.draw(state, floor, window);
    tovi::Image whole;
    if (window.capture(whole))
        kept->shrink(whole, Shrink);
    releaseBoard(state);
    return kept->getWidth() > 0 ? kept.get() : nullptr;
}

void SceneLevels::drawCell(int level)
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    const tovi::Rect cell = cellOf(level);
    const float middle = static_cast<float>(cell.x) + static_cast<float>(cell.w) / 2.0f;
    const float below = static_cast<float>(cell.y + cell.h);
    const bool open = level <= getOpenCount();
    if (level == selection) {
        window.fill(tovi::Rect(cell.x - 3, cell.y - 3, cell.w + 6, cell.h + 6), Glow[0], Glow[1], Glow[2]);
    } else {
        window.fill(tovi::Rect(cell.x - 1, cell.y - 1, cell.w + 2, cell.h + 2), LockedEdge[0], LockedEdge[1],
                    LockedEdge[2]);
    }
    tovi::Image* picture = open ? thumbnail(level) : nullptr;
    if (picture) {
        tovi::Sprite sprite(picture);
        sprite.setPosition(static_cast<float>(cell.x), static_cast<float>(cell.y));
        window.draw(sprite);
    } else {
        window.fill(cell, LockedFace[0], LockedFace[1], LockedFace[2]);
        drawCentred(open ? "NO BOARD" : "LOCKED", middle, static_cast<float>(cell.y + cell.h / 2 - 5), Small);
    }
    // The number on the left under the thumbnail, the best score on the right.
    Text(std::to_string(level), static_cast<float>(cell.x), below + 2.0f, Medium).draw();
    if (!open)
        return;
    const LevelResult* best = progress.best(level);
    const bool blink = level == practised && outcome == PracticeOutcome::NewBest && (blinkTimer / 25) % 2 == 0;
    if (best && !blink) {
        Text score(formatScore(best->score), 0.0f, below + 6.0f, Small);
        score.setPosition(static_cast<float>(cell.x + cell.w - score.getWidth()), below + 6.0f);
        score.draw();
    }
}

void SceneLevels::draw()
{
    // Thumbnails not made yet are drawn on the screen first, then painted over.
    const int first = page * PerPage + 1;
    for (int level = first; level < first + PerPage && level <= getOpenCount(); ++level)
        thumbnail(level);

    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    window.clear(0, 0, 0);
    window.draw(background);
    drawCentred("LEVELS", 160.0f, 2.0f, Large);

    // What the chosen level's best was, or how the practice just ended.
    std::string line;
    if (practised == selection && practised > 0) {
        const char* const outcomes[] = {"LEFT", "FAILED", "WON", "WON - NEW BEST!"};
        line = "LEVEL " + std::to_string(practised) + " " + outcomes[static_cast<int>(outcome)];
        if (outcome != PracticeOutcome::Quit)
            line += "  " + formatScore(practisedScore);
    } else if (const LevelResult* best = progress.best(selection)) {
        line = "BEST " + formatScore(best->score) + "  " + std::to_string(best->crates) + " CRATES  " +
            std::to_string(best->lives) + (best->lives == 1 ? " LIFE" : " LIVES");
    } else {
        line = "LEVEL " + std::to_string(selection) + " NOT WON YET";
    }
    drawCentred(line, 160.0f, 34.0f, Small);

    for (int level = first; level < first + PerPage && level <= levelCount; ++level)
        drawCell(level);

    const int pages = (levelCount + PerPage - 1) / PerPage;
    Text("BACK", 8.0f, static_cast<float>(BarTop + 5), Medium).draw();
    if (page > 0)
        drawArrow(window, previousArea(), -1);
    drawCentred(std::to_string(page + 1) + "/" + std::to_string(pages > 0 ? pages : 1), 255.0f,
                static_cast<float>(BarTop + 5), Medium);
    if (page + 1 < pages)
        drawArrow(window, nextArea(), 1);
}
