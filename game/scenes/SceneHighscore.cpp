#include "scenes/SceneHighscore.h"

#include <map>

#include "Application.h"
#include "Platform.h"
#include "ResourceManager.h"
#include "records/KeptReplays.h"
#include "records/Replay.h"
#include "rules/LevelFile.h"
#include "scenes/GameRecording.h"
#include "scenes/Messages.h"

namespace {

using tovi::Button;

// The buttons that leave the screen; the pointer leaves it too.
const Button ExitButtons[] = {Button::Start, Button::Select, Button::B, Button::A, Button::Y, Button::X};

SceneHighscore* highscore = new SceneHighscore();

// Pixels left free between a name and its score.
constexpr int ColumnGap = 10;
// The band of row i, where a touch chooses it and its highlight stands.
constexpr float RowLeft = 18.0f;
constexpr float RowRight = 302.0f;
constexpr float RowTop = 33.0f;
constexpr float RowHeight = 20.0f;

std::string replayFolder() { return tovi::Application::instance().getPlatform().dataPath(ReplayFolderName); }

// The longest beginning of name that drawn at size fits in room pixels: a
// name from the file may be thousands of bytes long, and would paint over its
// score and off the screen. Only what is shown is cut; the file keeps the name.
std::string fitted(const std::string& name, int size, int room)
{
    int advance[256];
    bool measured[256] = {};
    int pen = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        if (!measured[byte]) {
            advance[byte] = Text(std::string(1, name[i]), 0.0f, 0.0f, size).getWidth();
            measured[byte] = true;
        }
        pen += advance[byte];
        if (pen > room)
            return name.substr(0, i);
    }
    return name;
}

}  // namespace

SceneHighscore::SceneHighscore()
    : tovi::Scene("highscore"), buttonLatch(true), newEntry(nullptr), newEntryText(nullptr), newEntryRoom(0),
      saveAllowed(true), title(" ", 0.0f, 0.0f, Small), blinkTimer(0), chosenRow(-1), directionLatch(true)
{
}

void SceneHighscore::load()
{
    ResourceManager& resources = ResourceManager::instance();
    tovi::Application& application = tovi::Application::instance();
    click = tovi::Sound(&resources.getSoundBuffer("click"));
    buttonLatch = true;
    blinkTimer = 0;
    keyboard.reset();
    newEntry = nullptr;
    newEntryText = nullptr;
    newEntryRoom = 0;
    background = tovi::Sprite(&resources.getImage("general"));
    background.setPosition(0.0f, 0.0f);
    rowHighlight = tovi::Sprite(&resources.getImage("row selected"));
    chosenRow = -1;
    directionLatch = true;

    table.clear();
    const HighscoreTable::FileState file = table.read(tovi::Application::instance().getPlatform().dataPath(FileName));
    if (file != HighscoreTable::FileState::Read)
        table.addDefaults();
    // A file that is there but could not be read still holds the player's
    // table: the defaults and a new name must never take its place.
    saveAllowed = file != HighscoreTable::FileState::Unreadable;

    // The game that just ended, recorded: kept with its name if it enters the table.
    GameRecording& recording = GameRecording::instance();
    newReplay.reset(recording.getFinished() ? new Replay(*recording.getFinished()) : nullptr);
    recording.dropFinished();
    MessageQueue& queue = MessageQueue::instance();
    while (queue.hasMessages(Channel::Highscore)) {
        const Message& message = queue.front(Channel::Highscore);
        resources.getMusic("game over").play();
        if (message.is(GameMessage::FinalScore) && table.qualifies(message.getValue())) {
            keyboard.reset(new Keyboard(NameLength));
            keyboard->activate();
            newEntry = table.addEntry(message.getValue(), std::string());
        }
        queue.pop(Channel::Highscore);
    }
    if (!newEntry || !newReplay || newReplay->score != newEntry->score)
        newReplay.reset();

    title = Text("HIGHSCORES", 0.0f, 0.0f, Large);
    title.setPosition(static_cast<float>(application.getWidth() / 2) - 0.5f * static_cast<float>(title.getWidth()),
                      2.0f);

    rows.clear();
    int i = 0;
    for (const std::unique_ptr<HighscoreEntry>& entry : table.getEntries()) {
        if (i == static_cast<int>(HighscoreTable::Shown))
            break;
        const float y = static_cast<float>(35 + 20 * i);
        rows.emplace_back(new Text(std::to_string(i + 1) + ".", 30.0f, y, Medium));
        Text* score = new Text(formatScore(entry->score), 0.0f, 0.0f, Medium);
        const int scoreX = application.getWidth() - score->getWidth() - 30;
        score->setPosition(static_cast<float>(scoreX), y);
        const int room = scoreX - NameX - ColumnGap;
        rows.emplace_back(new Text(fitted(entry->name, Medium, room), static_cast<float>(NameX), y, Medium));
        if (entry.get() == newEntry) {
            newEntryText = rows.back().get();
            newEntryRoom = room;
        }
        rows.emplace_back(score);
        ++i;
    }
    findWatchable();
}

