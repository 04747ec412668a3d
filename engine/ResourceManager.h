// Loads every picture, sound and music track once and hands them out by name.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Image.h"
#include "Music.h"
#include "SoundBuffer.h"

class ResourceManager {
public:
    struct ImageEntry {
        std::string name;
        std::string file;
        bool keepAlpha;
    };
    struct FileEntry {
        std::string name;
        std::string file;
    };
    // What a manager loads, in loading order: every name with its file.
    struct Catalogue {
        std::vector<ImageEntry> images;
        std::vector<FileEntry> sounds;
        std::vector<FileEntry> music;
    };
    // The program's catalogue, which the game gives at start-up, before the
    // first call of instance(); kept by reference. Until then it is empty.
    static void setCatalogue(const Catalogue& catalogue);
    static const Catalogue& getCatalogue();

    // The program's one manager; the first call loads the given catalogue.
    static ResourceManager& instance();
    // The same manager made, when it does not exist yet, with nothing loaded:
    // for a host that must not stand still for the whole load (a browser
    // page), which then loads it a little at a time (loadSome).
    static ResourceManager& instanceLoadedStepwise();

    // Loads a catalogue from the working directory, all at once unless
    // stepwise. The program uses only the instance; tests and benchmarks
    // build their own managers to load a catalogue afresh.
    explicit ResourceManager(const Catalogue& catalogue = getCatalogue(), bool stepwise = false);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Loads the entries not loaded yet, in the catalogue's order, one after
    // another while more() says so; true once every entry has been loaded.
    bool loadSome(const std::function<bool()>& more);
    // Loads the catalogue's tracks that are not loaded yet and whose files
    // are there now (a browser fetches the music after the first picture);
    // a track played while it was missing starts.
    void loadMissingMusic();

    // Unknown names give the empty "dummy" entry.
    tovi::Image& getImage(const std::string& name);
    tovi::SoundBuffer& getSoundBuffer(const std::string& name);
    tovi::Music& getMusic(const std::string& name);
    // Every name asked for that the catalogue lacks: the journeys check that
    // the game asks only for what exists.
    const std::set<std::string>& getUnknownNames() const { return unknownNames; }

private:
    template <typename Map>
    typename Map::mapped_type& lookup(Map& map, const std::string& name);

    std::map<std::string, tovi::Image> images;
    std::map<std::string, tovi::SoundBuffer> soundBuffers;
    std::map<std::string, tovi::Music> musics;
    std::set<std::string> unknownNames;
    Catalogue pending;
    std::size_t nextImage = 0;
    std::size_t nextSound = 0;
    bool musicLooked = false;
    std::vector<FileEntry> musicFiles;
};
