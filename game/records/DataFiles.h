// The names of the files the game saves, and of the temporary files their saves make.
#pragma once

#include <string>

// The high score table, in the data folder.
constexpr const char* HighscoreFileName = "highscores.plh";
// How far the player has come, beside the table.
constexpr const char* ProgressFileName = "progress.txt";
// The player's settings, in the settings folder (the data folder on the handheld and in the browser).
constexpr const char* SettingsFileName = "settings";
// The folder beside the table that holds the table's replays, and in it the
// list of the replay files the game wrote there: the only ones it ever removes.
constexpr const char* ReplayFolderName = "replays";
constexpr const char* KeptListName = "kept.txt";

// "replay-", 16 hex digits and ".txt": the name of a replay the game kept.
bool isReplayName(const std::string& name);

// A save writes a temporary file first, named after the file it saves,
// ".tmp-" and 8 hex digits; stem is then that file's name.
bool splitTemporary(const std::string& name, std::string& stem);
// The temporary's name for the file saved and 8 hex digits.
std::string temporaryName(const std::string& saved, const std::string& digits);

// Whether name is a temporary file of a save of the game's: of the file
// named saved, or of one of the files the game keeps in the data or
// settings folder (inReplays false) or in the replays folder (true).
bool isGameTemporary(const std::string& name, const std::string& saved, bool inReplays);
