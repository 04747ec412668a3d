// The layers of the source tree, read from its includes: which room of game/ may include which, what the rules may take
// from the engine, and no unit that depends on itself through others.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A source file by its path under the source folder ("game/rules/Board.cpp", "engine/Image.h") and its text.
struct Source {
    std::string path;
    std::string text;
};

// Which rooms each room may include: the rules stand alone, the view and the
// records stand on the rules (and not on each other), the scenes on all three.
const std::map<std::string, std::set<std::string>> RoomsBelow = {
    {"rules", {"rules"}},
    {"view", {"rules", "view"}},
    {"records", {"rules", "records"}},
    {"scenes", {"rules", "view", "records", "scenes"}},
};

// The engine headers the rules may use: plain points and the careful file
// reader. Everything else there (pictures, sprites, sounds, music, the
// window, the resource catalogue, input, scenes, the application) is media,
// drawing or the running program, which the rules must not know.
const std::set<std::string> EngineForRules = {"Vector2f.h", "RegularFile.h"};

// The header configured from game/Version.h.in into the build folder.
const std::string VersionHeader = "Version.h";

std::vector<std::string> quotedIncludes(const std::string& text)
{
    static const std::regex include(R"(^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\")");
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    while (std::getline(lines, line))
        if (std::regex_search(line, match, include))
            found.push_back(match[1]);
    return found;
}

// "game/rules/Board.cpp" -> "rules/Board"; "" for a file outside the rooms.
std::string unitOf(const std::string& path)
{
    static const std::regex room(R"(^game/([a-z]+)/([A-Za-z0-9_]+)\.(h|cpp)$)");
    std::smatch match;
    if (!std::regex_match(path, match, room) || RoomsBelow.count(match[1]) == 0)
        return "";
    return std::string(match[1]) + "/" + std::string(match[2]);
}

// Every fault of the tree's layering, one line each, sorted.
std::vector<std::string> layerFaults(const std::vector<Source>& sources)
{
    std::set<std::string> engineHeaders, gameHeaders;
    for (const Source& source : sources) {
        if (source.path.rfind("engine/", 0) == 0)
            engineHeaders.insert(source.path.substr(7));
        else if (!unitOf(source.path).empty() && source.path.size() > 2 &&
                 source.path.compare(source.path.size() - 2, 2, ".h") == 0)
            gameHeaders.insert(source.path.substr(5));
    }

    std::set<std::string> faults;
    std::map<std::string, std::set<std::string>> uses;
    for (const Source& source : sources) {
        const bool inEngine = source.path.rfind("engine/", 0) == 0;
        const std::string unit = unitOf(source.path);
        if (!inEngine && unit.empty())
            continue;
        const std::string room = unit.substr(0, unit.find('/'));
        for (const std::string& header : quotedIncludes(source.text)) {
            const std::string where = source.path + " includes \"" + header + "\": ";
            if (inEngine) {
                if (engineHeaders.count(header) == 0)
                    faults.insert(where + "the engine includes only its own headers");
                continue;
            }
            if (gameHeaders.count(header) != 0) {
                const std::string target = header.substr(0, header.size() - 2);
                const std::string targetRoom = target.substr(0, target.find('/'));
                if (RoomsBelow.at(room).count(targetRoom) == 0)
                    faults.insert(where + room + " may not include " + targetRoom);
                if (target != unit)
                    uses[unit].insert(target);
            } else if (engineHeaders.count(header) != 0) {
                if (room == "rules" && EngineForRules.count(header) == 0)
                    faults.insert(where + "the rules use no engine media, drawing or program");
            } else if (header != VersionHeader) {
                faults.insert(where + "neither a room's header by its room, an engine header nor " + VersionHeader);
            }
        }
    }

    // Units that reach each other through their includes form a cycle; each
    // cycle is named once, by its members in order.
    std::map<std::string, std::set<std::string>> reach;
    for (const auto& [unit, direct] : uses) {
        std::set<std::string>& seen = reach[unit];
        std::vector<std::string> todo(direct.begin(), direct.end());
        while (!todo.empty()) {
            const std::string next = todo.back();
            todo.pop_back();
            if (!seen.insert(next).second)
                continue;
            const auto further = uses.find(next);
            if (further != uses.end())
                todo.insert(todo.end(), further->second.begin(), further->second.end());
        }
    }
    for (const auto& [unit, reached] : reach) {
        if (reached.count(unit) == 0)
            continue;
        std::string cycle = "unit cycle:";
        for (const std::string& other : reached)
            if (reach[other].count(unit) != 0)
                cycle += " " + other;
        faults.insert(cycle);
    }
    return {faults.begin(), faults.end()};
}

std::vector<Source> readTree(const fs::path& root)
{
    std::vector<Source> sources;
    for (const char* folder : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            sources.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
        }
    }
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return sources;
}

std::string lines(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += "  " + fault + "\n";
    return text;
}

// The layering faults the tree still has: the rule state holds the HUD's
// flying icons and sorts the board for drawing, and the rules' step is one
// knot of units. Each goes from this list as it is mended; one that is mended
// but still listed fails the test as surely as a new fault.
const std::vector<std::string> KnownFaults = {
    "game/rules/Delivery.cpp includes \"view/HudIcon.h\": rules may not include view",
    "game/rules/GameState.cpp includes \"view/DepthOrder.h\": rules may not include view",
    "game/rules/GameState.h includes \"view/HudIcon.h\": rules may not include view",
    "unit cycle: rules/Board rules/Crate rules/Delivery rules/GameState rules/Truck view/HudIcon",
};

