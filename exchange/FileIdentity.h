#pragma once
// What tells one state of a file from another without reading it again: the
// file itself (device and inode), its size, and the times its contents and
// its status last changed. The status time cannot be set back by a program,
// so a file rewritten with its old size and modification time still differs.
#include <cstdint>

namespace dorvane {

struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;
    std::int64_t ChangedSeconds = 0;
    std::int64_t ChangedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file; false when the system cannot tell it.
bool ReadFileIdentity(int fd, FileIdentity& identity);

}  // namespace dorvane
