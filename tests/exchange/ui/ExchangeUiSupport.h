#pragma once
// Modal expectations shared by the import and export window tests: the
// progress dialog polled to its end, the new-category question answered.
#include <chrono>
#include <thread>

#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "exchange/ui/ImportNewCategoryMessageBox.h"
#include "exchange/ui/ProgressDialog.h"
#include "store/Clock.h"
#include "support/GuiTest.h"
#include "support/NativeDialogs.h"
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

// Answers the new-category question by pressing one of its buttons; keeps
// the box's parent and text when asked to.
class AnswerCategory : public wxExpectModalBase<ImportNewCategoryMessageBox> {
public:
    explicit AnswerCategory(int button, wxWindow** parent = nullptr, wxString* text = nullptr)
        : mButton(button), mParent(parent), mText(text) {}

protected:
    int OnInvoked(ImportNewCategoryMessageBox* box) const override {
        if (mParent) *mParent = box->GetParent();
        // As GTK shows it, the category's name included.
        if (mText) {
            for (wxWindow* child : box->GetChildren())
                if (auto* label = dynamic_cast<wxStaticText*>(child)) *mText = ShownLabelText(label);
        }
        wxCommandEvent click(wxEVT_BUTTON, mButton);
        box->GetEventHandler()->ProcessEvent(click);
        return box->GetReturnCode();
    }

private:
    int mButton;
    wxWindow** mParent;
    wxString* mText;
};

// A control of a dialog by its id, of the class the test expects.
template <class T>
T* ControlOf(wxWindow* dialog, int id) {
    T* control = wxDynamicCast(dialog->FindWindow(id), T);
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// Whether a dialog's delimiter row is shown; its label, choice and "?"
// button must be shown or hidden together.
inline bool DelimiterRowShown(wxWindow* dialog, int labelId, int choiceId, int helpId) {
    const bool shown = ControlOf<wxWindow>(dialog, choiceId)->IsShown();
    EXPECT_EQ(ControlOf<wxWindow>(dialog, labelId)->IsShown(), shown);
    EXPECT_EQ(ControlOf<wxWindow>(dialog, helpId)->IsShown(), shown);
    return shown;
}

}  // namespace dorvane::test
