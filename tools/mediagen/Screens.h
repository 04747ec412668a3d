// Full-screen pictures: backgrounds, the title with its menu, the on-screen keyboard and the tutorial pages.
#pragma once

#include "Canvas.h"
#include "MediaSet.h"

namespace screens {
// The factory floor under the board.
Canvas level();
// The calm backdrop of the high score table and the credits roll.
Canvas general();
// Needs the pieces and the font of media.
Canvas splash(const MediaSet& media);
Canvas title(const MediaSet& media);
Canvas keyboard(const MediaSet& media);
// keys: the desktop's pages, which name the keyboard's keys and the mouse
// instead of the handheld's buttons and touch screen.
Canvas tutorial(const MediaSet& media, int page, bool keys);
}  // namespace screens
