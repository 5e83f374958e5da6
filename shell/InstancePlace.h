#pragma once
// The names by which one running instance of the program is found by the
// next start of the same user: the instance name, the private folder that
// holds its lock file and its IPC socket, and their paths.
#include <wx/string.h>

namespace dorvane {

// "vendor-application-user".
wxString InstanceNameFor(const wxString& vendor, const wxString& application, const wxString& user);
// Of "Tarnwick", "Dorvane" and the login name.
wxString InstanceName();

// $XDG_RUNTIME_DIR (without slashes at its end) when it names, by an
// absolute path that is its own real path (no link anywhere in it, no "."
// or "..", no doubled slash), a folder owned by this user that nobody else
// may enter; otherwise a folder of our own below $TMPDIR (or /tmp),
// "dorvane-<uid>", made with mode 0700 and used only under the same
// conditions. Empty when no such folder can be had.
wxString RuntimeDir();
// The same below the given temporary folder (for the fallback alone).
wxString PrivateRuntimeDirBelow(const wxString& tempDir);

// The lock file: runtimeDir/instanceName, or without a runtime folder
// (empty) the same name in the home folder, where the toolkit puts such
// locks by default.
wxString InstanceLockPath(const wxString& runtimeDir, const wxString& instanceName);

// The IPC service: a Unix socket at runtimeDir/instanceName.ipc. Empty
// when that path is too long for a socket: no copy can serve there, so
// none may count on the socket.
wxString IpcServiceName(const wxString& runtimeDir, const wxString& instanceName);

}  // namespace dorvane
