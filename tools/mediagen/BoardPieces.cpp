#include "BoardPieces.h"

#include <cmath>

#include "Iso.h"
#include "Palette.h"
#include "Symbols.h"

namespace pieces {
namespace {
constexpr double BeltHalf = 0.23;  // half width of the moving belt, in cells
constexpr double RailHalf = 0.30;  // half width including the side rails
constexpr double BeltTop = 4.0;    // pixel heights
constexpr double RailTop = 6.0;

// Where a belt picture keeps its cell point.
const Iso BeltIso{20.0, 16.0};

struct Layout {
    bool along02 = false;
    bool along13 = false;
    bool stub[4] = {false, false, false, false};
    int turn = -1;         // corner curve number, or -1
    bool rowOnTop = true;  // at a crossing, which belt is laid over the other
};

// The corner that curve n winds around: the one between sides n + 1 and n + 2.
void turnCorner(int n, double& cu, double& cv)
{
    static const double corners[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0.5, -0.5}};
    cu = corners[n][0];
    cv = corners[n][1];
}

// Adds the area of the layout at half width hw to the path, in plane units.
void layoutPath(cairo_t* cr, const Layout& l, double hw)
{
    if (l.along02)
        cairo_rectangle(cr, -0.5, -hw, 1.0, 2 * hw);
    if (l.along13)
        cairo_rectangle(cr, -hw, -0.5, 2 * hw, 1.0);
    if (l.stub[0])
        cairo_rectangle(cr, 0.0, -hw, 0.5, 2 * hw);
    if (l.stub[1])
        cairo_rectangle(cr, -hw, -0.5, 2 * hw, 0.5);
    if (l.stub[2])
        cairo_rectangle(cr, -0.5, -hw, 0.5, 2 * hw);
    if (l.stub[3])
        cairo_rectangle(cr, -hw, 0.0, 2 * hw, 0.5);
    if (l.turn >= 0) {
        double cu, cv;
        turnCorner(l.turn, cu, cv);
        const double start = std::atan2(-cv, -cu) - M_PI / 4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cu, cv, 0.5 + hw, start, start + M_PI / 2);
        cairo_arc_negative(cr, cu, cv, 0.5 - hw, start + M_PI / 2, start);
        cairo_close_path(cr);
    }
}

