// The table of best scores: order and tie rule, defaults, qualification, and the "highscores.plh" file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "records/HighscoreEntry.h"

// The score column's text: groups of three digits separated by full stops
// ("1.250"), "0" for zero and a leading "-" for negative scores ("-1.250").
std::string formatScore(std::int32_t score);

class HighscoreTable {
public:
    using Entries = std::list<std::unique_ptr<HighscoreEntry>>;

    // Rows shown on the screen and lines written to the file.
    static constexpr std::size_t Shown = 10;
    // Longest line kept, without its line feed. A real line is a score and a
    // name of at most 14 letters; a longer one is skipped, so a huge or binary
    // file costs no more memory than a table.
    static constexpr std::size_t MaxLineBytes = 4 * 1024;

    // What reading the file found.
    enum class FileState { Read, Missing, Unreadable };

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
    // Reads the whole file into the table, line by line. Adds nothing unless
    // the file was read to its end; the caller then uses the defaults, and
    // must not overwrite a file that is there but Unreadable.
    FileState read(const std::string& path);
    // The file's bytes: the first ten entries as score "=" name line feed.
    std::string serialise() const;
    // Saves the file as this table (see replaceFile), in its turn (SaveLock);
    // false when the table was not saved.
    bool write(const std::string& path) const;
    // Enters one new entry into the file as it is now, so that what another
    // game or program saved since it was read stays: in its turn (SaveLock),
    // reads the file anew (the defaults when there is none), adds the entry
    // and saves the result. A file that is there but cannot be read is never
    // replaced. False when nothing was saved.
    static bool saveEntry(const std::string& path, std::int32_t score, const std::string& name);
    // saveEntry for a caller that already holds the file's SaveLock, to do
    // more in the same turn. file tells what the file held before.
    static bool enterEntry(const std::string& path, std::int32_t score, const std::string& name, FileState& file);

    const Entries& getEntries() const { return entries; }
    std::size_t size() const { return entries.size(); }

private:
    // One line of the file: an entry, or nothing for a line without a usable score.
    void addLine(const std::string& line);

    Entries entries;
};
