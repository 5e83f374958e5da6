#include "shell/ui/FindCardDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "shell/ui/CardList.h"
#include "shell/ui/UnseenButton.h"
#include "store/ConfigStore.h"
#include "store/ui/InUseBox.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

namespace {
const char kGeometryKey[] = "FindCardDialogPosition";
}

wxIMPLEMENT_DYNAMIC_CLASS(FindCardDialog, wxDialog);

wxBEGIN_EVENT_TABLE(FindCardDialog, wxDialog)
    EVT_CLOSE(FindCardDialog::OnClose)
    EVT_INIT_DIALOG(FindCardDialog::OnInitDialog)
    EVT_TEXT(FindCardDialog::kSearchFieldId, FindCardDialog::OnSearchTextChanged)
    EVT_TEXT_ENTER(FindCardDialog::kSearchFieldId, FindCardDialog::OnSearch)
    EVT_BUTTON(FindCardDialog::kSearchButtonId, FindCardDialog::OnSearch)
    EVT_BUTTON(wxID_CANCEL, FindCardDialog::OnCancel)
wxEND_EVENT_TABLE()

FindCardDialog::FindCardDialog() = default;

FindCardDialog::FindCardDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style) {
    Create(parent, id, caption, pos, size, style);
}

FindCardDialog::~FindCardDialog() {
    // Unregisters the list's observer; the list stores its column widths
    // when the toolkit destroys it with the dialog.
    if (mResultList) mResultList->SetDatabase(nullptr);
}

bool FindCardDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style) {
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
    CreateControls();
    Centre(wxBOTH);
    RestoreWindowGeometry(kAppName, kGeometryKey, this);
    return true;
}

void FindCardDialog::CreateControls() {
    SetFont(GetDefaultUiFont());
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW | wxALL, 5);
    mSearchField = new wxTextCtrl(this, kSearchFieldId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxTE_PROCESS_ENTER);
    row->Add(mSearchField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    mSearchButton = new wxButton(this, kSearchButtonId, _("Search"));
    mSearchButton->Disable();
    // What Return in the field does.
    mSearchButton->SetDefault();
    row->Add(mSearchButton, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 5);

    mResultList = new CardList(this, kResultListId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(mResultList, 1, wxGROW | wxALL, 5);

    // It only gives Escape its meaning.
    AddUnseenButton(this, wxID_CANCEL, _("&Cancel"));
    Layout();
}

void FindCardDialog::SetDatabase(CardDatabase* database) {
    mDatabase = database;
    mResultList->SetDatabase(database);
}

void FindCardDialog::RunSearch() {
    {
        // A search reads the texts of every card: seconds on a large database.
        wxBusyCursor busy;
        if (mDatabase) StartCommandReads(*mDatabase);
        mResultList->SetSearchText(mSearchField->GetValue());
    }
    if (mDatabase && TellIfInUse(*mDatabase, this, _("The cards cannot be read from the database.")))
        // So that the same text searches again.
        mResultList->SetSearchText(wxString());
}

void FindCardDialog::OnClose(wxCloseEvent& event) {
    SaveWindowGeometry(kAppName, kGeometryKey, this);
    event.Skip();
}

void FindCardDialog::OnInitDialog(wxInitDialogEvent& event) {
    event.Skip();
    // Else GTK may leave the keyboard with the hidden cancel button, where
    // the typed text goes nowhere and Enter ends the dialog.
    mSearchField->SetFocus();
}

void FindCardDialog::OnSearchTextChanged(wxCommandEvent&) {
    mSearchButton->Enable(!mSearchField->IsEmpty());
}

void FindCardDialog::OnSearch(wxCommandEvent&) {
    RunSearch();
}

void FindCardDialog::OnCancel(wxCommandEvent&) {
    if (IsModal()) {
        EndModal(kCancelCode);
    } else {
        SetReturnCode(kCancelCode);
        Hide();
    }
}

}  // namespace dorvane
