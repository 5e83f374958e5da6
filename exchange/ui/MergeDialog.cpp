/*
 * Shows a card from the database beside its imported counterpart, with a third, editable column
 * that starts as the imported card, and marks each field where the two differ. SetCards must run
 * before ShowModal. Each "keep" button goes through Keep, which stores the chosen card and an
 * "always" mode and ends the dialog with wxOK. Stopping, by the button or the close box, asks for
 * confirmation and ends with wxCANCEL. The caller then reads GetMergedCard and GetAlwaysMode.
 */
#include "exchange/ui/MergeDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "exchange/MergedCard.h"
#include "store/ui/DefaultButton.h"
#include "store/ui/WindowGeometry.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(MergeDialog, wxDialog);

wxBEGIN_EVENT_TABLE(MergeDialog, wxDialog)
    EVT_CLOSE(MergeDialog::OnClose)
    EVT_BUTTON(MergeDialog::kKeepDatabaseId, MergeDialog::OnKeepDatabase)
    EVT_BUTTON(MergeDialog::kKeepImportedId, MergeDialog::OnKeepImported)
    EVT_BUTTON(MergeDialog::kKeepMergedId, MergeDialog::OnKeepMerged)
    EVT_BUTTON(MergeDialog::kAlwaysKeepDatabaseId, MergeDialog::OnAlwaysKeepDatabase)
    EVT_BUTTON(MergeDialog::kAlwaysKeepImportedId, MergeDialog::OnAlwaysKeepImported)
    EVT_BUTTON(MergeDialog::kStopImportId, MergeDialog::OnStopImport)
wxEND_EVENT_TABLE()

namespace {

// Multi-line sides get room for a few lines of a card.
const wxSize kSideSize(220, 80);

}  // namespace

MergeDialog::MergeDialog() = default;

MergeDialog::MergeDialog(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    Create(parent, id, caption, pos, size, style);
}

bool MergeDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
    if (!CreateDialogWindow(*this, parent, id, caption.empty() ? _("Merge") : caption, pos, size, style)) return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void MergeDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // Four columns: labels, then the database, imported and merged versions. Each helper below
    // fills the next cell from left to right, so every row has to add its cells in that order.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    // The three version columns grow equally; the label column keeps its width.
    for (int column = 1; column <= 3; ++column) grid->AddGrowableCol(column, 1);
    top->Add(grid, 1, wxEXPAND);

    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    auto heading = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    };
    // Single-line fields take kSideSize's width and the default height (-1).
    auto text = [&](int id, bool multiLine, bool editable, const wxString& tip) {
        long style = multiLine ? wxTE_MULTILINE : 0;
        if (!editable) style |= wxTE_READONLY;
        auto* control = new wxTextCtrl(this, id, wxString(), wxDefaultPosition,
                                       multiLine ? kSideSize : wxSize(kSideSize.x, -1), style);
        if (!tip.empty()) control->SetToolTip(tip);
        grid->Add(control, 1, wxEXPAND | wxALL, 5);
        return control;
    };
    auto check = [&](int id, const wxString& caption, const wxString& tip) {
        auto* control = new wxCheckBox(this, id, caption);
        control->SetValue(false);
        control->SetToolTip(tip);
        grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return control;
    };
    auto button = [&](int id, const wxString& caption) {
        auto* control = new wxButton(this, id, caption);
        grid->Add(control, 0, wxEXPAND | wxALL, 5);
        return control;
    };

    label(wxString());
    heading(_("Database Version"));
    heading(_("Imported Version"));
    heading(_("Merged Version"));

    label(_("Front"));
    // Only the merged column is editable; the database and imported columns are read-only.
    mDatabase.front = text(kDatabaseFrontId, true, false, wxString());
    mImported.front = text(kImportedFrontId, true, false, wxString());
    mMerged.front = text(kMergedFrontId, true, true, wxString());

    label(_("Back"));
    mDatabase.back = text(kDatabaseBackId, true, false, wxString());
    mImported.back = text(kImportedBackId, true, false, wxString());
    mMerged.back = text(kMergedBackId, true, true, wxString());

    label(_("Author"));
    mDatabase.author = text(kDatabaseAuthorId, false, false, wxString());
    mImported.author = text(kImportedAuthorId, false, false, wxString());
    mMerged.author = text(kMergedAuthorId, false, true, wxString());

    const wxString orderTip =
        _("This value controls the order that new cards are introduced.\nCards with a higher Introduction Order are "
          "introduced after cards with a lower Introduction Order.\nLeave this value blank to introduce this card "
          "after all of the other cards in its category.");
    label(_("Introduction Order"));
    mDatabase.order = text(kDatabaseOrderId, false, false, orderTip);
    mImported.order = text(kImportedOrderId, false, false, orderTip);
    mMerged.order = text(kMergedOrderId, false, true, orderTip);

    const wxString forwardLabel = _("Exclude from forward review");
    const wxString forwardTip = _("This card cannot be reviewed from front to back.");
    label(wxString());
    mDatabase.forwardX = check(kDatabaseForwardXId, forwardLabel, forwardTip);
    mImported.forwardX = check(kImportedForwardXId, forwardLabel, forwardTip);
    mMerged.forwardX = check(kMergedForwardXId, forwardLabel, forwardTip);

    const wxString reverseLabel = _("Exclude from reverse review");
    const wxString reverseTip = _("This card cannot be reviewed from back to front.");
    label(wxString());
    mDatabase.reverseX = check(kDatabaseReverseXId, reverseLabel, reverseTip);
    mImported.reverseX = check(kImportedReverseXId, reverseLabel, reverseTip);
    mMerged.reverseX = check(kMergedReverseXId, reverseLabel, reverseTip);

    label(wxString());
    button(kKeepDatabaseId, _("Keep Database Version"));
    button(kKeepImportedId, _("Keep Imported Version"));
    // Keeping what the form shows stands for OK; the merged sides take
    // Enter as a new line.
    MakeDefaultButton(this, button(kKeepMergedId, _("Keep Merged Version")));

    label(wxString());
    button(kAlwaysKeepDatabaseId, _("Always Keep Database Version"));
    button(kAlwaysKeepImportedId, _("Always Keep Imported Version"));
    button(kStopImportId, _("Stop Import"));

    label(wxString());
    label(wxString());

    // The sides take the extra height when the dialog grows.
    grid->AddGrowableRow(1, 1);
    // Row 0 holds the headings, so rows 1 and 2 are Front and Back.
    grid->AddGrowableRow(2, 1);
}

