// Fuzz target for the high score file: any bytes are read, and the table they give must read back unchanged from its
// own bytes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "records/HighscoreTable.h"

namespace {

// A broken promise of the reader stops the run, so libFuzzer keeps the input.
void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "highscorefuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const std::string path = "/tmp/highscorefuzz-" + std::to_string(getpid()) + ".plh";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    HighscoreTable table;
    const HighscoreTable::FileState state = table.read(path);
    // Replayed as a test, every input would otherwise leave a file behind.
    std::remove(path.c_str());
    require(state == HighscoreTable::FileState::Read, "a readable file was refused");
    require(table.size() <= HighscoreTable::Shown, "more entries kept than shown");
    const HighscoreTable::Entries& entries = table.getEntries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        require((*it)->name.find('\n') == std::string::npos, "a name holds a line feed");
        formatScore((*it)->score);
        auto next = std::next(it);
        require(next == entries.end() || (*it)->score >= (*next)->score, "entries out of order");
    }
    // Whatever qualifies must be able to enter the table.
    table.qualifies(0);

    // The atomic save itself syncs to the disk, far too slow to fuzz; its
    // bytes are the serialised table, which is what is read back here.
    const std::string saved = table.serialise();
    HighscoreTable again;
    again.parse(saved);
    require(again.serialise() == saved, "the saved table reads back different");
    return 0;
}
