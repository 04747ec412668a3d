#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Harness.h"
#include "Music.h"
#include "ResourceManager.h"
#include "SoundBuffer.h"
#include "view/MediaCatalogue.h"

namespace {
constexpr std::streamoff WaveHeaderBytes = 44;

std::streamoff fileSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<std::streamoff>(file.tellg()) : -1;
}
}  // namespace

// Every shipped effect opens in the mixer, and its decoded size equals its sample
// data: the file is already in the mixer's format, so nothing is converted at run time.
TEST(AudioMedia, EffectsLoadWithoutConversion)
{
    harness::app();
    for (const ResourceManager::FileEntry& entry : mediaCatalogue().sounds) {
        tovi::SoundBuffer buffer;
        ASSERT_TRUE(buffer.load(entry.file)) << entry.name << ": " << entry.file;
        EXPECT_EQ(static_cast<std::streamoff>(buffer.getChunk()->alen), fileSize(entry.file) - WaveHeaderBytes)
            << entry.name << ": " << entry.file;
    }
}

TEST(AudioMedia, MusicTracksOpen)
{
    harness::app();
    for (const ResourceManager::FileEntry& entry : mediaCatalogue().music) {
        tovi::Music music;
        EXPECT_TRUE(music.load(entry.file)) << entry.name << ": " << entry.file;
    }
}
