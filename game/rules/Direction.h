// Directions of travel on the board and the colour numbers of crates and gates.
#pragma once

// Arithmetic on directions is modulo 4: +1 is a quarter turn, +2 the reverse.
enum Direction { DirectionRight = 0, DirectionUp = 1, DirectionLeft = 2, DirectionDown = 3 };

enum Colour { Blue = 0, Green = 1, Orange = 2, Purple = 3, Red = 4, Yellow = 5 };

const int ColourCount = 6;

// The direction d turned by the given number of quarter turns, always 0..3.
inline int turnDirection(int d, int quarterTurns) { return ((d + quarterTurns) % 4 + 4) % 4; }

// One step on the board in direction d: right (+1, 0), up (0, -1), left (-1, 0), down (0, +1).
inline int directionStepX(int d)
{
    const int steps[] = {1, 0, -1, 0};
    return steps[turnDirection(d, 0)];
}
inline int directionStepY(int d)
{
    const int steps[] = {0, -1, 0, 1};
    return steps[turnDirection(d, 0)];
}

// "blue" .. "yellow", the word picture names use; "" for a number outside 0..5.
inline const char* colourName(int colour)
{
    const char* const names[] = {"blue", "green", "orange", "purple", "red", "yellow"};
    return colour >= 0 && colour < ColourCount ? names[colour] : "";
}
