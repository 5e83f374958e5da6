/*
 * Finds the database folder from the stored setting, taken against the user's local data folder.
 * It then creates that folder and opens the database file inside it, turning each failure into the
 * text of an error box.
 */
#include "shell/DatabasePlace.h"

#include <wx/filename.h>

#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/FolderPath.h"
#include "store/StoreFailure.h"
#include "store/TextHelpers.h"

namespace dorvane {

wxString ResolveDatabaseDirectory(const wxString* stored, const wxString& defaultDir) {
    wxFileName dir;
    dir.AssignDir(defaultDir);
    if (stored && !stored->empty()) {
        wxFileName given;
        given.AssignDir(*stored);
        // An absolute stored folder is returned as given, without normalizing.
        if (given.IsAbsolute()) return given.GetPath();
        // For example, a stored "cards/../db" against the default "/home/u/data" becomes
        // "/home/u/data/db" once Normalize resolves the dots.
        given.MakeAbsolute(dir.GetPath());
        given.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        return given.GetPath();
    }
    return dir.GetPath();
}

wxString GetDatabaseDirectory() {
    wxString stored;
    // An absent key passes null, which resolves to the default just as an empty value does.
    const bool found = ReadConfigString(kDatabasePathKey, &stored);
    return ResolveDatabaseDirectory(found ? &stored : nullptr, UserLocalDataDir());
}

std::unique_ptr<CardDatabase> OpenDatabaseIn(const wxString& directory, wxString& errorText) {
    auto database = std::make_unique<CardDatabase>();
    wxFileName file;
    file.AssignDir(directory);
    // Parents are made too; 0777 is reduced by the process umask.
    if (!MakeFolderPath(file.GetPath(), 0777)) {
        errorText =
            wxString::Format("Unable to create application data directory.\n%s", ShownPath(file.GetPath()));
        return nullptr;
    }
    file.SetFullName(kDatabaseFileName);
    // Any non-zero result from Open counts as failure, and the returned pointer is then null.
    if (database->Open(file.GetFullPath()) != 0) {
        errorText = StoreFailureText(
            database.get(), wxString::Format("Unable to create database file.\n%s", ShownPath(file.GetFullPath())));
        return nullptr;
    }
    return database;
}

}  // namespace dorvane
