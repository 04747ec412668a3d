// Command line of the audio generator: writes every game sound, or checks shipped files against it.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/stat.h>

#include "Catalogue.h"
#include "Vorbis.h"
#include "Wave.h"

namespace {

// Same-build runs are bit-exact; the slack only covers last-bit rounding of another
// compiler or SoundFont decoder, far below anything audible (-78 dBFS).
constexpr int Tolerance = 4;

// Exit status 2 marks bad arguments.
int usage()
{
    std::cerr << "usage: soundgen SOUNDFONT OUTPUT_DIR    write every sound and music file, as WAV and, in\n"
                 "                                        OUTPUT_DIR/web/, as Ogg Vorbis for the browser\n"
                 "       soundgen --compare DIR_A DIR_B   check that two folders hold the same audio, and that\n"
                 "                                        DIR_B's Ogg Vorbis files encode its WAV files\n";
    return 2;
}

// For each catalogue entry, renders the samples and writes the WAV file, then the Ogg file under
// web/, stopping with status 1 at the first failure. The result of mkdir is ignored: the folder
// may already exist, and a real failure shows up as an Ogg write error.
int generate(const std::string& soundFont, const std::string& directory)
{
    ::mkdir((directory + "/web").c_str(), 0777);
    for (const soundgen::MediaFile& media : soundgen::catalogue()) {
        std::vector<std::int16_t> samples;
        std::string error;
        if (!soundgen::makeMedia(media, soundFont, samples, error)) {
            std::cerr << media.file << ": " << error << "\n";
            return 1;
        }
        const std::string path = directory + "/" + media.file;
        if (!soundgen::writeWave(path, samples)) {
            std::cerr << path << ": cannot write\n";
            return 1;
        }
        const std::string vorbisPath = directory + "/" + soundgen::vorbisName(media.file);
        const std::vector<unsigned char> vorbis = soundgen::encodeVorbis(samples);
        // An empty result means the encoder could not be set up.
        if (vorbis.empty() || !soundgen::writeFile(vorbisPath, vorbis)) {
            std::cerr << vorbisPath << ": cannot encode or write\n";
            return 1;
        }
        std::cout << path << "  " << samples.size() << " samples, " << vorbisPath << "  " << vorbis.size()
                  << " bytes\n";
    }
    return 0;
}

// Checks every catalogue file and keeps going after a mismatch, so one run reports them all; the
// status is 1 if any check failed.
int compare(const std::string& first, const std::string& second)
{
    bool same = true;
    for (const soundgen::MediaFile& media : soundgen::catalogue()) {
        std::vector<std::int16_t> a;
        std::vector<std::int16_t> b;
        // Both files must have exactly the layout writeWave produces.
        if (!soundgen::readWave(first + "/" + media.file, a) || !soundgen::readWave(second + "/" + media.file, b)) {
            std::cerr << media.file << ": missing, or not 22050 Hz mono 16-bit PCM\n";
            same = false;
            continue;
        }
        // A difference in length skips both the sample comparison and the Ogg check for this file.
        if (a.size() != b.size()) {
            std::cerr << media.file << ": " << a.size() << " samples against " << b.size() << "\n";
            same = false;
            continue;
        }
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, std::abs(a[i] - b[i]));
        std::cout << media.file << ": largest sample difference " << worst << "\n";
        // Even past the tolerance, the Ogg check below still runs for this file.
        if (worst > Tolerance)
            same = false;
        // The encoder is exact: the same samples give the same bytes.
        const std::string vorbisPath = second + "/" + soundgen::vorbisName(media.file);
        std::vector<unsigned char> shipped;
        // DIR_B's own samples are encoded again and compared byte for byte with its shipped Ogg
        // file.
        if (!soundgen::readFile(vorbisPath, shipped) || shipped != soundgen::encodeVorbis(b)) {
            std::cerr << vorbisPath << ": missing, or not the Ogg Vorbis encoding of " << media.file << "\n";
            same = false;
        }
    }
    return same ? 0 : 1;
}

}  // namespace

// Four arguments starting with --compare run the comparison, any other two arguments run the
// generator, and everything else prints the usage.
int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--compare")
        return compare(argv[2], argv[3]);
    if (argc == 3)
        return generate(argv[1], argv[2]);
    return usage();
}
