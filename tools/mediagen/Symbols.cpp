/*
 * Draws the outlined colour-blind symbol for a crate colour index. symbolPath only builds a path
 * around a centre point. drawSymbol sets up a vertically squashed coordinate space for that path,
 * then strokes and fills it in device units.
 */
#include "Symbols.h"

#include <cmath>

#include "Palette.h"

namespace {
// s is the symbol's nominal size, and r its half. Each colour's shape is scaled from r, and any
// index other than 0–4 falls to the heart.
void symbolPath(cairo_t* cr, int colour, double cx, double cy, double s)
{
    const double r = s / 2.0;
    switch (colour) {
    case 0:  // blue: circle
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        break;
    case 1:  // green: triangle
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r, cy + r * 0.8);
        cairo_line_to(cr, cx - r, cy + r * 0.8);
        cairo_close_path(cr);
        break;
    case 2:  // orange: square
        cairo_rectangle(cr, cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6);
        break;
    case 3:  // purple: star
        // Ten vertices 36° apart, starting straight up, alternate between outer radius 1.08 r and
        // inner radius 0.45 r.
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = i % 2 ? r * 0.45 : r * 1.08;
            if (i == 0)
                cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
            else
                cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
        break;
    case 4: {  // red: plus
        const double t = r * 0.36;
        cairo_move_to(cr, cx - t, cy - r);
        cairo_line_to(cr, cx + t, cy - r);
        cairo_line_to(cr, cx + t, cy - t);
        cairo_line_to(cr, cx + r, cy - t);
        cairo_line_to(cr, cx + r, cy + t);
        cairo_line_to(cr, cx + t, cy + t);
        cairo_line_to(cr, cx + t, cy + r);
        cairo_line_to(cr, cx - t, cy + r);
        cairo_line_to(cr, cx - t, cy + t);
        cairo_line_to(cr, cx - r, cy + t);
        cairo_line_to(cr, cx - r, cy - t);
        cairo_line_to(cr, cx - t, cy - t);
        cairo_close_path(cr);
        break;
    }
    default: {  // yellow: heart
        cairo_move_to(cr, cx, cy + r);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.55, cx - r * 1.1, cy + r * 0.2, cx - r * 1.0, cy - r * 0.35);
        cairo_curve_to(cr, cx - r * 0.95, cy - r * 0.95, cx - r * 0.2, cy - r * 1.0, cx, cy - r * 0.45);
        cairo_curve_to(cr, cx + r * 0.2, cy - r * 1.0, cx + r * 0.95, cy - r * 0.95, cx + r * 1.0, cy - r * 0.35);
        cairo_curve_to(cr, cx + r * 1.1, cy + r * 0.2, cx + r * 0.2, cy + r * 0.55, cx, cy + r);
        cairo_close_path(cr);
        break;
    }
    }
}
}  // namespace

void drawSymbol(cairo_t* cr, int colour, double cx, double cy, double size, Rgb fill, double squash)
{
    cairo_save(cr);
    // Resetting to identity means cx and cy are device coordinates, and any transform the caller
    // set is ignored. The save and restore pair puts it back afterwards.
    cairo_identity_matrix(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, squash);
    symbolPath(cr, colour, 0, 0, size);
    // The matrix is reset after the path is built, so the path keeps its squash but the 2 px line
    // is not squashed.
    cairo_identity_matrix(cr);
    setColour(cr, palette::Outline);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // The fill goes over the inner half of the centred stroke, so about 1 px of outline shows
    // outside the shape.
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}
