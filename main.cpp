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
    if (!application.getWindow().hasSound())
        std::cerr << "No sound device found: playing without sound" << std::endl;
    application.setUpdateRate(100.0f);
    application.run();
    return 0;
}
