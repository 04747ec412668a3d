// Renders the high score screen at its telling moments, and the level select, to PNG files, through the real loop.
#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "Harness.h"
#include "scenes/Messages.h"

namespace {

std::string outDir;

// The screen as the player sees it; SDL 1.2 writes BMP, ImageMagick makes the PNG.
bool shoot(const std::string& name)
{
    const std::string bmp = outDir + "/" + name + ".bmp";
    if (SDL_SaveBMP(harness::app().getWindow().getScreen(), bmp.c_str()) != 0)
        return false;
    const std::string convert = "/usr/bin/convert '" + bmp + "' '" + outDir + "/" + name + ".png' && rm '" + bmp + "'";
    return std::system(convert.c_str()) == 0;
}

void touch(int x, int y)
{
    harness::pointerMove(x, y);
    harness::pointerPress();
    harness::steps(2);
    harness::pointerRelease();
    harness::steps(2);
}

void visit(const std::string& scene)
{
    MessageQueue::instance().push(Channel::Application, Message::changeScene(scene));
    harness::steps(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: highscoreshots OUTPUT_DIRECTORY\n";
        return 2;
    }
    // Absolute, because the run below moves to a scratch working directory.
    char* absolute = realpath(argv[1], nullptr);
    if (!absolute) {
        std::cerr << "highscoreshots: no directory " << argv[1] << "\n";
        return 2;
    }
    outDir = absolute;
    std::free(absolute);
    harness::app();
    // A scratch working directory, so no highscores.plh lands beside the program.
    harness::enterTempRunDir();
    harness::start();
    harness::steps(1);

    visit("highscore");
    harness::steps(5);
    bool ok = shoot("highscore_defaults");

    MessageQueue::instance().push(Channel::Highscore, Message::of(GameMessage::FinalScore, 13370));
    visit("highscore");
    harness::steps(3);
    ok = shoot("highscore_keyboard_sliding") && ok;
    harness::steps(60);
    // D-pad: Q, down to A, type it; right to S, up to W, type it.
    harness::press(tovi::Button::Down);
    harness::press(tovi::Button::Down);
    harness::press(tovi::Button::B);
    harness::press(tovi::Button::Right);
    harness::press(tovi::Button::Up);
    harness::press(tovi::Button::B);
    ok = shoot("highscore_keyboard") && ok;

    // Touch the space bar, then Return.
    harness::pointerMove(120, 220);
    harness::pointerPress();
    harness::steps(1);
    ok = shoot("highscore_keyboard_space_touched") && ok;
    harness::pointerRelease();
    harness::steps(1);
    harness::pointerMove(260, 220);
    harness::pointerPress();
    harness::steps(1);
    harness::pointerRelease();
    harness::steps(10);
    ok = shoot("highscore_named_sliding_out") && ok;
    harness::steps(60);
    ok = shoot("highscore_named_dark") && ok;
    harness::steps(60);
    ok = shoot("highscore_named") && ok;

    // The browser test's game: a table with free places, a quit game with no
    // points, WASP touched on the keyboard; then the table opened afresh.
    std::ofstream("highscores.plh", std::ios::trunc).close();
    MessageQueue::instance().push(Channel::Highscore, Message::of(GameMessage::FinalScore, 0));
    visit("highscore");
    harness::steps(60);
    touch(56, 134);
    touch(41, 164);
    touch(71, 164);
    touch(296, 134);
    touch(273, 224);
    harness::steps(200);
    visit("highscore");
    harness::steps(5);
    ok = shoot("highscore_wasp") && ok;

    // The browser test's level select: six levels open, their thumbnails
    // drawn from the boards.
    std::ofstream("progress.txt", std::ios::trunc) << "reached=6\n";
    visit("levels");
    harness::steps(5);
    ok = shoot("levels_six_open") && ok;
    return ok ? 0 : 1;
}
