#pragma once
// Another local user of the machine, for the calling thread only: while an
// OtherUser lives, the thread acts with that user's ids and groups, and so
// without root's powers, as a second user sitting at the same machine would
// (the file system takes it for that user: new files are theirs, their
// groups open what is shared with them). The saved user id stays root's,
// so that everything comes back when it ends. It needs root; for anyone
// else it changes nothing and acts() says so.
//     const qxtest::OtherUser member(4245, 4245, {4244});
//     if (!member.acts()) QSKIP("acting as another user needs root");
//
// Credentials belong to each thread: the system calls are made directly,
// as the C library's own wrappers would change every thread of the process.

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace qxtest {

class OtherUser {
public:
    OtherUser(uid_t user, gid_t group, const std::vector<gid_t>& groups)
    {
        if (::geteuid() != 0 || ::getresuid(&savedUsers_[0], &savedUsers_[1], &savedUsers_[2]) != 0
            || ::getresgid(&savedGroups_[0], &savedGroups_[1], &savedGroups_[2]) != 0) {
            return;
        }
        const int count = ::getgroups(0, nullptr);
        savedSupplementary_.resize(size_t(count > 0 ? count : 0));
        if (count < 0 || ::getgroups(count, savedSupplementary_.data()) != count) {
            return;
        }
        if (::syscall(SYS_setgroups, groups.size(), groups.data()) != 0) {
            return;
        }
        if (::syscall(SYS_setresgid, group, group, gid_t(-1)) != 0) {
            restoreGroups();
            return;
        }
        // The saved id stays 0: the thread keeps its permitted powers, unused, to come back.
        if (::syscall(SYS_setresuid, user, user, uid_t(0)) != 0) {
            restoreGroups();
            return;
        }
        acts_ = true;
    }
    ~OtherUser()
    {
        if (acts_) {
            ::syscall(SYS_setresuid, savedUsers_[0], savedUsers_[1], savedUsers_[2]);
            restoreGroups();
            // A change of ids leaves the process undumpable, which would keep
            // the leak checker from looking at it at the end.
            ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
        }
    }
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    // Whether the thread now acts as the other user.
    bool acts() const { return acts_; }

private:
    void restoreGroups()
    {
        ::syscall(SYS_setresgid, savedGroups_[0], savedGroups_[1], savedGroups_[2]);
        ::syscall(SYS_setgroups, savedSupplementary_.size(), savedSupplementary_.data());
    }

    uid_t savedUsers_[3]{};
    gid_t savedGroups_[3]{};
    std::vector<gid_t> savedSupplementary_;
    bool acts_ = false;
};

}  // namespace qxtest
