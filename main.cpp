// Entry point: create the application, open the window and run the main loop.
#include <cstdint>
#include <ctime>
#include <iostream>

#include "Application.h"
#include "Random.h"

int main(int, char**)
{
    tovi::Application& application = tovi::Application::instance();
    if (!application.init(320, 240, 16, "Palletto")) {
        std::cerr << "Failed to init app: " << application.getWindow().getFailure() << std::endl;
        return 1;
    }
    if (!application.getWindow().hasSound())
        std::cerr << "No sound device found: playing without sound" << std::endl;
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));
    playRandom().setSeed(now);
    decorationRandom().setSeed(~now);
    application.setUpdateRate(100.0f);
    application.run();
    return 0;
}
