#pragma once
// Where the card database lives: the folder named by the setting
// "DatabasePath", or the user's data folder, and the file "FlashCards2.dvx"
// inside it.
#include <memory>

#include <wx/string.h>

namespace dorvane {

class CardDatabase;

inline constexpr const char* kDatabasePathKey = "DatabasePath";
inline constexpr const char* kDatabaseFileName = "FlashCards2.dvx";

// The stored folder taken against the default one: none stored, an empty
// or a relative value all lead below defaultDir, so that every process
// opens the same file whatever its working directory; an absolute value is
// used as it stands.
wxString ResolveDatabaseDirectory(const wxString* stored, const wxString& defaultDir);

// The database folder for this user, from the settings.
wxString GetDatabaseDirectory();

// Makes the folder (with its parents) and opens or creates the file in it.
// On failure null, and errorText holds the text of the box the user sees.
std::unique_ptr<CardDatabase> OpenDatabaseIn(const wxString& directory, wxString& errorText);

}  // namespace dorvane
