#pragma once
// A panel with a virtual list of cards in three columns ("#", "Front",
// "Back"). In category mode it shows the current category's cards (the main
// window's list view); in search mode, the state after creation, every card
// whose texts hold the search text (the find dialog). It holds only the
// cards' ROWIDs and reads a card when the list paints its row. Clicking a
// header sorts by that column, activating a row opens the card in the
// editor, and the Delete key deletes the selected cards after asking.
//
// While it has a database it observes it and reloads on every notification
// from it. Its column widths are kept under its parent window's run-time
// class name followed by "CardListColumns", so the parent should be the
// window that owns the list (the main window, the find dialog). Until widths
// are stored, the front and back columns share the list's width.
#include <cstdint>
#include <vector>

#include <wx/listctrl.h>
#include <wx/panel.h>

#include "shell/CardListRows.h"
#include "store/Observer.h"

namespace dorvane {

class CardDatabase;

// The list control of a CardList: a virtual report list that asks the
// CardList, its parent, for the text of each cell.
class CardListCtrl : public wxListCtrl {
    wxDECLARE_DYNAMIC_CLASS(CardListCtrl);

public:
    CardListCtrl() = default;
    CardListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
        : wxListCtrl(parent, id, pos, size, style) {}

protected:
    wxString OnGetItemText(long item, long column) const override;
};

class CardList : public wxPanel {
    wxDECLARE_DYNAMIC_CLASS(CardList);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kListId = 10093;

    CardList();
    CardList(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~CardList() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Not owned. A different database moves the observer to it, reads the
    // current category and reloads; null leaves the list empty.
    void SetDatabase(CardDatabase* database);
    CardDatabase* GetDatabase() const { return mDatabase; }
    // Each reloads only when the value changes (texts compared exactly).
    void SetCategoryMode(bool on);
    void SetSearchText(const wxString& text);
    bool IsCategoryMode() const { return mQuery.categoryMode; }
    const wxString& GetSearchText() const { return mQuery.searchText; }
    int GetSortColumn() const { return mQuery.sortColumn; }

    // Reads the rows again and repaints.
    void Reload();

    // The text of a cell; every cell of a card that cannot be read shows
    // UnreadableCardText().
    wxString GetItemText(long row, long column);

    // Some row is both focused and selected; some row is selected.
    bool HasFocusedSelectedRow() const;
    bool HasSelectedRow() const;
    // Opens the focused and selected card in the card editor.
    void EditSelectedCard();
    // Asks, then deletes every selected card and notifies the observers.
    void DeleteSelectedCards();

    CardListCtrl* GetListCtrl() const { return mList; }
    std::size_t GetRowCount() const { return mRows.size(); }
    // The ROWID that a row shows.
    std::int64_t GetRowId(long row) const { return mRows.at(static_cast<std::size_t>(row)); }
    const wxString& GetColumnsKey() const { return mColumnsKey; }
    std::size_t GetCachedCardCount() const { return mCache.Size(); }

    void OnItemActivated(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnColumnDragged(wxListEvent& event);

private:
    void Init();
    void CreateControls();
    void OnDatabaseChanged(ObserverRegistry* registry);
    // The current category, for a list that shows one.
    void LoadCategory();
    const FlashCard* GetCachedCard(long row);
    long FirstFocusedSelectedRow() const;
    // The selected rows, ascending; selects the given ascending rows.
    std::vector<long> SelectedRows() const;
    void SelectRows(const std::vector<long>& rows);
    void OnListSize(wxSizeEvent& event);

    CardListCtrl* mList = nullptr;
    CardDatabase* mDatabase = nullptr;
    CardListQuery mQuery;
    CardRowCache mCache;
    std::vector<std::int64_t> mRows;
    ForwardingObserver<CardList> mObserver{this, &CardList::OnDatabaseChanged};
    wxString mColumnsKey;
    // No widths were stored: the front and back columns share the list's
    // width until the user drags a column border.
    bool mFitColumns = false;
};

}  // namespace dorvane
