#include "store/ui/DamageWatch.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"

namespace dorvane {

DamageWatch::DamageWatch(wxWindow* window, CardDatabase* database) : mWindow(window), mDatabase(database) {
    mWindow->Bind(wxEVT_IDLE, &DamageWatch::OnIdle, this);
}

DamageWatch::~DamageWatch() { mWindow->Unbind(wxEVT_IDLE, &DamageWatch::OnIdle, this); }

void DamageWatch::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (mShowing || !mDatabase || !mDatabase->IsKnownDamaged()) return;
    // Not over a dialog or an import's progress: the box would land in the
    // middle of what the user is doing, and the import says so itself.
    if (wxEventLoopBase::GetActive() != wxTheApp->GetMainLoop()) return;
    if (!mDatabase->TakeDamageNotice()) return;
    mShowing = true;
    wxMessageBox(DatabaseDamagedText(), _("Error"), wxOK | wxCENTRE | wxICON_ERROR, mWindow);
    mShowing = false;
}

}  // namespace dorvane
