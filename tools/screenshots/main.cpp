// Renders any screen of the game, in a chosen state, to PNG through the real loop and drawing code.
#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "AutoPlayer.h"
#include "GameSession.h"
#include "Harness.h"
#include "MediaFiles.h"
#include "Screen.h"
#include "records/KeptReplays.h"
#include "records/Progress.h"
#include "records/Replay.h"
#include "rules/BoardObject.h"
#include "rules/LevelFile.h"
#include "rules/Random.h"
#include "scenes/Demo.h"
#include "scenes/Messages.h"
#include "scenes/SceneGame.h"
#include "view/Text.h"

namespace {

using tovi::Button;

// Printed to stderr when the arguments are malformed. main also prints it at the end when the run
// finishes with status 2 from an unknown state.
constexpr const char* Usage =
    "usage: screenshots [--scale N] [--check] OUTPUT_DIR STATE...   (run from the run directory)\n"
    "states (arguments after ':' are optional):\n"
    "  splash                the splash screen\n"
    "  menu[:DOWNS]          the main menu, which opens on Play, after DOWNS presses\n"
    "                        of Down (0)\n"
    "  demo[:STEPS]          the menu's demo STEPS update steps after it began (500)\n"
    "  select[:LEVEL]        the level select of a player who reached LEVEL (1),\n"
    "                        with a result for every level below it\n"
    "  howtoplay[:PAGE]      a page of the how-to-play screen, 1-4\n"
    "  credits[:STEPS]       the credits after STEPS update steps (600)\n"
    "  highscore             the high score table\n"
    "  keyboard[:SCORE]      the name entry for a new high score (13370)\n"
    "  replays               the table with two games kept, the first chosen to watch\n"
    "                        (played in a scratch folder; the run's table stays)\n"
    "  level:N[:STEPS]       level N after STEPS steps of the automated player (0)\n"
    "  idle:N:STEPS          level N after STEPS steps with no input\n"
    "  paused:N[:STEPS]      the same, then paused\n"
    "  won:N                 level N won by the automated player\n"
    "  failed:N              level N left alone until it is lost\n"
    "  levels                every level there is, numbered, as its trucks park\n"
    "Each state is saved as OUTPUT_DIR/<state with ':' as '-'>.png, enlarged N times\n"
    "with whole pixels (1 by default); with --check nothing is written and the run\n"
    "fails unless every file already shows its state.\n";

// Set by --scale, which main limits to 1 through 8. Every saved or checked picture is enlarged by
// it.
int scale = 1;

// Pixels are stored row by row, width * height entries, starting at the top left. Every picture
// built in this file is opaque, with alpha 255.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<media::Rgba> pixels;
};

// The screen as it is now.
Picture capture()
{
    // Each 16-bit pixel of the snapshot is decoded with the window surface's own format. The
    // picture takes the surface's width and height, so the snapshot is read as rows of that width.
    SDL_Surface* surface = harness::app().getWindow().getScreen();
    const std::vector<std::uint16_t> pixels = screen::snapshot();
    Picture picture;
    picture.width = surface->w;
    picture.height = surface->h;
    picture.pixels.reserve(pixels.size());
    for (const std::uint16_t pixel : pixels) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        picture.pixels.push_back({r, g, b, 255});
    }
    return picture;
}

// Nothing checks the bounds here. The caller must keep x and y inside the picture.
const media::Rgba& at(const Picture& picture, int x, int y)
{
    return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
}

Picture blank(int width, int height, media::Rgba colour)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    return picture;
}

// Enlarged `factor` times with whole pixels.
Picture enlarged(const Picture& picture, int factor)
{
    // Each target pixel maps back to its source by integer division. With factor 3, target columns
    // 0 to 2 all copy source column 0. Factor 1 gives a plain copy.
    Picture big = blank(picture.width * factor, picture.height * factor, {});
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels[static_cast<std::size_t>(y * big.width + x)] = at(picture, x / factor, y / factor);
    return big;
}

// Half the size, each pixel the rounded mean of a 2x2 block: no pixel of the
// original is dropped, so thin belts and outlines stay visible.
Picture halved(const Picture& picture)
{
    Picture half = blank(picture.width / 2, picture.height / 2, {});
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            // The sums start at 2 so that dividing by 4 rounds to the nearest value. Channel
            // values 10, 10, 11 and 11 sum to 42, plus 2 is 44, and 44 / 4 gives 11: a mean of
            // 10.5 rounds up.
            int r = 2, g = 2, b = 2;
            for (int i = 0; i < 4; ++i) {
                // i % 2 picks the column and i / 2 the row, so i = 0 to 3 visits (0,0), (1,0),
                // (0,1) and (1,1) of the block.
                const media::Rgba& p = at(picture, 2 * x + i % 2, 2 * y + i / 2);
                r += p.r;
                g += p.g;
                b += p.b;
            }
            half.pixels[static_cast<std::size_t>(y * half.width + x)] = {static_cast<std::uint8_t>(r / 4),
                                                                         static_cast<std::uint8_t>(g / 4),
                                                                         static_cast<std::uint8_t>(b / 4), 255};
        }
    }
    return half;
}