void MergeDialog::ShowCard(const Column& column, const FlashCard& card) {
    // ChangeValue fills the fields without sending text events.
    column.front->ChangeValue(card.Front);
    column.back->ChangeValue(card.Back);
    column.author->ChangeValue(card.Author);
    // The order is always written as a number, so 7 shows as "7".
    column.order->ChangeValue(wxString::Format("%i", card.IntroductionOrder));
    column.forwardX->SetValue(card.ForwardX);
    column.reverseX->SetValue(card.ReverseX);
}

void MergeDialog::SetCards(const FlashCard& database, const FlashCard& imported) {
    mDatabaseCard = database;
    ShowCard(mDatabase, database);
    mImportedCard = imported;
    ShowCard(mImported, imported);
    // The merged column starts as a copy of the imported card.
    ShowCard(mMerged, imported);

    // MergeDifferences returns one bit per differing field. Each control in marks whose bit is set
    // gets black text on red; the others go back to the default colours.
    const std::uint32_t differ = MergeDifferences(database, imported);
    const std::pair<std::uint32_t, wxWindow*> marks[] = {
        {kMergeFront, mMerged.front},       {kMergeBack, mMerged.back},
        {kMergeAuthor, mMerged.author},     {kMergeIntroductionOrder, mMerged.order},
        {kMergeForwardX, mMerged.forwardX}, {kMergeReverseX, mMerged.reverseX},
    };
    for (const auto& [field, control] : marks) {
        if (differ & field) {
            control->SetForegroundColour(*wxBLACK);
            control->SetBackgroundColour(*wxRED);
        } else {
            control->SetForegroundColour(wxNullColour);
            control->SetBackgroundColour(wxNullColour);
        }
        // The repaint is asked for explicitly so that the changed colours show at once.
        control->Refresh();
    }
    // Every new pair of cards starts with no "always" mode.
    mAlwaysMode = kAlwaysNone;
}

void MergeDialog::Keep(const FlashCard& card, int alwaysMode) {
    mMergedCard = card;
    mAlwaysMode = alwaysMode;
    // Every keep ends with wxOK, the same value that ConfirmStopImport's wxCANCEL is set against.
    FinishDialog(*this, wxOK);
}

void MergeDialog::OnKeepDatabase(wxCommandEvent&) {
    Keep(mDatabaseCard, kAlwaysNone);
}

void MergeDialog::OnKeepImported(wxCommandEvent&) {
    Keep(mImportedCard, kAlwaysNone);
}

void MergeDialog::OnAlwaysKeepDatabase(wxCommandEvent&) {
    Keep(mDatabaseCard, kAlwaysKeepDatabase);
}

void MergeDialog::OnAlwaysKeepImported(wxCommandEvent&) {
    Keep(mImportedCard, kAlwaysKeepImported);
}

void MergeDialog::OnKeepMerged(wxCommandEvent&) {
    MergedFields fields;
    fields.front = mMerged.front->GetValue();
    fields.back = mMerged.back->GetValue();
    fields.author = mMerged.author->GetValue();
    // The order is passed on as text; BuildMergedCard decides whether it reads as a number.
    fields.introductionOrder = mMerged.order->GetValue();
    fields.forwardX = mMerged.forwardX->GetValue();
    fields.reverseX = mMerged.reverseX->GetValue();
    FlashCard merged;
    wxString message;
    // The fields build on the imported card. A nonzero result names the refused field, and the
    // message explains why.
    const std::uint32_t refused = BuildMergedCard(mImportedCard, fields, merged, message);
    if (refused != 0) {
        wxMessageBox(message, "Message", wxOK | wxCENTRE);
        // A refused Front or Back selects that field; any other refusal selects the order field.
        // The dialog stays open so the user can correct it.
        wxTextCtrl* field = refused == kMergeFront  ? mMerged.front
                            : refused == kMergeBack ? mMerged.back
                                                    : mMerged.order;
        field->SetFocus();
        field->SelectAll();
        return;
    }
    Keep(merged, kAlwaysNone);
}

bool MergeDialog::ConfirmStopImport() {
    // Declining the confirmation box leaves the dialog open and returns false.
    if (wxMessageBox(_("Do you want to stop importing cards now?"), _("Stop Import?"), wxOK | wxCANCEL) != wxOK) {
        return false;
    }
    FinishDialog(*this, wxCANCEL);
    return true;
}

void MergeDialog::OnStopImport(wxCommandEvent&) {
    ConfirmStopImport();
}

void MergeDialog::OnClose(wxCloseEvent& event) {
    // The close box is refused only when the user declines to stop and the close event allows a
    // veto.
    if (!ConfirmStopImport() && event.CanVeto()) event.Veto();
}

}  // namespace dorvane
