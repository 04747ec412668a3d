// The program's icon for desktop menus: a crate on a belt, drawn at any size.
#pragma once

#include "Canvas.h"

// The sizes a desktop theme looks for, in pixels square.
constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};

// The icon, size pixels square, with real alpha.
Canvas appIcon(int size);