// Copies the top left width x height of `source` to (x, y) of `target`.
void paste(Picture& target, const Picture& source, int x, int y, int width, int height)
{
    // Nothing is clipped, so the region must fit inside both pictures. levelsOverview sizes its
    // sheet so that every cell fits.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            target.pixels[static_cast<std::size_t>((y + row) * target.width + x + column)] = at(source, column, row);
}

// A compressed PNG (Cairo's writer), so the README's pictures stay small in the repository.
bool write(const std::string& path, const Picture& picture)
{
    // In RGB24, each pixel is a 32-bit word whose top byte is unused. Rows may be padded, so each
    // row is addressed through the stride rather than as width * 4 bytes.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // data is null when the surface could not be created. The loop is then skipped and ok becomes
    // false.
    for (int y = 0; data && y < picture.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < picture.width; ++x) {
            const media::Rgba& p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            row[x] = (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
        }
    }
    // Cairo must be told that its pixel data was changed directly before it writes the PNG.
    cairo_surface_mark_dirty(surface);
    const bool ok = data && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

// Whether the PNG at `path` shows exactly the picture (colour for colour).
bool matches(const std::string& path, const Picture& picture)
{
    // Any PNG is blitted into a 32-bit surface with masks 0xff0000, 0xff00 and 0xff, so each pixel
    // reads as 0x00RRGGBB whatever the file's own format. Alpha is ignored. A missing file, a
    // different size or the first differing pixel gives false.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded)
        return false;
    SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 32, 0xff0000, 0xff00, 0xff, 0);
    bool same = rgb && loaded->w == picture.width && loaded->h == picture.height;
    if (same) {
        SDL_BlitSurface(loaded, nullptr, rgb, nullptr);
        // The surface is locked before its pixels are read directly.
        SDL_LockSurface(rgb);
        for (int y = 0; same && y < rgb->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
            for (int x = 0; same && x < rgb->w; ++x) {
                const media::Rgba& want = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
                same =
                    ((row[x] >> 16) & 0xff) == want.r && ((row[x] >> 8) & 0xff) == want.g && (row[x] & 0xff) == want.b;
            }
        }
        SDL_UnlockSurface(rgb);
    }
    if (rgb)
        SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return same;
}

// The scene change is only queued here. The single update step after it gives the loop a chance to
// act on the message before the caller goes on.
void visit(const std::string& scene)
{
    MessageQueue::instance().push(Channel::Application, Message::changeScene(scene));
    harness::steps(1);
}

// Moves into a scratch folder that sees the run's levels/, and keeps there two
// games in the table with their replays (recorded on level 1 as it is).
bool keepSampleReplays()
{
    // mkdtemp fills in the X's of pattern in place. The run's directory is read before the chdir,
    // so the levels link points at the real levels. After this returns true, the working directory
    // stays the scratch folder for every later state of the run.
    char pattern[] = "/tmp/palletto-shots-XXXXXX";
    char* made = mkdtemp(pattern);
    char* run = getcwd(nullptr, 0);
    const std::string levels = std::string(run ? run : ".") + "/levels";
    std::free(run);
    if (!made || symlink(levels.c_str(), (std::string(made) + "/levels").c_str()) != 0 || chdir(made) != 0)
        return false;
    const struct {
        int score;
        const char* name;
    } games[] = {{23000, "ACE"}, {14000, "REPLAY"}};
    for (const auto& game : games) {
        Replay replay;
        // The last seed word is the score, so the two kept replays differ from each other.
        replay.seed = {1, 2, 3, static_cast<std::uint32_t>(game.score)};
        replay.name = game.name;
        replay.levels = {digestLevel(1, levelFilePath(1))};
        replay.score = game.score;
        replay.level = 1;
        replay.lives = 5;
        replay.append(tovi::InputRecord());
        // The table and its replays are written inside the scratch folder, and any failure makes
        // the replays state unknown.
        if (!saveEntryWithReplay("highscores.plh", ReplayFolderName, replay))
            return false;
    }
    return true;
}

// The automated player at work for at least `count` steps (or until the level ends).
void playSteps(int count)
{
    // The end step is counted from now. A single act() may run several steps, so more than count
    // steps can pass. The loop stops early once the game scene is ending.
    harness::AutoPlayer player;
    const std::uint64_t until = harness::stepCount() + static_cast<std::uint64_t>(count);
    while (harness::stepCount() < until && !harness::gameScene().isEnding())
        player.act();
}

