// The table of best scores: order and tie rule, defaults, qualification, and the "highscores.plh" file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "HighscoreEntry.h"

// The score column's text: groups of three digits separated by full stops
// ("1.250"), "0" for zero and a leading "-" for negative scores ("-1.250").
std::string formatScore(std::int32_t score);

class HighscoreTable {
public:
    using Entries = std::list<std::unique_ptr<HighscoreEntry>>;

    // Rows shown on the screen and lines written to the file.
    static constexpr std::size_t Shown = 10;
    // Only this much of a file is read: a real table is a few hundred bytes,
    // and a huge file must not stall the screen or eat the memory.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    HighscoreTable() = default;
    HighscoreTable(const HighscoreTable&) = delete;
    HighscoreTable& operator=(const HighscoreTable&) = delete;
    virtual ~HighscoreTable() = default;

    // Appends the entry and re-sorts stably by descending score, so an entry
    // lands below every earlier one with the same score. Returns the entry.
    HighscoreEntry* addEntry(std::unique_ptr<HighscoreEntry> entry);
    HighscoreEntry* addEntry(std::int32_t score, const std::string& name);
    void addDefaults();
    void clear() { entries.clear(); }

    // True when the score beats the lowest shown entry (the tenth, or the last
    // of a shorter table). Every score qualifies for an empty table.
    bool qualifies(std::int32_t score) const;

    // Adds the entries of a file's content; see docs/highscores.md for the
    // treatment of malformed lines. Keeps only the entries that can be shown.
    void parse(const std::string& content);
    // Reads the file into the table; false (and nothing added) when it cannot
    // be opened or read, in which case the caller uses the defaults.
    bool read(const std::string& path);
    // The file's bytes: the first ten entries as score "=" name line feed.
    std::string serialise() const;
    // Replaces the file atomically; false leaves the old file as it was.
    bool write(const std::string& path) const;

    const Entries& getEntries() const { return entries; }
    std::size_t size() const { return entries.size(); }

private:
    Entries entries;
};
