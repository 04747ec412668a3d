#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FixtureMedia.h"
#include "ResourceManager.h"
#include "Sound.h"
#include "view/MediaCatalogue.h"

using ImageEntry = ResourceManager::ImageEntry;
using FileEntry = ResourceManager::FileEntry;

namespace {

TEST(MediaCatalogue, GlyphNamesAreTheCharacterABlankAndTheSize)
{
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"A small", "media/font_A_small.png"},       {"7 large", "media/font_7_large.png"},
        {"/ medium", "media/font_slash_medium.png"}, {". small", "media/font_dot_small.png"},
        {"  medium", "media/font_space_medium.png"}, {"\" large", "media/font_quote_large.png"},
        {"- small", "media/font_dash_small.png"},    {"; medium", "media/font_semicolon_medium.png"},
    };
    const std::vector<ImageEntry>& images = mediaCatalogue().images;
    for (const Case& c : cases) {
        const auto found =
            std::find_if(images.begin(), images.end(), [&](const ImageEntry& e) { return e.name == c.name; });
        ASSERT_NE(found, images.end()) << c.name;
        EXPECT_EQ(found->file, c.file);
        EXPECT_FALSE(found->keepAlpha);
    }
}

TEST(MediaCatalogue, SoundsAndMusicInLoadingOrder)
{
    std::vector<std::string> sounds;
    for (const FileEntry& entry : mediaCatalogue().sounds)
        sounds.push_back(entry.name);
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"switch", "click", "drive", "back", "crate", "point", "life", "fail", "win"}));
    EXPECT_EQ(mediaCatalogue().sounds[0].file, "media/snd_button-25.wav");
    EXPECT_EQ(mediaCatalogue().sounds[1].file, "media/snd_button-30.wav");

    std::vector<std::string> music;
    for (const FileEntry& entry : mediaCatalogue().music)
        music.push_back(entry.name);
    EXPECT_EQ(music, (std::vector<std::string>{"game over", "menu", "game"}));

    for (const auto* list : {&mediaCatalogue().sounds, &mediaCatalogue().music}) {
        for (const FileEntry& entry : *list) {
            EXPECT_EQ(entry.file.rfind("media/", 0), 0u) << entry.file;
            EXPECT_EQ(entry.file.substr(entry.file.size() - 4), ".wav") << entry.file;
        }
    }
}

TEST(MediaCatalogue, EveryFileIsLoadedOnceUnderOneName)
{
    std::set<std::string> names, files;
    for (const ImageEntry& entry : mediaCatalogue().images) {
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
        EXPECT_TRUE(files.insert(entry.file).second) << "twice: " << entry.file;
    }
    EXPECT_EQ(names.count("dummy"), 0u);
    std::set<std::string> soundFiles;
    for (const auto* list : {&mediaCatalogue().sounds, &mediaCatalogue().music})
        for (const FileEntry& entry : *list)
            EXPECT_TRUE(soundFiles.insert(entry.file).second) << "twice: " << entry.file;
}

