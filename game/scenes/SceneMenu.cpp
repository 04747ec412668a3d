#include "scenes/SceneMenu.h"

#include <iostream>

#include "Application.h"
#include "ResourceManager.h"
#include "scenes/GameRecording.h"
#include "scenes/Messages.h"

namespace {
enum Item { Play = 0, Levels = 1, HowToPlay = 2, Highscore = 3, Quit = 4 };

SceneMenu* menuScene = new SceneMenu();
}  // namespace

SceneMenu::SceneMenu()
    : tovi::Scene("menu"), selection(-1), pointerLatch(true), touchStarted(false), buttonLatch(true), idleSteps(0),
      demoWarned(false)
{
}

void SceneMenu::load()
{
    ResourceManager& resources = ResourceManager::instance();
    // Back from the demo (or from anywhere): the menu waits the whole time again.
    demo.stop();
    idleSteps = 0;
    lastInput = tovi::Application::instance().getInput();
    // "Play" is highlighted from the start: the one press a newcomer tries plays.
    selection = Play;
    // Whatever left the previous screen may still be held: it must be let go first.
    pointerLatch = true;
    touchStarted = false;
    buttonLatch = true;
    items = {"Play", "Levels", "How to Play", "Highscore", "Quit"};
    background = tovi::Sprite(&resources.getImage("title"));
    highlight = tovi::Sprite(&resources.getImage("menu selected"));
    click = tovi::Sound(&resources.getSoundBuffer("click"));
    // The menu screens share one track: coming back from the tutorial or the
    // credits must not start it again from the beginning.
    tovi::Music& music = resources.getMusic("menu");
    if (!music.isCurrent())
        music.play();
}

void SceneMenu::unload()
{
    background = tovi::Sprite();
    items.clear();
}

int SceneMenu::itemAt(float x, float y) const
{
    if (x < ItemLeft || x > ItemRight || y < ItemTop)
        return -1;
    const int item = static_cast<int>((y - ItemTop) / ItemHeight);
    return item < static_cast<int>(items.size()) ? item : -1;
}

bool SceneMenu::watchIdle(const tovi::InputRecord& input)
{
    const bool acted = playerActed(input, lastInput);
    lastInput = input;
    idleSteps = acted ? 0 : idleSteps + 1;
    const float rate = tovi::Application::instance().getUpdateRate();
    if (static_cast<float>(idleSteps) < DemoIdleSeconds * rate)
        return false;
    // Without a demo to show the menu simply waits another while.
    idleSteps = 0;
    std::string why;
    if (demo.start(DemoPath, getName(), why))
        return true;
    if (!why.empty() && !demoWarned)
        std::cerr << "Demo " << DemoPath << ": " << why << ": the menu shows no demo" << std::endl;
    demoWarned = demoWarned || !why.empty();
    return false;
}

void SceneMenu::update()
{
    using tovi::Button;
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    if (watchIdle(input))
        return;
    const bool pointerDown = input.pointerDown;
    const int lastItem = static_cast<int>(items.size()) - 1;

    // B with nothing highlighted (after a touch beside the items) highlights the
    // first item, as a direction does, rather than choosing anything unseen.
    bool firstChosen = false;
    if (!buttonLatch) {
        // No wrap-around: the ends of the list hold the highlight.
        if (input.isButtonDown(Button::Down))
            selection = selection + 1 > lastItem ? lastItem : selection + 1;
        else if (input.isButtonDown(Button::Up))
            selection = selection - 1 < 0 ? 0 : selection - 1;
        else if (selection < 0 && input.isButtonDown(Button::B))
            firstChosen = true;
    }

    // A touch selects where it lands and confirms where it lifts; sliding off cancels.
    if (pointerDown) {
        const int touched = itemAt(static_cast<float>(input.pointerX), static_cast<float>(input.pointerY));
        if (!pointerLatch) {
            touchStarted = true;
            selection = touched;
            if (touched >= 0)
                click.play();
        } else if (touchStarted && touched != selection) {
            selection = -1;
        }
    }

    // Only a touch that began here confirms: one still held from the screen
    // before must not choose the "Play" the menu opens on.
    if (selection >= 0) {
        if (!pointerDown && pointerLatch && touchStarted)
            confirm(selection);
        else if (!buttonLatch && input.isButtonDown(Button::Select | Button::B))
            confirm(selection);
    }
    if (firstChosen)
        selection = 0;

    if (!buttonLatch && input.isButtonDown(Button::Start))
        MessageQueue::instance().push(Channel::Application, Message::changeScene("credits"));

    buttonLatch = input.isButtonDown(Button::Start | Button::Select | Button::B | Button::Up | Button::Down);
    pointerLatch = pointerDown;
    touchStarted = touchStarted && pointerDown;
}

void SceneMenu::confirm(int item)
{
    MessageQueue& queue = MessageQueue::instance();
    switch (item) {
    case Play:
        queue.push(Channel::Application, Message::changeScene("game"));
        queue.push(Channel::Game, Message::of(GameMessage::Level, 1));
        queue.push(Channel::Game, Message::of(GameMessage::Score, 0));
        ResourceManager::instance().getMusic("menu").stop();
        break;
    case Levels: queue.push(Channel::Application, Message::changeScene("levels")); break;
    case HowToPlay: queue.push(Channel::Application, Message::changeScene("howtoplay")); break;
    case Highscore: queue.push(Channel::Application, Message::changeScene("highscore")); break;
    case Quit:
        // The credits roll is the way out of the program.
        queue.push(Channel::Application, Message::changeScene("credits"));
        break;
    default: break;
    }
}

void SceneMenu::draw()
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    window.draw(background);
    if (selection >= 0) {
        highlight.setPosition(ItemLeft, ItemTop + ItemHeight * static_cast<float>(selection));
        window.draw(highlight);
    }
}
