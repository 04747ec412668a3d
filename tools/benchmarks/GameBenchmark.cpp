// The game scene's frame and update step on a busy board, each beside a floor measured in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>


#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Board.h"
#include "DepthOrder.h"
#include "Floors.h"
#include "Image.h"
#include "MessageQueue.h"
#include "ResourceManager.h"
#include "SceneGame.h"

namespace {

// The last shipped level with every gate blue, so no crate is ever lost, and
// trucks that keep coming: the board stays busy however long it runs.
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

struct Blit {
    SDL_Surface* surface;
    SDL_Rect rect;
};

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
    if (symlink((run + "/media").c_str(), (std::string(dir) + "/media").c_str()) != 0 || chdir(dir) != 0 ||
        mkdir("levels", 0755) != 0)
        return nullptr;
    if (!writeBusyLevel(run + "/levels/30.lvl", "levels/2.lvl"))
        return nullptr;
    MessageQueue& queue = MessageQueue::instance();
    queue.push(Channel::Game, Message::level(2));
    queue.push(Channel::Game, Message::score(0));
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

// Everything the frame draws, with its surface and place already resolved.
std::vector<Blit> resolvedBlits(SceneGame& game)
{
    std::vector<Blit> blits;
    auto add = [&blits](const tovi::Sprite& sprite) {
        if (!sprite.getImage() || !sprite.getImage()->getSurface())
            return;
        SDL_Rect rect{};
        rect.x = static_cast<Sint16>(sprite.getPosition().x - sprite.getOrigin().x);
        rect.y = static_cast<Sint16>(sprite.getPosition().y - sprite.getOrigin().y);
        blits.push_back({sprite.getImage()->getSurface(), rect});
    };
    add(tovi::Sprite(&ResourceManager::instance().getImage("level")));
    for (const BoardObject* object : game.getState().objects)
        add(object->sprite);
    for (const HudIcon* icon : game.getState().icons)
        add(icon->sprite);
    add(game.getPauseButton());
    Text text = game.getState().scoreText;
    int pen = 0;
    for (char c : text.getText()) {
        tovi::Sprite glyph(&ResourceManager::instance().getImage(std::string(1, c) + " medium"));
        glyph.setPosition(text.getPosition().x + static_cast<float>(pen), text.getPosition().y);
        add(glyph);
        pen += glyph.getImage()->getWidth() - 2;
    }
    return blits;
}

// Time: one frame of the game scene (pictures chosen, names looked up, sprites
// drawn). Floor: the same blits straight to SDL with the surfaces resolved.
void GameFrame(benchmark::State& state)
{
    SceneGame* game = busyGame();
    if (!game) {
        state.SkipWithError("could not load the busy board: run from the build's run directory");
        return;
    }
    game->draw();
    const std::vector<Blit> blits = resolvedBlits(*game);
    SDL_Surface* screen = tovi::Application::instance().getWindow().getScreen();
    bench::againstFloor(
        state, [&] { game->draw(); },
        [&] {
            for (const Blit& blit : blits) {
                SDL_Rect rect = blit.rect;
                SDL_BlitSurface(blit.surface, nullptr, screen, &rect);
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
        state, [&] { game->update(); }, [&] { bench::bareStepPass(play.objects, play.level.crateSpeed); });
    int crates = 0;
    for (const BoardObject* object : play.objects)
        crates += object->kind == Crate ? 1 : 0;
    state.counters["objects"] = static_cast<double>(play.objects.size());
    state.counters["crates"] = crates;
}

}  // namespace

BENCHMARK(GameFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
