/*
 * On-screen keyboard for typing a name. update, called each step, slides the picture in or out,
 * then takes input in a fixed order: pointer, desktop typing, pad buttons. Each path selects a key
 * and hands its character to press, which edits the text or sets done. A latch for the pointer and
 * one for the buttons makes a held input act only once. draw places the picture, the name and the
 * highlight at slideOffset.
 */
#include "view/Keyboard.h"

#include <cctype>

#include "Application.h"
#include "ResourceManager.h"
#include "view/KeyboardLayout.h"

namespace {

using tovi::Button;

// Direction numbers of the pad buttons; a later one wins when several are held.
const Button Directions[] = {Button::Right, Button::Up, Button::Left, Button::Down};

// Any of these held keeps the button latch set.
const Button Watched[] = {Button::Right, Button::Up, Button::Left, Button::Down,  Button::B,
                          Button::A,     Button::Y,  Button::X,    Button::Start, Button::Select};

}  // namespace

// Both latches start set, so a touch or button already down when the keyboard is made does nothing
// until released; slideOffset starts at the screen height, fully below the screen.
Keyboard::Keyboard(int maxLength_)
    : overflowTimer(0), maxLength(maxLength_), nameField(" ", 0.0f, 0.0f, Small), pointerLatch(true), buttonLatch(true),
      done(false), active(false), slideOffset(static_cast<float>(tovi::Application::instance().getHeight())),
      selectedKey(nullptr), click(&ResourceManager::instance().getSoundBuffer("click"))
{
    for (const KeyLayout& key : KeyboardLayout)
        keys.emplace_back(
            new Key(key.character, static_cast<float>(key.x), static_cast<float>(key.y), key.type, key.neighbours));
}

Keyboard::~Keyboard()
{
    if (active)
        tovi::Application::instance().setTextEntry(false);
}

void Keyboard::activate()
{
    active = true;
    tovi::Application::instance().setTextEntry(true);
}

void Keyboard::deactivate()
{
    active = false;
    tovi::Application::instance().setTextEntry(false);
}

void Keyboard::press(char character)
{
    // Erase starts from getText, so with maxLength 3 and "ABCD" on show the result is "AB": the
    // over-limit D and the kept C both go.
    if (character == Key::Erase) {
        const std::string name = getText();
        if (!name.empty())
            setText(name.substr(0, name.size() - 1));
    } else if (character == Key::Finish) {
        done = true;
    } else {
        // Appending to getText drops any over-limit character first, so text holds at most one
        // past maxLength: with maxLength 3, "ABCD" and then E gives "ABCE".
        setText(getText() + character);
    }
    click.play();
}

Key* Keyboard::getNeighbourKey(int direction) const
{
    // With no key selected, the first direction pressed lands on Q whatever it is; a 0 neighbour
    // matches no key and clears the selection.
    const char wanted = selectedKey ? selectedKey->getNeighbour(direction) : 'Q';
    for (const std::unique_ptr<Key>& key : keys) {
        if (key->getChar() == wanted)
            return key.get();
    }
    return nullptr;
}

Key* Keyboard::keyAt(const tovi::Vector2f& point) const
{
    for (const std::unique_ptr<Key>& key : keys) {
        if (key->contains(point))
            return key.get();
    }
    return nullptr;
}

Key* Keyboard::keyFor(char typed) const
{
    // toupper is given an unsigned char value, since a negative char is outside its defined input
    // range.
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(typed)));
    for (const std::unique_ptr<Key>& key : keys) {
        if (key->getChar() == wanted)
            return key.get();
    }
    return nullptr;
}

void Keyboard::select(Key* key)
{
    selectedKey = key;
    if (key)
        highlight.setImage(&ResourceManager::instance().getImage(key->getSelectedImageName()));
}

void Keyboard::slide()
{
    const float height = static_cast<float>(tovi::Application::instance().getHeight());
    if (active) {
        // Each step closes a seventh of the gap sliding in and a tenth sliding out: from 240 the
        // first step in gives about 205.7.
        slideOffset += (0.0f - slideOffset) / 7.0f;
    } else {
        slideOffset += (height - slideOffset) / 10.0f;
        // Closing a tenth of the gap each step never quite reaches the edge in
        // floats; without this the picture's top row would stay on screen.
        if (height - slideOffset < 1.0f)
            slideOffset = height;
    }
}

