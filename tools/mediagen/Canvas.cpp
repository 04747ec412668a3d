/*
 * Wraps one Cairo image surface and its drawing context per canvas, either RGB24 keyed on magenta
 * or ARGB32 with real alpha. Cairo drawing and direct pixel access are mixed freely because get
 * and set flush before touching the memory and set marks it dirty afterwards. outline, sanitise,
 * paste and mirror are built on get, set and isKey. Copies rebuild their own surface and copy the
 * bytes, so two canvases never share pixels. The free functions compare decoded PNG files and
 * supply small path and colour helpers.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

Canvas::Canvas(int width, int height, bool alpha_) : w(width), h(height), alpha(alpha_)
{
    open();
    cairo_save(context);
    // SOURCE writes the fill as it is, zero alpha included, instead of blending it over the
    // surface; save and restore keep this operator from reaching later drawing.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    if (alpha)
        cairo_set_source_rgba(context, 0, 0, 0, 0);
    else
        setColour(context, Magenta);
    cairo_paint(context);
    cairo_restore(context);
}

Canvas::~Canvas() { close(); }

Canvas::Canvas(const Canvas& other) : w(other.w), h(other.h), alpha(other.alpha)
{
    open();
    copyPixels(other);
}

Canvas& Canvas::operator=(const Canvas& other)
{
    // Without this guard, close would destroy the very surface copyPixels then reads from.
    if (this != &other) {
        close();
        w = other.w;
        h = other.h;
        alpha = other.alpha;
        open();
        copyPixels(other);
    }
    return *this;
}

// Copies stride times h bytes in one block, so both surfaces must share width, height and format;
// both callers set w, h and alpha from other before open.
void Canvas::copyPixels(const Canvas& other)
{
    cairo_surface_flush(other.surf);
    cairo_surface_flush(surf);
    std::memcpy(cairo_image_surface_get_data(surf), cairo_image_surface_get_data(other.surf),
                static_cast<size_t>(cairo_image_surface_get_stride(surf) * h));
    cairo_surface_mark_dirty(surf);
}

// The format and the anti-aliasing both follow alpha: a keyed canvas draws hard edges, so drawing
// adds no blended edge pixels next to the key.
void Canvas::open()
{
    surf = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    context = cairo_create(surf);
    cairo_set_antialias(context, alpha ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
}

// The pointers are set to null, so a second call does nothing.
void Canvas::close()
{
    if (context)
        cairo_destroy(context);
    if (surf)
        cairo_surface_destroy(surf);
    context = nullptr;
    surf = nullptr;
}

// No bounds check, so callers must pass coordinates inside the canvas. The 32-bit word holds alpha
// in the top byte, then red, green and blue. ARGB32 stores premultiplied colour, which is divided
// back out with rounding: with a = 128 and a stored red of 64, (64 * 255 + 64) / 128 gives 128.
void Canvas::get(int x, int y, Rgb& colour, int& a) const
{
    cairo_surface_flush(surf);
    const unsigned char* row = cairo_image_surface_get_data(surf) + y * cairo_image_surface_get_stride(surf);
    std::uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    a = alpha ? static_cast<int>(p >> 24) : 255;
    int r = static_cast<int>((p >> 16) & 255), g = static_cast<int>((p >> 8) & 255), b = static_cast<int>(p & 255);
    if (alpha && a > 0 && a < 255) {
        r = std::min(255, (r * 255 + a / 2) / a);
        g = std::min(255, (g * 255 + a / 2) / a);
        b = std::min(255, (b * 255 + a / 2) / a);
    }
    colour = {r, g, b};
}

// Coordinates off the canvas are ignored, so a paste may hang over the edge. Colour is
// premultiplied with rounding: v = 200 at a = 128 gives (25600 + 127) / 255 = 100. On a keyed
// canvas a is forced to 255, and each component is stored unchanged.
void Canvas::set(int x, int y, Rgb c, int a)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    cairo_surface_flush(surf);
    unsigned char* row = cairo_image_surface_get_data(surf) + y * cairo_image_surface_get_stride(surf);
    if (!alpha)
        a = 255;
    const auto pre = [a](int v) { return static_cast<std::uint32_t>((v * a + 127) / 255); };
    const std::uint32_t p = (static_cast<std::uint32_t>(a) << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
    std::memcpy(row + 4 * x, &p, 4);
    cairo_surface_mark_dirty(surf);
}

bool Canvas::isKey(int x, int y) const
{
    Rgb c;
    int a;
    get(x, y, c, a);
    return alpha ? a == 0 : isKeyColour(c);
}

// The first pass records which pixels are solid, so pixels painted by the second pass never count
// as solid and the ring stays one pixel wide. Without diagonals only the four direct neighbours
// count. Pixels beyond the border count as empty.
void Canvas::outline(Rgb dark, bool diagonals)
{
    std::vector<char> solid(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            solid[static_cast<size_t>(y * w + x)] = !isKey(x, y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (solid[static_cast<size_t>(y * w + x)])
                continue;
            bool touch = false;
            for (int dy = -1; dy <= 1 && !touch; ++dy)
                for (int dx = -1; dx <= 1 && !touch; ++dx) {
                    if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0))
                        continue;
                    const int nx = x + dx, ny = y + dy;
                    touch = nx >= 0 && ny >= 0 && nx < w && ny < h && solid[static_cast<size_t>(ny * w + nx)];
                }
            if (touch)
                set(x, y, dark);
        }
}

// Exact magenta stays. Any other colour in the key range gets green 12, which takes it out of that
// range: (250, 2, 252) becomes (250, 12, 252).
void Canvas::sanitise()
{
    if (alpha)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c;
            int a;
            get(x, y, c, a);
            if (c.r == 255 && c.g == 0 && c.b == 255)
                continue;
            if (isKeyColour(c))
                set(x, y, {c.r, 12, c.b});
        }
}

// An alpha source is composited with Cairo's default operator at the offset. A keyed source is
// copied pixel by pixel at full alpha, skipping its key pixels.
void Canvas::paste(const Canvas& src, int x0, int y0)
{
    if (src.alpha) {
        cairo_save(context);
        cairo_surface_flush(src.surf);
        cairo_set_source_surface(context, src.surf, x0, y0);
        cairo_paint(context);
        cairo_restore(context);
        return;
    }
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            if (src.isKey(x, y))
                continue;
            Rgb c;
            int a;
            src.get(x, y, c, a);
            set(x0 + x, y0 + y, c);
        }
}

// Swaps columns in pairs: with w = 5, columns 0 and 4 swap, then 1 and 3, and the middle column
// stays. Alpha makes the round trip through get and set.
void Canvas::mirror()
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) {
            Rgb a, b;
            int aa, ab;
            get(x, y, a, aa);
            get(w - 1 - x, y, b, ab);
            set(x, y, b, ab);
            set(w - 1 - x, y, a, aa);
        }
}

bool Canvas::writePng(const std::string& path) const
{
    cairo_surface_flush(surf);
    return cairo_surface_write_to_png(surf, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Sets why only for the first problem found: an unreadable file, a size mismatch, a format
// mismatch or the first differing pixel in row order. Both surfaces are destroyed on every path.
bool samePngPixels(const std::string& pathA, const std::string& pathB, std::string& why)
{
    cairo_surface_t* a = cairo_image_surface_create_from_png(pathA.c_str());
    cairo_surface_t* b = cairo_image_surface_create_from_png(pathB.c_str());
    bool same = false;
    if (cairo_surface_status(a) != CAIRO_STATUS_SUCCESS)
        why = pathA + " cannot be read";
    else if (cairo_surface_status(b) != CAIRO_STATUS_SUCCESS)
        why = pathB + " cannot be read";
    else if (cairo_image_surface_get_width(a) != cairo_image_surface_get_width(b) ||
             cairo_image_surface_get_height(a) != cairo_image_surface_get_height(b))
        why = "the sizes differ";
    else if (cairo_image_surface_get_format(a) != cairo_image_surface_get_format(b))
        why = "one has an alpha channel, the other not";
    else {
        const bool alpha = cairo_image_surface_get_format(a) == CAIRO_FORMAT_ARGB32;
        const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
        const unsigned char* da = cairo_image_surface_get_data(a);
        const unsigned char* db = cairo_image_surface_get_data(b);
        const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
        // RGB24 leaves the top byte unused, so only alpha pictures compare it.
        const std::uint32_t mask = alpha ? 0xffffffffu : 0x00ffffffu;
        same = true;
        for (int y = 0; y < h && same; ++y)
            for (int x = 0; x < w && same; ++x) {
                std::uint32_t pa, pb;
                std::memcpy(&pa, da + y * sa + 4 * x, 4);
                std::memcpy(&pb, db + y * sb + 4 * x, 4);
                if ((pa & mask) != (pb & mask)) {
                    same = false;
                    why = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
                }
            }
    }
    cairo_surface_destroy(a);
    cairo_surface_destroy(b);
    return same;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void setColour(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, a); }

// Linear blend with rounding and no clamp. With 100 and 255 at t = 0.3, it gives 100 + 155 * 0.3 +
// 0.5, truncated to 147.
Rgb mix(Rgb a, Rgb b, double t)
{
    const auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// A factor above 1 brightens until the clamp at 255.
Rgb shade(Rgb c, double f)
{
    const auto s = [f](int x) { return std::clamp(static_cast<int>(x * f + 0.5), 0, 255); };
    return {s(c.r), s(c.g), s(c.b)};
}
