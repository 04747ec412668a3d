// A picture being drawn: a Cairo image surface, colour-keyed on magenta or with real alpha.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

struct Rgb {
    int r, g, b;
};

// The transparent colour of keyed pictures.
constexpr Rgb Magenta{255, 0, 255};

class Canvas {
public:
    // A keyed canvas starts all magenta and draws without anti-aliasing; an alpha
    // canvas starts fully transparent and draws anti-aliased.
    Canvas(int width, int height, bool alpha);
    virtual ~Canvas();
    Canvas(const Canvas& other);
    Canvas& operator=(const Canvas& other);

    int width() const { return w; }
    int height() const { return h; }
    bool hasAlpha() const { return alpha; }
    cairo_t* cr() const { return context; }
    cairo_surface_t* surface() const { return surf; }

    // Unpremultiplied colour of a pixel; a keyed canvas reads alpha 255.
    void get(int x, int y, Rgb& colour, int& a) const;
    void set(int x, int y, Rgb colour, int a = 255);
    // True where a keyed canvas will be transparent once converted to 5-6-5.
    bool isKey(int x, int y) const;
    bool isKeyColour(Rgb c) const { return c.r >= 248 && c.b >= 248 && c.g <= 3; }

    // Colours a ring of 1 px around every opaque region (keyed only).
    void outline(Rgb dark, bool diagonals);
    // Turns accidental near-magenta pixels into a safe colour and transparent
    // ones into exact magenta, so nothing turns pink or vanishes on the device.
    void sanitise();
    // Copies a keyed picture (skipping its key) or blends an alpha picture at (x, y).
    void paste(const Canvas& src, int x, int y);
    // Mirrors the picture left to right.
    void mirror();

    bool writePng(const std::string& path) const;

private:
    void open();
    void close();
    void copyPixels(const Canvas& other);

    int w;
    int h;
    bool alpha;
    cairo_surface_t* surf = nullptr;
    cairo_t* context = nullptr;
};

// Decodes two PNG files and compares their pixels (file bytes may differ between zlib versions).
bool samePngPixels(const std::string& a, const std::string& b, std::string& why);

// Adds a closed rectangle path with corners rounded to radius r.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Source colour from 0-255 components.
void setColour(cairo_t* cr, Rgb c, double a = 1.0);
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double factor);
