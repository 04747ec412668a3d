#include "SceneHighscore.h"

#include "Application.h"
#include "MessageQueue.h"
#include "ResourceManager.h"
#include "Storage.h"

namespace {

using tovi::Button;

// The buttons that leave the screen; the pointer leaves it too.
const Button ExitButtons[] = {Button::Start, Button::Select, Button::B, Button::A, Button::Y, Button::X};

SceneHighscore* highscore = new SceneHighscore();

// Pixels left free between a name and its score.
constexpr int ColumnGap = 10;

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
      saveAllowed(true), title(" ", 0.0f, 0.0f, Small), blinkTimer(0)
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

    table.clear();
    const HighscoreTable::FileState file = table.read(tovi::Storage::path(FileName));
    if (file != HighscoreTable::FileState::Read)
        table.addDefaults();
    // A file that is there but could not be read still holds the player's
    // table: the defaults and a new name must never take its place.
    saveAllowed = file != HighscoreTable::FileState::Unreadable;

    MessageQueue& queue = MessageQueue::instance();
    while (queue.hasMessages(Channel::Highscore)) {
        const Message& message = queue.front(Channel::Highscore);
        resources.getMusic("game over").play();
        if (message.getKind() == MessageKind::FinalScore && table.qualifies(message.getValue())) {
            keyboard.reset(new Keyboard(NameLength));
            keyboard->activate();
            newEntry = table.addEntry(message.getValue(), std::string());
        }
        queue.pop(Channel::Highscore);
    }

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
}

void SceneHighscore::unload()
{
    keyboard.reset();
    tovi::Music& music = ResourceManager::instance().getMusic("game over");
    if (music.isCurrent())
        music.stop();
    newEntry = nullptr;
    newEntryText = nullptr;
    table.clear();
    rows.clear();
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
    if (saveAllowed && HighscoreTable::saveEntry(tovi::Storage::path(FileName), newEntry->score, newEntry->name))
        tovi::Storage::written();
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
    click.play();
    MessageQueue::instance().push(Channel::Application, Message::changeScene("menu"));
}

void SceneHighscore::draw()
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    window.clear(0, 0, 0);
    window.draw(background);
    title.draw();
    for (const std::unique_ptr<Text>& row : rows) {
        if (row.get() != newEntryText || isNewEntryVisible())
            row->draw();
    }
    if (keyboard)
        keyboard->draw();
}
