/*
 * Opens the lock file without following a link or blocking, and checks that it is a regular file
 * owned by this user. It then takes an exclusive non-blocking flock, held until Close or
 * destruction. Each failure sets the state and, for Unusable, a reason for the user.
 */
#include "shell/InstanceLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvane {

InstanceLock::InstanceLock(const wxString& path) : mPath(path) { Take(); }

InstanceLock::~InstanceLock() { Close(); }

void InstanceLock::Close() {
    if (mFd >= 0) close(mFd);
    mFd = -1;
}

void InstanceLock::Take() {
    // Drops any earlier descriptor first, so a second Take never leaves one open.
    Close();
    mProblem.clear();
    // Non-blocking, so that a FIFO planted at the path cannot stop us.
    mFd = open(mPath.fn_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (mFd < 0) {
        mState = State::Unusable;
        // O_NOFOLLOW makes a link at the path fail with ELOOP, which gets its own wording.
        mProblem = errno == ELOOP ? wxString("It is a symbolic link.") : wxString::FromUTF8(std::strerror(errno));
        return;
    }
    struct stat info;
    // Checked on the open descriptor, so the file judged is the very one that will be locked.
    if (fstat(mFd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
        Close();
        mState = State::Unusable;
        mProblem = "It is not a plain file of this user.";
        return;
    }
    if (flock(mFd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before Close, whose close call may change it.
        const int error = errno;
        Close();
        // Only EWOULDBLOCK means another process holds the lock; any other flock error makes the
        // path unusable, and HeldElsewhere leaves the problem text empty.
        mState = error == EWOULDBLOCK ? State::HeldElsewhere : State::Unusable;
        if (mState == State::Unusable) mProblem = wxString::FromUTF8(std::strerror(error));
        return;
    }
    mState = State::Taken;
    // The process id is for people looking at the file; the lock itself is
    // what counts.
    fchmod(mFd, 0600);
    // Truncated first so that a longer old id leaves no trailing digits; a failed truncate or
    // write leaves the lock taken all the same.
    if (ftruncate(mFd, 0) == 0) {
        char line[32];
        const int length = std::snprintf(line, sizeof line, "%ld\n", static_cast<long>(getpid()));
        [[maybe_unused]] const ssize_t written = write(mFd, line, static_cast<size_t>(length));
    }
}

}  // namespace dorvane
