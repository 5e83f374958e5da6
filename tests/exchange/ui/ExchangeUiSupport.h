#pragma once
// Modal expectations shared by the import and export window tests: the
// progress dialog polled to its end, the new-category question answered.
#include <chrono>
#include <thread>

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "exchange/ui/ImportNewCategoryMessageBox.h"
#include "exchange/ui/ProgressDialog.h"
#include "store/Clock.h"
#include "support/GuiTest.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane::test {

// Stands in for the progress dialog's modal loop: polls it the way its timer
// does until it ends, so that the boxes it raises meet the expectations after
// it in order.
class DriveProgress : public wxExpectModalBase<ProgressDialog> {
public:
    // elapsedSeconds: how far the clock moves while the dialog runs.
    explicit DriveProgress(wxString* title = nullptr, int elapsedSeconds = 0)
        : mTitle(title), mElapsed(elapsedSeconds) {}

protected:
    int OnInvoked(ProgressDialog* dialog) const override {
        if (mTitle) *mTitle = dialog->GetTitle();
        wxTimer timer;
        wxTimerEvent tick(timer);
        for (int i = 0; i < 20000 && dialog->IsPolling(); ++i) {
            dialog->OnTimer(tick);
            if (dialog->IsPolling()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        SetNowForTesting(kExchangeNow + mElapsed);
        return dialog->GetReturnCode();
    }

private:
    wxString* mTitle;
    int mElapsed;
};

class AnswerCategory : public wxExpectModalBase<ImportNewCategoryMessageBox> {
public:
    explicit AnswerCategory(int button) : mButton(button) {}

protected:
    int OnInvoked(ImportNewCategoryMessageBox* box) const override {
        wxCommandEvent click(wxEVT_BUTTON, mButton);
        box->GetEventHandler()->ProcessEvent(click);
        return box->GetReturnCode();
    }

private:
    int mButton;
};

}  // namespace dorvane::test
