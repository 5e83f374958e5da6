#include "exchange/FileIdentity.h"

#include <sys/stat.h>

namespace dorvane {

bool ReadFileIdentity(int fd, FileIdentity& identity) {
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) return false;
    identity.Device = static_cast<std::uint64_t>(info.st_dev);
    identity.Inode = static_cast<std::uint64_t>(info.st_ino);
    identity.Size = static_cast<std::int64_t>(info.st_size);
    identity.ModifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    identity.ModifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    identity.ChangedSeconds = static_cast<std::int64_t>(info.st_ctim.tv_sec);
    identity.ChangedNanoseconds = static_cast<std::int64_t>(info.st_ctim.tv_nsec);
    return true;
}

}  // namespace dorvane
