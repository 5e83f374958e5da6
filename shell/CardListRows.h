#pragma once
// The window-free half of the card list: which ROWIDs it shows, the small
// cache of cards around the visible page, the texts of its cells and the
// selection it keeps across a re-sort.
#include <cstdint>
#include <map>
#include <vector>

#include <wx/string.h>

#include "store/FlashCard.h"

namespace dorvane {

class CardDatabase;

// Columns "#" (introduction order), "Front" and "Back".
inline constexpr int kCardListColumnCount = 3;

// The ORDER BY text of a column: "IntroductionOrder", "Front", "Back"; empty
// for any other column.
wxString CardListSortText(int column);

// Where a card list keeps its column widths: its parent window's run-time
// class name followed by "CardListColumns".
wxString CardListColumnsKey(const wxString& parentClassName);

// What a cell shows: the introduction order as a number, the front, the
// back; nothing for any other column.
wxString CardCellText(const FlashCard& card, int column);

// What every cell of a row shows when its card cannot be read.
wxString UnreadableCardText();

// What a card list shows: every card of one category, or every card of any
// category whose texts hold the search text.
struct CardListQuery {
    bool categoryMode = false;
    std::int32_t categoryId = -1;
    wxString searchText;
    int sortColumn = 0;
};

// Replaces rows with the ROWIDs that the query selects, in its sort order.
// No database, or an empty search text in search mode, gives no rows and
// reads nothing; failed reads are not reported: the rows read before the
// failure stay.
void ReadCardListRows(CardDatabase* database, const CardListQuery& query, std::vector<std::int64_t>& rows);

// Cards by row number, read one at a time as the list paints them. A miss
// first trims the cache to the rows from one page above to two pages below
// the top visible row, so it never holds much more than three pages.
class CardRowCache {
public:
    void Clear() { mCards.clear(); }
    std::size_t Size() const { return mCards.size(); }
    bool Contains(long row) const { return mCards.count(row) != 0; }

    // The card of row (whose ROWID is rowId), from the cache or read from
    // the database; null when it cannot be read, and nothing is cached then
    // so the next request reads again. The pointer is good until the next
    // call.
    const FlashCard* Get(CardDatabase* database, long row, std::int64_t rowId, long top, long perPage);

    // Drops every row numbered top - perPage or less and every row numbered
    // top + 2 * perPage + 1 or more.
    void Trim(long top, long perPage);

private:
    std::map<long, FlashCard> mCards;
    FlashCardList mRead;  // reused by every read
};

// The selected and focused cards of a list, by ROWID, noted before a reload
// that changes the rows' order and found again in the new rows.
class KeptSelection {
public:
    void AddSelected(std::int64_t rowId) { mSelected.push_back(rowId); }
    void SetFocused(std::int64_t rowId) {
        mFocused = rowId;
        mHasFocused = true;
    }
    // Nothing selected and nothing focused.
    bool IsEmpty() const { return mSelected.empty() && !mHasFocused; }

    struct Placement {
        std::vector<long> selectedRows;  // ascending
        long focusedRow = -1;            // -1: the focused card is not among the rows
    };
    // The rows of the new order that hold the noted cards: one sort of the
    // noted ROWIDs, then a binary search per row.
    Placement Place(const std::vector<std::int64_t>& rows) const;

private:
    std::vector<std::int64_t> mSelected;
    std::int64_t mFocused = 0;
    bool mHasFocused = false;
};

}  // namespace dorvane
