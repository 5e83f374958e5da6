#include "shell/InstancePlace.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <wx/filefn.h>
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

}  // namespace

wxString InstanceNameFor(const wxString& vendor, const wxString& application, const wxString& user) {
    return wxString::Format("%s-%s-%s", vendor, application, user);
}

wxString InstanceName() { return InstanceNameFor(kVendorName, kAppName, wxGetUserId()); }

wxString PrivateRuntimeDirBelow(const wxString& tempDir) {
    const wxString dir = wxString::Format("%s/dorvane-%lu", tempDir, static_cast<unsigned long>(getuid()));
    const wxScopedCharBuffer path = dir.fn_str();
    if (mkdir(path.data(), 0700) != 0 && errno != EEXIST) return wxString();
    // Someone else may have made the name first in a shared folder: use it
    // only when it is ours alone.
    struct stat info;
    if (lstat(path.data(), &info) != 0) return wxString();
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) return wxString();
    return dir;
}

wxString RuntimeDir() {
    wxString dir;
    if (IsAbsoluteEnv("XDG_RUNTIME_DIR", dir) && wxDirExists(dir)) return dir;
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
