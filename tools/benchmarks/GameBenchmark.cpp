// The game scene's frame and update step on a busy board, each beside a floor measured in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <list>
#include <string>
#include <vector>

#include "Application.h"
#include "Floors.h"
#include "Image.h"
#include "ResourceManager.h"
#include "SdlRect.h"
#include "rules/Board.h"
#include "scenes/Messages.h"
#include "scenes/SceneGame.h"
#include "view/BoardPictures.h"
#include "view/BoardView.h"
#include "view/DepthOrder.h"
#include "view/HudIcon.h"

namespace {

// The last shipped level (by number) with every gate blue, so no crate is
// ever lost, and trucks that keep coming: the board stays busy however long it runs.
bool writeBusyLevel(const std::string& shipped, const std::string& path)
{
    std::ifstream in(shipped);
    std::ofstream out(path);
    std::string line;
    bool tiles = false;
    while (std::getline(in, line)) {
        if (line.rfind("tiles=", 0) == 0) {
            tiles = true;
            for (std::size_t i = 6; i < line.size(); ++i) {
                const std::string upper = "LNPRT";
                const std::string lower = "MOQSU";
                if (upper.find(line[i]) != std::string::npos)
                    line[i] = 'J';
                else if (lower.find(line[i]) != std::string::npos)
                    line[i] = 'K';
            }
        } else if (line.rfind("amountoftrucks=", 0) == 0) {
            line = "amountoftrucks=1000";
        } else if (line.rfind("cratespertruck=", 0) == 0) {
            line = "cratespertruck=1000";
        } else if (line.rfind("cratespeedincrement=", 0) == 0) {
            line = "cratespeedincrement=0";
        }
        out << line << "\n";
    }
    return tiles;
}

// A surface copied whole to rect, or only its part to rect.
struct Blit {
    SDL_Surface* surface;
    SDL_Rect rect;
    bool whole;
    SDL_Rect part;
};

// The highest level number in the run directory's levels/, or 0.
int lastShippedLevel()
{
    int last = 0;
    if (DIR* dir = opendir("levels")) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            const std::size_t digits = name.find_first_not_of("0123456789");
            if (digits > 0 && digits != std::string::npos && name.substr(digits) == ".lvl")
                last = std::max(last, std::atoi(name.c_str()));
        }
        closedir(dir);
    }
    return last;
}

SceneGame* busyGame()
{
    static SceneGame* game = nullptr;
    if (game)
        return game;
    char pattern[] = "/tmp/palletto-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    char here[4096];
    if (!dir || !getcwd(here, sizeof here))
        return nullptr;
    const std::string run = here;
    const int last = lastShippedLevel();
    if (last == 0 || symlink((run + "/media").c_str(), (std::string(dir) + "/media").c_str()) != 0 || chdir(dir) != 0 ||
        mkdir("levels", 0755) != 0)
        return nullptr;
    if (!writeBusyLevel(run + "/levels/" + std::to_string(last) + ".lvl", "levels/2.lvl"))
        return nullptr;
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Game, Message::of(GameMessage::Level, 2));
    queue.push(Channel::Game, Message::of(GameMessage::Score, 0));
    tovi::Application& application = tovi::Application::instance();
    application.changeScene("game");
    game = dynamic_cast<SceneGame*>(application.getCurrentScene());
    if (!game || game->getState().level.tiles.empty())
        return nullptr;
    // Until the truck is parked and the belts are full of crates.
    for (int step = 0; step < 3000; ++step)
        game->update();
    return game;
}

bool atRest(const HudIcon& icon)
{
    return icon.position.x == icon.target.x && icon.position.y == icon.target.y && icon.velocity.x == 0.0f &&
        icon.velocity.y == 0.0f;
}

// The floor's pictures, made beforehand: the still board (background and
// still objects) and, for each HUD piece at rest, the pixels it shows over it.
struct FloorPictures {
    tovi::Image board;
    std::list<tovi::Image> pieces;
};

