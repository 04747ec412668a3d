// Renders any screen of the game, in a chosen state, to PNG through the real loop and drawing code.
#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "MessageQueue.h"
#include "SceneGame.h"
#include "support/AutoPlayer.h"
#include "support/GameSession.h"
#include "support/Harness.h"
#include "support/MediaFiles.h"
#include "support/Screen.h"

namespace {

using tovi::Button;

constexpr const char* Usage =
    "usage: screenshots [--scale N] [--check] OUTPUT_DIR STATE...   (run from the run directory)\n"
    "states (arguments after ':' are optional):\n"
    "  splash                the splash screen\n"
    "  menu[:ITEM]           the main menu with ITEM 1-4 (Play ... Quit) chosen\n"
    "                        with the pad; 0, the default, before any choice\n"
    "  howtoplay[:PAGE]      a page of the how-to-play screen, 1-4\n"
    "  credits[:STEPS]       the credits after STEPS update steps (600)\n"
    "  highscore             the high score table\n"
    "  keyboard[:SCORE]      the name entry for a new high score (13370)\n"
    "  level:N[:STEPS]       level N after STEPS steps of the automated player (0)\n"
    "  paused:N[:STEPS]      the same, then paused\n"
    "  won:N                 level N won by the automated player\n"
    "  failed:N              level N left alone until it is lost\n"
    "Each state is saved as OUTPUT_DIR/<state with ':' as '-'>.png; with --check\n"
    "nothing is written and the run fails unless every file already shows its state.\n";

int scale = 1;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<media::Rgba> pixels;
};

// The screen, enlarged `scale` times with whole pixels.
Picture capture()
{
    SDL_Surface* surface = harness::app().getWindow().getScreen();
    const std::vector<std::uint16_t> pixels = screen::snapshot();
    Picture picture;
    picture.width = surface->w * scale;
    picture.height = surface->h * scale;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(pixels[static_cast<std::size_t>((y / scale) * surface->w + x / scale)], surface->format, &r,
                       &g, &b);
            picture.pixels.push_back({r, g, b, 255});
        }
    }
    return picture;
}

// A compressed PNG (Cairo's writer), so the README's pictures stay small in the repository.
bool write(const std::string& path, const Picture& picture)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; data && y < picture.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < picture.width; ++x) {
            const media::Rgba& p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            row[x] = (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = data && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// Whether the PNG at `path` shows exactly the picture (colour for colour).
bool matches(const std::string& path, const Picture& picture)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return false;
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xff0000, 0xff00, 0xff, 0);
    bool same = rgb && loaded->w == picture.width && loaded->h == picture.height;
    if (same) {
        SDL_BlitSurface(loaded, nullptr, rgb, nullptr);
        SDL_LockSurface(rgb);
        for (int y = 0; same && y < rgb->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
            for (int x = 0; same && x < rgb->w; ++x) {
                const media::Rgba& want = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
                same = ((row[x] >> 16) & 0xff) == want.r && ((row[x] >> 8) & 0xff) == want.g &&
                       (row[x] & 0xff) == want.b;
            }
        }
        SDL_UnlockSurface(rgb);
    }
    if (rgb)
        SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return same;
}

void visit(const std::string& scene)
{
    MessageQueue::instance().push(Channel::Application, Message::changeScene(scene));
    harness::steps(1);
}

void press(Button button) { harness::press(tovi::mask(button)); }

// The automated player at work for at least `count` steps (or until the level ends).
void playSteps(int count)
{
    harness::AutoPlayer player;
    const std::uint64_t until = harness::stepCount() + static_cast<std::uint64_t>(count);
    while (harness::stepCount() < until && !harness::gameScene().isEnding())
        player.act();
}

struct State {
    std::string name;
    std::vector<int> args;
    int arg(std::size_t index, int fallback) const { return index < args.size() ? args[index] : fallback; }
};

bool parse(const std::string& text, State& state)
{
    std::stringstream in(text);
    std::string part;
    std::getline(in, state.name, ':');
    while (std::getline(in, part, ':')) {
        char* end = nullptr;
        const long value = std::strtol(part.c_str(), &end, 10);
        if (part.empty() || *end != '\0' || value < 0 || value > 1000000)
            return false;
        state.args.push_back(static_cast<int>(value));
    }
    return true;
}

