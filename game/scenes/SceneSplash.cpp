#include "scenes/SceneSplash.h"

#include <cstdint>

#include "Application.h"
#include "MessageQueue.h"
#include "ResourceManager.h"
#include "Version.h"

namespace {
// The bottom lines start this far above the bottom edge; the version line ends this far from the right edge.
constexpr float BottomLineRise = 16.0f;
constexpr float EdgeMargin = 6.0f;
// The line that says how to go on, between "presents" and the factory roofs.
constexpr float GoOnY = 162.0f;

SceneSplash* splashScene = new SceneSplash();
}  // namespace

// The program opens on the splash screen.
SceneSplash::SceneSplash() : tovi::Scene("splash") { tovi::Application::instance().setFirstScene("splash"); }

void SceneSplash::load()
{
    tovi::Application& application = tovi::Application::instance();
    const float width = static_cast<float>(application.getWidth());
    const float bottom = static_cast<float>(application.getHeight()) - BottomLineRise;

    background = tovi::Sprite(&ResourceManager::instance().getImage("splash"));
    texts.push_back(std::make_unique<Text>("Tovi Works Studios", 58.0f, 100.0f, Medium));
    texts.push_back(std::make_unique<Text>("presents", 124.0f, 130.0f, Small));
    texts.push_back(std::make_unique<Text>("a R.O.V.E. February 2010 entry", EdgeMargin, bottom, Small));
    texts.push_back(std::make_unique<Text>(std::string("v") + PallettoVersion, 0.0f, 0.0f, Small));
    // Right-aligned whatever the glyph widths turn out to be.
    Text& version = *texts.back();
    version.setPosition(width - static_cast<float>(version.getWidth()) - EdgeMargin, bottom);
    const bool keys = application.getControls() == tovi::Controls::Keyboard;
    texts.push_back(
        std::make_unique<Text>(keys ? "PRESS ANY KEY OR CLICK" : "PRESS ANY BUTTON OR TOUCH", 0.0f, GoOnY, Small));
    Text& goOn = *texts.back();
    goOn.setPosition(static_cast<float>((application.getWidth() - goOn.getWidth()) / 2), GoOnY);
    // Letters and digits give no button: with text entry on they type, and a typed key goes on too.
    application.setTextEntry(true);
}

void SceneSplash::unload()
{
    tovi::Application::instance().setTextEntry(false);
    background = tovi::Sprite();
    texts.clear();
}

void SceneSplash::update()
{
    using tovi::Button;
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    // Held, not pressed: a button already down when the splash opens leaves it
    // at once. The volume buttons only set the volume.
    const std::uint16_t anyButton = static_cast<std::uint16_t>(~tovi::mask(Button::VolumeUp | Button::VolumeDown));
    if (input.pointerDown || (input.buttons & anyButton) != 0 || !input.typed.empty())
        MessageQueue::instance().push(Channel::Application, Message::changeScene("menu"));
}

void SceneSplash::draw()
{
    tovi::Application::instance().getWindow().draw(background);
    for (const std::unique_ptr<Text>& text : texts)
        text->draw();
}
