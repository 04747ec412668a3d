// Isometric projection of the board: a cell is a 40 x 20 diamond, heights go straight up.
#pragma once

#include <cairo.h>

#include "Canvas.h"

// Board offsets (u along the columns, v along the rows, in cells) and height z
// in pixels, relative to a cell point that stands at picture pixel (cx, cy).
struct Iso {
    double cx, cy;

    double x(double u, double v) const { return cx + 20.0 * (u + v); }
    double y(double u, double v, double z) const { return cy + 10.0 * (v - u) - z; }
    // Makes the user space of cr the board plane at height z, in cells.
    void plane(cairo_t* cr, double z) const;
    void moveTo(cairo_t* cr, double u, double v, double z) const { cairo_move_to(cr, x(u, v), y(u, v, z)); }
    void lineTo(cairo_t* cr, double u, double v, double z) const { cairo_line_to(cr, x(u, v), y(u, v, z)); }
    // A flat rectangle of the board at height z.
    void rect(cairo_t* cr, double u0, double v0, double u1, double v1, double z) const;
    // A box of the board from z0 to z1 with shaded faces: top, the face toward -u (left) and toward +v (right).
    void box(cairo_t* cr, double u0, double v0, double u1, double v1, double z0, double z1, Rgb top, Rgb left,
             Rgb right) const;
    // A vertical wall along the line (u0, v0)-(u1, v1).
    void wall(cairo_t* cr, double u0, double v0, double u1, double v1, double z0, double z1, Rgb colour) const;
};

// Screen position of a board point: the rule the game places everything by.
inline double boardX(double bx, double by) { return 20.0 * (bx + by) - 200.0; }
inline double boardY(double bx, double by) { return 10.0 * (by - bx) + 120.0; }
