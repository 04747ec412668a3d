/*
 * Each function here draws one interface picture with cairo onto a new Canvas of fixed size and
 * returns it. Shapes are painted back to front, so each fill covers what came before, and the
 * colours come from the shared palette. star and life pass false as the Canvas's third argument,
 * then finish with outline and sanitise. The other functions pass true and return the picture as
 * drawn. starPath only builds a path; the caller sets the colour and fills it.
 */
#include "Interface.h"

#include <cmath>

#include "Palette.h"

namespace interface {
namespace {
// Builds a closed ten-vertex path that alternates the outer and inner radius. It starts at the top
// point (angle -π/2) and steps π/5 per vertex, so i=1 is the first inner notch, 36 degrees
// clockwise of the top.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? inner : outer;
        // The first vertex opens a new subpath, and every later vertex joins it.
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}
}  // namespace

// Any nonzero kind draws the cross, not only 1. Active swaps the blue gradient for a warm one and
// the white glyph for an outline-coloured one.
Canvas button(int kind, bool active)
{
    Canvas c(26, 26, true);
    cairo_t* cr = c.cr();
    const Rgb top = active ? Rgb{255, 226, 110} : Rgb{84, 150, 232};
    const Rgb bottom = active ? Rgb{240, 150, 30} : Rgb{36, 78, 170};
    // The rim disc sits half a pixel lower than the face and is wider. Its top edge is at 1.3
    // against the face's 2.4, and its bottom edge at 25.7 against 23.6. That leaves the rim about
    // 1 px thick at the top and 2 px at the bottom.
    cairo_arc(cr, 13, 13.5, 12.2, 0, 2 * M_PI);
    setColour(cr, palette::Outline);
    cairo_fill(cr);
    // The gradient runs from y=2 to 24, which just spans the face disc (2.4 to 23.6).
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 2, 0, 24);
    cairo_pattern_add_color_stop_rgb(fill, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_arc(cr, 13, 13, 10.6, 0, 2 * M_PI);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    // cairo_set_source holds its own reference, so the pattern can be released once the fill is
    // done.
    cairo_pattern_destroy(fill);
    // With y pointing down, angles from 1.1π to 1.9π trace the upper part of the circle, giving a
    // highlight arc across the top of the face.
    cairo_arc(cr, 13, 13, 8.8, M_PI * 1.1, M_PI * 1.9);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    const Rgb icon = active ? palette::Outline : palette::White;
    if (kind == 0) {
        cairo_rectangle(cr, 8.5, 7.5, 3.5, 11);
        cairo_rectangle(cr, 14, 7.5, 3.5, 11);
        setColour(cr, icon);
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 3.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 8.5, 8.5);
        cairo_line_to(cr, 17.5, 17.5);
        cairo_move_to(cr, 17.5, 8.5);
        cairo_line_to(cr, 8.5, 17.5);
        setColour(cr, icon);
        cairo_stroke(cr);
    }
    return c;
}

Canvas banner(const GlyphFont& large, const GlyphFont& small, const std::string& title, const std::string& help,
              Rgb tint)
{
    const int width = 224, height = 72;
    Canvas c(width, height, true);
    cairo_t* cr = c.cr();
    // fill_preserve keeps the rounded path, so the tinted 3 px frame is stroked on exactly the
    // edge of the dark fill.
    roundedRect(cr, 2, 2, width - 4, height - 4, 10);
    cairo_set_source_rgba(cr, 0.09, 0.11, 0.24, 0.86);
    cairo_fill_preserve(cr);
    setColour(cr, tint);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 6, 6, width - 12, height - 12, 7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    large.drawCentred(c, title, width / 2, 9);
    // The help line's top is 72 minus the font height minus 10, so its bottom sits 10 px above the
    // picture's bottom edge.
    small.drawCentred(c, help, width / 2, height - small.height() - 10);
    return c;
}

