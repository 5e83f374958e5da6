#pragma once
// What tells one state of a file from another without reading it again: the
// file itself (device and inode), its size, and the times its contents and
// its status last changed. The status time cannot be set back by a program,
// so a file rewritten with its old size and modification time still differs.
#include <cstdint>

#include <wx/string.h>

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

// Opens a regular file for reading without ever blocking: anything else (a
// FIFO, a device, a folder, a socket) is not even opened, and a name that
// is replaced by something else between the look and the opening is caught.
// The descriptor (the caller closes it), or -1.
int OpenRegularFile(const wxString& path);

}  // namespace dorvane
