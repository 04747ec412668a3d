#include "scenes/SceneHowToPlay.h"

#include <string>

#include "Application.h"
#include "MessageQueue.h"
#include "ResourceManager.h"

namespace {
constexpr int PageCount = 4;

SceneHowToPlay* howToPlayScene = new SceneHowToPlay();
}  // namespace

SceneHowToPlay::SceneHowToPlay() : tovi::Scene("howtoplay"), current(0), latch(true), countdown(0) {}

void SceneHowToPlay::load()
{
    ResourceManager& resources = ResourceManager::instance();
    // The pages name the keyboard's keys and the mouse, or the buttons of a pad or the handheld.
    const bool keys = tovi::Application::instance().getControls() == tovi::Controls::Keyboard;
    for (int page = 1; page <= PageCount; ++page)
        pages.emplace_back(&resources.getImage("tutorial " + std::to_string(page) + (keys ? " keys" : "")));
    current = 0;
    click = tovi::Sound(&resources.getSoundBuffer("click"));
    // The button that opened the tutorial must be let go before it turns a page.
    latch = true;
}

void SceneHowToPlay::unload() { pages.clear(); }

void SceneHowToPlay::update()
{
    using tovi::Button;
    const tovi::InputRecord& input = tovi::Application::instance().getInput();

    if (countdown > 0)
        --countdown;

    // Forward wins over Left; each turn waits for every turning input to be let go.
    if (input.pointerDown || input.isButtonDown(Button::Select | Button::B | Button::Right)) {
        if (!latch && !isPastEnd()) {
            ++current;
            click.play();
            latch = true;
            if (isPastEnd())
                countdown = BlackSteps;
        }
    } else if (!input.isButtonDown(Button::Left)) {
        latch = false;
    } else if (!latch && current > 0) {
        // From the black screen this brings back the last page and calls off the return.
        --current;
        click.play();
        latch = true;
    }

    // Held, this keeps the screen black: the quarter second starts on release.
    if (input.isButtonDown(Button::Start | Button::X)) {
        current = pages.size();
        countdown = BlackSteps;
    }

    if (isPastEnd() && countdown == 0)
        MessageQueue::instance().push(Channel::Application, Message::changeScene("menu"));
}

void SceneHowToPlay::draw()
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    if (isPastEnd())
        window.clear(0, 0, 0);
    else
        window.draw(pages[current]);
}
