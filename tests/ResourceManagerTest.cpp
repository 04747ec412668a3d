#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FixtureMedia.h"
#include "ResourceManager.h"
#include "Sound.h"

using ImageEntry = ResourceManager::ImageEntry;
using FileEntry = ResourceManager::FileEntry;

// Found by argument-dependent lookup, so beside the entry type's namespace.
static bool operator==(const ImageEntry& a, const ImageEntry& b)
{
    return a.name == b.name && a.file == b.file && a.keepAlpha == b.keepAlpha;
}

static std::ostream& operator<<(std::ostream& out, const ImageEntry& e)
{
    return out << "{\"" << e.name << "\", \"" << e.file << "\", " << (e.keepAlpha ? "true" : "false") << "}";
}

namespace {

// The pictures before the font, in loading order.
const std::vector<ImageEntry> Pictures = {
    {"splash", "media/bg_splash.png", false},
    {"title", "media/bg_title.png", false},
    {"general", "media/bg_general.png", false},
    {"level", "media/bg_level.png", false},
    {"tutorial 1", "media/bg_tutorial_1.png", false},
    {"tutorial 1 keys", "media/bg_tutorial_1_keys.png", false},
    {"tutorial 2", "media/bg_tutorial_2.png", false},
    {"tutorial 2 keys", "media/bg_tutorial_2_keys.png", false},
    {"tutorial 3", "media/bg_tutorial_3.png", false},
    {"tutorial 3 keys", "media/bg_tutorial_3_keys.png", false},
    {"tutorial 4", "media/bg_tutorial_4.png", false},
    {"tutorial 4 keys", "media/bg_tutorial_4_keys.png", false},
    {"menu selected", "media/menu_selected.png", true},
    {"key normal selected", "media/key_normal_selected.png", true},
    {"key backspace selected", "media/key_backspace_selected.png", true},
    {"key return selected", "media/key_return_selected.png", true},
    {"key space selected", "media/key_space_selected.png", true},
    {"click 1", "media/click_01.png", true},
    {"click 2", "media/click_02.png", true},
    {"click 3", "media/click_03.png", true},
    {"click 4", "media/click_04.png", true},
    {"click 5", "media/click_05.png", true},
    {"click 6", "media/click_06.png", true},
    {"click 7", "media/click_07.png", true},
    {"click 8", "media/click_08.png", true},
    {"click 9", "media/click_09.png", true},
    {"click 10", "media/click_10.png", true},
    {"conveyor 02", "media/conveyor_dir_02.png", false},
    {"conveyor 13", "media/conveyor_dir_13.png", false},
    {"conveyor 02 con 1", "media/conveyor_dir_02_con_1.png", false},
    {"conveyor 02 con 3", "media/conveyor_dir_02_con_3.png", false},
    {"conveyor 13 con 0", "media/conveyor_dir_13_con_0.png", false},
    {"conveyor 13 con 2", "media/conveyor_dir_13_con_2.png", false},
    {"conveyor 02 cross", "media/conveyor_dir_02_cross.png", false},
    {"conveyor 13 cross", "media/conveyor_dir_13_cross.png", false},
    {"conveyor 0 turn", "media/conveyor_dir_0_turn.png", false},
    {"conveyor 1 turn", "media/conveyor_dir_1_turn.png", false},
    {"conveyor 2 turn", "media/conveyor_dir_2_turn.png", false},
    {"conveyor 3 turn", "media/conveyor_dir_3_turn.png", false},
    {"conveyor 0 turn high", "media/conveyor_dir_0_turn_high.png", false},
    {"conveyor 1 turn high", "media/conveyor_dir_1_turn_high.png", false},
    {"conveyor 2 turn high", "media/conveyor_dir_2_turn_high.png", false},
    {"conveyor 3 turn high", "media/conveyor_dir_3_turn_high.png", false},
    {"crate blue", "media/crate-blue.png", false},
    {"crate green", "media/crate-green.png", false},
    {"crate orange", "media/crate-orange.png", false},
    {"crate purple", "media/crate-purple.png", false},
    {"crate red", "media/crate-red.png", false},
    {"crate yellow", "media/crate-yellow.png", false},
    {"gate 0 blue", "media/gate-blue-right-fg.png", false},
    {"gate bg 0 blue", "media/gate-blue-right-bg.png", false},
    {"gate 1 blue", "media/gate-blue-left-fg.png", false},
    {"gate bg 1 blue", "media/gate-blue-left-bg.png", false},
    {"gate 0 green", "media/gate-green-right-fg.png", false},
    {"gate bg 0 green", "media/gate-green-right-bg.png", false},
    {"gate 1 green", "media/gate-green-left-fg.png", false},
    {"gate bg 1 green", "media/gate-green-left-bg.png", false},
    {"gate 0 orange", "media/gate-orange-right-fg.png", false},
    {"gate bg 0 orange", "media/gate-orange-right-bg.png", false},
    {"gate 1 orange", "media/gate-orange-left-fg.png", false},
    {"gate bg 1 orange", "media/gate-orange-left-bg.png", false},
    {"gate 0 purple", "media/gate-purple-right-fg.png", false},
    {"gate bg 0 purple", "media/gate-purple-right-bg.png", false},
    {"gate 1 purple", "media/gate-purple-left-fg.png", false},
    {"gate bg 1 purple", "media/gate-purple-left-bg.png", false},
    {"gate 0 red", "media/gate-red-right-fg.png", false},
    {"gate bg 0 red", "media/gate-red-right-bg.png", false},
    {"gate 1 red", "media/gate-red-left-fg.png", false},
    {"gate bg 1 red", "media/gate-red-left-bg.png", false},
    {"gate 0 yellow", "media/gate-yellow-right-fg.png", false},
    {"gate bg 0 yellow", "media/gate-yellow-right-bg.png", false},
    {"gate 1 yellow", "media/gate-yellow-left-fg.png", false},
    {"gate bg 1 yellow", "media/gate-yellow-left-bg.png", false},
    {"truck 0", "media/truck_dir0.png", false},
    {"truck 1", "media/truck_dir1.png", false},
    {"button pause", "media/button_pause.png", true},
    {"button pause active", "media/button_pause_on.png", true},
    {"button quit", "media/button_quit.png", true},
    {"button quit active", "media/button_quit_on.png", true},
    {"text paused", "media/text_paused.png", true},
    {"text paused keys", "media/text_paused_keys.png", true},
    {"text fail", "media/text_fail.png", true},
    {"text win", "media/text_win.png", true},
    {"keyboard", "media/keyboard.png", false},
    {"star", "media/star.png", false},
    {"life", "media/life.png", false},
    {"life shadow", "media/life_shadow.png", true},
};

// The font: for each size, the 44 characters in this order with their file tokens.
const std::vector<std::pair<char, std::string>> GlyphTokens = {
    {'0', "0"},    {'1', "1"},     {'2', "2"},     {'3', "3"},   {'4', "4"},     {'5', "5"},     {'6', "6"},
    {'7', "7"},    {'8', "8"},     {'9', "9"},     {'A', "A"},   {'B', "B"},     {'C', "C"},     {'D', "D"},
    {'E', "E"},    {'F', "F"},     {'G', "G"},     {'H', "H"},   {'I', "I"},     {'J', "J"},     {'K', "K"},
    {'L', "L"},    {'M', "M"},     {'N', "N"},     {'O', "O"},   {'P', "P"},     {'Q', "Q"},     {'R', "R"},
    {'S', "S"},    {'T', "T"},     {'U', "U"},     {'V', "V"},   {'W', "W"},     {'X', "X"},     {'Y', "Y"},
    {'Z', "Z"},    {' ', "space"}, {'/', "slash"}, {'.', "dot"}, {',', "comma"}, {':', "colon"}, {';', "semicolon"},
    {'-', "dash"}, {'"', "quote"},
};

std::vector<ImageEntry> expectedImages()
{
    std::vector<ImageEntry> list = Pictures;
    for (const char* size : {"small", "medium", "large"})
        for (const auto& [character, token] : GlyphTokens)
            list.push_back(
                {std::string(1, character) + " " + size, "media/font_" + token + "_" + size + ".png", false});
    return list;
}

TEST(ResourceManagerCatalogue, ImagesAreExactlyTheTableInLoadingOrder)
{
    const std::vector<ImageEntry>& images = ResourceManager::imageCatalogue();
    const std::vector<ImageEntry> expected = expectedImages();
    EXPECT_EQ(images.size(), 219u);
    ASSERT_EQ(images.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(images[i], expected[i]) << "entry " << i;
}

TEST(ResourceManagerCatalogue, GlyphNamesAreTheCharacterABlankAndTheSize)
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
    const std::vector<ImageEntry>& images = ResourceManager::imageCatalogue();
    for (const Case& c : cases) {
        const auto found =
            std::find_if(images.begin(), images.end(), [&](const ImageEntry& e) { return e.name == c.name; });
        ASSERT_NE(found, images.end()) << c.name;
        EXPECT_EQ(found->file, c.file);
        EXPECT_FALSE(found->keepAlpha);
    }
}

TEST(ResourceManagerCatalogue, SoundsAndMusicInLoadingOrder)
{
    std::vector<std::string> sounds;
    for (const FileEntry& entry : ResourceManager::soundCatalogue())
        sounds.push_back(entry.name);
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"switch", "click", "drive", "back", "crate", "point", "life", "fail", "win"}));
    EXPECT_EQ(ResourceManager::soundCatalogue()[0].file, "media/snd_button-25.wav");
    EXPECT_EQ(ResourceManager::soundCatalogue()[1].file, "media/snd_button-30.wav");

    std::vector<std::string> music;
    for (const FileEntry& entry : ResourceManager::musicCatalogue())
        music.push_back(entry.name);
    EXPECT_EQ(music, (std::vector<std::string>{"game over", "menu", "game"}));

    for (const auto* list : {&ResourceManager::soundCatalogue(), &ResourceManager::musicCatalogue()}) {
        for (const FileEntry& entry : *list) {
            EXPECT_EQ(entry.file.rfind("media/", 0), 0u) << entry.file;
            EXPECT_EQ(entry.file.substr(entry.file.size() - 4), ".wav") << entry.file;
        }
    }
}

