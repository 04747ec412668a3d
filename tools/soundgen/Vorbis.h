// Ogg Vorbis files of the same samples, for the browser build: the same sound in a tenth of the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// The name of the Ogg Vorbis file made from a WAV file of media/: beside it
// in media/web/, ".wav" become ".ogg".
std::string vorbisName(const std::string& waveName);

// Encodes mono samples at the mixer's rate into an Ogg Vorbis stream. The
// same samples give the same bytes: the stream's serial number and every
// setting are fixed, and the file carries no date or name.
std::vector<unsigned char> encodeVorbis(const std::vector<std::int16_t>& samples);

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool readFile(const std::string& path, std::vector<unsigned char>& bytes);

}  // namespace soundgen
