/*
 * Lists every category with its card counts, and adds, deletes, renames and makes categories
 * current through buttons, the Delete key and double-clicks. After a change, the command announces
 * it to the database's observers and then refills the list, which rebuilds mRows in row order, so
 * row i of the list is mRows[i]. mColumnsSized keeps FitCurrentRowText idle until Create has given
 * the columns their final widths. Create restores the stored window geometry and column widths
 * after the first fill, and Finish stores them again when the dialog is closed or cancelled.
 */
#include "shell/ui/ManageCategoriesDialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "shell/CategoryManagement.h"
#include "shell/ui/UnseenButton.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "store/StoreFailure.h"
#include "store/WindowPlacement.h"
#include "store/ui/InUseBox.h"
#include "store/ui/WindowGeometry.h"
#include "store/TextHelpers.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(ManageCategoriesDialog, wxDialog);

// The close box and the unseen Cancel button both end in Finish, so both paths store the geometry
// and column widths.
wxBEGIN_EVENT_TABLE(ManageCategoriesDialog, wxDialog)
    EVT_CLOSE(ManageCategoriesDialog::OnClose)
    EVT_BUTTON(wxID_CANCEL, ManageCategoriesDialog::OnCancel)
    EVT_LIST_ITEM_ACTIVATED(ManageCategoriesDialog::kListId, ManageCategoriesDialog::OnItemActivated)
    EVT_LIST_KEY_DOWN(ManageCategoriesDialog::kListId, ManageCategoriesDialog::OnListKeyDown)
    EVT_LIST_COL_END_DRAG(ManageCategoriesDialog::kListId, ManageCategoriesDialog::OnColumnDragged)
    EVT_BUTTON(ManageCategoriesDialog::kAddId, ManageCategoriesDialog::AddCategoryPrompt)
    EVT_BUTTON(ManageCategoriesDialog::kDeleteId, ManageCategoriesDialog::DeleteSelectedCategory)
    EVT_BUTTON(ManageCategoriesDialog::kRenameId, ManageCategoriesDialog::RenameSelectedCategory)
    EVT_BUTTON(ManageCategoriesDialog::kSetCurrentId, ManageCategoriesDialog::SetSelectedCategoryCurrent)
wxEND_EVENT_TABLE()

ManageCategoriesDialog::ManageCategoriesDialog() = default;

// Two-step construction: either the default constructor and a later Create, or this one, which
// runs Create at once.
ManageCategoriesDialog::ManageCategoriesDialog(CardDatabase* database, wxWindow* parent, wxWindowID id,
                                               const wxString& caption, const wxPoint& pos, const wxSize& size,
                                               long style) {
    Create(database, parent, id, caption, pos, size, style);
}

namespace {
// How many average characters of a name the list shows at first at most.
constexpr int kNameColumnChars = 40;
// The list draws a cell's text in its column's width less this, and cuts
// with "..." the end of a text that does not fit there.
constexpr int kCellTextMargin = 8;
}  // namespace