// The least a frame of this board must draw, the simplest way, with every
// surface and place resolved beforehand: one copy of the still board; every
// moving object, and every still object again where it covers one drawn
// before it (the depth order needs those pixels); each HUD piece as one blit
// of what it shows (a copy of its pixels when at rest); the score line.
std::vector<Blit> resolvedBlits(SceneGame& game, FloorPictures& pictures)
{
    tovi::RenderWindow& window = tovi::Application::instance().getWindow();
    std::vector<Blit> blits;
    auto add = [&blits](const tovi::Sprite& sprite) {
        if (sprite.getImage() && sprite.getImage()->getSurface())
            blits.push_back({sprite.getImage()->getSurface(), tovi::toSdl(sprite.getBounds()), true, SDL_Rect{}});
    };
    window.draw(tovi::Sprite(&ResourceManager::instance().getImage("level")));
    const GameState& state = game.getState();
    for (const BoardObject* object : state.objects)
        if (staysStill(*object))
            window.draw(objectSprite(state, *object));
    if (!window.capture(pictures.board))
        return blits;
    add(tovi::Sprite(&pictures.board));

    std::vector<tovi::Rect> moved;
    for (const BoardObject* object : state.objects) {
        const tovi::Sprite sprite = objectSprite(state, *object);
        const tovi::Rect place = sprite.getBounds();
        if (!staysStill(*object)) {
            add(sprite);
            moved.push_back(place);
            continue;
        }
        for (const tovi::Rect& area : moved) {
            const tovi::Rect overlap = place.intersection(area);
            if (!overlap.isEmpty())
                blits.push_back(
                    {sprite.getImage()->getSurface(), tovi::toSdl(overlap), false,
                     tovi::toSdl(tovi::Rect(overlap.x - place.x, overlap.y - place.y, overlap.w, overlap.h))});
        }
    }

    auto addPiece = [&](const tovi::Sprite& piece, bool resting) {
        if (!resting)
            return add(piece);
        window.draw(tovi::Sprite(&pictures.board));
        window.draw(piece);
        pictures.pieces.emplace_back();
        if (window.capture(pictures.pieces.back(), piece.getBounds())) {
            tovi::Sprite shown(&pictures.pieces.back());
            shown.setPosition(static_cast<float>(piece.getBounds().x), static_cast<float>(piece.getBounds().y));
            add(shown);
        }
    };
    for (const HudIcon* icon : state.icons)
        addPiece(iconSprite(*icon), atRest(*icon));
    addPiece(game.getPauseButton(), true);

    Text text = game.getScoreText();
    int pen = 0;
    for (char c : text.getText()) {
        tovi::Sprite glyph(&ResourceManager::instance().getImage(std::string(1, c) + " medium"));
        glyph.setPosition(text.getPosition().x + static_cast<float>(pen), text.getPosition().y);
        add(glyph);
        pen += glyph.getImage()->getWidth() - 2;
    }
    return blits;
}

// Time: one frame of the game scene (the kept still board, moving objects
// placed and pictured, still ones drawn again over them, the HUD). Floor: the
// frame's least work straight to SDL (resolvedBlits).
void GameFrame(benchmark::State& state)
{
    SceneGame* game = busyGame();
    if (!game) {
        state.SkipWithError("could not load the busy board: run from the build's run directory");
        return;
    }
    game->draw();
    FloorPictures pictures;
    const std::vector<Blit> blits = resolvedBlits(*game, pictures);
    if (blits.empty()) {
        state.SkipWithError("no memory for a screen-sized picture");
        return;
    }
    SDL_Surface* screen = tovi::Application::instance().getWindow().getScreen();
    bench::againstFloor(
        state, [&] { game->draw(); },
        [&] {
            for (const Blit& blit : blits) {
                SDL_Rect rect = blit.rect;
                SDL_Rect part = blit.part;
                SDL_BlitSurface(blit.surface, blit.whole ? nullptr : &part, screen, &rect);
            }
        });
    state.counters["blits"] = static_cast<double>(blits.size());
}

// Time: one update step of play (input, every crate and truck, one sort pass,
// the icons). Floor: one bare pass over the same objects that reads each
// one's depth key and moves each crate by the step's distance, the least a
// step of play must do for every object.
void UpdateStep(benchmark::State& state)
{
    SceneGame* game = busyGame();
    if (!game) {
        state.SkipWithError("could not load the busy board: run from the build's run directory");
        return;
    }
    const GameState& play = game->getState();
    bench::againstFloor(
        state, [&] { game->update(); }, [&] { bench::bareStepPass(play.objects, play.crateSpeed); });
    int crates = 0;
    for (const BoardObject* object : play.objects)
        crates += object->kind == Crate ? 1 : 0;
    state.counters["objects"] = static_cast<double>(play.objects.size());
    state.counters["crates"] = crates;
}

}  // namespace

BENCHMARK(GameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