struct State {
    std::string name;
    std::vector<int> args;
    // A missing argument gives the fallback: for "level:3", arg(1, 0) is 0.
    int arg(std::size_t index, int fallback) const { return index < args.size() ? args[index] : fallback; }
};

// "level:3:200" gives the name "level" and the arguments {3, 200}. Each part after the name must
// be a whole decimal from 0 to 1000000, with nothing after the digits. An empty part, as in
// "level::5", is refused. The name itself is not checked here, since enter refuses names it does
// not know.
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
    // Each branch checks its name, its number of arguments and their range. Any case that matches
    // no branch falls through to false, which main reports as an unknown state.
    if (name == "splash" && state.args.empty()) {
        visit("splash");
        harness::steps(1);
    } else if (name == "menu" && state.arg(0, 0) <= 5 && state.args.size() <= 1) {
        visit("menu");
        harness::steps(1);
        for (int item = 0; item < state.arg(0, 0); ++item)
            harness::press(Button::Down);
        harness::steps(1);
    } else if (name == "demo" && state.args.size() <= 1) {
        // The menu left alone until its demo starts.
        visit("menu");
        // The idle time is turned into steps at 100 per second, one more step is added, and then
        // STEPS further steps run (500 by default).
        harness::steps(static_cast<int>(DemoIdleSeconds * 100.0f) + 1 + state.arg(0, 500));
    } else if (name == "howtoplay" && state.arg(0, 1) >= 1 && state.arg(0, 1) <= 4 && state.args.size() <= 1) {
        visit("howtoplay");
        harness::steps(1);
        // Page N is reached by N - 1 presses of B.
        for (int page = 1; page < state.arg(0, 1); ++page)
            harness::press(Button::B);
        harness::steps(1);
    } else if (name == "select" && state.arg(0, 1) >= 1 && state.args.size() <= 1) {
        // A player who reached the level, with a result for every level below it.
        Progress progress;
        progress.reach(state.arg(0, 1));
        for (int level = 1; level < state.arg(0, 1); ++level) {
            LevelResult result;
            // The results are made up but differ by level. Level 2 gets a score of 874, 12 crates
            // and 3 lives.
            result.score = 600 + 137 * level;
            result.crates = 10 + level;
            result.lives = 5 - level % 3;
            progress.record(level, result);
        }
        // The run's progress is replaced before the level select opens, so the screen shows this
        // player.
        runProgress() = progress;
        visit("levels");
        harness::steps(2);
    } else if (name == "credits" && state.args.size() <= 1) {
        visit("credits");
        harness::steps(state.arg(0, 600));
    } else if (name == "highscore" && state.args.empty()) {
        visit("highscore");
        harness::steps(5);
    } else if (name == "replays" && state.args.empty()) {
        if (!keepSampleReplays())
            return false;
        visit("highscore");
        harness::steps(5);
        harness::press(Button::Down);
        harness::steps(2);
    } else if (name == "keyboard" && state.args.size() <= 1) {
        // The final score is queued on the Highscore channel before the scene opens. The 80 steps
        // then pass while the name entry is on screen.
        MessageQueue::instance().push(Channel::Highscore, Message::of(GameMessage::FinalScore, state.arg(0, 13370)));
        visit("highscore");
        harness::steps(80);
    } else if ((name == "level" || name == "paused") && state.arg(0, 0) >= 1 && state.args.size() <= 2) {
        harness::enterGame(state.arg(0, 0), 0);
        playSteps(state.arg(1, 0));
        if (name == "paused") {
            harness::press(Button::Start);
            harness::steps(40);
        }
    } else if (name == "idle" && state.arg(0, 0) >= 1 && state.args.size() == 2) {
        // A level left alone: on the first one, a crate waits for the first turn.
        harness::enterGame(state.arg(0, 0), 0);
        harness::steps(state.arg(1, 0));
    } else if (name == "won" && state.arg(0, 0) >= 1 && state.args.size() == 1) {
        harness::enterGame(state.arg(0, 0), 0);
        // The player stops at the level's end, or after 60000 steps. The 60 steps after that let
        // the ending show.
        playSteps(60000);
        harness::steps(60);
    } else if (name == "failed" && state.arg(0, 0) >= 1 && state.args.size() == 1) {
        harness::enterGame(state.arg(0, 0), 0);
        // With no input, the loop runs up to 200000 steps, waiting for the game scene to start
        // ending.
        for (int step = 0; step < 200000 && !harness::gameScene().isEnding(); ++step)
            harness::steps(1);
        harness::steps(60);
    } else {
        return false;
    }
    return true;
}

