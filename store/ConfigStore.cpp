/*
 * Works out XDG-style folders from the environment and opens a wxFileConfig over a per-user file
 * and a machine-wide file. The Read and Write helpers each open a fresh config object for their
 * one call. A write counts as done only when Flush also succeeds.
 */
#include "store/ConfigStore.h"

#include <cstdlib>

#include <wx/filename.h>
#include <wx/fileconf.h>

#include "store/FolderPath.h"

namespace dorvane {
namespace {

// Only a value starting with '/' is used. An unset, empty or relative one falls back, so HOME=""
// gives wxFileName::GetHomeDir().
wxString EnvOr(const char* name, const wxString& fallback) {
    const char* value = std::getenv(name);
    if (value && *value == '/') return wxString::FromUTF8(value);
    return fallback;
}

wxString HomeDir() { return EnvOr("HOME", wxFileName::GetHomeDir()); }

wxString GlobalConfigDir() {
    wxString dirs = wxString::FromUTF8(std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "");
    // Only the first colon-separated entry counts: "/opt/xdg:/etc/xdg" gives "/opt/xdg". An unset,
    // empty or relative first entry gives "/etc/xdg".
    wxString first = dirs.BeforeFirst(':');
    return first.StartsWith("/") ? first : wxString("/etc/xdg");
}

}  // namespace

wxString UserConfigDir() { return EnvOr("XDG_CONFIG_HOME", HomeDir() + "/.config"); }

wxString UserLocalDataDir() {
    return EnvOr("XDG_DATA_HOME", HomeDir() + "/.local/share") + "/" + kAppName;
}

std::unique_ptr<wxConfigBase> OpenConfig() {
    const wxString dir = UserConfigDir() + "/" + kAppName;
    MakeFolderPath(dir, 0700);
    const wxString local = dir + "/" + kAppName + ".conf";
    const wxString global = GlobalConfigDir() + "/" + kAppName + "/" + kAppName + ".conf";
    // Both flags: the global one alone would make every write go nowhere.
    auto config = std::make_unique<wxFileConfig>(kAppName, kVendorName, local, global,
                                                 wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    config->SetExpandEnvVars(false);
    return config;
}

bool ReadConfigString(const wxString& key, wxString* value) {
    return OpenConfig()->Read(key, value);
}

wxString ReadConfigString(const wxString& key, const wxString& fallback) {
    wxString value;
    return ReadConfigString(key, &value) ? value : fallback;
}

bool WriteConfigString(const wxString& key, const wxString& value) {
    auto config = OpenConfig();
    return config->Write(key, value) && config->Flush();
}

}  // namespace dorvane
