#include "store/ui/DamageWatch.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

#include "store/CardDatabase.h"
#include "store/StoreFailure.h"

namespace dorvane {

DamageWatch::DamageWatch(wxWindow* window, CardDatabase* database)
    : mWindow(window), mDatabase(database), mSettle(this) {
    mWindow->Bind(wxEVT_IDLE, &DamageWatch::OnIdle, this);
    Bind(wxEVT_TIMER, &DamageWatch::OnSettled, this);
}

DamageWatch::~DamageWatch() {
    mSettle.Stop();
    mWindow->Unbind(wxEVT_IDLE, &DamageWatch::OnIdle, this);
}

bool DamageWatch::MayShow() const {
    // Not over a dialog or an import's progress: the box would land in the
    // middle of what the user is doing, and the import says so itself.
    return !mShowing && wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop() && mWindow->IsShownOnScreen();
}

void DamageWatch::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!mDatabase || !mDatabase->IsKnownDamaged() || mSettle.IsRunning() || !MayShow()) return;
    mSettle.StartOnce(kSettleMilliseconds);
}

void DamageWatch::OnSettled(wxTimerEvent&) {
    // Something modal came up meanwhile: the next idle time tries again.
    if (!MayShow() || !mDatabase->TakeDamageNotice()) return;
    mShowing = true;
    wxMessageBox(DatabaseDamagedText(), _("Error"), wxOK | wxCENTRE | wxICON_ERROR, mWindow);
    mShowing = false;
}

}  // namespace dorvane