// Runs the level without a player until every truck has parked: the whole
// board is in place and no crate has left yet. A bay whose visit brings no
// crate never parks, hence the bound.
void waitForTrucks()
{
    // True once every Truck on the board is parked, and true as well when the board has no trucks
    // at all.
    const auto parked = [] {
        for (const BoardObject* object : harness::gameScene().getState().objects)
            if (object->kind == Truck && !object->parked)
                return false;
        return true;
    };
    for (int step = 0; step < 1000 && !parked(); ++step)
        harness::steps(1);
}

// Every level the game plays (from 1 until a number has no playable level),
// half size under its number in the game's font, in rows of six.
Picture levelsOverview()
{
    // The level number rises from 1 until enterGame no longer leaves the "game" scene. For each
    // level, the board is captured at half size. The label is then drawn on a screen filled with
    // the backdrop and captured whole, and only its top LabelHeight rows are used.
    constexpr int Columns = 6;
    constexpr int Gap = 8;
    constexpr int LabelHeight = 24;
    constexpr media::Rgba Backdrop{24, 20, 40, 255};
    std::vector<Picture> boards;
    std::vector<Picture> labels;
    for (int number = 1;; ++number) {
        harness::enterGame(number, 0);
        if (harness::currentScene() != "game")
            break;
        waitForTrucks();
        boards.push_back(halved(capture()));
        screen::fill(Backdrop.r, Backdrop.g, Backdrop.b);
        Text label("LEVEL " + std::to_string(number), 0.0f, 3.0f, Medium);
        // The label is centred on the width of the halved board, not on the full screen, because
        // that is the width of its cell.
        label.setPosition(static_cast<float>((boards.back().width - label.getWidth()) / 2), 3.0f);
        label.draw();
        labels.push_back(capture());
    }
    // With no playable level the picture is empty, and main reports that it shows nothing.
    if (boards.empty())
        return {};
    const int count = static_cast<int>(boards.size());
    const int columns = std::min(count, Columns);
    // The rows are rounded up: 8 levels in 6 columns give (8 + 5) / 6 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    // The cell size comes from the first board, so every board is taken to have the same size.
    const int cellWidth = boards[0].width + Gap;
    const int cellHeight = LabelHeight + boards[0].height + Gap;
    Picture sheet = blank(Gap + columns * cellWidth, Gap + rows * cellHeight, Backdrop);
    for (int i = 0; i < count; ++i) {
        const Picture& board = boards[static_cast<std::size_t>(i)];
        const int x = Gap + (i % columns) * cellWidth;
        const int y = Gap + (i / columns) * cellHeight;
        paste(sheet, labels[static_cast<std::size_t>(i)], x, y, board.width, LabelHeight);
        paste(sheet, board, x, y + LabelHeight, board.width, board.height);
    }
    return sheet;
}

// The state's picture before enlarging; false when the state or its arguments are unknown.
bool render(const State& state, Picture& picture)
{
    // levels is handled here because it enters many levels in turn rather than one state.
    if (state.name == "levels" && state.args.empty()) {
        picture = levelsOverview();
        return true;
    }
    if (!enter(state))
        return false;
    picture = capture();
    return true;
}

// "level:3:200" becomes "level-3-200.png".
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
    // --scale must come first and --check second. atoi gives 0 for text that is not a number,
    // which the range check then refuses.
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
    // realpath fails when the path does not exist, and the run stops before anything is played.
    if (!absolute) {
        std::fprintf(stderr, "screenshots: no directory %s\n", args[0].c_str());
        return 2;
    }
    const std::string outDir = absolute;
    std::free(absolute);

    std::vector<State> states;
    // Every state is parsed before any is rendered, so one bad state stops the run before a file
    // is written.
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
    // The seed is set once, before the first state. The states then share one run, in the order
    // given.
    playRandom().setSeed(1);
    int status = 0;
    for (std::size_t i = 0; i < states.size(); ++i) {
        // args[0] is the output directory, so state i came from args[i + 1].
        const std::string& text = args[i + 1];
        Picture native;
        if (!render(states[i], native)) {
            std::fprintf(stderr, "screenshots: unknown state %s\n", text.c_str());
            // An unknown state does not stop the others. Any later failure of another kind sets
            // the status to 1 in its place.
            status = 2;
            continue;
        }
        if (native.pixels.empty()) {
            std::fprintf(stderr, "screenshots: %s shows nothing: no level is playable\n", text.c_str());
            status = 1;
            continue;
        }
        const std::string path = outDir + "/" + fileName(text);
        const Picture picture = enlarged(native, scale);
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
