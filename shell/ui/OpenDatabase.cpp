/*
 * Opens the card database in GetDatabaseDirectory's folder; on failure, OpenDatabaseIn's error
 * text appears in a modal error box.
 */
#include "shell/ui/OpenDatabase.h"

#include <wx/msgdlg.h>

#include "shell/DatabasePlace.h"
#include "store/CardDatabase.h"

namespace dorvane {

std::unique_ptr<CardDatabase> OpenDatabase() {
    wxString error;
    std::unique_ptr<CardDatabase> database = OpenDatabaseIn(GetDatabaseDirectory(), error);
    if (!database) {
        wxMessageDialog box(nullptr, error, "Error", wxOK | wxICON_ERROR);
        box.ShowModal();
    }
    return database;
}

}  // namespace dorvane
