#include "shell/ui/CardList.h"

#include <algorithm>
#include <optional>

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "store/StoreFailure.h"
#include "store/ui/WindowGeometry.h"
#include "study/ui/EditCardDialog.h"

namespace dorvane {

wxIMPLEMENT_DYNAMIC_CLASS(CardListCtrl, wxListCtrl);

wxString CardListCtrl::OnGetItemText(long item, long column) const {
    CardList* owner = wxDynamicCast(GetParent(), CardList);
    return owner ? owner->GetItemText(item, column) : wxString();
}

wxIMPLEMENT_DYNAMIC_CLASS(CardList, wxPanel);

wxBEGIN_EVENT_TABLE(CardList, wxPanel)
    EVT_LIST_ITEM_ACTIVATED(CardList::kListId, CardList::OnItemActivated)
    EVT_LIST_KEY_DOWN(CardList::kListId, CardList::OnListKeyDown)
    EVT_LIST_COL_CLICK(CardList::kListId, CardList::OnColumnClick)
    EVT_LIST_COL_END_DRAG(CardList::kListId, CardList::OnColumnDragged)
wxEND_EVENT_TABLE()

CardList::CardList() {
    Init();
}

CardList::CardList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    Create(parent, id, pos, size, style);
}

CardList::~CardList() {
    if (mDatabase) mDatabase->RemoveObserver(&mObserver);
    if (mList) SaveListColumnWidths(kAppName, mColumnsKey, mList);
}

void CardList::Init() {
    mList = nullptr;
    mDatabase = nullptr;
    mQuery = CardListQuery();
    mCache.Clear();
    mRows.clear();
    mColumnsKey.clear();
    mFitColumns = false;
}

bool CardList::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) {
    Init();
    if (!wxPanel::Create(parent, id, pos, size, style)) return false;
    CreateControls();
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    mColumnsKey = CardListColumnsKey(parent ? wxString(parent->GetClassInfo()->GetClassName()) : wxString());
    RestoreListColumnWidths(kAppName, mColumnsKey, mList);
    // Columns sized to their short headings would leave the texts cut off
    // beside an empty band, so a first list shares out its width instead.
    mFitColumns = ParseIntList(ReadConfigString(mColumnsKey, wxString())).size() !=
                  static_cast<std::size_t>(kCardListColumnCount);
    mList->Bind(wxEVT_SIZE, &CardList::OnListSize, this);
    return true;
}

void CardList::OnListSize(wxSizeEvent& event) {
    event.Skip();
    if (!mFitColumns) return;
    // Room for seven digits and the cell's margins: a dictionary-sized
    // category numbers its cards past 100,000.
    const int number =
        std::max(mList->GetColumnWidth(0), mList->GetTextExtent("0000000").x + 2 * mList->GetCharWidth());
    const int rest = mList->GetClientSize().x - number - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, mList);
    if (rest < 2) return;
    mList->SetColumnWidth(0, number);
    mList->SetColumnWidth(1, rest / 2);
    mList->SetColumnWidth(2, rest - rest / 2);
}

void CardList::OnColumnDragged(wxListEvent& event) {
    mFitColumns = false;
    event.Skip();
}

void CardList::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    mList = new CardListCtrl(this, kListId, wxDefaultPosition, wxSize(100, 100), wxLC_REPORT | wxLC_VIRTUAL);
    top->Add(mList, 1, wxGROW | wxALL, 5);
    mList->InsertColumn(0, "#", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    mList->InsertColumn(1, "Front", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
    mList->InsertColumn(2, "Back", wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
}

void CardList::SetDatabase(CardDatabase* database) {
    if (database == mDatabase) return;
    if (mDatabase) mDatabase->RemoveObserver(&mObserver);
    mDatabase = database;
    if (mDatabase) mDatabase->AddObserver(&mObserver);
    LoadCategory();
    Reload();
}

void CardList::SetCategoryMode(bool on) {
    if (on == mQuery.categoryMode) return;
    mQuery.categoryMode = on;
    LoadCategory();
    Reload();
}

void CardList::LoadCategory() {
    // A list of search results reads nothing before its first search: the
    // find dialog opens at once even while another program holds the
    // database.
    if (mDatabase && mQuery.categoryMode) mQuery.categoryId = LoadCurrentCategoryId(*mDatabase);
}

void CardList::SetSearchText(const wxString& text) {
    if (text == mQuery.searchText) return;
    mQuery.searchText = text;
    Reload();
}

void CardList::OnDatabaseChanged(ObserverRegistry* registry) {
    if (!mDatabase || registry != static_cast<ObserverRegistry*>(mDatabase)) return;
    LoadCategory();
    Reload();
}

void CardList::Reload() {
    mCache.Clear();
    ReadCardListRows(mDatabase, mQuery, mRows);
    if (!mList) return;
    mList->SetItemCount(static_cast<long>(mRows.size()));
    mList->Refresh(true);
}

const FlashCard* CardList::GetCachedCard(long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= mRows.size()) return nullptr;
    return mCache.Get(mDatabase, row, mRows[static_cast<std::size_t>(row)], mList->GetTopItem(),
                      mList->GetCountPerPage());
}

wxString CardList::GetItemText(long row, long column) {
    const FlashCard* card = GetCachedCard(row);
    return card ? CardCellText(*card, static_cast<int>(column)) : UnreadableCardText();
}

long CardList::FirstFocusedSelectedRow() const {
    if (!mList) return -1;
    const long focused = mList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused < 0 || !mList->GetItemState(focused, wxLIST_STATE_SELECTED)) return -1;
    return focused;
}

