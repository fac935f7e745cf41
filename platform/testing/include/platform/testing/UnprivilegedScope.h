#pragma once

#include <grp.h>
#include <unistd.h>
#include <vector>

// Runs a piece of a test as an unprivileged user, so that file permissions apply even when the
// tests run as root. Everything the piece reads must be readable by others (see
// ProgramFolderCopy).
class UnprivilegedScope {
public:
    UnprivilegedScope() {
        if (::geteuid() == 0) {
            dropped_ = ::seteuid(kUser) == 0;
        }
    }
    // As the user with the group `group` and the supplementary groups `groups`, as a user who is a
    // member of these groups is; only root can take them, and stays as it is otherwise.
    UnprivilegedScope(gid_t group, const std::vector<gid_t>& groups) {
        if (::geteuid() != 0) {
            return;
        }
        group_ = ::getegid();
        groups_.resize(static_cast<std::size_t>(::getgroups(0, nullptr)));
        groups_.resize(static_cast<std::size_t>(
            ::getgroups(static_cast<int>(groups_.size()), groups_.data())));
        regrouped_ = ::setgroups(groups.size(), groups.data()) == 0;
        dropped_ = regrouped_ && ::setegid(group) == 0 && ::seteuid(kUser) == 0;
    }
    ~UnprivilegedScope() {
        if (dropped_) {
            (void)::seteuid(0);
        }
        if (regrouped_) {
            (void)::setegid(group_);
            (void)::setgroups(groups_.size(), groups_.data());
        }
    }
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

    static constexpr uid_t kUser = 65534;

    bool Unprivileged() const { return ::geteuid() != 0; }
    // Whether root took the user's place (and the groups given).
    bool Dropped() const { return dropped_; }

private:
    bool dropped_ = false;
    bool regrouped_ = false;
    gid_t group_ = 0;
    std::vector<gid_t> groups_;
};
