#include "store/ui/InUseBox.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"

namespace dorvane {

void StartCommandReads(CardDatabase& database) { NoteStoreFailure(&database, StoreFailure::None); }

bool TellIfInUse(CardDatabase& database, wxWindow* parent, const wxString& text) {
    if (database.GetLastFailure() != StoreFailure::Busy) return false;
    wxMessageBox(StoreFailureText(&database, text), _("Error"), wxOK | wxCENTRE | wxICON_ERROR, parent);
    return true;
}

}  // namespace dorvane
