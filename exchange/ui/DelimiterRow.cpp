/*
 * Builds the delimiter row and acts on it. Create places a label, a horizontal sizer holding the
 * choice and the other-delimiter text, and a help button as three consecutive cells of the
 * caller's grid, and it keeps pointers to them. Every other method works through those stored
 * controls, so Create must run first. The delimiter and its check come from the shared helpers in
 * ExchangeChoices, which are given the choice's selection and the typed text.
 */
#include "exchange/ui/DelimiterRow.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace dorvane {

void DelimiterRow::Create(wxWindow* parent, wxFlexGridSizer* grid, const DelimiterRowIds& ids) {
    mGrid = grid;
    mLabel = new wxStaticText(parent, ids.label, _("Delimiter"));
    grid->Add(mLabel, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);

    mRow = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(mRow, 0, wxEXPAND);
    mChoice = new wxChoice(parent, ids.choice, wxDefaultPosition, wxDefaultSize, DelimiterChoiceLabels());
    // Starts on tab. The other-delimiter text is created visible and is hidden only when the
    // caller calls Show.
    mChoice->SetSelection(kDelimiterTab);
    mRow->Add(mChoice, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
    mOtherText = new wxTextCtrl(parent, ids.otherText, wxString(), wxDefaultPosition, wxSize(40, -1));
    mRow->Add(mOtherText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, 5);

    mHelp = new wxButton(parent, ids.help, _("?"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    grid->Add(mHelp, 0, wxALIGN_CENTER | wxRIGHT | wxTOP, 5);
}

void DelimiterRow::Show(bool delimited) {
    mGrid->Show(mLabel, delimited);
    mGrid->Show(mRow, delimited);
    mGrid->Show(mHelp, delimited);
    // After the row, which has just shown the text with everything else.
    mRow->Show(mOtherText, delimited && IsOtherChosen());
}

bool DelimiterRow::IsOtherChosen() const {
    return mChoice->GetSelection() == kDelimiterOther;
}

wxChar DelimiterRow::GetDelimiter() const {
    // The typed text is passed whatever the selection; DelimiterForChoice is given both and
    // returns the result.
    return DelimiterForChoice(mChoice->GetSelection(), mOtherText->GetValue());
}

OtherDelimiterFault DelimiterRow::CheckOther(wxString& message) {
    const OtherDelimiterFault fault = CheckOtherDelimiter(mOtherText->GetValue());
    // Cleared without a new text event: the caller is already showing why.
    if (fault == OtherDelimiterFault::LineBreak) mOtherText->ChangeValue(wxString());
    // The message is set even for no fault, so a caller can show it without checking the fault
    // first.
    message = OtherDelimiterMessage(fault);
    return fault;
}

void DelimiterRow::FocusOther() {
    mOtherText->SetFocus();
    mOtherText->SelectAll();
}

void DelimiterRow::FocusOtherWhenChosen() {
    // Any other selection leaves the focus where it is, normally on the choice just used.
    if (IsOtherChosen()) FocusOther();
}

void ShowDelimiterHelp() {
    wxMessageBox(_("This setting controls the character that\nis used to separate columns."), "Delimiter Help",
                 wxOK | wxCENTRE);
}

}  // namespace dorvane