bool CardList::HasFocusedSelectedRow() const {
    return FirstFocusedSelectedRow() >= 0;
}

bool CardList::HasSelectedRow() const {
    return mList && mList->GetSelectedItemCount() > 0;
}

void CardList::EditSelectedCard() {
    const long row = FirstFocusedSelectedRow();
    if (row < 0) return;
    // A copy: the editor's notification reloads the list, which empties the
    // cache that the card came from.
    if (const FlashCard* card = GetCachedCard(row)) EditCard(this, mDatabase, FlashCard(*card));
}

void CardList::OnItemActivated(wxListEvent& event) {
    if (const FlashCard* card = GetCachedCard(event.GetIndex())) EditCard(this, mDatabase, FlashCard(*card));
}

std::vector<long> CardList::SelectedRows() const {
    std::vector<long> rows;
    if (!mList) return rows;
    const std::size_t count = static_cast<std::size_t>(mList->GetSelectedItemCount());
    rows.reserve(count);
    // Stops at the last selected row: each step looks a row up in the
    // toolkit's selection, which is slow for long selections.
    for (long row = -1; rows.size() < count && (row = mList->GetNextItem(row, wxLIST_NEXT_ALL,
                                                                            wxLIST_STATE_SELECTED)) >= 0;)
        rows.push_back(row);
    return rows;
}

void CardList::SelectRows(const std::vector<long>& rows) {
    const std::size_t count = static_cast<std::size_t>(mList->GetItemCount());
    if (rows.size() * 2 <= count) {
        for (long row : rows) mList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        return;
    }
    // The toolkit keeps the rows whose state differs from a default and
    // searches them one by one, so most rows are selected by selecting all
    // and clearing the few others.
    mList->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    std::size_t next = 0;
    for (std::size_t row = 0; row < count; ++row) {
        if (next < rows.size() && static_cast<std::size_t>(rows[next]) == row) {
            ++next;
        } else {
            mList->SetItemState(static_cast<long>(row), 0, wxLIST_STATE_SELECTED);
        }
    }
}

void CardList::DeleteSelectedCards() {
    const std::vector<long> selected = SelectedRows();
    if (selected.empty() || !mDatabase) return;
    wxMessageDialog question(this, "Do you really want to delete the selected card(s)?", "Delete Card(s)",
                             wxOK | wxCANCEL | wxICON_EXCLAMATION);
    if (question.ShowModal() != wxID_OK) return;
    // The lists read their rows again afterwards, a search list every card's
    // texts: seconds on a large database. Off before a box that waits for
    // the user.
    std::optional<wxBusyCursor> busy(std::in_place);
    StoreFailure failure = StoreFailure::None;
    std::int64_t changesBefore = 0;
    mDatabase->GetTotalChanges(changesBefore);
    {
        // One commit for the whole selection instead of one per card, which
        // would take minutes for a large one.
        CardDatabase::Transaction transaction(*mDatabase);
        for (long row : selected) {
            if (mDatabase->CardDeleteByRowId(mRows[static_cast<std::size_t>(row)]) != 0 &&
                failure == StoreFailure::None)
                failure = mDatabase->GetLastFailure();
        }
        if (transaction.IsActive() && transaction.Commit() != 0 && failure == StoreFailure::None)
            failure = mDatabase->GetLastFailure();
    }
    std::int64_t changesAfter = changesBefore;
    mDatabase->GetTotalChanges(changesAfter);
    // With nothing deleted because another program holds the database, the
    // views keep what they show: reading it again would fail as well.
    if (failure != StoreFailure::Busy || changesAfter != changesBefore) {
        mList->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        mDatabase->NotifyObservers();
    }
    busy.reset();
    // Other failures stay silent: the list shows what is left. Another
    // program holding the database leaves the list as it was, and may let
    // go of it soon.
    if (failure == StoreFailure::Damaged || failure == StoreFailure::Busy) {
        wxMessageBox(StoreFailureText(mDatabase, failure, _("The card(s) cannot be deleted from the database.")),
                     _("Error"), wxOK | wxCENTRE | wxICON_ERROR, this);
    }
}

void CardList::OnListKeyDown(wxListEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE) {
        DeleteSelectedCards();
    } else {
        event.Skip();
    }
}

void CardList::OnColumnClick(wxListEvent& event) {
    const int column = event.GetColumn();
    if (CardListSortText(column).empty()) return;  // a click beside the columns
    // Sorting a large category's rows takes most of a second.
    wxBusyCursor busy;
    KeptSelection kept;
    for (long row : SelectedRows()) kept.AddSelected(mRows[static_cast<std::size_t>(row)]);
    const long focused = mList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused >= 0) kept.SetFocused(mRows[static_cast<std::size_t>(focused)]);
    // Cleared at once rather than row by row: the same result, without a
    // refresh per selected row.
    mList->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);

    mQuery.sortColumn = column;
    Reload();
    if (kept.IsEmpty()) return;

    const KeptSelection::Placement placement = kept.Place(mRows);
    SelectRows(placement.selectedRows);
    if (placement.focusedRow >= 0) {
        mList->SetItemState(placement.focusedRow, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
        mList->EnsureVisible(placement.focusedRow);
    }
}

}  // namespace dorvane
