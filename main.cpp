// Entry point: create the application, open the window and run the main loop.
#include <iostream>

#include "Application.h"

int main(int, char**)
{
    tovi::Application& application = tovi::Application::instance();
    if (!application.init(320, 240, 16, "Palletto")) {
        std::cerr << "Failed to init app" << std::endl;
        return 1;
    }
    application.setUpdateRate(100.0f);
    application.run();
    // Close audio and SDL before the process ends: SDL 1.2 over SDL2 keeps an
    // audio thread that crashes once the libraries are unloaded under it.
    application.getWindow().close();
    return 0;
}