TEST(Layers, TheTreeHasNoFaultsButTheKnownOnes)
{
    const std::vector<Source> sources = readTree(PALLETTO_SOURCE_DIR);
    // A tree read wrongly would have no faults to find.
    ASSERT_GT(std::count_if(sources.begin(), sources.end(), [](const Source& s) { return !unitOf(s.path).empty(); }),
              60);
    const std::vector<std::string> faults = layerFaults(sources);
    const std::set<std::string> known(KnownFaults.begin(), KnownFaults.end());
    std::vector<std::string> added, mended;
    std::set_difference(faults.begin(), faults.end(), known.begin(), known.end(), std::back_inserter(added));
    std::set_difference(known.begin(), known.end(), faults.begin(), faults.end(), std::back_inserter(mended));
    EXPECT_TRUE(added.empty()) << "new layering faults:\n" << lines(added);
    EXPECT_TRUE(mended.empty()) << "mended, so to go from KnownFaults:\n" << lines(mended);
}

// Small trees with one fault planted each, and the fault the check must name.
TEST(Layers, EachKindOfFaultIsFound)
{
    const std::vector<Source> base = {
        {"engine/Vector2f.h", ""},
        {"engine/Image.h", "#include \"Vector2f.h\"\n"},
        {"engine/RegularFile.h", ""},
        {"game/rules/Board.h", "#include \"Vector2f.h\"\n"},
        {"game/rules/Board.cpp", "#include \"rules/Board.h\"\n#include \"RegularFile.h\"\n"},
        {"game/view/Picture.h", "#include \"Image.h\"\n#include \"rules/Board.h\"\n"},
        {"game/records/Table.h", "#include <string>\n#include \"rules/Board.h\"\n"},
        {"game/records/Table.cpp", "#include \"records/Table.h\"\n#include \"Version.h\"\n"},
        {"game/scenes/Play.h", ""},
        {"game/scenes/Play.cpp", "#include \"view/Picture.h\"\n#include \"records/Table.h\"\n"},
        {"harness/Harness.cpp", "#include \"scenes/Play.h\"\n"},
    };
    ASSERT_EQ(layerFaults(base), std::vector<std::string>{});

    struct Case {
        const char* what;
        Source planted;
        const char* fault;
    };
    const Case cases[] = {
        {"rules reach the view",
         {"game/rules/Crate.cpp", "#include \"view/Picture.h\"\n"},
         "game/rules/Crate.cpp includes \"view/Picture.h\": rules may not include view"},
        {"rules reach the records",
         {"game/rules/Crate.h", "#include \"records/Table.h\"\n"},
         "game/rules/Crate.h includes \"records/Table.h\": rules may not include records"},
        {"records reach a scene",
         {"game/records/Kept.cpp", "#include \"scenes/Play.h\"\n"},
         "game/records/Kept.cpp includes \"scenes/Play.h\": records may not include scenes"},
        {"records reach the view",
         {"game/records/Kept.h", "  #  include \"view/Picture.h\"\n"},
         "game/records/Kept.h includes \"view/Picture.h\": records may not include view"},
        {"the view reaches the records",
         {"game/view/Hud.cpp", "#include \"records/Table.h\"\n"},
         "game/view/Hud.cpp includes \"records/Table.h\": view may not include records"},
        {"rules draw",
         {"game/rules/Crate.cpp", "#include \"Image.h\"\n"},
         "game/rules/Crate.cpp includes \"Image.h\": the rules use no engine media, drawing or program"},
        {"the engine reaches the game",
         {"engine/Sprite.h", "#include \"rules/Board.h\"\n"},
         "engine/Sprite.h includes \"rules/Board.h\": the engine includes only its own headers"},
        {"a header named without its room",
         {"game/scenes/Menu.cpp", "#include \"Picture.h\"\n"},
         "game/scenes/Menu.cpp includes \"Picture.h\": neither a room's header by its room, an engine header nor "
         "Version.h"},
        {"a header reached round its room",
         {"game/scenes/Menu.cpp", "#include \"../view/Picture.h\"\n"},
         "game/scenes/Menu.cpp includes \"../view/Picture.h\": neither a room's header by its room, an engine header "
         "nor Version.h"},
        {"two units include each other",
         {"game/rules/Crate.cpp", "#include \"rules/Crate.h\"\n#include \"rules/Truck.h\"\n"},
         "unit cycle: rules/Crate rules/Truck"},
    };
    for (const Case& c : cases) {
        std::vector<Source> tree = base;
        tree.push_back(c.planted);
        // The cycle needs its other half.
        if (std::string(c.fault).rfind("unit cycle", 0) == 0) {
            tree.push_back({"game/rules/Crate.h", ""});
            tree.push_back({"game/rules/Truck.h", ""});
            tree.push_back({"game/rules/Truck.cpp", "#include \"rules/Crate.h\"\n"});
        }
        EXPECT_EQ(layerFaults(tree), std::vector<std::string>{c.fault}) << c.what;
    }
}

}  // namespace
