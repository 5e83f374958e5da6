#include "shell/InstancePlace.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/utils.h>

#include "store/ConfigStore.h"

namespace dorvane {
namespace {

bool IsAbsoluteEnv(const char* name, wxString& value) {
    const char* raw = std::getenv(name);
    if (!raw || raw[0] != '/') return false;
    value = wxString::FromUTF8(raw);
    return true;
}

// A folder of this user's alone: not a link (the name itself, not what it
// points to, is checked), owned by this user, closed to group and others.
// Anyone else who could write there could take the lock name first or
// plant things at the socket's path.
bool IsPrivateFolder(const wxString& dir) {
    struct stat info;
    if (lstat(dir.fn_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// The path must name the folder itself: with a link anywhere in it, or "."
// or ".." (a link's name with "/." after it stands for the link's target),
// the lock and the socket would go to a place the name does not show.
bool IsItsOwnRealPath(const wxString& dir) {
    const wxScopedCharBuffer path = dir.fn_str();
    char* real = realpath(path.data(), nullptr);
    const bool same = real && std::strcmp(real, path.data()) == 0;
    std::free(real);
    return same;
}

}  // namespace

wxString InstanceNameFor(const wxString& vendor, const wxString& application, const wxString& user) {
    return wxString::Format("%s-%s-%s", vendor, application, user);
}

wxString InstanceName() { return InstanceNameFor(kVendorName, kAppName, wxGetUserId()); }

wxString PrivateRuntimeDirBelow(const wxString& tempDir) {
    const wxString dir = wxString::Format("%s/dorvane-%lu", tempDir, static_cast<unsigned long>(getuid()));
    const wxScopedCharBuffer path = dir.fn_str();
    if (mkdir(path.data(), 0700) != 0 && errno != EEXIST) return wxString();
    // Someone else may have made the name first in a shared folder.
    return IsPrivateFolder(dir) ? dir : wxString();
}

wxString RuntimeDir() {
    wxString dir;
    if (IsAbsoluteEnv("XDG_RUNTIME_DIR", dir)) {
        // Slashes at its end name the same place; the checks judge the name
        // without them.
        while (dir.length() > 1 && dir.EndsWith("/")) dir.RemoveLast();
        if (IsPrivateFolder(dir) && IsItsOwnRealPath(dir)) return dir;
    }
    wxString temp = "/tmp";
    IsAbsoluteEnv("TMPDIR", temp);
    return PrivateRuntimeDirBelow(temp);
}

wxString InstanceLockPath(const wxString& runtimeDir, const wxString& instanceName) {
    return (runtimeDir.empty() ? wxGetHomeDir() : runtimeDir) + "/" + instanceName;
}

wxString IpcServiceName(const wxString& runtimeDir, const wxString& instanceName) {
    const wxString path = runtimeDir + "/" + instanceName + ".ipc";
    return path.fn_str().length() < sizeof(sockaddr_un::sun_path) ? path : wxString();
}

}  // namespace dorvane
