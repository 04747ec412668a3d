// The shape that every crate colour carries, so crates match their gates without seeing hue.
#pragma once

#include <cairo.h>

#include "Canvas.h"

// Draws the symbol of a colour number, centred on (cx, cy), size pixels across,
// filled with fill and ringed by a 1 px dark edge.
// squash < 1 flattens it, as if painted on a lid seen at an angle.
void drawSymbol(cairo_t* cr, int colour, double cx, double cy, double size, Rgb fill, double squash = 1.0);
