// Saves a file's content so that a crash leaves the old or the new bytes whole, and two games saving take turns.
#pragma once

#include <string>

// Saves bytes as the content of the file at path; a symbolic link at path is
// followed and its target saved. The crash-safe way writes a temporary file
// of a fresh name beside the target (made new, never through a link, private
// until it is complete), flushes it to the disk and renames it over the
// target, keeping the target's permission bits, owner and group. Where that
// way cannot keep them (a file of another user) or no file can be made in the
// folder, the target is rewritten in place instead (write, flush, fsync). A
// file that exists but may not be written, has no write permission bit or is
// not a regular file is never touched. False when the bytes were not saved; a
// failed crash-safe save leaves the old file as it was.
bool replaceFile(const std::string& path, const std::string& bytes);

// A save's turn at the file at path: an advisory lock (flock) on the folder
// that holds the file, so that a save that reads the file anew, merges and
// writes it cannot interleave with another game's. It waits a moment for
// another holder; where the folder cannot be locked (no locks on that file
// system, a folder that cannot be opened, a holder that does not let go) the
// save goes on without it. While held, the temporary files of saves that were
// killed halfway are removed.
class SaveLock {
public:
    explicit SaveLock(const std::string& path);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    virtual ~SaveLock();

    bool isHeld() const { return folder >= 0; }

private:
    int folder;
};
