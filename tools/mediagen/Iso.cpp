/*
 * Implements Iso's drawing helpers by sending board-space corners through moveTo and lineTo, which
 * project them onto the picture. box paints the two visible walls first and the top last, so the
 * top face covers the walls' upper edges.
 */
#include "Iso.h"

void Iso::plane(cairo_t* cr, double z) const
{
    cairo_matrix_t m;
    // The matrix maps user (u, v) to x = cx + 20u + 20v and y = cy - z - 10u + 10v, the same rule
    // as x() and y().
    cairo_matrix_init(&m, 20.0, -10.0, 20.0, 10.0, cx, cy - z);
    cairo_set_matrix(cr, &m);
}

void Iso::rect(cairo_t* cr, double u0, double v0, double u1, double v1, double z) const
{
    moveTo(cr, u0, v0, z);
    lineTo(cr, u1, v0, z);
    lineTo(cr, u1, v1, z);
    lineTo(cr, u0, v1, z);
    cairo_close_path(cr);
}

void Iso::wall(cairo_t* cr, double u0, double v0, double u1, double v1, double z0, double z1, Rgb colour) const
{
    moveTo(cr, u0, v0, z0);
    lineTo(cr, u1, v1, z0);
    lineTo(cr, u1, v1, z1);
    lineTo(cr, u0, v0, z1);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

void Iso::box(cairo_t* cr, double u0, double v0, double u1, double v1, double z0, double z1, Rgb top, Rgb left,
              Rgb right) const
{
    wall(cr, u0, v0, u0, v1, z0, z1, left);
    wall(cr, u0, v1, u1, v1, z0, z1, right);
    rect(cr, u0, v0, u1, v1, z1);
    setColour(cr, top);
    cairo_fill(cr);
}
