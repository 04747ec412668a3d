// Fuzz target for the high score file reader: any bytes read into a sorted table that survives a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "HighscoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HighscoreTable table;
    table.parse(std::string(reinterpret_cast<const char*>(data), size));
    if (table.size() > HighscoreTable::Shown)
        std::abort();
    HighscoreTable again;
    again.parse(table.serialise());
    if (again.serialise() != table.serialise())
        std::abort();
    for (const auto& entry : table.getEntries())
        formatScore(entry->score);
    return 0;
}