void fillLayout(cairo_t* cr, const Layout& l, double hw, double z, Rgb colour)
{
    BeltIso.plane(cr, z);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    layoutPath(cr, l, hw);
    cairo_identity_matrix(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

// Cross slats of the belt, at fixed board places so neighbouring belts continue them.
// Each part of the layout gets its own, clipped to that part.
void slats(cairo_t* cr, const Layout& l, Rgb rubber, Rgb colour)
{
    const auto part = [&](const Layout& piece, bool acrossU) {
        // The part's own rubber first, so slats of a part below it do not show through.
        fillLayout(cr, piece, BeltHalf, BeltTop, rubber);
        cairo_save(cr);
        BeltIso.plane(cr, BeltTop);
        layoutPath(cr, piece, BeltHalf);
        cairo_clip(cr);
        for (int i = 0; i < 4; ++i) {
            const double t = -0.375 + 0.25 * i;
            if (acrossU)
                cairo_rectangle(cr, t - 0.035, -0.5, 0.07, 1.0);
            else
                cairo_rectangle(cr, -0.5, t - 0.035, 1.0, 0.07);
        }
        cairo_identity_matrix(cr);
        setColour(cr, colour);
        cairo_fill(cr);
        cairo_restore(cr);
    };
    Layout piece;
    for (int side = 0; side < 4; ++side)
        if (l.stub[side]) {
            piece = Layout();
            piece.stub[side] = true;
            part(piece, side == 0 || side == 2);
        }
    // At a crossing the belt the crates travel along is laid last, over the other.
    for (int pass = 0; pass < 2; ++pass) {
        const bool row = (pass == 1) == l.rowOnTop;
        if (row ? !l.along02 : !l.along13)
            continue;
        piece = Layout();
        piece.along02 = row;
        piece.along13 = !row;
        part(piece, row);
    }
    if (l.turn >= 0) {
        cairo_save(cr);
        BeltIso.plane(cr, BeltTop);
        layoutPath(cr, l, BeltHalf);
        cairo_clip(cr);
        double cu, cv;
        turnCorner(l.turn, cu, cv);
        const double start = std::atan2(-cv, -cu) - M_PI / 4;
        for (int i = 0; i < 4; ++i) {
            const double a = start + (i + 0.5) * M_PI / 8;
            const double ca = std::cos(a), sa = std::sin(a), nx = -sa * 0.03, ny = ca * 0.03;
            cairo_move_to(cr, cu + ca * 0.2 + nx, cv + sa * 0.2 + ny);
            cairo_line_to(cr, cu + ca * 0.8 + nx, cv + sa * 0.8 + ny);
            cairo_line_to(cr, cu + ca * 0.8 - nx, cv + sa * 0.8 - ny);
            cairo_line_to(cr, cu + ca * 0.2 - nx, cv + sa * 0.2 - ny);
            cairo_close_path(cr);
        }
        cairo_identity_matrix(cr);
        setColour(cr, colour);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

Canvas belt(const Layout& l, bool lit)
{
    Canvas c(40, 26, false);
    cairo_t* cr = c.cr();
    const Rgb rail = lit ? palette::Glow : palette::Steel;
    const Rgb side = lit ? Rgb{196, 150, 40} : palette::SteelDark;
    if (lit) {
        // The turntable of a switch, ringed in light so it reads as something to touch.
        BeltIso.plane(cr, 0.0);
        cairo_arc(cr, 0.0, 0.0, 0.5, 0, 2 * M_PI);
        cairo_identity_matrix(cr);
        setColour(cr, palette::Glow);
        cairo_fill(cr);
        BeltIso.plane(cr, 0.0);
        cairo_arc(cr, 0.0, 0.0, 0.42, 0, 2 * M_PI);
        cairo_identity_matrix(cr);
        setColour(cr, {70, 60, 52});
        cairo_fill(cr);
    }
    fillLayout(cr, l, RailHalf, -1.0, palette::Outline);
    for (int z = 0; z < static_cast<int>(RailTop); ++z)
        fillLayout(cr, l, RailHalf, z, side);
    // Rails: the full width at rail height with the belt cut out of it.
    cairo_push_group(cr);
    fillLayout(cr, l, RailHalf, RailTop, rail);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    fillLayout(cr, l, BeltHalf, RailTop, rail);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    const Rgb rubber = lit ? Rgb{92, 84, 70} : palette::Rubber;
    fillLayout(cr, l, BeltHalf, BeltTop, rubber);
    slats(cr, l, rubber, lit ? Rgb{150, 132, 88} : palette::RubberSlat);
    c.sanitise();
    return c;
}
}  // namespace

Canvas straightBelt(bool along02, int branchSide)
{
    Layout l;
    l.along02 = along02;
    l.along13 = !along02;
    if (branchSide >= 0)
        l.stub[branchSide] = true;
    return belt(l, false);
}

Canvas crossBelt(bool along02)
{
    Layout l;
    l.along02 = true;
    l.along13 = true;
    l.rowOnTop = along02;
    return belt(l, false);
}

Canvas turnBelt(int n, bool lit)
{
    Layout l;
    l.turn = n;
    return belt(l, lit);
}

Canvas crate(int colour)
{
    Canvas c(40, 36, false);
    cairo_t* cr = c.cr();
    const Iso iso{20.0, 26.0};
    const Rgb base = palette::Crate[colour];
    const double s = 0.4, height = 16.0;
    iso.box(cr, -s, -s, s, s, 0.0, height, mix(base, palette::White, 0.3), base, shade(base, 0.72));
    // Lid rim and handle slots give the box its toy-crate shape.
    iso.rect(cr, -s + 0.08, -s + 0.08, s - 0.08, s - 0.08, height);
    setColour(cr, mix(base, palette::White, 0.12));
    cairo_fill(cr);
    iso.wall(cr, -s, -0.15, -s, 0.15, 9.0, 12.0, shade(base, 0.45));
    iso.wall(cr, -0.15, s, 0.15, s, 9.0, 12.0, shade(base, 0.4));
    iso.wall(cr, -s, -s, -s, s, 2.0, 3.0, shade(base, 0.82));
    iso.wall(cr, -s, s, s, s, 2.0, 3.0, shade(base, 0.6));
    drawSymbol(cr, colour, iso.x(0, 0), iso.y(0, 0, height) + 0.5, 11.0, palette::White, 0.72);
    c.outline(palette::Outline, false);
    c.sanitise();
    return c;
}

Canvas gate(int colour, int variant, bool front)
{
    Canvas c(40, 56, false);
    cairo_t* cr = c.cr();
    const Iso iso{20.0, 46.0};
    const Rgb base = palette::Crate[colour];
    const double e = 0.45;
    if (!front) {
        // Floor pad in the gate's colour, so the cell reads as a goal from afar.
        iso.rect(cr, -0.5, -0.5, 0.5, 0.5, 0.0);
        setColour(cr, shade(base, 0.55));
        cairo_fill(cr);
        iso.rect(cr, -0.42, -0.42, 0.42, 0.42, 0.0);
        setColour(cr, shade(base, 0.38));
        cairo_fill(cr);
        // Far side wall and back wall with the dark doorway the crates vanish into.
        iso.wall(cr, -e, -e, e, -e, 0.0, 22.0, shade(base, 0.62));
        iso.wall(cr, -e, -e, e, -e, 20.0, 22.0, mix(base, palette::White, 0.3));
        iso.wall(cr, e, -e, e, e, 0.0, 34.0, shade(base, 0.82));
        iso.wall(cr, e, -0.3, e, 0.3, 0.0, 20.0, {26, 24, 36});
        for (int i = 0; i < 5; ++i) {
            const double v = -0.24 + 0.12 * i;
            iso.wall(cr, e, v, e, v + 0.05, 2.0, 19.0, {58, 62, 80});
        }
        iso.wall(cr, e, -e, e, e, 32.0, 34.0, mix(base, palette::White, 0.35));
        // Far entrance post.
        iso.box(cr, -e - 0.05, -e - 0.05, -e + 0.07, -e + 0.07, 0.0, 30.0, palette::Steel, palette::SteelDark,
                shade(palette::SteelDark, 0.8));
        // A warning lamp over the doorway; the colour's symbol is on the sign in front.
        iso.wall(cr, e, -0.12, e, 0.12, 24.0, 28.0, palette::Glow);
    } else {
        // Near side wall, low enough to see the crate go in.
        iso.box(cr, -e, e - 0.06, e, e + 0.04, 0.0, 12.0, mix(base, palette::White, 0.3), base, shade(base, 0.75));
        for (int i = 0; i < 4; ++i) {
            const double u = -0.38 + 0.22 * i;
            iso.wall(cr, u, e + 0.04, u + 0.1, e + 0.04, 3.0, 9.0, shade(base, 0.5));
        }
        // Near entrance post and the lintel with the colour sign.
        iso.box(cr, -e - 0.05, e - 0.07, -e + 0.07, e + 0.05, 0.0, 30.0, palette::Steel, palette::SteelDark,
                shade(palette::SteelDark, 0.8));
        iso.box(cr, -e - 0.05, -e - 0.05, -e + 0.07, e + 0.05, 26.0, 32.0, mix(base, palette::White, 0.35), base,
                shade(base, 0.7));
        const double sx = iso.x(-e, 0), sy = iso.y(-e, 0, 29.0) - 7.0;
        cairo_rectangle(cr, sx - 8, sy - 7, 16, 14);
        setColour(cr, shade(base, 0.85));
        cairo_fill(cr);
        cairo_rectangle(cr, sx - 7, sy - 6, 14, 1);
        setColour(cr, mix(base, palette::White, 0.4));
        cairo_fill(cr);
        drawSymbol(cr, colour, sx, sy + 0.5, 10.0, palette::White);
    }
    c.outline(palette::Outline, false);
    if (variant == 1)
        c.mirror();
    c.sanitise();
    return c;
}

Canvas truck(int direction)
{
    Canvas c(60, 62, false);
    cairo_t* cr = c.cr();
    const Iso iso{40.0, 42.0};
    const Rgb box = {236, 240, 246};
    const Rgb cab = palette::Teal;
    // Chassis and wheels first, the body sits on them.
    iso.box(cr, -1.45, -0.3, 0.4, 0.3, 3.0, 8.0, {60, 64, 76}, {46, 48, 58}, {40, 42, 52});
    for (double u : {-1.22, -0.55, 0.12}) {
        cairo_arc(cr, iso.x(u, 0.3), iso.y(u, 0.3, 4.0), 4.2, 0, 2 * M_PI);
        setColour(cr, {30, 30, 38});
        cairo_fill(cr);
        cairo_arc(cr, iso.x(u, 0.3), iso.y(u, 0.3, 4.0), 1.6, 0, 2 * M_PI);
        setColour(cr, {170, 176, 190});
        cairo_fill(cr);
    }
    iso.box(cr, -0.92, -0.36, 0.42, 0.36, 8.0, 32.0, {250, 250, 252}, shade(box, 0.92), shade(box, 0.8));
    iso.wall(cr, -0.88, 0.36, 0.38, 0.36, 16.0, 22.0, palette::Accent);
    iso.wall(cr, -0.92, -0.32, -0.92, 0.32, 16.0, 22.0, shade(palette::Accent, 0.9));
    // Cab with its windscreen facing the way out.
    iso.box(cr, -1.45, -0.33, -0.96, 0.33, 7.0, 24.0, mix(cab, palette::White, 0.25), cab, shade(cab, 0.75));
    iso.wall(cr, -1.45, -0.26, -1.45, 0.26, 15.0, 22.0, {170, 220, 240});
    iso.wall(cr, -1.45, -0.26, -1.45, 0.0, 19.0, 22.0, {230, 248, 255});
    iso.wall(cr, -1.3, 0.33, -1.08, 0.33, 15.0, 21.0, {150, 200, 225});
    iso.wall(cr, -1.45, -0.28, -1.45, -0.16, 9.0, 11.0, {255, 246, 170});
    iso.wall(cr, -1.45, 0.16, -1.45, 0.28, 9.0, 11.0, {255, 246, 170});
    c.outline(palette::Outline, false);
    if (direction == 1)
        c.mirror();
    c.sanitise();
    return c;
}
}  // namespace pieces
