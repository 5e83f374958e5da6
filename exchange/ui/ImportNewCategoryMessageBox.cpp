#include "exchange/ui/ImportNewCategoryMessageBox.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "store/ui/DefaultButton.h"
#include "store/ui/WindowGeometry.h"
#include "store/TextHelpers.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(ImportNewCategoryMessageBox, wxDialog);

wxBEGIN_EVENT_TABLE(ImportNewCategoryMessageBox, wxDialog)
    EVT_BUTTON(wxID_YES, ImportNewCategoryMessageBox::OnYes)
    EVT_BUTTON(ImportNewCategoryMessageBox::kYesToAllId, ImportNewCategoryMessageBox::OnYesToAll)
    EVT_BUTTON(wxID_CANCEL, ImportNewCategoryMessageBox::OnCancel)
    EVT_CLOSE(ImportNewCategoryMessageBox::OnClose)
wxEND_EVENT_TABLE()

ImportNewCategoryMessageBox::ImportNewCategoryMessageBox() = default;

ImportNewCategoryMessageBox::ImportNewCategoryMessageBox(const wxString& categoryName,
                                                         wxWindow* parent, wxWindowID id,
                                                         const wxString& caption,
                                                         const wxPoint& pos, const wxSize& size,
                                                         long style) {
    Create(categoryName, parent, id, caption, pos, size, style);
}

bool ImportNewCategoryMessageBox::Create(const wxString& categoryName, wxWindow* parent,
                                         wxWindowID id, const wxString& caption,
                                         const wxPoint& pos, const wxSize& size, long style) {
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
    CreateControls();
    // The label is a format; the name goes in only now, as plain text,
    // broken into lines that keep the box well inside the screen.
    const int widest = std::min(FromDIP(kWidestLine), wxGetDisplaySize().x - FromDIP(60));
    mText->SetLabelText(WrapToWidth(wxString::Format(mText->GetLabelText(), ShownName(categoryName)), widest,
                                    [this](const wxString& line) { return mText->GetTextExtent(line).x; }));
    // Fitted and centred with the name in: centred at the size of the bare
    // format, the box grew to the right of its place.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    CentreOnTopLevelParent(this);
    return true;
}

void ImportNewCategoryMessageBox::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // No markup and no mnemonics: a category name is shown as it stands.
    mText = new wxStaticText(this, wxID_STATIC,
                             _("Category \"%s\" does not exist.  Would you like to create it?"));
    top->Add(mText, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* yes = new wxButton(this, wxID_YES, _("&Yes"));
    row->Add(yes, 0, wxALL, 5);
    MakeDefaultButton(this, yes);
    row->Add(new wxButton(this, kYesToAllId, _("Yes to All")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    row->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
}

wxString ImportNewCategoryMessageBox::GetText() const {
    return mText ? mText->GetLabelText() : wxString();
}

void ImportNewCategoryMessageBox::OnYes(wxCommandEvent&) {
    FinishDialog(*this, wxID_YES);
}

void ImportNewCategoryMessageBox::OnYesToAll(wxCommandEvent&) {
    mYesToAll = true;
    FinishDialog(*this, wxID_YES);
}

void ImportNewCategoryMessageBox::OnCancel(wxCommandEvent&) {
    FinishDialog(*this, wxID_CANCEL);
}

void ImportNewCategoryMessageBox::OnClose(wxCloseEvent&) {
    // The close box answers like "&Cancel".
    FinishDialog(*this, wxID_CANCEL);
}

}  // namespace dorvane
