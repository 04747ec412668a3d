// Lets a test act as an ordinary user, so that file permissions hold even when the suite runs as root.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ordinary {

// The user whose part a test plays: "nobody" when the suite runs as root
// (root ignores permissions), the suite's own user otherwise.
uid_t userId();
gid_t groupId();

// True when the suite runs as root, so that files of another user can be made.
bool suiteIsRoot();

// Gives path (not a link's target) to the ordinary user; a no-op unless the
// suite runs as root. Called before Acting, while the test is still root.
void handOver(const std::string& path);

// While it lives, the process acts as the ordinary user: as root, only the
// effective ids and the groups change, and they change back on destruction,
// so the rest of the test and its clean-up run as before. Check active()
// first and skip the test with reason() when the change failed.
class Acting {
public:
    Acting();
    ~Acting();
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;

    bool active() const { return changed || !suiteIsRoot(); }
    std::string reason() const;

private:
    bool changed = false;
    int error = 0;
    std::vector<gid_t> groups;
};

}  // namespace ordinary
