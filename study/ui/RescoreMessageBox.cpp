/*
 * Builds a fixed question box with two buttons, each ending the modal loop with its own code, and
 * turns Escape into a close. All layout happens in Create, which centres the box on its top-level
 * parent. The caller reads wxYES for Rescore and wxNO for Original Score from ShowModal.
 */
#include "study/ui/RescoreMessageBox.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(RescoreMessageBox, wxDialog);

wxBEGIN_EVENT_TABLE(RescoreMessageBox, wxDialog)
    EVT_BUTTON(RescoreMessageBox::kRescoreId, RescoreMessageBox::OnRescore)
    EVT_BUTTON(RescoreMessageBox::kOriginalScoreId, RescoreMessageBox::OnOriginalScore)
    EVT_CHAR_HOOK(RescoreMessageBox::OnCharHook)
wxEND_EVENT_TABLE()

RescoreMessageBox::RescoreMessageBox() = default;

RescoreMessageBox::RescoreMessageBox(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                     const wxSize& size, long style) {
    Create(parent, id, title, pos, size, style);
}

bool RescoreMessageBox::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style) {
    // If the window cannot be created, no control is made and false is returned.
    if (!CreateDialogWindow(*this, parent, id, title, pos, size, style, wxWS_EX_VALIDATE_RECURSIVELY)) return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    CentreOnTopLevelParent(this);
    return true;
}

void RescoreMessageBox::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* explanation = new wxStaticText(
        this, wxID_STATIC,
        _("You have changed the score on a flash card in your card history.\nIf you keep the new score the "
          "previous score will be undone and \nthe score you have selected will be recorded in its place.  "));
    // The line breaks in the text decide its width, and so the width of the box.
    top->Add(explanation, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* question = new wxStaticText(
        this, wxID_STATIC, _("Do you want to rescore the card or leave it with its original score?"));
    top->Add(question, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The buttons carry their own ids, not wxID_OK or wxID_CANCEL, so wxDialog's handling of those
    // ids does not apply. The event table maps each id to its handler.
    buttons->Add(new wxButton(this, kRescoreId, _("Rescore")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    buttons->Add(new wxButton(this, kOriginalScoreId, _("Original Score")), 0, wxALIGN_CENTER_VERTICAL);
}

// AskRescore treats only wxNO as a request to restore the original score. This wxYES and a close
// both keep the new one.
void RescoreMessageBox::OnRescore(wxCommandEvent&) { EndModal(wxYES); }

void RescoreMessageBox::OnOriginalScore(wxCommandEvent&) { EndModal(wxNO); }

// Runs before the focused button sees the key. Every key except Escape is skipped on to normal
// processing.
void RescoreMessageBox::OnCharHook(wxKeyEvent& event) {
    // Without a Cancel or OK button the toolkit lets Escape do nothing; it
    // closes the box as its close box does.
    if (event.GetKeyCode() == WXK_ESCAPE) Close();
    else event.Skip();
}

}  // namespace dorvane
