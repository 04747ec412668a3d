/*
 * Turns a desktop pad's name or a player's text into a PadLayout, and a hat or stick reading into
 * direction bits. padLayoutFor lowercases the SDL name, picks one of three fixed tables by
 * substring and builds it through layout(). parsePadLayout builds its layout line by line,
 * matching names against ButtonNames and OR-ing button bits into the slot of each number given,
 * and hands the layout over only when every line is good. hatDirections and stickDirections need
 * no layout; they map SDL's hat flags and signed axis values onto the four direction bits.
 */
#include "Gamepad.h"

#include <SDL.h>

#include <initializer_list>
#include <sstream>
#include <utility>

#include "Button.h"
#include "Excerpt.h"

namespace tovi {

namespace {
// How far the stick must lean, of 32767, before it counts as a direction:
// a resting stick never quite reads 0.
constexpr int StickDeadZone = 12000;

struct NamedButton {
    const char* name;
    Button bit;
};
// The names a layout file may use, compared after lowering, so "Start" and "START" match "start".
constexpr NamedButton ButtonNames[] = {
    {"b", Button::B},
    {"a", Button::A},
    {"x", Button::X},
    {"y", Button::Y},
    {"start", Button::Start},
    {"select", Button::Select},
    {"l", Button::L},
    {"r", Button::R},
    {"up", Button::Up},
    {"down", Button::Down},
    {"left", Button::Left},
    {"right", Button::Right},
    {"volumeup", Button::VolumeUp},
    {"volumedown", Button::VolumeDown},
};

// Bits are OR-ed, so a number listed twice presses every button it is given.
PadLayout layout(const char* name, std::initializer_list<std::pair<int, Button>> entries)
{
    PadLayout made;
    made.name = name;
    for (const auto& entry : entries)
        made.buttons[entry.first] = static_cast<std::uint16_t>(made.buttons[entry.first] | mask(entry.second));
    return made;
}

// True at the first part found anywhere in text; an empty list gives false.
bool contains(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (text.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// Only ASCII letters are lowered; other bytes, including non-ASCII ones, stay as they are.
std::string lowered(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
}  // namespace

PadLayout padLayoutFor(const std::string& padName)
{
    const std::string name = lowered(padName);
    // Linux numbers a pad's buttons in the order of their codes: south, east,
    // then north and west, shoulders, select, start.
    if (contains(name, {"playstation", "sony", "dualshock", "dualsense", "wireless controller"}))
        return layout("PlayStation",
                      {{0, Button::B},
                       {1, Button::A},
                       {2, Button::Y},
                       {3, Button::X},
                       {4, Button::L},
                       {5, Button::R},
                       {8, Button::Select},
                       {9, Button::Start}});
    // Checked after the PlayStation words, so a name holding words of both lists gets the
    // PlayStation layout.
    if (contains(name, {"nintendo", "pro controller", "joy-con"}))
        return layout("Nintendo",
                      {{0, Button::B},
                       {1, Button::A},
                       {2, Button::X},
                       {3, Button::Y},
                       {4, Button::L},
                       {5, Button::R},
                       {8, Button::Select},
                       {9, Button::Start}});
    // Xbox pads and most others; 8 and 9 are Select and Start on many simple pads.
    return layout("Xbox",
                  {{0, Button::B},
                   {1, Button::A},
                   {2, Button::X},
                   {3, Button::Y},
                   {4, Button::L},
                   {5, Button::R},
                   {6, Button::Select},
                   {7, Button::Start},
                   {8, Button::Select},
                   {9, Button::Start}});
}

// The layout is built in made, and result is assigned only at the end, so result stays as it was
// after any error.
bool parsePadLayout(const std::string& text, PadLayout& result, std::string& error)
{
    PadLayout made;
    made.name = "own";
    std::istringstream lines(text);
    std::string line;
    // Every line is counted, blank and # lines too, so the number in an error is the line's place
    // in the file.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Drops the carriage return of a file with Windows line ends, which would otherwise end
        // the name or the last number.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t equals = line.find('=');
        // Without an '=', substr takes the whole line as the name.
        const std::string name = lowered(line.substr(0, equals));
        const NamedButton* named = nullptr;
        for (const NamedButton& candidate : ButtonNames) {
            if (name == candidate.name)
                named = &candidate;
        }
        if (!named || equals == std::string::npos) {
            error = "line " + std::to_string(number) + ": no button called \"" + excerpt(name) + "\"";
            return false;
        }
        std::istringstream numbers(line.substr(equals + 1));
        std::string item;
        bool any = false;
        // Splits on commas: "a=" yields no item and fails as "no button number", "a=1,,2" fails on
        // its empty item.
        while (std::getline(numbers, item, ',')) {
            // At most two digits keeps stoi in range before the bound check: "07" becomes 7, "32"
            // is refused, "123" never reaches stoi.
            if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(item) >= static_cast<int>(made.buttons.size())) {
                error =
                    "line " + std::to_string(number) + ": \"" + excerpt(item) + "\" is no button number from 0 to 31";
                return false;
            }
            std::uint16_t& bits = made.buttons[static_cast<std::size_t>(std::stoi(item))];
            bits = static_cast<std::uint16_t>(bits | mask(named->bit));
            any = true;
        }
        if (!any) {
            error = "line " + std::to_string(number) + ": no button number";
            return false;
        }
    }
    result = made;
    return true;
}

// SDL's diagonal hat positions are two flags together, so a diagonal sets both directions.
std::uint16_t hatDirections(int hat)
{
    std::uint16_t bits = 0;
    if (hat & SDL_HAT_UP)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Up));
    if (hat & SDL_HAT_DOWN)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Down));
    if (hat & SDL_HAT_LEFT)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Left));
    if (hat & SDL_HAT_RIGHT)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Right));
    return bits;
}

// Comparisons are strict, and a negative y is up: x = -20000, y = 15000 gives Left and Down, while
// 12000 on either axis gives nothing.
std::uint16_t stickDirections(int x, int y)
{
    std::uint16_t bits = 0;
    if (x < -StickDeadZone)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Left));
    if (x > StickDeadZone)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Right));
    if (y < -StickDeadZone)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Up));
    if (y > StickDeadZone)
        bits = static_cast<std::uint16_t>(bits | mask(Button::Down));
    return bits;
}

}  // namespace tovi
