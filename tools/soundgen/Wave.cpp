/*
 * Builds and checks the fixed 44-byte header of a mono 16-bit PCM WAV file at SampleRate, with
 * every field little-endian. writeWave places that header before the samples. readWave accepts a
 * file only if its header matches byte for byte the one header() builds for its data size.
 * normalizePeak and quantize turn a float signal into the samples that are written.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace soundgen {
namespace {
// Length of the canonical RIFF header made of a RIFF chunk, a 16-byte fmt chunk and the data chunk
// header.
constexpr std::uint32_t HeaderSize = 44;

// Low byte first: 0x1234 is written as 0x34 then 0x12.
void put16(std::vector<unsigned char>& out, std::uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<unsigned char> header(std::uint32_t dataBytes)
{
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    // The RIFF size counts everything after its own tag and size field, i.e. 36 plus the data
    // bytes.
    put32(out, HeaderSize - 8 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, SampleRate);
    // Byte rate: 22050 samples a second times 2 bytes each gives 44100.
    put32(out, SampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    return out;
}
}  // namespace

void normalizePeak(Signal& signal, double peakDb)
{
    float peak = 0.0f;
    for (float s : signal)
        peak = std::max(peak, std::fabs(s));
    // A silent or empty signal is left as it is, since dividing by a zero peak is impossible.
    if (peak <= 0.0f)
        return;
    // For peakDb -1 the target is 10^(-0.05), about 0.891; a peak of 0.5 then gets a gain of about
    // 1.78.
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0)) / peak;
    for (float& s : signal)
        s *= gain;
}

std::vector<std::int16_t> quantize(const Signal& signal)
{
    std::vector<std::int16_t> samples;
    samples.reserve(signal.size());
    for (float s : signal) {
        // 1.0 becomes 32767 and -1.0 becomes -32767; the clamp only catches values beyond ±1.
        const long value = std::lround(static_cast<double>(s) * 32767.0);
        samples.push_back(static_cast<std::int16_t>(std::clamp(value, -32768L, 32767L)));
    }
    return samples;
}

bool writeWave(const std::string& path, const std::vector<std::int16_t>& samples)
{
    std::vector<unsigned char> bytes = header(static_cast<std::uint32_t>(samples.size() * 2));
    for (std::int16_t s : samples)
        put16(bytes, static_cast<std::uint16_t>(s));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool readWave(const std::string& path, std::vector<std::int16_t>& samples)
{
    std::ifstream file(path, std::ios::binary);
    // A file that fails to open yields no bytes, and the size check below then rejects it.
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.size() < HeaderSize || (bytes.size() - HeaderSize) % 2 != 0)
        return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(bytes.size() - HeaderSize);
    if (!std::equal(bytes.begin(), bytes.begin() + HeaderSize, header(dataBytes).begin()))
        return false;
    samples.clear();
    for (std::size_t i = HeaderSize; i < bytes.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return true;
}

}  // namespace soundgen
