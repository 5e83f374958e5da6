#pragma once
#include <memory>

#include <wx/confbase.h>
#include <wx/string.h>

namespace dorvane {

inline constexpr const char* kAppName = "Dorvane";
inline constexpr const char* kVendorName = "Tarnwick";

// A configuration object for one access: read or write, then let it go; a
// write is on disk when the object is destroyed. User settings live in
// $XDG_CONFIG_HOME/Dorvane/Dorvane.conf; machine-wide ones are read from
// $XDG_CONFIG_DIRS (first entry, default /etc/xdg)/Dorvane/Dorvane.conf.
// Values are taken literally: "$HOME" in a value stays "$HOME".
std::unique_ptr<wxConfigBase> OpenConfig();

// $XDG_CONFIG_HOME, else $HOME/.config.
wxString UserConfigDir();
// $XDG_DATA_HOME/Dorvane, else $HOME/.local/share/Dorvane: the database's
// default folder, apart from the configuration file.
wxString UserLocalDataDir();

// Reads or writes one text value through its own configuration object.
bool ReadConfigString(const wxString& key, wxString* value);
wxString ReadConfigString(const wxString& key, const wxString& fallback);
bool WriteConfigString(const wxString& key, const wxString& value);

}  // namespace dorvane
