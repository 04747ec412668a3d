// Saves a file's content so that a crash leaves the old or the new bytes whole, wherever the folder allows it.
#pragma once

#include <string>

// Saves bytes as the content of the file at path; a symbolic link is followed
// and its target saved. The crash-safe way writes a temporary file beside the
// target, flushes it to the disk and renames it over the target, keeping the
// target's permission bits, owner and group. Where that way cannot keep them
// (a file of another user) or no file can be made in the folder, the target
// is rewritten in place instead (write, flush, fsync). A file that exists but
// may not be written, has no write permission bit or is not a regular file is
// never touched. False when the bytes were not saved; a failed crash-safe save
// leaves the old file as it was.
bool replaceFile(const std::string& path, const std::string& bytes);
