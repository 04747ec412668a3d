/*
 * Turns 16-bit mono samples into an Ogg Vorbis byte stream with libvorbis, and reads or writes
 * whole files as byte vectors. encodeVorbis sets up the info, comment, analysis, block and Ogg
 * stream states in that order and first writes the three header packets. It then feeds the samples
 * in chunks, draining finished packets into pages after each chunk, and finally marks the end of
 * the stream and flushes what is left. The output vector collects the bytes of every page in
 * stream order.
 */
#include "Vorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Wave.h"

namespace soundgen {

namespace {
// Variable bit rate at this quality (-0.1 to 1): about 30 kbit/s for the
// game's mono 22 kHz music, which keeps its instruments clean on phone and
// laptop speakers alike.
constexpr float Quality = 0.0f;
// Any fixed number: a random one would make every encoding differ.
constexpr int StreamSerial = 0x50414c4c;
// Samples handed to the encoder per call; the last chunk is shorter when the count is not a
// multiple, e.g. 2500 samples go in as 1024, 1024 and 452.
constexpr int BlockSamples = 1024;

// An Ogg page is stored as two separate buffers, header then body, and is copied here back to
// back.
void appendPage(const ogg_page& page, std::vector<unsigned char>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

// Only a trailing ".wav" after at least one other character is stripped: "win.wav" gives
// "web/win.ogg", while ".wav" itself gives "web/.wav.ogg".
std::string vorbisName(const std::string& waveName)
{
    const std::string stem = waveName.size() > 4 && waveName.compare(waveName.size() - 4, 4, ".wav") == 0
        ? waveName.substr(0, waveName.size() - 4)
        : waveName;
    return "web/" + stem + ".ogg";
}

std::vector<unsigned char> encodeVorbis(const std::vector<std::int16_t>& samples)
{
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // On failure the result is an empty vector, which the caller treats as an encoding error.
    if (vorbis_encode_init_vbr(&info, 1, SampleRate, Quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state state;
    vorbis_analysis_init(&state, &info);
    vorbis_block block;
    vorbis_block_init(&state, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, StreamSerial);

    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&state, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The headers on pages of their own, as players expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page, out);

    // Pulls each block the analyser has ready and passes it through the bitrate manager, which is
    // why vorbis_analysis gets no packet. pageout only emits full pages, so a partly filled page
    // waits for more packets or the final flush.
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&state, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&state, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage(page, out);
            }
        }
    };
    for (std::size_t start = 0; start < samples.size(); start += BlockSamples) {
        const std::size_t count = std::min<std::size_t>(BlockSamples, samples.size() - start);
        // The buffer has room for count samples in channel 0. Dividing by 32768 maps -32768 to
        // exactly -1.
        float** buffer = vorbis_analysis_buffer(&state, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i)
            buffer[0][i] = static_cast<float>(samples[start + i]) / 32768.0f;
        vorbis_analysis_wrote(&state, static_cast<int>(count));
        drain();
    }
    // The end of the stream: its last page says exactly how many samples it holds.
    vorbis_analysis_wrote(&state, 0);
    // This drain emits the packets that follow the end-of-stream mark.
    drain();
    // Forces out the last, partly filled page, which pageout would hold back.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page, out);

    // The states are cleared in the reverse order of their setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&state);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// False if the file cannot be opened or the write fails.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// False only when the file cannot be opened; otherwise the whole file is read, even if it is
// empty.
bool readFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace soundgen