TEST(ResourceManagerCatalogue, EveryFileIsLoadedOnceUnderOneName)
{
    std::set<std::string> names, files;
    for (const ImageEntry& entry : ResourceManager::imageCatalogue()) {
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
        EXPECT_TRUE(files.insert(entry.file).second) << "twice: " << entry.file;
    }
    EXPECT_EQ(names.count("dummy"), 0u);
    std::set<std::string> soundFiles;
    for (const auto* list : {&ResourceManager::soundCatalogue(), &ResourceManager::musicCatalogue()})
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

TEST(ResourceManagerLoading, NamesMatchExactlyElseDummy)
{
    ResourceManager& catalogue = fixture::catalogue();
    tovi::Image& dummy = catalogue.getImage("dummy");
    EXPECT_EQ(dummy.getSurface(), nullptr);
    for (const char* name : {"Crate blue", "crate Blue", "crate blue ", " crate blue", "crateblue", "", "a small"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(&catalogue.getImage(name), &dummy);
        EXPECT_EQ(catalogue.getImage(name).getWidth(), 0);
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
    for (const FileEntry& entry : ResourceManager::musicCatalogue())
        EXPECT_TRUE(catalogue.getMusic(entry.name).getLoop()) << entry.name << " loops, loaded or not";
    EXPECT_FALSE(catalogue.getMusic("dummy").isLoaded());
}

}  // namespace