TEST(ResourceManagerLoading, PicturesLoadWithTheirFlagAndBadFilesLeaveEmptyEntries)
{
    ResourceManager& catalogue = fixture::catalogue();
    tovi::Image& crate = catalogue.getImage("crate blue");
    EXPECT_EQ(&crate, &catalogue.getImage("crate blue")) << "the same object on every call";
    EXPECT_EQ(crate.getWidth(), fixture::CrateWidth);
    EXPECT_EQ(crate.getHeight(), fixture::CrateHeight);
    EXPECT_TRUE(crate.getSurface()->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(crate.getSurface()->format->BitsPerPixel, 16);

    tovi::Image& soft = catalogue.getImage("menu selected");
    ASSERT_NE(soft.getSurface(), nullptr);
    EXPECT_NE(soft.getSurface()->format->Amask, 0u) << "kept with its alpha";
    EXPECT_FALSE(soft.getSurface()->flags & SDL_SRCCOLORKEY);

    EXPECT_EQ(catalogue.getImage("  small").getWidth(), fixture::SpaceWidth);
    EXPECT_EQ(catalogue.getImage("/ large").getWidth(), fixture::GlyphWidth);

    tovi::Image& dummy = catalogue.getImage("dummy");
    for (const char* name : {"splash", "title", "star"}) {
        SCOPED_TRACE(name);
        tovi::Image& entry = catalogue.getImage(name);
        EXPECT_NE(&entry, &dummy) << "an entry of its own, left empty";
        EXPECT_EQ(entry.getSurface(), nullptr);
        EXPECT_EQ(entry.getWidth(), 0);
    }
}

// The engine loads the catalogue it is given, whatever game it comes from,
// and knows no other name.
TEST(ResourceManagerLoading, LoadsTheCatalogueItIsGivenAndNoOther)
{
    fixture::catalogue();
    ResourceManager::Catalogue own;
    own.images.push_back({"box", "media/crate-blue.png", false});
    own.images.push_back({"missing", "media/no-such-picture.png", true});
    own.sounds.push_back({"beep", "media/snd_button-25.wav"});
    ResourceManager manager(own);
    EXPECT_EQ(manager.getImage("box").getWidth(), fixture::CrateWidth);
    EXPECT_NE(&manager.getImage("missing"), &manager.getImage("dummy"));
    EXPECT_EQ(manager.getImage("missing").getSurface(), nullptr);
    EXPECT_NE(manager.getSoundBuffer("beep").getChunk(), nullptr);
    EXPECT_TRUE(manager.getUnknownNames().empty());
    EXPECT_EQ(&manager.getImage("crate blue"), &manager.getImage("dummy")) << "a name from another catalogue";
    EXPECT_EQ(manager.getUnknownNames(), std::set<std::string>{"crate blue"});
}

TEST(ResourceManagerLoading, NamesMatchExactlyElseDummy)
{
    ResourceManager& catalogue = fixture::catalogue();
    tovi::Image& dummy = catalogue.getImage("dummy");
    EXPECT_EQ(dummy.getSurface(), nullptr);
    for (const char* name : {"Crate blue", "crate Blue", "crate blue ", " crate blue", "crateblue", "", "a small"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(&catalogue.getImage(name), &dummy);
        EXPECT_EQ(catalogue.getImage(name).getWidth(), 0);
        EXPECT_EQ(catalogue.getUnknownNames().count(name), 1u) << "kept among the unknown names";
    }
    EXPECT_EQ(&catalogue.getSoundBuffer("Switch"), &catalogue.getSoundBuffer("dummy"));
    EXPECT_EQ(&catalogue.getMusic("Menu"), &catalogue.getMusic("dummy"));
}

TEST(ResourceManagerLoading, SoundsAndMusicLoadOrStayEmpty)
{
    ResourceManager& catalogue = fixture::catalogue();
    EXPECT_NE(catalogue.getSoundBuffer("switch").getChunk(), nullptr);
    for (const char* name : {"click", "drive", "dummy"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(catalogue.getSoundBuffer(name).getChunk(), nullptr);
    }
    Mix_HaltChannel(-1);
    tovi::Sound(&catalogue.getSoundBuffer("click")).play();
    tovi::Sound(&catalogue.getSoundBuffer("nothing by this name")).play();
    EXPECT_EQ(Mix_Playing(-1), 0);

    EXPECT_TRUE(catalogue.getMusic("menu").isLoaded());
    EXPECT_FALSE(catalogue.getMusic("game").isLoaded());
    EXPECT_FALSE(catalogue.getMusic("game over").isLoaded());
    for (const FileEntry& entry : mediaCatalogue().music)
        EXPECT_TRUE(catalogue.getMusic(entry.name).getLoop()) << entry.name << " loops, loaded or not";
    EXPECT_FALSE(catalogue.getMusic("dummy").isLoaded());
}

}  // namespace
