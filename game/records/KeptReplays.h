// The replays of the games in the high score table, kept in a folder beside it and tied to their entries.
#pragma once

#include <string>
#include <vector>

#include "records/HighscoreTable.h"

struct Replay;

// The folder beside the table that holds the replays.
constexpr const char* ReplayFolderName = "replays";

// Enters the replay's name and score into the table at tablePath, as
// HighscoreTable::saveEntry does, and keeps the replay in folder, all in one
// turn of the table's SaveLock: the replay is written crash-safe first, then
// the table, then every replay whose entry is no longer in the table is
// removed (see docs/replays.md). False when the entry was not saved; the
// replay is then not kept either. A replay that cannot be kept (no room, a
// folder that cannot be made) leaves the entry saved without one.
bool saveEntryWithReplay(const std::string& tablePath, const std::string& folder, const Replay& replay);

// The replay file of each of the table's shown entries, in the table's
// order; "" for an entry that has none. An entry's replay is one that holds
// the same name and score; of equal entries each gets one of its own.
std::vector<std::string> findReplays(const HighscoreTable& table, const std::string& folder);
