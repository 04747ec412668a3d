// Where the main loop meets the platform: who calls its passes, how it rests between them, how often it shows a frame.
#pragma once

#include <cstdint>

namespace tovi {

class Application;

// Shortest time between two frames, in milliseconds. SDL 1.2 cannot tell the
// display's refresh rate, so natively it is taken as 60 a second; a browser
// schedules the passes at its own display rate, so no cap is added there (0).
std::uint32_t displayFrameSpacing();

// Runs the passes of a started loop until it quits. Natively they run here, and
// the loop sleeps between them for as long as it has nothing to do; a browser
// page must get control back after every pass, so there the page calls one pass
// per display frame and this returns at once.
void hostLoop(Application& application);

}  // namespace tovi
