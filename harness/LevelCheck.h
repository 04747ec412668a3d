// The level checker's judgement of a level file: the loader's errors plus design warnings.
#pragma once

#include <string>
#include <vector>

#include "rules/LevelFile.h"

// Every problem of the file at path: errors by line, then warnings. The board
// is looked at for design warnings only in a file without errors.
std::vector<LevelProblem> checkLevel(const std::string& path);

// "line 4: cell (3, 2): error: text", without the line or cell part where it does not apply.
std::string describe(const LevelProblem& problem);
