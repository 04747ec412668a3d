// Replaces a file's content so that a crash leaves either the old or the new bytes, never a mix.
#pragma once

#include <string>

// Writes the bytes to a temporary file beside path, flushes it to the disk and
// renames it over path. On failure the old file at path is left untouched and
// the temporary file is removed.
bool replaceFile(const std::string& path, const std::string& bytes);
