// Loads every picture, sound and music track once and hands them out by name.
#pragma once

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
    // The built-in catalogue, in loading order.
    static const std::vector<ImageEntry>& imageCatalogue();
    static const std::vector<FileEntry>& soundCatalogue();
    static const std::vector<FileEntry>& musicCatalogue();

    // The program's one manager; the first call loads the whole catalogue.
    static ResourceManager& instance();

    // Loads the whole catalogue from media/ under the working directory. The
    // program uses only instance(); tests and benchmarks build their own
    // managers to load the catalogue afresh.
    ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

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
};
