#include "scenes/SceneCredits.h"

#include "Application.h"
#include "MessageQueue.h"
#include "RenderWindow.h"
#include "ResourceManager.h"
#include "Version.h"

namespace {
// Per text size (Small, Medium, Large): the gap above a line and the x of a
// line that is not centred. Names stand further in than their headings, and
// the longest still ends inside the panel.
constexpr float Gap[] = {25.0f, 50.0f, 10.0f};
constexpr float Indent[] = {76.0f, 60.0f, 30.0f};
constexpr float RollSpeed = 0.3f;
// Lines this far above the top edge are too high to show any glyph.
constexpr float DrawBandTop = -40.0f;
// The footer's rule and the frame of its button, and the button's face.
constexpr int FooterLine[] = {96, 112, 170};
constexpr int ButtonFace[] = {44, 60, 118};

struct Line {
    const char* text;
    TextSize size;
    bool centred;
};

// Everything not made by the libraries, the font and the SoundFont below was made by the team.
const char* const Team = "The Palletto developers";
const std::string TitleAndVersion = std::string("Palletto v") + PallettoVersion;

const Line Roll[] = {
    {"CREDITS", Large, true},
    {"", Medium, false},
    {"Producer", Medium, false},
    {Team, Small, false},
    {"Game Design", Medium, false},
    {"Tovi community", Small, false},
    {"Game Programmer", Medium, false},
    {Team, Small, false},
    {"Engine Programmer", Medium, false},
    {Team, Small, false},
    {"Graphics", Medium, false},
    {Team, Small, false},
    {"Concept artist", Medium, false},
    {Team, Small, false},
    {"GP2x Testers", Medium, false},
    {"The automated test suite", Small, false},
    {Team, Small, false},
    {"Everyone who reports a bug", Small, false},
    {"Fonts", Medium, false},
    {"Terminus Font by D. Zhekov", Small, false},
    {"SIL Open Font License 1.1", Small, false},
    {"Sound Effects", Medium, false},
    {"Our own synthesizer", Small, false},
    {"FluidR3 Mono GM SoundFont", Small, false},
    {"F. Wen, M. Cowgill: MIT", Small, false},
    {"Menu Music", Medium, false},
    {Team, Small, false},
    {"Highscore Music", Medium, false},
    {Team, Small, false},
    {"Game Music", Medium, false},
    {Team, Small, false},
    {"", Medium, false},
    {"Special thanks to", Medium, true},
    {"The R.O.V.E. organisers", Small, true},
    {"Anyone who provided feedback", Small, true},
    {"Everyone who participated", Small, true},
    {"All the sponsors", Small, true},
    {"SDL, SDL image and SDL mixer", Small, true},
    {"", Medium, false},
    {"And a big shout-out to", Small, true},
    {"The GP2X and Wiz community", Small, true},
    {"", Medium, false},
    {"Thank you for playing", Medium, true},
    {"", Small, false},
    {TitleAndVersion.c_str(), Medium, true},
};

SceneCredits* creditsScene = new SceneCredits();
}  // namespace

SceneCredits::SceneCredits() : tovi::Scene("credits"), latch(true), pointerLatch(true) {}

tovi::Rect SceneCredits::rollArea()
{
    return tovi::Rect(PanelLeft, RollTop, PanelRight - PanelLeft, RollBottom - RollTop);
}

tovi::Rect SceneCredits::backArea() { return tovi::Rect(PanelLeft + 5, RollBottom + 4, 64, 22); }

void SceneCredits::load()
{
    // The press that opened the credits (Start in the menu) must not end the program.
    latch = true;
    pointerLatch = true;
    background = tovi::Sprite(&ResourceManager::instance().getImage("general"));
    click = tovi::Sound(&ResourceManager::instance().getSoundBuffer("click"));
    for (const Line& line : Roll)
        addLine(line.text, line.size, line.centred);
    // Named in the words of what the player holds: on the desktop Return and
    // Backspace are B and X, Escape is Start.
    const bool keys = tovi::Application::instance().getControls() == tovi::Controls::Keyboard;
    hint = std::make_unique<Text>(keys ? "RETURN: BACK   ESC: QUIT" : "B: BACK   START: QUIT", 0.0f, 0.0f, Small);
    const tovi::Rect back = backArea();
    hint->setPosition(static_cast<float>(PanelRight - 6 - hint->getWidth()),
                      static_cast<float>(back.y + (back.h - hint->getHeight()) / 2));
    backLabel = std::make_unique<Text>("BACK", 0.0f, 0.0f, Small);
    backLabel->setPosition(static_cast<float>(back.x + (back.w - backLabel->getWidth()) / 2),
                           static_cast<float>(back.y + (back.h - backLabel->getHeight()) / 2));
}

