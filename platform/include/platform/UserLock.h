#pragma once

#include <memory>
#include <optional>
#include <string>

// Locks of which each is held by at most one process of the user at a time, known by a name
// within a group (the programs that share them). The system takes a lock in one step and gives
// it up when its holder ends, however it ends: of several processes that try at the same moment
// exactly one gets it, and a process that was killed leaves nothing behind that keeps the next
// one from taking it. Each user's locks are kept apart; another user's never count.
//
// Where they are kept: in the folder `group` of XDG_RUNTIME_DIR when that names, by an absolute
// path, a folder of the process's real user that is no symbolic link and that neither group nor
// others may write; else in the folder "<group>-<uid>" of the temporary folder (TMPDIR when that
// is an absolute path, else /tmp). The folder is made with mode 0700 when missing, and is used
// only when it is, by itself, a folder of the user's own that neither group nor others may
// write: a folder or a link that another user put there is never used. The lock `name` is the
// file "<name>.lock" in it, a plain file of the user's own (mode 0600); it stays when the lock
// is given up.

// A lock that this process holds; given up when the object goes. Programs that the process
// starts do not hold it.
class UserLock {
public:
    virtual ~UserLock() = default;
    UserLock(const UserLock&) = delete;
    UserLock& operator=(const UserLock&) = delete;

protected:
    UserLock() = default;
};

enum class UserLockResult {
    // The lock is this process's now.
    Acquired,
    // Another process holds it, or another holder in this one.
    HeldByAnother,
    // It cannot be had here: no safe folder for the user's locks, or its file cannot be opened
    // or locked.
    Unavailable,
};

struct UserLockAttempt {
    UserLockResult result = UserLockResult::Unavailable;
    // The held lock, when acquired.
    std::unique_ptr<UserLock> lock;
};

// Tries to take the lock `name` of `group` without waiting. Both are file names (UTF-8, as on
// disk); one that is empty, holds a '/' or is "." or ".." makes the lock unavailable.
UserLockAttempt TryUserLock(const std::string& group, const std::string& name);

// The path of the file of the lock `name` of `group`, its folder made when missing; none when
// there is no safe folder, or the names are not file names.
std::optional<std::string> UserLockFile(const std::string& group, const std::string& name);
