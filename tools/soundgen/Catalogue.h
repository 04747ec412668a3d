// Every audio file the game ships, with the recipe that makes it and its loudness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

struct MediaFile {
    const char* file;  // name under media/
    const char* role;  // what the game plays it for
};

const std::vector<MediaFile>& catalogue();

// Makes one file's samples; false (with the reason in `error`) if rendering failed.
bool makeMedia(const MediaFile& media, const std::string& soundFont, std::vector<std::int16_t>& samples,
               std::string& error);

}  // namespace soundgen
