#include "scenes/SceneCredits.h"

#include "Application.h"
#include "MessageQueue.h"
#include "ResourceManager.h"
#include "Version.h"

namespace {
// Per text size (Small, Medium, Large): the gap above a line and the x of a line that is not centred.
constexpr float Gap[] = {25.0f, 50.0f, 10.0f};
constexpr float Indent[] = {100.0f, 60.0f, 30.0f};
constexpr float RollSpeed = 0.3f;
// Lines this far above the top edge are too high to show any glyph.
constexpr float DrawBandTop = -40.0f;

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

SceneCredits::SceneCredits() : tovi::Scene("credits"), latch(true) {}

void SceneCredits::load()
{
    // The press that opened the credits (Start in the menu) must not end the program.
    latch = true;
    background = tovi::Sprite(&ResourceManager::instance().getImage("general"));
    for (const Line& line : Roll)
        addLine(line.text, line.size, line.centred);
}

void SceneCredits::unload() { lines.clear(); }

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

    if (input.pointerDown ||
        input.isButtonDown(Button::Start | Button::Select | Button::B | Button::A | Button::Y | Button::X)) {
        if (!latch) {
            MessageQueue::instance().push(Channel::Application, Message::quit());
            latch = true;
        }
    } else {
        latch = false;
    }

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
}