void Keyboard::update()
{
    slide();
    // An active keyboard takes input at once, even mid-slide; an inactive one stops taking it once
    // it is more than 10 pixels down.
    if (!active && slideOffset > 10.0f)
        return;
    if (overflowTimer > 0)
        --overflowTimer;
    // One character is dropped per step, only once the timer has run out; every press sets the
    // timer again, so an over-limit character stays on show for OverflowSteps steps after the last
    // press.
    if (text.size() > static_cast<std::size_t>(maxLength) && overflowTimer == 0)
        text.pop_back();
    updatePointer();
    updateTyping();
    updateButtons();
}

void Keyboard::updatePointer()
{
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    if (input.pointerDown) {
        // While the pointer stays down only the step it went down acts.
        if (pointerLatch)
            return;
        pointerLatch = true;
        // Screen coordinates: once slid in, the picture's corner is at (0, 0).
        select(keyAt(tovi::Vector2f(static_cast<float>(input.pointerX), static_cast<float>(input.pointerY))));
        if (selectedKey) {
            press(selectedKey->getChar());
            overflowTimer = OverflowSteps;
        }
    } else if (pointerLatch) {
        pointerLatch = false;
        // Releasing the pointer clears the selection, so the pad then starts again from Q.
        selectedKey = nullptr;
    }
}

void Keyboard::updateTyping()
{
    // Every character typed in the step counts, each as a press of its key,
    // which stays highlighted so the pad can go on from there.
    for (char typed : tovi::Application::instance().getInput().typed) {
        // Typed characters with no key, such as digits, are skipped.
        Key* key = keyFor(typed);
        if (!key)
            continue;
        select(key);
        press(key->getChar());
        overflowTimer = OverflowSteps;
    }
}

void Keyboard::updateButtons()
{
    const tovi::InputRecord& input = tovi::Application::instance().getInput();
    if (!buttonLatch) {
        // The last held direction in the scan wins, so Down beats Left beats Up beats Right.
        int direction = -1;
        for (int d = 0; d < 4; ++d) {
            if (input.isButtonDown(Directions[d]))
                direction = d;
        }
        if (direction >= 0) {
            buttonLatch = true;
            select(getNeighbourKey(direction));
        }
    }
    // A direction in the same step has already set the latch, so it and B or X never both act.
    if (!buttonLatch) {
        // B needs a selected key; X erases without one.
        if (selectedKey && input.isButtonDown(Button::B)) {
            buttonLatch = true;
            press(selectedKey->getChar());
            overflowTimer = OverflowSteps;
        } else if (input.isButtonDown(Button::X)) {
            buttonLatch = true;
            press(Key::Erase);
            overflowTimer = OverflowSteps;
        }
    }
    // The latch clears only in a step with none of the watched buttons held, so holding any of
    // them, even one that did nothing, blocks pad input.
    for (Button button : Watched) {
        if (input.isButtonDown(button))
            return;
    }
    buttonLatch = false;
}

void Keyboard::draw()
{
    const float height = static_cast<float>(tovi::Application::instance().getHeight());
    // Once fully out, slideOffset equals height exactly (slide snaps it), so nothing is drawn.
    if (!(slideOffset < height))
        return;
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    tovi::Sprite picture(&ResourceManager::instance().getImage("keyboard"));
    picture.setPosition(0.0f, slideOffset);
    nameField.setText(text);
    // Layout positions are for the keyboard slid fully in, so the name and highlight add
    // slideOffset to move with the picture.
    nameField.setPosition(18.0f, slideOffset + 87.0f);
    nameField.setSize(Medium);
    window.draw(picture);
    nameField.draw();
    if (selectedKey) {
        highlight.setPosition(selectedKey->getPosition().x, selectedKey->getPosition().y + slideOffset);
        window.draw(highlight);
    }
}
