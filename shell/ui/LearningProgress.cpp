#include "shell/ui/LearningProgress.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/ui/UnseenButton.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/StoreFailure.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(LearningProgress, wxDialog);

wxBEGIN_EVENT_TABLE(LearningProgress, wxDialog)
    EVT_BUTTON(wxID_CANCEL, LearningProgress::OnCancel)
    EVT_BUTTON(wxID_OK, LearningProgress::OnOK)
wxEND_EVENT_TABLE()

LearningProgress::LearningProgress() = default;

LearningProgress::LearningProgress(CardDatabase* database, wxWindow* parent, wxWindowID id,
                                   const wxString& caption, const wxPoint& pos, const wxSize& size, long style) {
    Create(database, parent, id, caption, pos, size, style);
}

bool LearningProgress::Create(CardDatabase* database, wxWindow* parent, wxWindowID id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style) {
    mDatabase = database;
    mCountsRead = database && ReadLearningProgress(*database, Now(), mCounts) == 0;
    if (!mCountsRead)
        mFailureText = StoreFailureText(database, "The learning progress cannot be read from the database.");
    if (!CreateDialogWindow(*this, parent, id, caption, pos, size, style, wxWS_EX_VALIDATE_RECURSIVELY))
        return false;
    CreateControls();
    if (mCountsRead) ShowCounts();
    Fit();
    // Centred at its final size, not at the size it had before the fit.
    Centre(wxBOTH);
    return true;
}

void LearningProgress::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // The counts set the dialog's width; a category name longer than that
    // is cut short with an ellipsis (and shown whole in the tool tip)
    // rather than widening the dialog.
    mCategoryLine = new wxStaticText(this, wxID_STATIC, _("Category: "), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    mCategoryLine->SetMinSize(mCategoryLine->GetBestSize());
    top->Add(mCategoryLine, 0, wxEXPAND | wxALL, 5);

    const auto addCount = [this](wxSizer* grid, int id, const wxString& label) {
        auto* count = new wxStaticText(this, id, _("counting..."), wxDefaultPosition, wxDefaultSize,
                                       wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        grid->Add(count, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return count;
    };

    auto* totalGrid = new wxFlexGridSizer(2, 0, 0);
    top->Add(totalGrid, 0, wxEXPAND);
    mTotal = addCount(totalGrid, kTotalId, _("cards total"));

    const auto addDirection = [&](const wxString& title, const int (&ids)[4], wxStaticText* (&counts)[4],
                                  int border) {
        auto* box = new wxStaticBox(this, wxID_ANY, title);
        auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
        top->Add(boxSizer, 0, wxALIGN_CENTER_HORIZONTAL | border, 5);
        auto* grid = new wxFlexGridSizer(2, 0, 0);
        boxSizer->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 5);
        counts[0] = addCount(grid, ids[0], _("cards ready for review"));
        counts[1] = addCount(grid, ids[1], _("cards memorized"));
        counts[2] = addCount(grid, ids[2], _("cards waiting for first review"));
        counts[3] = addCount(grid, ids[3], _("excluded from review"));
    };
    addDirection(_("Forward"), kForwardIds, mForward, wxLEFT | wxRIGHT | wxBOTTOM);
    addDirection(_("Reverse (Front/Back Swapped)"), kReverseIds, mReverse, wxALL);

    // So that Escape and the close box end the dialog.
    AddUnseenButton(this, wxID_CANCEL, _("&Cancel"));
    // And Enter: OK has the keyboard as the dialog opens and is its default.
    // It stays of no size but laid out by GTK, which presses a default
    // button only when it has been put on the display.
    auto* ok = new wxButton(this, wxID_OK, _("&OK"), wxDefaultPosition, wxSize(0, 0));
    ok->SetDefault();
    ok->SetFocus();
}

void LearningProgress::ShowCounts() {
    // The name as it stands: no mnemonics.
    const wxString line = _("Category: ") + mCounts.categoryName;
    mCategoryLine->SetLabelText(line);
    mCategoryLine->SetToolTip(line);
    ShowWindowIfChanged(GetSizer(), mCategoryLine, ShowsCategoryLine(mCounts));
    const auto show = [](wxStaticText* label, std::int32_t value) { label->SetLabel(wxString::Format("%i", value)); };
    show(mTotal, mCounts.total);
    for (const auto& [labels, progress] : {std::pair{&mForward, &mCounts.forward}, {&mReverse, &mCounts.reverse}}) {
        show((*labels)[0], progress->ready);
        show((*labels)[1], progress->memorized);
        show((*labels)[2], progress->waiting);
        show((*labels)[3], progress->excluded);
    }
}

int LearningProgress::ShowModal() {
    if (!mCountsRead) {
        wxMessageBox(mFailureText, "Error",
                     wxOK | wxICON_ERROR | wxCENTRE, GetParent());
        return wxCANCEL;
    }
    return wxDialog::ShowModal();
}

void LearningProgress::OnOK(wxCommandEvent&) { EndDialog(wxOK); }

void LearningProgress::OnCancel(wxCommandEvent&) { EndDialog(wxCANCEL); }

}  // namespace dorvane
