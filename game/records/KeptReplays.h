// The replays of the games in the high score table, kept in a folder beside it and tied to their entries.
#pragma once

#include <string>
#include <vector>

#include "records/DataFiles.h"
#include "records/HighscoreTable.h"
#include "records/Replay.h"

// A shown entry's replay: its file and what the lines before its runs say
// (the levels it needs); no path for an entry that has none.
struct FoundReplay {
    std::string path;
    ReplayHeader header;
};

// Enters the replay's name and score into the table at tablePath, as
// HighscoreTable::saveEntry does, and keeps the replay in folder, all in one
// turn of the table's SaveLock: the replay is listed and written crash-safe
// first, then the table, then every replay the game wrote whose entry is no
// longer in the table is removed (see docs/replays.md). Files the game did
// not write are never removed. False when the entry was not saved; the
// replay is then not kept either. A replay that cannot be kept (no room, no
// folder of its own) leaves the entry saved without one.
bool saveEntryWithReplay(const std::string& tablePath, const std::string& folder, const Replay& replay);

// The replay of each of the table's shown entries, in the table's order. An
// entry's replay is one that holds the same name and score; of equal entries
// each gets one of its own, and a replay the game wrote before one put
// there. Only the lines before the runs of each file are read.
std::vector<FoundReplay> findReplays(const HighscoreTable& table, const std::string& folder);
