/*
 * Gives each catalogue name an empty entry in its map up front, then fills the entries in order:
 * images, then sounds, then one pass over the music files. Loading runs all at once in the
 * constructor, or a piece per loadSome call when stepwise. A name missing from a map falls back to
 * the "dummy" entry and is recorded as unknown. The shared catalogue and the single manager are
 * each held in a function-local static pointer.
 */
#include "ResourceManager.h"

#include <sys/stat.h>

#include "Platform.h"

namespace {
// Every map gets an entry under this name in the constructor, so the fallback in lookup always
// finds one.
const char* const Dummy = "dummy";

// Whether there is a file to load: a missing one is left alone rather than
// handed to the sound library, which complains about it.
bool fileThere(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

const ResourceManager::Catalogue*& givenCatalogue()
{
    // Null until setCatalogue; getCatalogue then returns an empty catalogue instead.
    static const ResourceManager::Catalogue* catalogue = nullptr;
    return catalogue;
}
}  // namespace

template <typename Map>
typename Map::mapped_type& ResourceManager::lookup(Map& map, const std::string& name)
{
    const auto found = map.find(name);
    if (found != map.end())
        return found->second;
    unknownNames.insert(name);
    // Cannot be end(): the constructor inserted Dummy into each map.
    return map.find(Dummy)->second;
}

void ResourceManager::setCatalogue(const Catalogue& catalogue) { givenCatalogue() = &catalogue; }

const ResourceManager::Catalogue& ResourceManager::getCatalogue()
{
    static const Catalogue none;
    return givenCatalogue() ? *givenCatalogue() : none;
}

namespace {
ResourceManager*& theManager()
{
    static ResourceManager* manager = nullptr;
    return manager;
}
}  // namespace

ResourceManager& ResourceManager::instance()
{
    // Whichever of instance or instanceLoadedStepwise runs first decides how the one manager
    // loads.
    if (!theManager())
        theManager() = new ResourceManager();
    return *theManager();
}

ResourceManager& ResourceManager::instanceLoadedStepwise()
{
    if (!theManager())
        theManager() = new ResourceManager(getCatalogue(), true);
    return *theManager();
}

ResourceManager::ResourceManager(const Catalogue& catalogue, bool stepwise) : pending(catalogue)
{
    // Every entry exists from the start, so that what is handed out stays
    // where it is while the rest loads.
    images[Dummy];
    soundBuffers[Dummy];
    musics[Dummy];
    for (const ImageEntry& entry : catalogue.images)
        images[entry.name];
    for (const FileEntry& entry : catalogue.sounds)
        soundBuffers[entry.name];
    for (const FileEntry& entry : catalogue.music) {
        musics[entry.name].setLoop(true);
        musicFiles.push_back({entry.name, tovi::soundFile(entry.file)});
    }
    if (!stepwise)
        loadSome([]() { return true; });
}

// nextImage and nextSound persist between calls, so a call that stops on a false from more()
// resumes at that same entry next time.
bool ResourceManager::loadSome(const std::function<bool()>& more)
{
    // Missing or broken files leave their entry empty: the game runs on without them.
    for (; nextImage < pending.images.size(); ++nextImage) {
        if (!more())
            return false;
        const ImageEntry& entry = pending.images[nextImage];
        images[entry.name].load(entry.file, entry.keepAlpha);
    }
    for (; nextSound < pending.sounds.size(); ++nextSound) {
        if (!more())
            return false;
        const FileEntry& entry = pending.sounds[nextSound];
        soundBuffers[entry.name].load(tovi::soundFile(entry.file));
    }
    if (!musicLooked) {
        musicLooked = true;
        loadMissingMusic();
    }
    return true;
}

void ResourceManager::loadMissingMusic()
{
    for (const FileEntry& entry : musicFiles) {
        tovi::Music& music = musics[entry.name];
        // A track whose file is still absent stays unloaded and is tried again on a later call.
        if (!music.isLoaded() && fileThere(entry.file))
            music.load(entry.file);
    }
}

tovi::Image& ResourceManager::getImage(const std::string& name) { return lookup(images, name); }

tovi::SoundBuffer& ResourceManager::getSoundBuffer(const std::string& name) { return lookup(soundBuffers, name); }

tovi::Music& ResourceManager::getMusic(const std::string& name) { return lookup(musics, name); }
