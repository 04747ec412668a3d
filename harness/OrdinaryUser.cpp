#include "OrdinaryUser.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ordinary {

namespace {

// Where the system has no "nobody", its customary ids 65534 stand in.
const passwd* nobody() { return getpwnam("nobody"); }

}  // namespace

bool suiteIsRoot() { return getuid() == 0; }

uid_t userId()
{
    if (!suiteIsRoot())
        return getuid();
    const passwd* entry = nobody();
    return entry ? entry->pw_uid : 65534;
}

gid_t groupId()
{
    if (!suiteIsRoot())
        return getgid();
    const passwd* entry = nobody();
    return entry ? entry->pw_gid : 65534;
}

void handOver(const std::string& path)
{
    if (suiteIsRoot())
        (void)lchown(path.c_str(), userId(), groupId());
}

Acting::Acting()
{
    if (!suiteIsRoot())
        return;
    const int count = getgroups(0, nullptr);
    groups.resize(static_cast<size_t>(count > 0 ? count : 0));
    const gid_t group = groupId();
    // Groups first: only root may change them, and root stays only until seteuid.
    changed = (count <= 0 || getgroups(count, groups.data()) == count) && setgroups(1, &group) == 0 &&
        setegid(group) == 0 && seteuid(userId()) == 0;
    if (!changed)
        error = errno;
}

Acting::~Acting()
{
    if (!suiteIsRoot())
        return;
    // The saved user id is still root's, so this way back is always open.
    if (seteuid(0) == 0) {
        (void)setegid(getgid());
        (void)setgroups(groups.size(), groups.data());
    }
}

std::string Acting::reason() const
{
    return std::string("the suite runs as root and cannot act as an ordinary user (") + std::strerror(error) +
        "), so file permissions cannot be tested";
}

}  // namespace ordinary
