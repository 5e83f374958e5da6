#include "store/FolderPath.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace dorvane {
namespace {

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The toolkit's own way looks first and makes second, so a folder that
// another process makes in between fails it; here the make comes first and
// an existing folder is the answer to it.
bool MakeOneFolder(const std::string& path, int mode) {
    if (mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return true;
    const int error = errno;
    // Whoever made it, and whatever kept us from making it (a read-only
    // parent), a folder that is there is what was wanted.
    if (IsFolder(path)) return true;
    errno = error == EEXIST ? ENOTDIR : error;
    return false;
}

}  // namespace

bool MakeFolderPath(const wxString& dir, int mode) {
    const std::string path(dir.fn_str().data());
    // No name, no folder to make: the working folder is meant. A folder
    // that is there already, as it mostly is, costs one look.
    if (path.empty() || IsFolder(path)) return true;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        // "a//b" and a trailing "/" make no folder of their own.
        if (path[slash - 1] == '/') continue;
        if (!MakeOneFolder(path.substr(0, slash), mode)) return false;
    }
    if (path.back() == '/') return true;
    return MakeOneFolder(path, mode);
}

}  // namespace dorvane
