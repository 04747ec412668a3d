#include "records/Settings.h"

#include <sys/stat.h>

#include <sstream>

#include "RegularFile.h"
#include "records/AtomicFile.h"
#include "records/CommandLine.h"

namespace {
// A settings file is a few short lines; anything larger is not one.
constexpr std::size_t MaxSettingsBytes = 4096;

// The whole file through the engine's reader, which never blocks on a pipe
// or device nor reads more than maxBytes. False with why on any failure;
// missing tells a file that is not there from one that could not be read.
bool readSmallFile(const std::string& path, std::size_t maxBytes, std::string& bytes, bool& missing, std::string& why)
{
    const tovi::FileStatus status = tovi::readRegularFile(path, maxBytes, bytes);
    missing = status == tovi::FileStatus::Missing;
    why = std::string("cannot be read (") + tovi::describe(status) + ")";
    return status == tovi::FileStatus::Read;
}

// A whole number from low to high, nothing else on the line; false otherwise.
bool wholeNumber(const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 3)
        return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high)
        return false;
    value = n;
    return true;
}

// False with the number of the first line that is not a known setting with a
// valid value. Blank lines and lines starting with # are comments.
bool parseSettings(const std::string& text, Settings& settings, int& badLine)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        int fullscreen = 0;
        bool ok = false;
        if (name == "volume")
            ok = wholeNumber(value, 0, 128, settings.volume);
        else if (name == "scale")
            ok = wholeNumber(value, 0, MaxScale, settings.scale);
        else if (name == "fullscreen" && wholeNumber(value, 0, 1, fullscreen)) {
            settings.fullscreen = fullscreen == 1;
            ok = true;
        }
        if (!ok) {
            badLine = number;
            return false;
        }
    }
    return true;
}

// Makes every missing folder on the way to the file at path.
void makeFolders(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
}
}  // namespace

void readSettings(const std::string& path, Settings& settings, std::string& warning)
{
    settings = Settings();
    warning.clear();
    std::string bytes;
    bool missing = false;
    std::string why;
    if (!readSmallFile(path, MaxSettingsBytes, bytes, missing, why)) {
        if (!missing)
            warning = "Settings file " + path + " " + why + ": using the default settings";
        return;
    }
    Settings read;
    int badLine = 0;
    if (!parseSettings(bytes, read, badLine)) {
        warning =
            "Settings file " + path + " is broken at line " + std::to_string(badLine) + ": using the default settings";
        return;
    }
    settings = read;
}

std::string settingsText(const Settings& settings)
{
    return "volume=" + std::to_string(settings.volume) + "\nscale=" + std::to_string(settings.scale) +
        "\nfullscreen=" + (settings.fullscreen ? "1" : "0") + "\n";
}

bool readPadLayout(const std::string& path, tovi::PadLayout& layout, std::string& warning)
{
    warning.clear();
    std::string bytes;
    bool missing = false;
    std::string why;
    if (!readSmallFile(path, MaxSettingsBytes, bytes, missing, why)) {
        if (!missing)
            warning = "Gamepad file " + path + " " + why + ": using the usual layouts";
        return false;
    }
    if (!tovi::parsePadLayout(bytes, layout, why)) {
        warning = "Gamepad file " + path + " is broken at " + why + ": using the usual layouts";
        return false;
    }
    return true;
}

bool writeSettings(const std::string& path, const Settings& settings)
{
    makeFolders(path);
    return replaceFile(path, settingsText(settings));
}
