// On-screen keyboard for typing a high score name with the d-pad or by touch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Sound.h"
#include "Sprite.h"
#include "view/Key.h"
#include "view/Text.h"

class Keyboard {
public:
    // Steps a character typed beyond the limit stays on show before it is removed.
    static constexpr int OverflowSteps = 10;

    explicit Keyboard(int maxLength_);
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    virtual ~Keyboard();

    // While active, a desktop keyboard types too (the window's text entry).
    void activate();
    void deactivate();
    bool isActive() const { return active; }
    bool isDone() const { return done; }

    // The name, cut to maxLength bytes.
    std::string getText() const { return text.substr(0, static_cast<std::size_t>(maxLength)); }
    void setText(const std::string& text_) { text = text_; }
    // Everything typed, including a character beyond the limit still on show.
    const std::string& getShownText() const { return text; }

    // Types one character (erase and finish included) and clicks.
    void press(char character);
    Key* getNeighbourKey(int direction) const;
    Key* keyAt(const tovi::Vector2f& point) const;
    // The key a character typed on a desktop keyboard stands for: letters in
    // either case their capital, '\b' the erase key, '\n' the finish key,
    // space the space bar; none for a character the keyboard lacks.
    Key* keyFor(char typed) const;
    const std::vector<std::unique_ptr<Key>>& getKeys() const { return keys; }
    const Key* getSelectedKey() const { return selectedKey; }
    // Screen y of the picture's top edge.
    float getSlideOffset() const { return slideOffset; }

    void update();
    void draw();

private:
    void select(Key* key);
    void slide();
    void updatePointer();
    void updateTyping();
    void updateButtons();

    int overflowTimer;
    std::string text;
    int maxLength;
    Text nameField;
    bool pointerLatch;
    bool buttonLatch;
    bool done;
    bool active;
    float slideOffset;
    std::vector<std::unique_ptr<Key>> keys;
    Key* selectedKey;
    tovi::Sprite highlight;
    tovi::Sound click;
};
