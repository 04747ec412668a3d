// A rectangle of screen pixels: where a sprite lands, or the part of the screen a draw may touch.
#pragma once

namespace tovi {

struct Rect {
    Rect() : x(0), y(0), w(0), h(0) {}
    Rect(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}
    virtual ~Rect() = default;

    bool isEmpty() const { return w <= 0 || h <= 0; }
    // The pixels both rectangles hold; empty when they do not meet.
    Rect intersection(const Rect& other) const
    {
        const int left = x > other.x ? x : other.x;
        const int top = y > other.y ? y : other.y;
        const int right = x + w < other.x + other.w ? x + w : other.x + other.w;
        const int bottom = y + h < other.y + other.h ? y + h : other.y + other.h;
        return right > left && bottom > top ? Rect(left, top, right - left, bottom - top) : Rect();
    }

    int x;
    int y;
    int w;
    int h;
};

}  // namespace tovi
