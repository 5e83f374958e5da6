/*
 * Wraps the reads of a command. StartCommandReads clears the thread's last failure, the reads run,
 * and TellIfInUse then shows the error box through TellStoreFailure only when the last failure is
 * Busy.
 */
#include "store/ui/InUseBox.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"

namespace dorvane {

void StartCommandReads(CardDatabase& database) { NoteStoreFailure(&database, StoreFailure::None); }

void TellStoreFailure(CardDatabase& database, wxWindow* parent, const wxString& text) {
    wxMessageBox(StoreFailureText(&database, text), _("Error"), wxOK | wxCENTRE | wxICON_ERROR, parent);
}

bool TellIfInUse(CardDatabase& database, wxWindow* parent, const wxString& text) {
    // Any other failure, or none, is left to the caller.
    if (database.GetLastFailure() != StoreFailure::Busy) return false;
    TellStoreFailure(database, parent, text);
    return true;
}

bool TellIfCategoriesInUse(CardDatabase& database, wxWindow* parent) {
    return TellIfInUse(database, parent, _("The categories cannot be read from the database."));
}

}  // namespace dorvane