Canvas highlight(int width, int height)
{
    Canvas c(width, height, true);
    cairo_t* cr = c.cr();
    // The inset of 1.5 keeps the 3 px stroke, which reaches 1.5 px either side of the path, inside
    // the canvas.
    roundedRect(cr, 1.5, 1.5, width - 3, height - 3, 5);
    cairo_set_source_rgba(cr, 1.0, 0.93, 0.4, 0.28);
    cairo_fill_preserve(cr);
    setColour(cr, palette::Glow);
    cairo_set_line_width(cr, 3);
    // stroke_preserve lets the thin outline be drawn along the centre of the same path, over the
    // glow.
    cairo_stroke_preserve(cr);
    setColour(cr, palette::Outline, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return c;
}

Canvas click(int frame)
{
    Canvas c(40, 40, true);
    cairo_t* cr = c.cr();
    // Frames 0 to 9 map t from 0 to 1. At frame 3, for example, t=1/3, the ring radius is
    // 4+13/3≈8.3, the line width is about 2.7 and the alpha is 0.7.
    const double t = frame / 9.0;
    const double fade = 1.0 - t * 0.9;
    cairo_arc(cr, 20, 20, 4 + 13 * t, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1.0, 0.95, 0.55, fade);
    cairo_set_line_width(cr, 3.5 - 2.5 * t);
    cairo_stroke(cr);
    // The eight rays sit at odd multiples of 22.5 degrees and are squashed to 0.8 vertically. All
    // of them go into one path that is stroked once.
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + M_PI / 8;
        const double r0 = 6 + 9 * t, r1 = 9 + 10 * t;
        cairo_move_to(cr, 20 + r0 * std::cos(a), 20 + r0 * std::sin(a) * 0.8);
        cairo_line_to(cr, 20 + r1 * std::cos(a), 20 + r1 * std::sin(a) * 0.8);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, fade);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (frame < 4) {
        // Frames 0 to 3 add a solid centre dot that shrinks from radius 5 to radius 2.
        cairo_arc(cr, 20, 20, 5 - frame, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
    return c;
}

Canvas star()
{
    Canvas c(15, 15, false);
    cairo_t* cr = c.cr();
    starPath(cr, 7.5, 8.0, 6.6, 2.9);
    setColour(cr, {255, 210, 40});
    cairo_fill(cr);
    // A smaller, lighter star raised 0.6 px lies over the first as its highlight.
    starPath(cr, 7.5, 7.4, 3.6, 1.6);
    setColour(cr, {255, 246, 170});
    cairo_fill(cr);
    c.outline(palette::Outline, false);
    c.sanitise();
    return c;
}

Canvas life()
{
    Canvas c(40, 26, false);
    cairo_t* cr = c.cr();
    cairo_arc(cr, 20, 16, 7.5, 0, 2 * M_PI);
    setColour(cr, {226, 44, 52});
    cairo_fill(cr);
    cairo_arc(cr, 20, 15, 5.5, M_PI * 1.05, M_PI * 1.95);
    setColour(cr, {250, 120, 120});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.4);
    cairo_move_to(cr, 16.5, 12.5);
    cairo_line_to(cr, 23.5, 19.5);
    cairo_move_to(cr, 23.5, 12.5);
    cairo_line_to(cr, 16.5, 19.5);
    setColour(cr, palette::White);
    cairo_stroke(cr);
    c.outline(palette::Outline, false);
    c.sanitise();
    return c;
}

Canvas lifeShadow()
{
    Canvas c(18, 24, true);
    cairo_t* cr = c.cr();
    // The path is kept in device space, so the arc traced under the scale survives cairo_restore
    // as a flat 8 by 3.2 ellipse, and it is filled after the transform is reset.
    cairo_save(cr);
    cairo_translate(cr, 9, 21);
    cairo_scale(cr, 1.0, 0.4);
    cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0.1, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, 9, 12, 7.6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.06, 0.08, 0.2, 0.55);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    return c;
}
}  // namespace interface
