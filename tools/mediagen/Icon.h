// The program's icon for desktop menus: a crate on a belt, drawn at any size.
#pragma once

#include "Canvas.h"

// The sizes a desktop theme looks for, in pixels square.
constexpr int IconSizes[] = {16, 32, 48, 64, 128, 256};
// The sizes the browser page uses: its favicon, a phone's home screen icon and
// the web app manifest's two.
constexpr int WebIconSizes[] = {32, 180, 192, 512};

// The icon, size pixels square, with real alpha.
Canvas appIcon(int size);
// The same for a phone's home screen, which cuts its own shape out of the
// icon: opaque to every edge, the picture inside the middle circle.
Canvas maskableIcon(int size);
// The sizes of the browser page's maskable icons (its web app manifest's).
constexpr int MaskableIconSizes[] = {192, 512};
