/*
 * Tests the high-score table: formatScore's dotted thousands grouping, the ten default rows, how
 * equal scores are ordered, the rule for qualifying, and parse/serialise of "score=name" lines.
 * The helpers rowsOf and parsed flatten a table into (score, name) pairs, so a whole ranking
 * compares with one EXPECT_EQ. parse keeps at most Shown entries in descending order. addEntry can
 * grow the table past ten, but serialise writes only the top ten lines. Parsing that output again
 * gives the same rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "records/HighscoreTable.h"

namespace {

using Row = std::pair<std::int32_t, std::string>;

// Copies score and name in the table's own order, so a test checks the ranking and not just which
// entries are there; getEntries yields owning pointers, hence entry-> here and entry.get() further
// down.
std::vector<Row> rowsOf(const HighscoreTable& table)
{
    std::vector<Row> rows;
    for (const auto& entry : table.getEntries())
        rows.emplace_back(entry->score, entry->name);
    return rows;
}

// A fresh table per call, so the content alone decides the rows: no defaults and nothing left over
// from an earlier case.
std::vector<Row> parsed(const std::string& content)
{
    HighscoreTable table;
    table.parse(content);
    return rowsOf(table);
}

// addDefaults must give exactly this descending list. Its last score, 250, is the bar that
// QualificationAgainstTheLowestShownEntry checks a new score against.
const std::vector<Row> DefaultRows = {
    {25000, "Your mom"},   {20000, "Crateman"}, {16250, "Forklift9"}, {12500, "Dock Boss"}, {10000, "Bo"},
    {7500, "Average Joe"}, {5000, "mr L337"},   {2500, "Novice"},     {1250, "Newbie"},     {250, "Noob"},
};

}  // namespace

TEST(FormatScore, GroupsOfThreeZeroAndNegatives)
{
    // Digits go in groups of three from the right, separated by dots, with no dot below 1000 and a
    // leading minus for negatives. INT_MIN checks that the most negative int prints in full,
    // although its magnitude does not fit in an int.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {250, "250"},
        {1250, "1.250"},
        {16250, "16.250"},
        {25000, "25.000"},
        {1000000, "1.000.000"},
        {1, "1"},
        {999, "999"},
        {1000, "1.000"},
        {0, "0"},
        {-1, "-1"},
        {-1250, "-1.250"},
        {-999, "-999"},
        {INT_MAX, "2.147.483.647"},
        {INT_MIN, "-2.147.483.648"},
    };
    // The score is streamed after the check so a failure names the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ(formatScore(c.first), c.second) << c.first;
}

TEST(HighscoreTable, DefaultsSortIntoTheirRanks)
{
    HighscoreTable table;
    table.addDefaults();
    EXPECT_EQ(rowsOf(table), DefaultRows);
}

// A new score goes after every entry with an equal score, so the three 5s keep the order they were
// added in, wherever other scores fall between them.
TEST(HighscoreTable, EqualScoresStayInTheOrderTheyWereAdded)
{
    HighscoreTable table;
    table.addEntry(5, "first");
    table.addEntry(9, "top");
    table.addEntry(5, "second");
    table.addEntry(-3, "low");
    // addEntry returns the entry it stored, which the last check reads back through the pointer.
    HighscoreEntry* third = table.addEntry(5, "third");
    const std::vector<Row> expected = {{9, "top"}, {5, "first"}, {5, "second"}, {5, "third"}, {-3, "low"}};
    EXPECT_EQ(rowsOf(table), expected);
    EXPECT_EQ(third->name, "third");
}

// qualifies(score) is true only when the score is strictly above the lowest entry shown. This
// holds with fewer than ten entries too: against 100 and 300, a score of 100 fails and 101 passes.
// An empty table accepts any score, even INT_MIN.
TEST(HighscoreTable, QualificationAgainstTheLowestShownEntry)
{
    struct Case {
        std::string file;  // empty: the defaults
        std::int32_t score;
        bool qualifies;
        int rank;  // 1-based place of the new entry when it qualifies
    };
    // Ranks traced against the defaults: 251 beats only 250 and comes 10th; 3000 falls between
    // 5000 and 2500, so 8th; 10000 ties Bo and goes after it, so 6th; 30000 comes 1st.
    const std::vector<Case> cases = {
        {"", 250, false, 0},
        {"", 251, true, 10},
        {"", 3000, true, 8},
        {"", 10000, true, 6},
        {"", 30000, true, 1},
        {"", -5, false, 0},
        {"100=A\n300=B\n", 100, false, 0},
        {"100=A\n300=B\n", 101, true, 2},
        {"\n", INT_MIN, true, 1},  // an empty table takes any score
    };
    for (const Case& c : cases) {
        HighscoreTable table;
        // An empty file string stands for the defaults, so the lone "\n" case is how an empty
        // table is made: its one blank line is skipped.
        if (c.file.empty())
            table.addDefaults();
        else
            table.parse(c.file);
        ASSERT_EQ(table.qualifies(c.score), c.qualifies) << c.file << " " << c.score;
        if (!c.qualifies)
            continue;
        HighscoreEntry* added = table.addEntry(c.score, "");
        // The rank is 1-based and counted by walking the entries up to the pointer addEntry
        // returned; the name is blank, so only the pointer tells the new entry apart.
        int rank = 1;
        for (const auto& entry : table.getEntries()) {
            if (entry.get() == added)
                break;
            ++rank;
        }
        EXPECT_EQ(rank, c.rank) << c.file << " " << c.score;
    }
}

// 3000 makes eleven entries in memory, but serialise writes just the top ten, one "score=name\n"
// line each, so Noob at 250 drops out of the file. Setting name through the returned pointer
// changes the stored entry.
TEST(HighscoreTable, ThreeThousandNamedAceGivesTheExactFile)
{
    HighscoreTable table;
    table.addDefaults();
    table.addEntry(3000, "")->name = "ACE";
    EXPECT_EQ(table.size(), 11u);
    EXPECT_EQ(table.serialise(),
              "25000=Your mom\n20000=Crateman\n16250=Forklift9\n12500=Dock Boss\n10000=Bo\n7500=Average Joe\n"
              "5000=mr L337\n3000=ACE\n2500=Novice\n1250=Newbie\n");
}

// Each line splits at its first '='. The score part is read as leading integer text: "123abc"
// gives 123, and spaces, tabs and a plus sign may come before it. The name keeps everything after
// the first '=', a trailing '\r' included. A line with no '=' is both score and name ("500").
// Blank lines are skipped, and the rows come out sorted, so 6 comes before 5. The last case gives
// explicit lengths so its embedded NUL byte stays in the string.
TEST(HighscoreTable, LinesAreSplitAtTheFirstEqualsSign)
{
    const std::vector<std::pair<std::string, std::vector<Row>>> cases = {
        {"500", {{500, "500"}}},
        {"7=a=b", {{7, "a=b"}}},
        {"300=", {{300, ""}}},
        {"42=ZED\r\n", {{42, "ZED\r"}}},
        {"123abc=X", {{123, "X"}}},
        {"  \t-17=neg", {{-17, "neg"}}},
        {"+8=plus", {{8, "plus"}}},
        {"2147483647=max\n-2147483648=min", {{INT_MAX, "max"}, {INT_MIN, "min"}}},
        {"1=no final line feed", {{1, "no final line feed"}}},
        {"5=A\n\n6=B\n", {{6, "B"}, {5, "A"}}},
        {std::string("9=\x00\x01\xff\x7f"
                     "end",
                     9),
         {{9,
           std::string("\x00\x01\xff\x7f"
                       "end",
                       7)}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsed(c.first), c.second) << c.first;
}

// A line is dropped when its score part has no digits, does not fit in a signed 32-bit int, or
// starts with a byte that is not whitespace, sign or digit (a leading NUL included); a lone "\r"
// is dropped too.
TEST(HighscoreTable, LinesWithoutAUsableScoreAreSkipped)
{
    // Each of these lines alone gives no entry; between good lines they vanish.
    const std::vector<std::string> badLines = {
        "",
        "=name",
        "abc=name",
        "-=name",
        "+=x",
        " =x",
        "2147483648=too big",
        "-2147483649=too small",
        "99999999999999999999=x",
        "\x01\x02\x03",
        std::string("\x00"
                    "5=nul first",
                    12),
        "\r",
    };
    for (const std::string& line : badLines) {
        EXPECT_TRUE(parsed(line).empty()) << line;
        const std::vector<Row> expected = {{20, "B"}, {10, "A"}};
        // The neighbours come out as 20 then 10, so parsing goes on past the bad line and still
        // sorts.
        EXPECT_EQ(parsed("10=A\n" + line + "\n20=B\n"), expected) << line;
    }
}

// Twelve lines scoring 100 to 1200: parse keeps the ten highest, 1200 down to 300. Adding 350
// makes eleven in memory, but the saved text still has exactly ten line feeds.
TEST(HighscoreTable, LongFilesKeepTheirTenBestEntries)
{
    std::string twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += std::to_string(i * 100) + "=N" + std::to_string(i) + "\n";
    HighscoreTable table;
    table.parse(twelve);
    ASSERT_EQ(table.size(), 10u);
    EXPECT_EQ(rowsOf(table).front(), Row(1200, "N12"));
    EXPECT_EQ(rowsOf(table).back(), Row(300, "N3"));
    table.addEntry(350, "NEW");
    const std::string saved = table.serialise();
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 10);

    // Ties across a long file: the earliest of the equal lines stay.
    std::string ties;
    // Thirty lines all scoring 7: the ten kept are the first ten read, T0 to T9, so a later equal
    // score never pushes out an earlier one.
    for (int i = 0; i < 30; ++i)
        ties += "7=T" + std::to_string(i) + "\n";
    HighscoreTable tied;
    tied.parse(ties);
    ASSERT_EQ(tied.size(), 10u);
    EXPECT_EQ(rowsOf(tied).front().second, "T0");
    EXPECT_EQ(rowsOf(tied).back().second, "T9");
}

// Whatever the bytes, reading gives a sorted table of at most ten entries
// that survives a write and a second read unchanged.
TEST(HighscoreTable, RandomBytesReadIntoAStableTable)
{
    // A fixed seed makes all 2000 rounds the same on every run.
    std::mt19937 random(12345);
    // The alphabet weights the bytes the format cares about (digits, signs, '=', spaces, tabs,
    // line ends) and adds NUL and high bytes. The length 3 is given so the NUL is kept.
    const std::string alphabet = std::string("0123456789-+= \t\r\nAZaz") + std::string("\x00\x80\xff", 3);
    for (int round = 0; round < 2000; ++round) {
        // Each round gets 0 to 299 bytes; on average one byte in four is fully random and the rest
        // come from the alphabet.
        std::string content(random() % 300, '\0');
        for (char& c : content)
            c = (random() % 4 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        HighscoreTable table;
        table.parse(content);
        // Shown is the cap parse must never exceed, whatever the input.
        ASSERT_LE(table.size(), HighscoreTable::Shown);
        const std::vector<Row> rows = rowsOf(table);
        // Neighbouring scores never rise, so equal scores are allowed.
        for (std::size_t i = 1; i < rows.size(); ++i)
            ASSERT_GE(rows[i - 1].first, rows[i].first);
        HighscoreTable again;
        // Writing and reading again must give the same rows: serialise must not lose or reorder
        // anything parse kept.
        again.parse(table.serialise());
        ASSERT_EQ(rowsOf(again), rows) << "round " << round;
    }
}