void SceneCredits::unload()
{
    lines.clear();
    hint.reset();
    backLabel.reset();
}

void SceneCredits::addLine(const std::string& text, TextSize size, bool centred)
{
    tovi::Application& application = tovi::Application::instance();
    // The roll starts just below the bottom edge.
    const float previousY = lines.empty() ? static_cast<float>(application.getHeight()) : lines.back()->getPosition().y;
    const float y = previousY + Gap[size];
    lines.push_back(std::make_unique<Text>(text, 0.0f, 0.0f, Small));
    Text& line = *lines.back();
    line.setSize(static_cast<unsigned>(size));
    const float x = centred
        ? static_cast<float>(application.getWidth()) * 0.5f - static_cast<float>(line.getWidth()) * 0.5f
        : Indent[size];
    line.setPosition(x, y);
}

bool SceneCredits::isInDrawBand(float y)
{
    return y > DrawBandTop && y < static_cast<float>(tovi::Application::instance().getHeight());
}

void SceneCredits::update()
{
    using tovi::Button;
    tovi::Application& application = tovi::Application::instance();
    const tovi::InputRecord& input = application.getInput();

    // Leaving the program takes Start (Escape), the press that opened the
    // credits from the menu given a second time; B (Return), X (Backspace) and
    // a click on "BACK" go back to the menu, so a stray key never quits.
    const bool quitting = input.isButtonDown(Button::Start);
    const bool goingBack = input.isButtonDown(Button::B | Button::X);
    if (quitting || goingBack) {
        if (!latch) {
            MessageQueue::instance().push(Channel::Application,
                                          quitting ? Message::quit() : Message::changeScene("menu"));
            if (!quitting)
                click.play();
            latch = true;
        }
    } else {
        latch = false;
    }
    if (input.pointerDown && !pointerLatch) {
        const tovi::Rect back = backArea();
        if (input.pointerX >= back.x && input.pointerX < back.x + back.w && input.pointerY >= back.y &&
            input.pointerY < back.y + back.h) {
            click.play();
            MessageQueue::instance().push(Channel::Application, Message::changeScene("menu"));
        }
    }
    pointerLatch = input.pointerDown;

    // The roll stops for good once the last line reaches the middle of the screen.
    const float middle = static_cast<float>(application.getHeight() / 2);
    if (!lines.empty() && lines.back()->getPosition().y > middle) {
        for (const std::unique_ptr<Text>& line : lines)
            line->getPosition().y -= RollSpeed;
    }
}

void SceneCredits::draw()
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    window.clear(0, 0, 0);
    window.draw(background);
    for (const std::unique_ptr<Text>& line : lines) {
        if (isInDrawBand(line->getPosition().y))
            line->draw();
    }
    // The roll shows only inside its window of the panel: the background is
    // laid again over whatever of it lies above or below.
    tovi::Application& application = tovi::Application::instance();
    const int width = application.getWidth();
    window.draw(background, tovi::Rect(0, 0, width, RollTop));
    window.draw(background, tovi::Rect(0, RollBottom, width, application.getHeight() - RollBottom));
    window.fill(tovi::Rect(PanelLeft + 2, RollBottom, PanelRight - PanelLeft - 4, 1), FooterLine[0], FooterLine[1],
                FooterLine[2]);
    const tovi::Rect back = backArea();
    window.fill(back, FooterLine[0], FooterLine[1], FooterLine[2]);
    window.fill(tovi::Rect(back.x + 1, back.y + 1, back.w - 2, back.h - 2), ButtonFace[0], ButtonFace[1],
                ButtonFace[2]);
    backLabel->draw();
    hint->draw();
}
