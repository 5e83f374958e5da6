#include "shell/DatabasePlace.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/StoreFailure.h"

namespace dorvane {

wxString ResolveDatabaseDirectory(const wxString* stored, const wxString& defaultDir) {
    wxFileName dir;
    dir.AssignDir(defaultDir);
    if (stored && !stored->empty()) {
        wxFileName given;
        given.AssignDir(*stored);
        if (given.IsAbsolute()) return given.GetPath();
        given.MakeAbsolute(dir.GetPath());
        given.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        return given.GetPath();
    }
    return dir.GetPath();
}

wxString GetDatabaseDirectory() {
    wxString stored;
    const bool found = ReadConfigString(kDatabasePathKey, &stored);
    return ResolveDatabaseDirectory(found ? &stored : nullptr, UserLocalDataDir());
}

std::unique_ptr<CardDatabase> OpenDatabaseIn(const wxString& directory, wxString& errorText) {
    // The toolkit would log a failed mkdir in a box of its own; the caller
    // shows the one message the user needs.
    wxLogNull quiet;
    auto database = std::make_unique<CardDatabase>();
    wxFileName file;
    file.AssignDir(directory);
    if (!wxFileName::Mkdir(file.GetPath(), 0777, wxPATH_MKDIR_FULL)) {
        errorText = wxString::Format("Unable to create application data directory.\n%s", file.GetPath());
        return nullptr;
    }
    file.SetFullName(kDatabaseFileName);
    if (database->Open(file.GetFullPath()) != 0) {
        errorText = StoreFailureText(database.get(),
                                     wxString::Format("Unable to create database file.\n%s", file.GetFullPath()));
        return nullptr;
    }
    return database;
}

}  // namespace dorvane
