/*
 * Lays out a dialog with two choices, after or during scheduled review, plus a seconds field for
 * the during case. The choice comes back through IsDuringScheduledReview and GetThresholdSeconds.
 * Both setters run before ShowModal. OK parses the seconds only when During is checked; otherwise
 * the threshold stays the one the dialog was given. EditIntroductionOptions wraps the whole round
 * trip: it loads the stored settings, shows the dialog, and on OK writes the result into the
 * caller's settings and into storage.
 */
#include "study/ui/IntroductionOptionsDialog.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "store/ui/DefaultButton.h"
#include "store/ui/WindowGeometry.h"
#include "study/ui/FieldFocus.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(IntroductionOptionsDialog, wxDialog);

// OK and Cancel are handled here rather than by wxDialog's defaults. This lets OK refuse the
// seconds, and makes the dialog end with wxOK or wxCANCEL instead of button ids.
wxBEGIN_EVENT_TABLE(IntroductionOptionsDialog, wxDialog)
    EVT_RADIOBUTTON(IntroductionOptionsDialog::kAfterId, IntroductionOptionsDialog::OnAfterSelected)
    EVT_RADIOBUTTON(IntroductionOptionsDialog::kDuringId, IntroductionOptionsDialog::OnDuringSelected)
    EVT_BUTTON(wxID_OK, IntroductionOptionsDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, IntroductionOptionsDialog::OnCancel)
wxEND_EVENT_TABLE()

IntroductionOptionsDialog::IntroductionOptionsDialog() = default;

IntroductionOptionsDialog::IntroductionOptionsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                                     const wxPoint& pos, const wxSize& size, long style) {
    Create(parent, id, title, pos, size, style);
}

bool IntroductionOptionsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                       const wxSize& size, long style) {
    if (!CreateDialogWindow(*this, parent, id, title, pos, size, style, wxWS_EX_VALIDATE_RECURSIVELY)) return false;
    CreateControls();
    // Sized to the sizer, and that size becomes the minimum, so the long help texts are never cut
    // off.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void IntroductionOptionsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // wxRB_GROUP starts the group that the During button below joins. Checking one button unchecks
    // the other.
    mAfter = new wxRadioButton(this, kAfterId, _("&After Scheduled Review"), wxDefaultPosition, wxDefaultSize,
                               wxRB_GROUP);
    top->Add(mAfter, 0, wxALL, 5);
    // The line breaks are written into the text, since a static text does not wrap on its own.
    top->Add(new wxStaticText(this, wxID_STATIC,
                              _("New cards are only introduced after all scheduled cards \nhave been reviewed.")),
             0, wxALL, 5);
    mDuringRadio = new wxRadioButton(this, kDuringId, _("&During Scheduled Review"));
    top->Add(mDuringRadio, 0, wxALL, 5);
    top->Add(new wxStaticText(this, wxID_STATIC,
                              _("New cards are introduced during the review of scheduled\ncards if the review "
                                "interval of all ready cards is greater \nthan the value specified below.")),
             0, wxALL, 5);

    auto* secondsRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(secondsRow, 0, wxALL, 5);
    // Starts empty; SetThresholdSeconds fills it.
    mSeconds = new wxTextCtrl(this, kSecondsId, wxString());
    secondsRow->Add(mSeconds, 0, wxALIGN_CENTER_VERTICAL);
    secondsRow->Add(new wxStaticText(this, wxID_STATIC, _("seconds")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 lets the button row take any spare height. The buttons aligned to its bottom
    // then sit at the bottom right.
    top->Add(buttonRow, 1, wxALIGN_RIGHT | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttonRow->Add(ok, 0, wxALIGN_BOTTOM);
    MakeDefaultButton(this, ok);
    buttonRow->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_BOTTOM | wxLEFT, 5);
}

// wxRadioButton::SetValue sends no radio event, so OnAfterSelected and OnDuringSelected do not run
// from here.
void IntroductionOptionsDialog::SetDuringScheduledReview(bool during) {
    if (during) {
        mDuringRadio->SetValue(true);
    } else {
        mAfter->SetValue(true);
    }
}

void IntroductionOptionsDialog::SetThresholdSeconds(std::int32_t seconds) {
    // Also what OK gives back when After is chosen: the threshold the
    // dialog was opened with, never a number nobody entered.
    mThresholdSeconds = seconds;
    // ChangeValue sends no text event, unlike SetValue. %i writes the plain integer, so 600 shows
    // as "600".
    mSeconds->ChangeValue(wxString::Format("%i", seconds));
}

void IntroductionOptionsDialog::OnOK(wxCommandEvent&) {
    // The seconds are checked only with During chosen. With After chosen, whatever the field
    // holds, even text that is not a number, is ignored.
    if (mDuringRadio->GetValue()) {
        std::int32_t seconds = 0;
        // A nonzero return refuses the text. The dialog stays open and mThresholdSeconds keeps its
        // earlier value.
        if (ParseThresholdSeconds(mSeconds->GetValue(), seconds) != 0) {
            wxMessageBox("This value must contain a whole number number of seconds", "Message", wxOK | wxCENTRE);
            FocusRefusedField(mSeconds);
            return;
        }
        // Written only after a successful parse.
        mThresholdSeconds = seconds;
        mDuring = true;
    } else {
        mDuring = false;
    }
    // ShowModal returns this wxOK, and EditIntroductionOptions compares with wxOK, not wxID_OK.
    EndDialog(wxOK);
}

void IntroductionOptionsDialog::OnCancel(wxCommandEvent&) { EndDialog(wxCANCEL); }

// Only a user's click reaches these two handlers, so the field's enabled state follows the radio
// button picked.
void IntroductionOptionsDialog::OnAfterSelected(wxCommandEvent&) { mSeconds->Enable(false); }

void IntroductionOptionsDialog::OnDuringSelected(wxCommandEvent&) { mSeconds->Enable(true); }

bool EditIntroductionOptions(wxWindow* parent, IntroductionSettings& settings) {
    // The dialog opens on the stored settings, not on what the caller's settings hold. settings is
    // written only on OK.
    const IntroductionSettings stored = LoadIntroductionSettings();
    IntroductionOptionsDialog dialog(parent);
    dialog.SetDuringScheduledReview(stored.duringReview);
    dialog.SetThresholdSeconds(stored.thresholdSeconds);
    // Cancel or closing the dialog returns here, with settings and storage untouched.
    if (dialog.ShowModal() != wxOK) return false;
    settings.duringReview = dialog.IsDuringScheduledReview();
    settings.thresholdSeconds = dialog.GetThresholdSeconds();
    // The caller's settings, now holding the dialog's choice, are what gets stored.
    SaveIntroductionSettings(settings);
    return true;
}

}  // namespace dorvane
