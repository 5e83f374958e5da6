/*
 * Lets the user pick the export options and previews their result. The options are encoding,
 * format (DVX or delimited), delimiter and whether scheduling data is included. The controls sit
 * in a three-column grid of label, control and help button, with the shared DelimiterRow supplying
 * one of its rows. Changing the format, the delimiter, the typed delimiter or the check box
 * re-exports the preview database into the read-only preview through ExportToText. A fault in the
 * typed delimiter is shown there in place of the export. OK checks that typed delimiter once more
 * before closing, and Cancel closes without checking.
 */
#include "exchange/ui/ExportOptionsDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "exchange/CardExport.h"
#include "exchange/ExchangeChoices.h"
#include "exchange/ShownText.h"
#include "store/ui/DefaultButton.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(ExportOptionsDialog, wxDialog);

// The encoding choice has no handler: UpdatePreview does not read it, so changing it leaves the
// preview unchanged. Typing in the other-delimiter text and ticking the check box both go to
// OnOptionChanged, so the preview follows each keystroke.
wxBEGIN_EVENT_TABLE(ExportOptionsDialog, wxDialog)
    EVT_BUTTON(ExportOptionsDialog::kEncodingHelpId, ExportOptionsDialog::OnEncodingHelp)
    EVT_CHOICE(ExportOptionsDialog::kFormatChoiceId, ExportOptionsDialog::OnFormatChanged)
    EVT_BUTTON(ExportOptionsDialog::kFormatHelpId, ExportOptionsDialog::OnFormatHelp)
    EVT_CHOICE(ExportOptionsDialog::kDelimiterChoiceId, ExportOptionsDialog::OnDelimiterChanged)
    EVT_TEXT(ExportOptionsDialog::kOtherDelimiterId, ExportOptionsDialog::OnOptionChanged)
    EVT_BUTTON(ExportOptionsDialog::kDelimiterHelpId, ExportOptionsDialog::OnDelimiterHelp)
    EVT_CHECKBOX(ExportOptionsDialog::kIncludeSchedulingId, ExportOptionsDialog::OnOptionChanged)
    EVT_BUTTON(ExportOptionsDialog::kIncludeSchedulingHelpId, ExportOptionsDialog::OnIncludeSchedulingHelp)
    EVT_BUTTON(wxID_OK, ExportOptionsDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, ExportOptionsDialog::OnCancel)
wxEND_EVENT_TABLE()

ExportOptionsDialog::ExportOptionsDialog() = default;

ExportOptionsDialog::ExportOptionsDialog(wxWindow* parent, wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style) {
    Create(parent, id, caption, pos, size, style);
}

bool ExportOptionsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
    // An empty caption falls back to "Export Options".
    if (!CreateDialogWindow(*this, parent, id, caption.empty() ? _("Export Options") : caption, pos, size, style)) {
        return false;
    }
    CreateControls();
    // Fit and SetSizeHints run while every control is still shown, so the fitted and minimum sizes
    // include the delimiter row.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    mPreviewText->SetBackgroundColour(GetBackgroundColour());
    // Hides the delimiter row for the starting DVX format. Its Layout rearranges the children
    // without shrinking the dialog measured above.
    UpdateDelimiterControls();
    KeepFittedSize(this, size);
    // Centred again at the size it keeps, not at the fitted one.
    Centre(wxBOTH);
    return true;
}

void ExportOptionsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // Three columns with no gaps. Every row must add exactly three cells (label, control, help),
    // or the later rows shift into the wrong columns.
    mGridSizer = new wxFlexGridSizer(3, 0, 0);
    top->Add(mGridSizer, 0, wxEXPAND);
    auto label = [&](int id, const wxString& text) {
        auto* control = new wxStaticText(this, id, text);
        mGridSizer->Add(control, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
        return control;
    };
    auto help = [&](int id) {
        mGridSizer->Add(new wxButton(this, id, _("?"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
                        wxALIGN_CENTER | wxRIGHT | wxTOP, 5);
    };

    label(wxID_STATIC, _("Encoding"));
    mEncodingChoice = new wxChoice(this, kEncodingChoiceId, wxDefaultPosition, wxDefaultSize, EncodingChoiceLabels());
    mEncodingChoice->SetSelection(0);
    mGridSizer->Add(mEncodingChoice, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    help(kEncodingHelpId);

    label(wxID_STATIC, _("Format"));
    mFormatChoice = new wxChoice(this, kFormatChoiceId, wxDefaultPosition, wxDefaultSize, FormatChoiceLabels());
    // With DVX chosen at the start, UpdateDelimiterControls hides the delimiter row when Create
    // calls it.
    mFormatChoice->SetSelection(kFormatDvx);
    mGridSizer->Add(mFormatChoice, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    help(kFormatHelpId);

    mDelimiter.Create(this, mGridSizer,
                      {kDelimiterLabelId, kDelimiterChoiceId, kOtherDelimiterId, kDelimiterHelpId});

    // An empty label fills the first column, so the check box lands in the control column and its
    // help button in the third.
    mGridSizer->Add(new wxStaticText(this, wxID_STATIC, wxString()), 0, wxALL, 5);
    mIncludeSchedulingCheck = new wxCheckBox(this, kIncludeSchedulingId, _("Include Scheduling Data"));
    mIncludeSchedulingCheck->SetValue(true);
    mGridSizer->Add(mIncludeSchedulingCheck, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
    help(kIncludeSchedulingHelpId);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Preview")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // Room for a card id and a dozen rows: the preview is what the dialog
    // is looked at for.
    mPreviewText = new wxTextCtrl(this, kPreviewTextId, wxString(), wxDefaultPosition, wxSize(460, 260),
                                  wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    top->Add(mPreviewText, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    MakeDefaultButton(this, ok);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void ExportOptionsDialog::SetPreviewDatabase(CardDatabase* database) {
    // Until a database is set, UpdatePreview returns at once and the preview stays empty.
    mDatabase = database;
    UpdatePreview();
}

bool ExportOptionsDialog::IsDelimited() const {
    return mFormatChoice->GetSelection() == kFormatDelimited;
}

TextEncoding ExportOptionsDialog::GetEncoding() const {
    return EncodingForChoice(mEncodingChoice->GetSelection());
}

wxChar ExportOptionsDialog::GetDelimiter() const {
    return mDelimiter.GetDelimiter();
}

bool ExportOptionsDialog::IncludesScheduling() const {
    return mIncludeSchedulingCheck->GetValue();
}

void ExportOptionsDialog::UpdateDelimiterControls() {
    mDelimiter.Show(IsDelimited());
    Layout();
    Update();
}

void ExportOptionsDialog::UpdatePreview() {
    if (!mDatabase) return;
    wxString text;
    // CheckOther runs only when the delimited format uses a typed delimiter, thanks to
    // short-circuiting. For example, a faulty typed text puts its message into text and skips the
    // export, so the preview shows why. With no fault the message is empty and ExportToText fills
    // text.
    if (!IsDelimited() || !mDelimiter.IsOtherChosen() || mDelimiter.CheckOther(text) == OtherDelimiterFault::None) {
        ExportResult result;
        // The export counts in result are not used here; only the text is shown.
        ExportToText(text, mDatabase, IncludesScheduling(), IsDelimited(), GetDelimiter(), &result);
    }
    mPreviewText->ChangeValue(ClipForDisplay(text));
}

void ExportOptionsDialog::OnEncodingHelp(wxCommandEvent&) {
    wxMessageBox(_("This setting controls how the export\ntext is encoded in the output file.\n\nUnicode can encode "
                   "all languages and\ncan be loaded by most text viewers\neditors, so it is the recommended format."),
                 "Encoding Help", wxOK | wxCENTRE);
}

void ExportOptionsDialog::OnFormatChanged(wxCommandEvent&) {
    UpdateDelimiterControls();
    UpdatePreview();
    // The check box is repainted after the rows above it were shown or hidden and laid out again.
    mIncludeSchedulingCheck->Refresh(true);
}

void ExportOptionsDialog::OnFormatHelp(wxCommandEvent&) {
    wxMessageBox(_("This setting controls whether the card\nattributes are output to columns \n(Delimited) or rows "
                   "(DVX Format)."),
                 "Format Help", wxOK | wxCENTRE);
}

void ExportOptionsDialog::OnDelimiterChanged(wxCommandEvent&) {
    UpdateDelimiterControls();
    UpdatePreview();
    // Runs after UpdateDelimiterControls, because the other-delimiter text must be shown before it
    // can take the keyboard.
    mDelimiter.FocusOtherWhenChosen();
}

void ExportOptionsDialog::OnOptionChanged(wxCommandEvent&) {
    UpdatePreview();
}

void ExportOptionsDialog::OnDelimiterHelp(wxCommandEvent&) {
    ShowDelimiterHelp();
}

void ExportOptionsDialog::OnIncludeSchedulingHelp(wxCommandEvent&) {
    wxMessageBox(_("Check this option when you are exporting\ndata for backup.\n\nUncheck this option when you "
                   "are\nexporting data to be edited on your\ndesktop computer or shared with others."),
                 "Include Scheduling Data Help", wxOK | wxCENTRE);
}

void ExportOptionsDialog::OnOK(wxCommandEvent&) {
    // Only a typed delimiter in the delimited format is checked; the choice's fixed delimiters
    // need no check.
    if (IsDelimited() && mDelimiter.IsOtherChosen()) {
        wxString message;
        const OtherDelimiterFault fault = mDelimiter.CheckOther(message);
        if (fault == OtherDelimiterFault::LineBreak) {
            // The text is cleared already; the preview says why.
            mPreviewText->ChangeValue(message);
            // Focus only, with no select-all: CheckOther has already emptied the text.
            mDelimiter.GetOtherText()->SetFocus();
            return;
        }
        if (fault != OtherDelimiterFault::None) {
            wxMessageBox(message, _("Invalid Delimiter"), wxOK | wxCENTRE);
            // FocusOther selects the whole faulty text, so the next text typed replaces it.
            mDelimiter.FocusOther();
            return;
        }
    }
    FinishDialog(*this, wxID_OK);
}

void ExportOptionsDialog::OnCancel(wxCommandEvent&) {
    // Cancel closes without checking the typed delimiter.
    FinishDialog(*this, wxID_CANCEL);
}

}  // namespace dorvane
