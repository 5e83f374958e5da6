/*
 * Supplies the data behind a virtual card list. ReadCardListRows fills the ROWID vector in the
 * order of the chosen column. CardRowCache turns a painted row number into a card, reading it only
 * on a miss. KeptSelection finds noted ROWIDs again among re-read rows.
 */
#include "shell/CardListRows.h"

#include <algorithm>

#include "store/CardDatabase.h"

namespace dorvane {

wxString CardListSortText(int column) {
    switch (column) {
        case 0: return "IntroductionOrder";
        case 1: return "Front";
        case 2: return "Back";
        default: return wxString();
    }
}

wxString CardListColumnsKey(const wxString& parentClassName) {
    return parentClassName + "CardListColumns";
}

wxString CardCellText(const FlashCard& card, int column) {
    switch (column) {
        case 0: return wxString::Format("%i", static_cast<int>(card.IntroductionOrder));
        case 1: return card.Front;
        case 2: return card.Back;
        default: return wxString();
    }
}

wxString UnreadableCardText() {
    return "Error: contact technical support";
}

void ReadCardListRows(CardDatabase* database, const CardListQuery& query, std::vector<std::int64_t>& rows) {
    rows.clear();
    // Returns before touching the database, so rows stays cleared.
    if (!database || (!query.categoryMode && query.searchText.empty())) return;
    std::int32_t count = 0;
    // The total card count is an upper bound for either query. A failed count only skips the
    // reserve.
    if (database->CountAllCards(count) == 0 && count > 0) rows.reserve(static_cast<std::size_t>(count));
    const wxString order = CardListSortText(query.sortColumn);
    if (query.categoryMode) {
        database->ReadRowIdsByCategory(rows, query.categoryId, order);
    } else {
        database->SearchRowIds(rows, query.searchText, order);
    }
}

const FlashCard* CardRowCache::Get(CardDatabase* database, long row, std::int64_t rowId, long top, long perPage) {
    const auto found = mCards.find(row);
    if (found != mCards.end()) return &found->second;
    // Trimming happens before the insert, so the card read now is never dropped, even when row
    // lies outside the kept window.
    Trim(top, perPage);
    if (!database || database->ReadFlashCardByRowId(mRead, rowId) != 0 || mRead.empty()) return nullptr;
    FlashCard& card = mCards[row];
    // The first card read is moved out, and mRead keeps its storage for the next miss.
    card = std::move(mRead.front());
    return &card;
}

void CardRowCache::Trim(long top, long perPage) {
    // Kept: rows top - perPage + 1 to top + 2 * perPage.
    mCards.erase(mCards.begin(), mCards.upper_bound(top - perPage));
    // With top 100 and perPage 20, the first erase drops keys up to 80 and this one drops keys
    // from 141, which keeps rows 81 to 140.
    mCards.erase(mCards.lower_bound(top + 2 * perPage + 1), mCards.end());
}

KeptSelection::Placement KeptSelection::Place(const std::vector<std::int64_t>& rows) const {
    Placement placement;
    if (IsEmpty()) return placement;
    // A sorted copy, because the method is const; mSelected keeps the order in which cards were
    // added.
    std::vector<std::int64_t> selected(mSelected);
    std::sort(selected.begin(), selected.end());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int64_t rowId = rows[i];
        if (!selected.empty() && std::binary_search(selected.begin(), selected.end(), rowId))
            placement.selectedRows.push_back(static_cast<long>(i));
        // Rows are scanned upward, so selectedRows comes out ascending. If a ROWID appears twice,
        // the focus goes to its last row.
        if (mHasFocused && rowId == mFocused) placement.focusedRow = static_cast<long>(i);
    }
    return placement;
}

}  // namespace dorvane
