// mediagen: draws every picture of the image catalogue and the desktop icon, checks shipped pictures, renders review
// sheets.
#include <cstdio>
#include <string>
#include <vector>

#include "Icon.h"
#include "MediaSet.h"
#include "ResourceManager.h"
#include "Sheets.h"
#include "view/MediaCatalogue.h"

namespace {
const char* const Usage =
    "usage: mediagen --out DIR          write every catalogue picture into DIR\n"
    "       mediagen --compare DIR REF  compare the catalogue pictures of DIR and REF pixel by pixel\n"
    "       mediagen --sheets DIR       write a contact sheet and screen mock-ups into DIR\n"
    "       mediagen --icons DIR        write the desktop icon in every size into DIR\n"
    "       mediagen --compare-icons DIR REF  compare the icons of DIR and REF pixel by pixel\n"
    "       mediagen --web-icons DIR    write the browser page's icons, maskable ones too, into DIR\n"
    "       mediagen --compare-web-icons DIR REF  the same comparison for them\n"
    "       add --font FILE to use another Terminus Font bold .otb\n";

// Keeps everything after the last '/'. With no slash, find_last_of gives npos, and npos + 1 wraps
// to 0, so the whole path is kept: "media/crate.png" gives "crate.png", and "crate.png" stays as
// it is.
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Walks the catalogue in order and returns 1 at the first entry that fails. An entry fails when
// nothing draws it, when its alpha channel disagrees with keepAlpha, or when its file cannot be
// written. Pictures written before the failure stay in the folder.
int writeAll(const MediaSet& media, const std::string& folder)
{
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images) {
        if (!media.has(entry.name)) {
            std::fprintf(stderr, "mediagen: nothing draws \"%s\"\n", entry.name.c_str());
            return 1;
        }
        const Canvas& picture = media.get(entry.name);
        if (picture.hasAlpha() != entry.keepAlpha) {
            std::fprintf(stderr, "mediagen: \"%s\" is drawn %s an alpha channel, the catalogue says otherwise\n",
                         entry.name.c_str(), picture.hasAlpha() ? "with" : "without");
            return 1;
        }
        // Only the base name of the catalogue's file is used, so every picture lands directly in
        // the folder, whatever subfolder the catalogue names.
        const std::string path = folder + "/" + baseName(entry.file);
        if (!picture.writePng(path)) {
            std::fprintf(stderr, "mediagen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// writeIcons and compareIcons both build their names here, so a folder written by one mode is
// compared under the same names by the other. Size 32 gives "palletto-32.png".
std::string iconFile(int size) { return "palletto-" + std::to_string(size) + ".png"; }
std::string maskableIconFile(int size) { return "palletto-maskable-" + std::to_string(size) + ".png"; }

bool writeIcon(const Canvas& icon, const std::string& path)
{
    if (icon.writePng(path))
        return true;
    std::fprintf(stderr, "mediagen: cannot write %s\n", path.c_str());
    return false;
}

// The array's length is a template parameter, so any fixed sizes table can be passed and walked
// with range-for. Maskable icons are written only when web is set. Returns 1 at the first file
// that cannot be written.
template <std::size_t Count>
int writeIcons(const std::string& folder, const int (&sizes)[Count], bool web)
{
    for (int size : sizes) {
        if (!writeIcon(appIcon(size), folder + "/" + iconFile(size)))
            return 1;
    }
    for (int size : MaskableIconSizes) {
        if (web && !writeIcon(maskableIcon(size), folder + "/" + maskableIconFile(size)))
            return 1;
    }
    return 0;
}

// Unlike the writers, this does not stop at the first mismatch. It reports each differing file
// with the reason samePngPixels gives, counts them, and names the build target that regenerates
// them. An empty list returns 0.
int compareFiles(const std::vector<std::string>& names, const std::string& folder, const std::string& reference,
                 const char* target)
{
    int differing = 0;
    for (const std::string& name : names) {
        std::string why;
        if (!samePngPixels(folder + "/" + name, reference + "/" + name, why)) {
            std::fprintf(stderr, "mediagen: %s: %s\n", name.c_str(), why.c_str());
            ++differing;
        }
    }
    if (differing)
        std::fprintf(stderr, "mediagen: %d pictures differ; regenerate them with the %s target\n", differing, target);
    return differing ? 1 : 0;
}

// The names come from the catalogue exactly as writeAll forms them, so both folders are read under
// the names the --out mode writes.
int compareAll(const std::string& folder, const std::string& reference)
{
    std::vector<std::string> names;
    for (const ResourceManager::ImageEntry& entry : mediaCatalogue().images)
        names.push_back(baseName(entry.file));
    return compareFiles(names, folder, reference, "media_pictures");
}

// Builds the same list of names that writeIcons writes for these sizes and this web flag, then
// compares it file by file.
template <std::size_t Count>
int compareIcons(const std::string& folder, const std::string& reference, const int (&sizes)[Count], bool web,
                 const char* target)
{
    std::vector<std::string> names;
    for (int size : sizes)
        names.push_back(iconFile(size));
    for (int size : MaskableIconSizes) {
        if (web)
            names.push_back(maskableIconFile(size));
    }
    return compareFiles(names, folder, reference, target);
}
}  // namespace

// A mode and its operands are consumed together, and a later mode replaces an earlier one. --font
// may appear anywhere. A mode without enough operands after it, or any unknown argument, prints
// the usage and exits with 2.
int main(int argc, char** argv)
{
    std::string font = MEDIAGEN_FONT;
    std::string mode, first, second;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--font" && i + 1 < argc)
            font = argv[++i];
        else if ((arg == "--out" || arg == "--sheets" || arg == "--icons" || arg == "--web-icons") && i + 1 < argc) {
            mode = arg;
            first = argv[++i];
        } else if ((arg == "--compare" || arg == "--compare-icons" || arg == "--compare-web-icons") && i + 2 < argc) {
            mode = arg;
            first = argv[++i];
            second = argv[++i];
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (mode.empty()) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // The comparison and icon modes return here, before any media is built, so the font matters
    // only to --out and --sheets.
    if (mode == "--compare")
        return compareAll(first, second);
    if (mode == "--compare-icons")
        return compareIcons(first, second, IconSizes, false, "desktop_icons");
    if (mode == "--compare-web-icons")
        return compareIcons(first, second, WebIconSizes, true, "web_icons");
    if (mode == "--icons")
        return writeIcons(first, IconSizes, false);
    if (mode == "--web-icons")
        return writeIcons(first, WebIconSizes, true);
    // Every catalogue picture is drawn once here. On failure, why carries the reason, which is
    // printed.
    MediaSet media;
    std::string why;
    if (!media.build(font, why)) {
        std::fprintf(stderr, "mediagen: %s\n", why.c_str());
        return 1;
    }
    if (mode == "--out")
        return writeAll(media, first);
    // The only mode left at this point is --sheets.
    if (!writeSheets(media, first, why)) {
        std::fprintf(stderr, "mediagen: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
