/*
 * Checks the media catalogue and the ResourceManager that loads it. The first tests read
 * mediaCatalogue() directly: glyph names and files, the order of sounds and music, and no name or
 * file listed twice. The rest look names up in managers. A known name always returns the same
 * object. Any other name returns a shared "dummy" entry and is recorded in getUnknownNames(). A
 * file that does not load leaves an empty entry of its own. Later tests build managers from their
 * own Catalogue, load music that appears late through loadMissingMusic, and load stepwise through
 * loadSome with a budget callback.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FixtureMedia.h"
#include "MediaFiles.h"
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
    // A name is the character, one blank, then the size; characters that can't stand in a file
    // name are spelled out in the file, so "/ medium" maps to font_slash_medium.png and "  medium"
    // is the space glyph.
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
        // None of these glyphs keeps its alpha.
        EXPECT_FALSE(found->keepAlpha);
    }
}

TEST(MediaCatalogue, SoundsAndMusicInLoadingOrder)
{
    std::vector<std::string> sounds;
    for (const FileEntry& entry : mediaCatalogue().sounds)
        sounds.push_back(entry.name);
    // Whole vectors are compared, so reordering the catalogue's sounds fails here as surely as
    // renaming one.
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
            // rfind with position 0 only looks for a match at the start, so it returns 0 exactly
            // when the path begins with "media/".
            EXPECT_EQ(entry.file.rfind("media/", 0), 0u) << entry.file;
            // Music must be .wav files as well as the sounds.
            EXPECT_EQ(entry.file.substr(entry.file.size() - 4), ".wav") << entry.file;
        }
    }
}

TEST(MediaCatalogue, EveryFileIsLoadedOnceUnderOneName)
{
    std::set<std::string> names, files;
    for (const ImageEntry& entry : mediaCatalogue().images) {
        // set::insert returns false in .second on a repeat, so each duplicate is reported by its
        // own name.
        EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
        EXPECT_TRUE(files.insert(entry.file).second) << "twice: " << entry.file;
    }
    // "dummy" is what unknown names resolve to, so no real entry may take that name.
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
    // getImage returns a reference, and comparing addresses shows that repeated lookups return one
    // stored object.
    EXPECT_EQ(&crate, &catalogue.getImage("crate blue")) << "the same object on every call";
    EXPECT_EQ(crate.getWidth(), fixture::CrateWidth);
    EXPECT_EQ(crate.getHeight(), fixture::CrateHeight);
    // An entry with keepAlpha false is loaded with a colour key at 16 bits per pixel.
    EXPECT_TRUE(crate.getSurface()->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(crate.getSurface()->format->BitsPerPixel, 16);

    tovi::Image& soft = catalogue.getImage("menu selected");
    ASSERT_NE(soft.getSurface(), nullptr);
    // A non-zero alpha mask shows the surface kept its alpha channel, and it has no colour key.
    EXPECT_NE(soft.getSurface()->format->Amask, 0u) << "kept with its alpha";
    EXPECT_FALSE(soft.getSurface()->flags & SDL_SRCCOLORKEY);

    // The space glyph has a width of its own; the other glyphs share one.
    EXPECT_EQ(catalogue.getImage("  small").getWidth(), fixture::SpaceWidth);
    EXPECT_EQ(catalogue.getImage("/ large").getWidth(), fixture::GlyphWidth);

    tovi::Image& dummy = catalogue.getImage("dummy");
    for (const char* name : {"splash", "title", "star"}) {
        SCOPED_TRACE(name);
        tovi::Image& entry = catalogue.getImage(name);
        // A bad file still gets an entry distinct from the dummy, so its name is not treated as
        // unknown.
        EXPECT_NE(&entry, &dummy) << "an entry of its own, left empty";
        EXPECT_EQ(entry.getSurface(), nullptr);
        EXPECT_EQ(entry.getWidth(), 0);
    }
}

// The engine loads the catalogue it is given, whatever game it comes from,
// and knows no other name.
TEST(ResourceManagerLoading, LoadsTheCatalogueItIsGivenAndNoOther)
{
    // Called only for its side effects: the scratch media folder and the open mixer.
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
    // Nothing is unknown until a lookup misses; the miss on the next line is the first.
    EXPECT_TRUE(manager.getUnknownNames().empty());
    // A name from the game's catalogue means nothing to a manager built from another one.
    EXPECT_EQ(&manager.getImage("crate blue"), &manager.getImage("dummy")) << "a name from another catalogue";
    EXPECT_EQ(manager.getUnknownNames(), std::set<std::string>{"crate blue"});
}

TEST(ResourceManagerLoading, NamesMatchExactlyElseDummy)
{
    ResourceManager& catalogue = fixture::catalogue();
    tovi::Image& dummy = catalogue.getImage("dummy");
    EXPECT_EQ(dummy.getSurface(), nullptr);
    // Matching is exact, so case, surrounding blanks, a dropped blank, the empty string and "a
    // small" for "A small" all miss, and each miss is recorded.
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
    // "click" and "drive" are left unloaded by the fixture, and the dummy never holds a chunk.
    for (const char* name : {"click", "drive", "dummy"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(catalogue.getSoundBuffer(name).getChunk(), nullptr);
    }
    // All channels are halted first, so Mix_Playing(-1) counts only what the two plays below
    // start: playing an empty or unknown buffer starts nothing.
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

// A browser fetches the music after the first picture shows: a track played before its file came starts as it loads,
// unless the game stopped it or played another meanwhile.
TEST(ResourceManagerLoading, MusicThatArrivesLaterStartsIfItIsStillWanted)
{
    fixture::catalogue();  // the scratch folder with media/, and the mixer open
    struct Case {
        const char* what;
        std::vector<std::string> played;
        bool stoppedBeforeArrival;
        std::string currentAfterArrival;
    };
    const std::vector<Case> cases = {
        {"played once", {"a"}, false, "a"},
        {"played, then another", {"a", "b"}, false, "b"},
        {"played, then stopped", {"a"}, true, ""},
    };
    // Each case gets its own file prefix, so files written in an earlier round are not there when
    // the next manager starts.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceManager::Catalogue late;
        const std::string prefix = "media/late_" + std::to_string(++round) + "_";
        late.music = {{"a", prefix + "a.wav"}, {"b", prefix + "b.wav"}};
        ResourceManager manager(late);
        for (const std::string& name : c.played) {
            manager.getMusic(name).play();
            // Play before load only records which track is wanted; with no music loaded, nothing
            // is current.
            EXPECT_FALSE(manager.getMusic(name).isCurrent()) << "nothing to play yet";
        }
        if (c.stoppedBeforeArrival)
            manager.getMusic(c.played.back()).stop();
        // With no file yet, this call leaves both tracks unloaded; the second call, after
        // writeWav, loads them.
        manager.loadMissingMusic();
        EXPECT_FALSE(manager.getMusic("a").isLoaded()) << "no file yet";
        for (const char* name : {"a", "b"})
            media::writeWav(prefix + name + ".wav", 0.5);
        manager.loadMissingMusic();
        for (const char* name : {"a", "b"}) {
            EXPECT_TRUE(manager.getMusic(name).isLoaded()) << name;
            EXPECT_TRUE(manager.getMusic(name).getLoop()) << name;
            // Only the last track asked for and not stopped starts on arrival: "b" in the second
            // case, none in the third.
            EXPECT_EQ(manager.getMusic(name).isCurrent(), c.currentAfterArrival == name) << name;
        }
        // Silence the mixer so the next case starts with nothing current.
        Mix_HaltMusic();
    }
}

// A browser page loads the media a little at a time: every entry is there from the start, the pictures, then the
// sounds, then the music load in the catalogue's order as far as each call may go, and the end is what a load all at
// once gives.
TEST(ResourceManagerLoading, StepwiseLoadingEndsWhereLoadingAllAtOnceDoes)
{
    fixture::catalogue();  // the scratch folder with media/, and the mixer open
    const ResourceManager::Catalogue& catalogue = mediaCatalogue();
    ResourceManager whole(catalogue);
    // The second argument defers all loading to loadSome.
    ResourceManager stepwise(catalogue, true);
    tovi::Image& splash = stepwise.getImage("splash");
    EXPECT_EQ(stepwise.getImage("A small").getSurface(), nullptr) << "nothing loaded yet";
    EXPECT_FALSE(stepwise.getMusic("menu").isLoaded());

    std::size_t calls = 0;
    std::size_t loads = 0;
    // The budget callback is asked only for pictures and sounds, so music is left out of this
    // count.
    const std::size_t entries = catalogue.images.size() + catalogue.sounds.size();
    for (;; ++calls) {
        // The callback grants 7 loads per call: allowed counts 7 down to 1 granting each, then
        // sees 0 and refuses the eighth.
        int allowed = 7;
        const std::size_t before = loads;
        const bool done = stepwise.loadSome([&allowed, &loads]() {
            if (allowed-- == 0)
                return false;
            ++loads;
            return true;
        });
        EXPECT_LE(loads - before, 7u) << "no call goes further than it may";
        if (done)
            break;
        // Each call must load at least one entry, so finishing can never take more calls than
        // there are entries.
        ASSERT_LT(calls, entries) << "every call loads something";
    }
    EXPECT_EQ(loads, entries);
    // Stepwise loading fills the entries in place, so a reference taken before loading stays
    // valid.
    EXPECT_EQ(&stepwise.getImage("splash"), &splash) << "an entry handed out stays where it is";
    for (const ImageEntry& entry : catalogue.images) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(stepwise.getImage(entry.name).getWidth(), whole.getImage(entry.name).getWidth());
    }
    for (const FileEntry& entry : catalogue.sounds)
        EXPECT_EQ(stepwise.getSoundBuffer(entry.name).getChunk() != nullptr,
                  whole.getSoundBuffer(entry.name).getChunk() != nullptr)
            << entry.name;
    for (const FileEntry& entry : catalogue.music)
        EXPECT_EQ(stepwise.getMusic(entry.name).isLoaded(), whole.getMusic(entry.name).isLoaded()) << entry.name;
    EXPECT_TRUE(stepwise.getMusic("menu").isLoaded());
    // Once everything is loaded, a callback that refuses every load still gets done reported.
    EXPECT_TRUE(stepwise.loadSome([]() { return false; })) << "once loaded, nothing is left";
}

}  // namespace