void SceneHighscore::findWatchable()
{
    replays = findReplays(table, replayFolder());
    // Each level file is read once, however many replays name it.
    std::map<int, LevelDigest> installed;
    for (std::string& path : replays) {
        Replay replay;
        std::string error;
        if (path.empty() || !readReplay(path, replay, error)) {
            path.clear();
            continue;
        }
        for (const LevelDigest& level : replay.levels) {
            auto found = installed.find(level.number);
            if (found == installed.end())
                found = installed.emplace(level.number, digestLevel(level.number, levelFilePath(level.number))).first;
            if (found->second != level) {
                path.clear();
                break;
            }
        }
    }
}

int SceneHighscore::rowAt(float x, float y)
{
    if (x < RowLeft || x >= RowRight || y < RowTop)
        return -1;
    const int row = static_cast<int>((y - RowTop) / RowHeight);
    return row < static_cast<int>(HighscoreTable::Shown) ? row : -1;
}

void SceneHighscore::moveChoice(int step)
{
    const int count = static_cast<int>(replays.size());
    int row = chosenRow < 0 ? (step > 0 ? -1 : count) : chosenRow;
    for (row += step; row >= 0 && row < count; row += step) {
        if (!replays[static_cast<std::size_t>(row)].empty()) {
            chosenRow = row;
            return;
        }
    }
}

bool SceneHighscore::watchRow(int row)
{
    Replay replay;
    std::string error;
    if (!readReplay(replays[static_cast<std::size_t>(row)], replay, error))
        return false;
    click.play();
    GameRecording::instance().watch(replay, "highscore", true);
    return true;
}

void SceneHighscore::unload()
{
    keyboard.reset();
    tovi::Music& music = ResourceManager::instance().getMusic("game over");
    if (music.isCurrent())
        music.stop();
    newEntry = nullptr;
    newEntryText = nullptr;
    newReplay.reset();
    table.clear();
    rows.clear();
    replays.clear();
}

void SceneHighscore::finishNaming()
{
    newEntry->name = keyboard->getText();
    if (newEntryText)
        newEntryText->setText(fitted(newEntry->name, Medium, newEntryRoom));
    keyboard->deactivate();
    buttonLatch = true;
    blinkTimer = static_cast<int>(5.0f * tovi::Application::instance().getUpdateRate());
    // The file is read again and the name entered into what it holds now:
    // another game may have saved since this visit read it. An unsaved name
    // still shows for this visit.
    bool saved = false;
    if (saveAllowed && newReplay) {
        newReplay->name = newEntry->name;
        saved = saveEntryWithReplay(tovi::Application::instance().getPlatform().dataPath(FileName), replayFolder(),
                                    *newReplay);
    } else if (saveAllowed) {
        saved = HighscoreTable::saveEntry(tovi::Application::instance().getPlatform().dataPath(FileName),
                                          newEntry->score, newEntry->name);
    }
    newReplay.reset();
    if (saved) {
        tovi::Application::instance().getPlatform().written();
        findWatchable();
    }
}

void SceneHighscore::update()
{
    if (blinkTimer > 0)
        --blinkTimer;
    if (keyboard) {
        keyboard->update();
        if (keyboard->isActive() && keyboard->isDone())
            finishNaming();
        // While a name is being entered the screen cannot be left.
        if (keyboard->isActive())
            return;
    }
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    // Up and Down choose a row whose game can be watched; each press moves once.
    const bool up = input.isButtonDown(Button::Up);
    const bool down = input.isButtonDown(Button::Down);
    if ((up || down) && !directionLatch)
        moveChoice(down ? 1 : -1);
    directionLatch = up || down;

    bool pressed = input.pointerDown;
    for (Button button : ExitButtons)
        pressed = pressed || input.isButtonDown(button);
    if (!pressed) {
        buttonLatch = false;
        return;
    }
    if (buttonLatch)
        return;
    buttonLatch = true;
    // B (Return) plays the chosen row's game, a touch the game of the row it
    // lands on; every other press, and a touch beside the watchable rows, leaves.
    const int touched =
        input.pointerDown ? rowAt(static_cast<float>(input.pointerX), static_cast<float>(input.pointerY)) : -1;
    const int row = input.pointerDown ? touched : (input.isButtonDown(Button::B) ? chosenRow : -1);
    if (row >= 0 && row < static_cast<int>(replays.size()) && !replays[static_cast<std::size_t>(row)].empty() &&
        watchRow(row))
        return;
    click.play();
    MessageQueue::instance().push(Channel::Application, Message::changeScene("menu"));
}

void SceneHighscore::draw()
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    window.clear(0, 0, 0);
    window.draw(background);
    title.draw();
    if (chosenRow >= 0) {
        rowHighlight.setPosition(RowLeft, RowTop + RowHeight * static_cast<float>(chosenRow));
        window.draw(rowHighlight);
    }
    for (const std::unique_ptr<Text>& row : rows) {
        if (row.get() != newEntryText || isNewEntryVisible())
            row->draw();
    }
    if (keyboard)
        keyboard->draw();
}
