/*
 * Writes test media by hand, with no image or compression library. A PNG is the signature followed
 * by IHDR, IDAT and IEND chunks, each framed by putChunk with a length and a CRC. Its IDAT is a
 * zlib stream of stored blocks closed by an Adler-32 checksum. A WAV is a RIFF header describing
 * 16-bit mono PCM, followed by the samples. writeFile does all the writing and throws on failure,
 * and makeTempDir hands out directories that one exit handler removes.
 */
#include "MediaFiles.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace media {

namespace {
std::uint32_t crc32(const std::string& bytes)
{
    // Bitwise CRC-32 as PNG chunks carry it: start with all bits set, shift each byte in bit by
    // bit, and invert at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t adler32(const std::string& bytes)
{
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        // Adler-32 as a zlib stream ends with it: a sums the bytes and b sums the running a, both
        // modulo 65521, packed with b high and a low.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void putBig32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void putLittle(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts only the data, while the CRC covers the type and the data.
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + data;
    out += body;
    putBig32(out, crc32(body));
}

// A zlib stream of stored (uncompressed) deflate blocks: enough for a decoder,
// and no compression library needed to write it.
std::string zlibStored(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    std::size_t offset = 0;
    // A do-while, so empty input still gives one final, empty block. Each block holds at most
    // 65535 bytes: 70000 bytes give blocks of 65535 and 4465, and only the second is marked last.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        putLittle(out, static_cast<std::uint32_t>(length), 2);
        // Each length is followed by its ones' complement, both little-endian, as stored blocks
        // require.
        putLittle(out, static_cast<std::uint32_t>(~length & 0xFFFF), 2);
        out += raw.substr(offset, length);
        offset += length;
    } while (offset < raw.size());
    putBig32(out, adler32(raw));
    return out;
}
}  // namespace

void writePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels)
{
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("pixel count does not match the size of " + path);
    std::string header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string raw;
    // Each row starts with a filter byte, so raw holds height × (1 + 4 × width) bytes: 9 for a 2 ×
    // 1 picture.
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<std::size_t>(y * width + x)];
            raw += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b), static_cast<char>(p.a)};
        }
    }
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", "");
    writeFile(path, png);
}

void writeSolidPng(const std::string& path, int width, int height, Rgba colour)
{
    writePng(path, width, height, std::vector<Rgba>(static_cast<std::size_t>(width * height), colour));
}

void writeWav(const std::string& path, double seconds)
{
    const std::uint32_t rate = 22050;
    // The length is truncated to whole samples: 0.5 s gives 11025 samples, which is 22050 bytes of
    // data.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double wave = std::sin(2.0 * M_PI * 440.0 * i / rate);
        putLittle(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(wave * 2000.0)), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size is the 36 header bytes that follow it plus the data.
    putLittle(wav, static_cast<std::uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    putLittle(wav, 16, 4);
    putLittle(wav, 1, 2);  // PCM
    putLittle(wav, 1, 2);  // mono
    putLittle(wav, rate, 4);
    // Bytes per second and bytes per frame both follow from 2 bytes per mono sample.
    putLittle(wav, rate * 2, 4);
    putLittle(wav, 2, 2);
    putLittle(wav, 16, 2);
    wav += "data";
    putLittle(wav, static_cast<std::uint32_t>(data.size()), 4);
    writeFile(path, wav + data);
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("could not write " + path);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string makeTempDir()
{
    static std::vector<std::string> made;
    char pattern[] = "/tmp/palletto-media-XXXXXX";
    // mkdtemp fills in the Xs of pattern itself, so pattern becomes the path that is returned.
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    // The cleanup is registered once, on the first call. It is registered after made is
    // constructed, so it runs before made is destroyed and removes every directory handed out.
    if (made.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& dir : made)
                std::filesystem::remove_all(dir, ignored);
        });
    made.push_back(pattern);
    return pattern;
}

}  // namespace media
