// Which machine the program was built for: a desktop (or a browser) or the handheld.
#pragma once

namespace tovi {

// True in the handheld build, the cross build for its ARM core (tools/arm/):
// no system pointer over its touch screen, hints that name its own buttons,
// settings kept beside the program. False on a desktop and in a browser.
bool isHandheld();

}  // namespace tovi
