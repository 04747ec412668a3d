/*
 * Builds the game's catalogue of named pictures, sounds and music, each mapped to a file under
 * media/, and hands it to ResourceManager before main runs. pictures lists the images in loading
 * order with a flag for each, passed on as keepAlpha; build adds the sound and music lists, whose
 * files get the media/ prefix through inMedia. mediaCatalogue builds the whole catalogue on its
 * first call and returns that same object afterwards.
 */
#include "view/MediaCatalogue.h"

#include "rules/Direction.h"

namespace {
std::vector<ResourceManager::ImageEntry> pictures()
{
    std::vector<ResourceManager::ImageEntry> list;
    // Every picture goes through add, so each file gets the media/ prefix exactly once: "splash"
    // maps to "media/bg_splash.png".
    auto add = [&list](const std::string& name, const std::string& file, bool keepAlpha) {
        list.push_back({name, "media/" + file, keepAlpha});
    };

    add("splash", "bg_splash.png", false);
    add("title", "bg_title.png", false);
    add("general", "bg_general.png", false);
    add("level", "bg_level.png", false);
    // Two pictures a page: "tutorial 2" from bg_tutorial_2.png and "tutorial 2 keys" from
    // bg_tutorial_2_keys.png.
    for (int i = 1; i <= 4; ++i) {
        add("tutorial " + std::to_string(i), "bg_tutorial_" + std::to_string(i) + ".png", false);
        // The desktop's page, naming the keyboard's keys and the mouse.
        add("tutorial " + std::to_string(i) + " keys", "bg_tutorial_" + std::to_string(i) + "_keys.png", false);
    }
    add("menu selected", "menu_selected.png", true);
    // These four names are the ones Key::getSelectedImageName returns, one for each key type.
    add("key normal selected", "key_normal_selected.png", true);
    add("key backspace selected", "key_backspace_selected.png", true);
    add("key return selected", "key_return_selected.png", true);
    add("key space selected", "key_space_selected.png", true);
    // The high score row chosen to watch its replay.
    add("row selected", "row_selected.png", true);
    // File numbers are padded to two digits while names are not: "click 3" maps to click_03.png,
    // "click 10" to click_10.png.
    for (int i = 1; i <= 10; ++i)
        add("click " + std::to_string(i), std::string("click_") + (i < 10 ? "0" : "") + std::to_string(i) + ".png",
            true);

    add("conveyor 02", "conveyor_dir_02.png", false);
    add("conveyor 13", "conveyor_dir_13.png", false);
    add("conveyor 02 con 1", "conveyor_dir_02_con_1.png", false);
    add("conveyor 02 con 3", "conveyor_dir_02_con_3.png", false);
    add("conveyor 13 con 0", "conveyor_dir_13_con_0.png", false);
    add("conveyor 13 con 2", "conveyor_dir_13_con_2.png", false);
    add("conveyor 02 cross", "conveyor_dir_02_cross.png", false);
    add("conveyor 13 cross", "conveyor_dir_13_cross.png", false);
    // Turn pieces are numbered by d from 0 to 3, e.g. "conveyor 2 turn" from
    // conveyor_dir_2_turn.png.
    for (int d = 0; d < 4; ++d)
        add("conveyor " + std::to_string(d) + " turn", "conveyor_dir_" + std::to_string(d) + "_turn.png", false);
    for (int d = 0; d < 4; ++d)
        add("conveyor " + std::to_string(d) + " turn high", "conveyor_dir_" + std::to_string(d) + "_turn_high.png",
            false);

    // The colour's name from colourName goes into both the picture name and the file name, one
    // crate for each colour.
    for (int c = 0; c < ColourCount; ++c)
        add(std::string("crate ") + colourName(c), std::string("crate-") + colourName(c) + ".png", false);
    for (int c = 0; c < ColourCount; ++c) {
        const std::string colour = colourName(c);
        // Four pictures for each colour: number 0 takes the files marked right and number 1 those
        // marked left, with "gate" taking the fg file and "gate bg" the bg file.
        add("gate 0 " + colour, "gate-" + colour + "-right-fg.png", false);
        add("gate bg 0 " + colour, "gate-" + colour + "-right-bg.png", false);
        add("gate 1 " + colour, "gate-" + colour + "-left-fg.png", false);
        add("gate bg 1 " + colour, "gate-" + colour + "-left-bg.png", false);
    }
    add("truck 0", "truck_dir0.png", false);
    add("truck 1", "truck_dir1.png", false);

    add("button pause", "button_pause.png", true);
    add("button pause active", "button_pause_on.png", true);
    add("button quit", "button_quit.png", true);
    add("button quit active", "button_quit_on.png", true);
    add("text paused", "text_paused.png", true);
    add("text paused keys", "text_paused_keys.png", true);
    add("text fail", "text_fail.png", true);
    add("text win", "text_win.png", true);
    add("keyboard", "keyboard.png", false);
    add("star", "star.png", false);
    add("life", "life.png", false);
    add("life shadow", "life_shadow.png", true);

    struct Glyph {
        char character;
        const char* token;
    };
    std::vector<Glyph> glyphs;
    // Characters and Tokens line up index by index over 36 entries, ten digits then 26 capitals,
    // and the loop bound must match both.
    static const char Characters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char* const Tokens[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B",
                                         "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                                         "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 36; ++i)
        glyphs.push_back({Characters[i], Tokens[i]});
    // Punctuation whose file token is a word rather than the character itself.
    glyphs.push_back({' ', "space"});
    glyphs.push_back({'/', "slash"});
    glyphs.push_back({'.', "dot"});
    glyphs.push_back({',', "comma"});
    glyphs.push_back({':', "colon"});
    glyphs.push_back({';', "semicolon"});
    glyphs.push_back({'-', "dash"});
    glyphs.push_back({'"', "quote"});
    // Each glyph comes in three sizes: 'A' small is "A small" from font_A_small.png, and the space
    // in medium is "  medium", with two spaces, from font_space_medium.png.
    for (const char* size : {"small", "medium", "large"}) {
        for (const Glyph& glyph : glyphs)
            add(std::string(1, glyph.character) + " " + size, std::string("font_") + glyph.token + "_" + size + ".png",
                false);
    }
    return list;
}

std::vector<ResourceManager::FileEntry> inMedia(std::vector<ResourceManager::FileEntry> list)
{
    // The list is taken by value, prefixed in place and returned.
    for (ResourceManager::FileEntry& entry : list)
        entry.file = "media/" + entry.file;
    return list;
}

ResourceManager::Catalogue build()
{
    ResourceManager::Catalogue catalogue;
    catalogue.images = pictures();
    catalogue.sounds = inMedia({
        {"switch", "snd_button-25.wav"},
        {"click", "snd_button-30.wav"},
        {"drive", "snd_drive.wav"},
        {"back", "snd_back.wav"},
        {"crate", "snd_crate.wav"},
        {"point", "snd_point.wav"},
        {"life", "snd_life.wav"},
        {"fail", "snd_fail.wav"},
        {"win", "snd_win.wav"},
    });
    catalogue.music = inMedia({
        {"game over", "music_gameover.wav"},
        {"menu", "music_menu.wav"},
        {"game", "music_game.wav"},
    });
    return catalogue;
}

// Given before main runs, so the program's resource manager loads this catalogue.
const bool given = (ResourceManager::setCatalogue(mediaCatalogue()), true);
}  // namespace

const ResourceManager::Catalogue& mediaCatalogue()
{
    // A function-local static is built once, on the first call, and that is safe under concurrent
    // first calls since C++11; it does not depend on other namespace-scope statics being
    // initialised, so calling it from the initialiser of given works.
    static const ResourceManager::Catalogue catalogue = build();
    return catalogue;
}