// The order matters: the columns are inserted and laid out before the first fill, and stored
// widths are applied only after it, so headers and rows are all known when sizes are chosen.
bool ManageCategoriesDialog::Create(CardDatabase* database, wxWindow* parent, wxWindowID id,
                                    const wxString& caption, const wxPoint& pos, const wxSize& size, long style) {
    mDatabase = database;
    if (!CreateDialogWindow(*this, parent, id, caption, pos, size, style, wxWS_EX_VALIDATE_RECURSIVELY))
        return false;
    CreateControls();
    // Not fitted: the dialog keeps the size its creator gave.
    Centre(wxBOTH);
    // Each column starts out wide enough for its header text.
    mList->InsertColumn(0, _("Category"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    mList->InsertColumn(1, _("Flash Cards"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    mList->InsertColumn(2, _("Forward Ready"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    mList->InsertColumn(3, _("Reverse Ready"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    // Laid out first, so that sizing the columns to their contents sees
    // every row that the dialog shows.
    Layout();
    // A read that fails part way returns non-zero while keeping its rows, so Create also returns
    // false in that case.
    if (RefreshCategoryList(wxString()) != 0) {
        // Set before fitting, since FitCurrentRowText does nothing while this is false. On this
        // path no stored geometry or column widths are applied.
        mColumnsSized = true;
        FitCurrentRowText();
        return false;
    }
    wxString storedGeometry;
    // Read before the restore only to learn whether a geometry was ever stored; that alone decides
    // whether a first width is computed below.
    const bool placedBefore = ReadConfigString(kGeometryKey, &storedGeometry);
    RestoreWindowGeometry(kAppName, kGeometryKey, this);
    RestoreListColumnWidths(kAppName, kColumnsKey, mList);
    // The first time, wide enough for every column (the counts would
    // otherwise hide to the right of the names); later the user's own size.
    if (!placedBefore) {
        // A very long name is cut short in its column rather than widening
        // the dialog to the screen and pushing the counts out of sight.
        const int nameWidth = kNameColumnChars * mList->GetCharWidth();
        // For example, with an average character width of 7 the cap is 280 pixels, so a 500-pixel
        // name column becomes 280.
        if (mList->GetColumnWidth(0) > nameWidth) mList->SetColumnWidth(0, nameWidth);
        int columns = 0;
        // The total width of all four columns, which is the room the counts need beside the names.
        for (int column = 0; column < mList->GetColumnCount(); ++column) columns += mList->GetColumnWidth(column);
        const int width = WidthToShowContent(GetSize().x, mList->GetClientSize().x, columns, wxGetDisplaySize().x);
        // Only a changed width resizes the dialog, lays it out again and centres it at the new
        // size.
        if (width != GetSize().x) {
            SetSize(width, GetSize().y);
            Layout();
            Centre(wxBOTH);
        }
    }
    // The columns have their final widths now, so the current row's text can be cut to fit them.
    mColumnsSized = true;
    FitCurrentRowText();
    return true;
}

void ManageCategoriesDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);
    // Single selection, so the first selected row that SelectedRow finds is the only one. The list
    // takes all the width left over by the buttons.
    mList = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(100, 100), wxLC_REPORT | wxLC_SINGLE_SEL);
    top->Add(mList, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    top->Add(buttons, 0, wxALL, 5);
    const auto addButton = [&](int id, const wxString& label, const wxString& help, int flags) {
        auto* button = new wxButton(this, id, label);
        button->SetHelpText(help);
        button->SetToolTip(help);
        buttons->Add(button, 0, wxEXPAND | flags, 5);
    };
    addButton(kAddId, _("&Add"), _("Add a new category"), wxBOTTOM);
    addButton(kDeleteId, _("&Delete"), _("Deletes the selected category"), wxBOTTOM);
    addButton(kRenameId, _("&Rename"), _("Renames the selected category."), wxBOTTOM);
    addButton(kSetCurrentId, _("&Set as Current"), _("Sets the selected category as the current category."), 0);

    // So that Escape ends the dialog.
    AddUnseenButton(this, wxID_CANCEL, _("&Cancel"));
}

// When the read fails and returns no rows, the list and mRows keep their old contents. When rows
// come back with an error, they are shown and the error is returned. With duplicate names, the
// last matching row is the one selected.
int ManageCategoriesDialog::RefreshCategoryList(const wxString& nameToSelect) {
    if (!mDatabase) return -1;
    std::vector<CategoryTableRow> table;
    const int result = ReadCategoryTable(*mDatabase, Now(), table);
    if (result != 0 && table.empty()) return -1;  // nothing read: the list stays as it was
    // Loaded again on every fill because a command may have changed the current category; adding
    // one, for instance, makes it current.
    mCurrentName = LoadCurrentCategoryName(*mDatabase);
    mList->DeleteAllItems();
    mRows.clear();
    long selected = -1;
    for (const CategoryTableRow& row : table) {
        // The current row's label differs from the bare name, which is why commands look
        // categories up in mRows rather than in the row text.
        const long index = mList->InsertItem(mList->GetItemCount(), CategoryRowLabel(row.category.Name, mCurrentName));
        mList->SetItem(index, 1, wxString::Format("%i", row.cards));
        mList->SetItem(index, 2, wxString::Format("%i", row.forwardReady));
        mList->SetItem(index, 3, wxString::Format("%i", row.reverseReady));
        mRows.push_back(row.category);
        if (!nameToSelect.empty() && row.category.Name == nameToSelect) selected = index;
    }
    if (selected >= 0) {
        mList->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // A row added or renamed may lie below the rows on show.
        mList->EnsureVisible(selected);
    }
    // Every row gets its full label above, so the current row is cut again after each fill.
    FitCurrentRowText();
    return result;
}

// Only rows whose name equals mCurrentName are rewritten. For example, a 200-pixel name column
// leaves 192 pixels for the text.
void ManageCategoriesDialog::FitCurrentRowText() {
    if (!mColumnsSized) return;
    const int width = mList->GetColumnWidth(0) - kCellTextMargin;
    // Measured in the list's font, which it draws its cells in.
    const auto widthOf = [this](const wxString& text) { return mList->GetTextExtent(text).x; };
    for (std::size_t row = 0; row < mRows.size(); ++row) {
        if (mRows[row].Name != mCurrentName) continue;
        const wxString& name = mRows[row].Name;
        mList->SetItemText(static_cast<long>(row), CategoryRowLabelInWidth(name, mCurrentName, width, widthOf));
    }
}

// Skipped so the list still handles the drag itself; only column 0 holds names.
void ManageCategoriesDialog::OnColumnDragged(wxListEvent& event) {
    event.Skip();
    if (event.GetColumn() == 0) FitCurrentRowText();
}

long ManageCategoriesDialog::SelectedRow() const {
    const long row = mList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // A selection outside mRows counts as no selection, so callers can index mRows once they have
    // checked for -1.
    return row >= 0 && row < static_cast<long>(mRows.size()) ? row : -1;
}

void ManageCategoriesDialog::AddCategoryPrompt(wxCommandEvent&) {
    if (!mDatabase) return;  // the main window without a database: nothing to add to
    const wxString name = wxGetTextFromUser(_("Please enter the name of the category you want to add."),
                                            _("Add Category"), wxString(), this, wxDefaultCoord, wxDefaultCoord,
                                            true);
    // Nothing is announced or refreshed when the add call returns false.
    if (!AddCategoryAndMakeCurrent(*mDatabase, name)) return;
    // Even after a reported success, the store's last failure is checked: Busy shows a box and
    // stops; Damaged shows a box and continues.
    if (TellIfDamagedOrInUse(_("The category \"%s\" cannot be created in the database."), name)) return;
    mDatabase->NotifyObservers();
    // Observers are told first, then the list refills and selects the new name.
    RefreshCategoryList(name);
}

void ManageCategoriesDialog::DeleteSelectedCategory(wxCommandEvent&) { DeleteRow(SelectedRow()); }

void ManageCategoriesDialog::DeleteRow(long row) {
    if (row < 0) {
        wxMessageBox("You must select the category you wish to delete", "Select a Category", wxOK | wxCENTRE);
        return;
    }
    if (wxMessageBox(_("Do you really want to delete the selected category?"), _("Delete Category"),
                     wxOK | wxCANCEL | wxICON_EXCLAMATION, this) != wxOK)
        return;
    // The name is copied out first, so the messages below do not rely on mRows after the call that
    // is handed it.
    const wxString name = mRows[static_cast<std::size_t>(row)].Name;
    const wxString cannotDelete = _("The category \"%s\" cannot be deleted from the database.");
    switch (DeleteEmptyCategory(*mDatabase, mRows, static_cast<std::size_t>(row))) {
        case DeleteOutcome::HoldsCards:
            // The row's text whole, as the list would show it in room enough.
            wxMessageBox(wxString::Format("Cannot delete category \"%s\" because there are flash cards in it",
                                          ShownName(CategoryRowLabel(name, mCurrentName))),
                         "Cannot Delete Category", wxOK | wxCENTRE);
            return;
        // Nothing was deleted, so observers are not told; the list is still refilled unless the
        // database is busy.
        case DeleteOutcome::CountFailed:
            if (TellIfDamagedOrInUse(cannotDelete, name)) return;
            RefreshCategoryList(wxString());
            return;
        // Unless the database is busy, observers are told and the list is refilled, so the views
        // show whatever the store now holds.
        case DeleteOutcome::DeleteFailed:
            if (TellIfDamagedOrInUse(cannotDelete, name)) return;
            mDatabase->NotifyObservers();
            RefreshCategoryList(wxString());
            return;
        case DeleteOutcome::Deleted:
            mDatabase->NotifyObservers();
            RefreshCategoryList(wxString());
            return;
    }
}

void ManageCategoriesDialog::RenameSelectedCategory(wxCommandEvent&) {
    const long row = SelectedRow();
    if (row < 0) {
        wxMessageBox("You must select the category you wish to rename", "Select a Category", wxOK | wxCENTRE);
        return;
    }
    const wxString oldName = mRows[row].Name;
    wxTextEntryDialog entry(this, _("Please enter a new name for the category."), _("Rename Category"), oldName,
                            wxOK | wxCANCEL | wxCENTRE);
    if (entry.ShowModal() != wxID_OK) return;
    const wxString newName = entry.GetValue();
    // The callback runs only when the command asks whether to merge; it returns true only when the
    // user presses OK.
    const RenameOutcome outcome = RenameOrMergeCategory(*mDatabase, oldName, newName, [&] {
        return wxMessageBox(MergeQuestion(oldName, newName), _("Confirm Rename"), wxOK | wxCANCEL | wxCENTRE,
                            this) == wxOK;
    });
    if (outcome == RenameOutcome::Unchanged || outcome == RenameOutcome::Cancelled) return;
    // A failure that is neither Damaged nor Busy shows no box and still goes on to notify and
    // refill, selecting newName.
    if (outcome == RenameOutcome::Failed &&
        TellIfDamagedOrInUse(_("The category \"%s\" cannot be renamed in the database."), oldName))
        return;
    mDatabase->NotifyObservers();
    RefreshCategoryList(newName);
}

void ManageCategoriesDialog::SetSelectedCategoryCurrent(wxCommandEvent&) {
    const long row = SelectedRow();
    if (row < 0) {
        wxMessageBox("You must select the category you wish to switch to", "Set as Current", wxOK | wxCENTRE);
        return;
    }
    MakeRowCurrent(row);
}

void ManageCategoriesDialog::MakeRowCurrent(long row) {
    // Bounds checked here because the index from a double-click comes straight from the list, not
    // through SelectedRow.
    if (row < 0 || row >= static_cast<long>(mRows.size())) return;
    const wxString name = mRows[row].Name;
    StartCommandReads(*mDatabase);
    SaveCurrentCategory(*mDatabase, name);
    // When another program holds the database, a box is shown and nothing is announced or
    // refilled.
    if (TellIfInUse(*mDatabase, this,
                    wxString::Format(_("The category \"%s\" cannot be set as current."), ShownName(name))))
        return;
    // The main window reads the new category's rows and the list counts
    // every category's cards again: about a second on a large database.
    wxBusyCursor busy;
    mDatabase->NotifyObservers();
    RefreshCategoryList(name);
}

void ManageCategoriesDialog::OnItemActivated(wxListEvent& event) { MakeRowCurrent(event.GetIndex()); }

void ManageCategoriesDialog::OnListKeyDown(wxListEvent& event) {
    // Delete removes the selected row after the same confirmation as the button; other keys are
    // skipped, so the list keeps its own navigation.
    if (event.GetKeyCode() == WXK_DELETE) {
        DeleteRow(SelectedRow());
    } else {
        event.Skip();
    }
}

// Returns false, showing nothing, for any failure other than Damaged or Busy. Damaged shows the
// box and returns false; Busy shows it and returns true.
bool ManageCategoriesDialog::TellIfDamagedOrInUse(const wxString& format, const wxString& name) {
    const StoreFailure failure = mDatabase->GetLastFailure();
    if (failure != StoreFailure::Damaged && failure != StoreFailure::Busy) return false;
    TellStoreFailure(*mDatabase, this, wxString::Format(format, ShownName(name)));
    return failure == StoreFailure::Busy;
}

// The geometry and column widths are saved before the dialog ends, and the dialog always ends with
// wxOK, whether closed or cancelled.
void ManageCategoriesDialog::Finish() {
    SaveWindowGeometry(kAppName, kGeometryKey, this);
    SaveListColumnWidths(kAppName, kColumnsKey, mList);
    EndDialog(wxOK);
}

void ManageCategoriesDialog::OnClose(wxCloseEvent&) { Finish(); }

void ManageCategoriesDialog::OnCancel(wxCommandEvent&) { Finish(); }

}  // namespace dorvane
