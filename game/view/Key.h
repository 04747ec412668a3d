// One key of the on-screen keyboard: its place, its character and its neighbour in each direction.
#pragma once

#include <string>

#include "Vector2f.h"
#include "view/KeyboardLayout.h"

class Key {
public:
    static constexpr char Erase = EraseCharacter;
    static constexpr char Finish = FinishCharacter;

    // neighbours holds the characters of the keys to the right, up, left and
    // down, indexed by direction (0 right, 1 up, 2 left, 3 down).
    Key(char character_, float x, float y, KeyType type_, const std::string& neighbours_);
    virtual ~Key() = default;

    char getChar() const { return character; }
    tovi::Vector2f getPosition() const { return position; }
    tovi::Vector2f getSize() const { return size; }
    KeyType getType() const { return type; }
    // 0 for a direction beyond the neighbours string.
    char getNeighbour(int direction) const;
    // The right and bottom edges are outside, so touching keys never overlap.
    bool contains(const tovi::Vector2f& point) const;
    std::string getSelectedImageName() const;

private:
    tovi::Vector2f position;
    tovi::Vector2f size;
    char character;
    KeyType type;
    std::string neighbours;
};