// Puts the game into the state; false when the state or its arguments are unknown.
bool enter(const State& state)
{
    const std::string& name = state.name;
    if (name == "splash" && state.args.empty()) {
        visit("splash");
        harness::steps(1);
    } else if (name == "menu" && state.arg(0, 0) <= 4 && state.args.size() <= 1) {
        visit("menu");
        harness::steps(1);
        for (int item = 0; item < state.arg(0, 0); ++item)
            press(Button::Down);
        harness::steps(1);
    } else if (name == "howtoplay" && state.arg(0, 1) >= 1 && state.arg(0, 1) <= 4 && state.args.size() <= 1) {
        visit("howtoplay");
        harness::steps(1);
        for (int page = 1; page < state.arg(0, 1); ++page)
            press(Button::B);
        harness::steps(1);
    } else if (name == "credits" && state.args.size() <= 1) {
        visit("credits");
        harness::steps(state.arg(0, 600));
    } else if (name == "highscore" && state.args.empty()) {
        visit("highscore");
        harness::steps(5);
    } else if (name == "keyboard" && state.args.size() <= 1) {
        MessageQueue::instance().push(Channel::Highscore, Message::finalScore(state.arg(0, 13370)));
        visit("highscore");
        harness::steps(80);
    } else if ((name == "level" || name == "paused") && state.arg(0, 0) >= 1 && state.args.size() <= 2) {
        harness::enterGame(state.arg(0, 0), 0);
        playSteps(state.arg(1, 0));
        if (name == "paused") {
            press(Button::Start);
            harness::steps(40);
        }
    } else if (name == "won" && state.arg(0, 0) >= 1 && state.args.size() == 1) {
        harness::enterGame(state.arg(0, 0), 0);
        playSteps(60000);
        harness::steps(60);
    } else if (name == "failed" && state.arg(0, 0) >= 1 && state.args.size() == 1) {
        harness::enterGame(state.arg(0, 0), 0);
        for (int step = 0; step < 200000 && !harness::gameScene().isEnding(); ++step)
            harness::steps(1);
        harness::steps(60);
    } else {
        return false;
    }
    return true;
}

std::string fileName(const std::string& state)
{
    std::string name = state;
    for (char& c : name)
        c = c == ':' ? '-' : c;
    return name + ".png";
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--scale") {
        scale = std::atoi(args[1].c_str());
        args.erase(args.begin(), args.begin() + 2);
    }
    const bool check = !args.empty() && args[0] == "--check";
    if (check)
        args.erase(args.begin());
    if (args.size() < 2 || scale < 1 || scale > 8) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // Absolute, because the run below moves to a scratch working directory.
    char* absolute = realpath(args[0].c_str(), nullptr);
    if (!absolute) {
        std::fprintf(stderr, "screenshots: no directory %s\n", args[0].c_str());
        return 2;
    }
    const std::string outDir = absolute;
    std::free(absolute);

    std::vector<State> states;
    for (std::size_t i = 1; i < args.size(); ++i) {
        State state;
        if (!parse(args[i], state)) {
            std::fprintf(stderr, "screenshots: bad state %s\n%s", args[i].c_str(), Usage);
            return 2;
        }
        states.push_back(state);
    }

    // A scratch run directory beside the shipped levels and pictures: no high
    // score file is touched, and the same states always give the same pictures.
    harness::openGameRun(false);
    std::srand(1);
    int status = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string& text = args[i + 1];
        if (!enter(states[i])) {
            std::fprintf(stderr, "screenshots: unknown state %s\n", text.c_str());
            status = 2;
            continue;
        }
        const std::string path = outDir + "/" + fileName(text);
        const Picture picture = capture();
        if (!check) {
            if (!write(path, picture)) {
                std::fprintf(stderr, "screenshots: could not write %s\n", path.c_str());
                status = 1;
                continue;
            }
            std::printf("%s\n", path.c_str());
        } else if (!matches(path, picture)) {
            std::fprintf(stderr, "screenshots: %s is out of date\n", path.c_str());
            status = 1;
        }
    }
    if (status == 2)
        std::fputs(Usage, stderr);
    return status;
}
