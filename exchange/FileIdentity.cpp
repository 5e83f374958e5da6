/*
 * Reads a file's identity from an open descriptor and opens regular files without blocking.
 * OpenRegularFile looks at the path with stat, opens it non-blocking, and then compares the opened
 * descriptor's device and inode with that first look, so a name swapped in between is refused.
 * Blocking mode is restored only after every check has passed.
 */
#include "exchange/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dorvane {

bool ReadFileIdentity(int fd, FileIdentity& identity) {
    struct stat info {};
    // A negative descriptor is refused before fstat; on failure identity is left untouched.
    if (fd < 0 || fstat(fd, &info) != 0) return false;
    identity.Device = static_cast<std::uint64_t>(info.st_dev);
    identity.Inode = static_cast<std::uint64_t>(info.st_ino);
    identity.Size = static_cast<std::int64_t>(info.st_size);
    // The nanosecond parts let two writes within one second differ where the file system records
    // them.
    identity.ModifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.ModifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    identity.ChangedSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    identity.ChangedNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return true;
}

int OpenRegularFile(const wxString& path) {
    const wxCharBuffer name = path.fn_str();
    struct stat seen {};
    // stat follows links, so a link to a regular file passes; a null buffer means the path could
    // not be converted.
    if (!name.data() || stat(name.data(), &seen) != 0 || !S_ISREG(seen.st_mode)) return -1;
    // Not blocking: a FIFO put in the file's place meanwhile must not hang
    // the open. The descriptor is then checked to be the file looked at.
    const int fd = open(name.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat opened {};
    const int flags = fcntl(fd, F_GETFL);
    // Any failed check closes the descriptor, so nothing leaks; clearing O_NONBLOCK makes later
    // reads block normally.
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
        opened.st_ino != seen.st_ino || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace dorvane
