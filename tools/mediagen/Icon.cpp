#include "Icon.h"

#include "Iso.h"
#include "Palette.h"
#include "Symbols.h"

namespace {
// The picture is laid out on a 64-unit square and scaled to the size asked for.
constexpr double Units = 64.0;
}  // namespace

namespace {
void fillWithFloor(cairo_t* cr)
{
    cairo_pattern_t* floor = cairo_pattern_create_linear(0.0, 2.0, 0.0, Units - 2.0);
    cairo_pattern_add_color_stop_rgb(floor, 0.0, palette::Teal.r / 255.0, palette::Teal.g / 255.0,
                                     palette::Teal.b / 255.0);
    const Rgb deep = shade(palette::Teal, 0.55);
    cairo_pattern_add_color_stop_rgb(floor, 1.0, deep.r / 255.0, deep.g / 255.0, deep.b / 255.0);
    cairo_set_source(cr, floor);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(floor);
}

// A belt running across, its slats, and the crate riding it.
void drawBeltAndCrate(cairo_t* cr)
{
    const Iso iso{30.0, 40.0};
    iso.box(cr, -1.25, -0.4, 1.25, 0.4, -4.0, 0.0, palette::Rubber, palette::SteelDark, palette::SteelDark);
    setColour(cr, palette::RubberSlat);
    for (int i = 0; i < 9; ++i) {
        const double u = -1.2 + 0.28 * i;
        iso.rect(cr, u, -0.4, u + 0.1, 0.4, 0.0);
        cairo_fill(cr);
    }
    const Rgb base = palette::Crate[2];
    const double s = 0.5;
    const double height = 19.0;
    iso.box(cr, -s, -s, s, s, 0.0, height, mix(base, palette::White, 0.3), base, shade(base, 0.72));
    iso.rect(cr, -s + 0.1, -s + 0.1, s - 0.1, s - 0.1, height);
    setColour(cr, mix(base, palette::White, 0.12));
    cairo_fill(cr);
    // The outline follows the crate's silhouette, so it reads at 16 pixels.
    iso.moveTo(cr, -s, -s, height);
    iso.lineTo(cr, s, -s, height);
    iso.lineTo(cr, s, s, height);
    iso.lineTo(cr, s, s, 0.0);
    iso.lineTo(cr, -s, s, 0.0);
    iso.lineTo(cr, -s, -s, 0.0);
    cairo_close_path(cr);
    setColour(cr, palette::Outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawSymbol(cr, 2, iso.x(0, 0), iso.y(0, 0, height) + 0.5, 13.0, palette::White, 0.72);
}
}  // namespace

Canvas appIcon(int size)
{
    Canvas icon(size, size, true);
    cairo_surface_set_device_scale(icon.surface(), size / Units, size / Units);
    cairo_t* cr = cairo_create(icon.surface());

    // A tile of the factory floor.
    roundedRect(cr, 2.0, 2.0, Units - 4.0, Units - 4.0, 11.0);
    fillWithFloor(cr);
    setColour(cr, palette::Outline);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    drawBeltAndCrate(cr);

    cairo_destroy(cr);
    cairo_surface_flush(icon.surface());
    return icon;
}

Canvas maskableIcon(int size)
{
    Canvas icon(size, size, true);
    cairo_surface_set_device_scale(icon.surface(), size / Units, size / Units);
    cairo_t* cr = cairo_create(icon.surface());

    // The floor to every edge: the phone cuts the shape it likes out of it.
    cairo_rectangle(cr, 0.0, 0.0, Units, Units);
    fillWithFloor(cr);
    cairo_new_path(cr);
    // The belt and crate shrunk about the middle into the circle every mask
    // keeps, four fifths of the width across.
    constexpr double Shrink = 0.72;
    cairo_translate(cr, Units / 2.0, Units / 2.0);
    cairo_scale(cr, Shrink, Shrink);
    cairo_translate(cr, -Units / 2.0, -Units / 2.0);
    drawBeltAndCrate(cr);

    cairo_destroy(cr);
    cairo_surface_flush(icon.surface());
    return icon;
}
