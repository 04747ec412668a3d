/*
 * Builds a temporary media folder for tests. catalogue moves the process into a fresh temporary
 * directory and writes one solid-colour picture per font glyph. It then writes a few other
 * pictures and sounds, some valid and some truncated or not media at all, and only then returns
 * the resource manager. glyphColour gives each glyph character and size a distinct colour.
 */
#include "FixtureMedia.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "Harness.h"
#include "view/MediaCatalogue.h"

namespace fixture {

namespace {
const std::string GlyphCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ /.,:;-\"";

std::string fileOf(const std::vector<ResourceManager::FileEntry>& list, const std::string& name)
{
    for (const ResourceManager::FileEntry& entry : list)
        if (entry.name == name)
            return entry.file;
    // A name missing from the list throws instead of returning a path.
    throw std::invalid_argument("no catalogue entry " + name);
}

void makeFolder()
{
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images) {
        if (entry.file.rfind("media/font_", 0) != 0)
            continue;
        // Font entry names are read as a character, one separator, then the size word; any word
        // but small or medium counts as size 2.
        const char character = entry.name[0];
        const std::string sizeWord = entry.name.substr(2);
        const int size = sizeWord == "small" ? 0 : sizeWord == "medium" ? 1 : 2;
        media::writeSolidPng(entry.file, character == ' ' ? SpaceWidth : GlyphWidth, GlyphHeight,
                             glyphColour(character, size));
    }
    media::writeSolidPng("media/crate-blue.png", CrateWidth, CrateHeight, CrateColour);
    media::writeSolidPng("media/menu_selected.png", AlphaSize, AlphaSize, {255, 0, 0, 128});
    media::writeSolidPng("media/bg_splash.png", 32, 32, {1, 2, 3, 255});
    // bg_splash is rewritten as the first half of a valid PNG, while bg_title, click and game hold
    // plain text.
    const std::string whole = media::readFile("media/bg_splash.png");
    media::writeFile("media/bg_splash.png", whole.substr(0, whole.size() / 2));
    media::writeFile("media/bg_title.png", "not a picture\n");

    media::writeWav(fileOf(mediaCatalogue().sounds, "switch"), 1.0);
    media::writeFile(fileOf(mediaCatalogue().sounds, "click"), "not a sound\n");
    media::writeWav(fileOf(mediaCatalogue().music, "menu"), 0.5);
    media::writeFile(fileOf(mediaCatalogue().music, "game"), "not music\n");
}
}  // namespace

media::Rgba glyphColour(char character, int size)
{
    // find returns npos for a character not in the list, which converts to a negative int.
    const auto index = static_cast<int>(GlyphCharacters.find(character));
    if (index < 0)
        throw std::invalid_argument("no fixture glyph for that character");
    // Red steps with index % 11, green with index / 11, blue with size: 'B' (index 11) at size 2
    // gives (16, 72, 200). Each of the 44 characters gets its own red and green pair.
    return {static_cast<std::uint8_t>(16 + (index % 11) * 22), static_cast<std::uint8_t>(16 + (index / 11) * 56),
            static_cast<std::uint8_t>(40 + size * 80), 255};
}

ResourceManager& catalogue()
{
    // The manager is set only after every step succeeds, so if chdir or mkdir fails the call
    // throws, and the next call starts over in a new temporary directory. The working directory
    // stays changed afterwards, and all media paths are relative to it.
    static ResourceManager* manager = nullptr;
    if (!manager) {
        harness::app();
        const std::string dir = media::makeTempDir();
        if (chdir(dir.c_str()) != 0 || mkdir("media", 0755) != 0)
            throw std::runtime_error("could not prepare " + dir);
        makeFolder();
        manager = &ResourceManager::instance();
    }
    return *manager;
}

}  // namespace fixture
