/*
 * Keeps the four columns of the schedule rows sorted by next review and then ROWID, and marks
 * taken-out rows in the rising Dead list instead of moving them. Insert finds a row's place by
 * binary search and shifts the later dead slot numbers. Erase only marks a slot, and once enough
 * are dead Compact closes every gap column by column in one pass. SortFromRowIdOrder sorts the
 * slot numbers of rows appended in ROWID order, then gathers each column through that order.
 */
#include "store/ScheduleColumns.h"

#include <algorithm>
#include <climits>

namespace dorvane {
namespace {

// Slots i and j in the index's order.
bool Before(const ScheduleColumns& c, std::size_t i, std::size_t j) {
    // Ties on next review fall to the ROWID, so this is a strict order that std::sort can use.
    return c.NextReviews[i] < c.NextReviews[j] || (c.NextReviews[i] == c.NextReviews[j] && c.RowIds[i] < c.RowIds[j]);
}

// column[i] := column[order[i]], with one column's room meanwhile.
template <class T>
void Gather(std::vector<T>& column, const std::vector<std::uint64_t>& order) {
    std::vector<T> sorted;
    sorted.reserve(column.size());
    for (std::uint64_t i : order) sorted.push_back(column[i]);
    // The old storage moves into sorted and is freed when sorted goes out of scope, so at most one
    // extra column exists at a time.
    column.swap(sorted);
}

// Keeps the slots that are not dead, in order; then room of their size when
// the room is more than the rows and three fifths.
template <class T>
void Close(std::vector<T>& column, const std::vector<std::size_t>& dead) {
    // Needs at least one dead slot: the first kept value after it lands there. Example: 6 slots
    // with dead {1, 3} copy 2 to 1, then 4 and 5 to 2 and 3, leaving 4 slots.
    std::size_t to = dead.front();
    for (std::size_t d = 0; d < dead.size(); ++d) {
        const std::size_t end = d + 1 < dead.size() ? dead[d + 1] : column.size();
        for (std::size_t from = dead[d] + 1; from < end; ++from) column[to++] = column[from];
    }
    column.resize(to);
    // With 1,000 rows left, room above 1,664 is given back: the copy holds the rows, and swapping
    // it in frees the old storage.
    if (column.capacity() > to + to * 3 / 5 + 64) std::vector<T>(column).swap(column);
}

template <class T>
void InsertAt(std::vector<T>& column, std::size_t at, const T& value) {
    column.insert(column.begin() + static_cast<std::ptrdiff_t>(at), value);
}

}  // namespace

// Dead is kept rising, which the binary search needs.
bool ScheduleColumns::IsDead(std::size_t slot) const { return std::binary_search(Dead.begin(), Dead.end(), slot); }

std::size_t ScheduleColumns::EndBefore(std::int64_t before) const {
    // Dead slots keep their next review, so the column stays sorted across them; the count
    // includes dead slots.
    return static_cast<std::size_t>(std::lower_bound(NextReviews.begin(), NextReviews.end(), before) -
                                    NextReviews.begin());
}

std::size_t ScheduleColumns::CountBefore(std::int64_t before) const {
    const std::size_t end = EndBefore(before);
    // lower_bound on Dead gives how many dead slots lie below end. Example: end 10 with dead {2,
    // 7, 12} gives 10 - 2 = 8.
    return end - static_cast<std::size_t>(std::lower_bound(Dead.begin(), Dead.end(), end) - Dead.begin());
}

std::size_t ScheduleColumns::Find(std::int64_t rowId, std::size_t hint) const {
    // A hint past the end, at a dead slot or at another ROWID falls through to a scan from slot 0
    // that skips dead slots.
    if (hint < Slots() && RowIds[hint] == rowId && !IsDead(hint)) return hint;
    for (std::size_t slot = 0; slot < Slots(); ++slot)
        if (RowIds[slot] == rowId && !IsDead(slot)) return slot;
    return Slots();
}

void ScheduleColumns::Append(const ScheduleRow& row) {
    // Example: with 1,000 slots full, room grows to 1,314; Reserve sets all four columns, so
    // checking RowIds alone is enough.
    if (Slots() == RowIds.capacity()) Reserve(Slots() + Slots() / 4 + 64);
    RowIds.push_back(row.RowId);
    NextReviews.push_back(row.NextReview);
    LastReviews.push_back(row.LastReview);
    ReviewIntervals.push_back(row.ReviewInterval);
}

void ScheduleColumns::Insert(const ScheduleRow& row) {
    // Starts at the first slot whose next review is not less, dead slots included, then passes
    // equal next reviews with smaller ROWIDs.
    std::size_t at = EndBefore(row.NextReview);
    while (at < Slots() && NextReviews[at] == row.NextReview && RowIds[at] < row.RowId) ++at;
    if (Slots() == RowIds.capacity()) Reserve(Slots() + Slots() / 4 + 64);
    InsertAt(RowIds, at, row.RowId);
    InsertAt(NextReviews, at, row.NextReview);
    InsertAt(LastReviews, at, row.LastReview);
    InsertAt(ReviewIntervals, at, row.ReviewInterval);
    // Each dead slot at or after the new row moved up by one; shifting them all alike keeps Dead
    // rising.
    for (std::size_t& slot : Dead)
        if (slot >= at) ++slot;
}

void ScheduleColumns::Erase(std::size_t slot) {
    // The slot's values stay in the columns, so the order that EndBefore relies on still holds.
    Dead.insert(std::lower_bound(Dead.begin(), Dead.end(), slot), slot);
    // A few per cent of dead slots at most: the walk still passes them.
    if (Dead.size() > 64 + Slots() / 32) Compact();
}

void ScheduleColumns::Compact() {
    if (Dead.empty()) return;
    Close(RowIds, Dead);
    Close(NextReviews, Dead);
    Close(LastReviews, Dead);
    Close(ReviewIntervals, Dead);
    Dead.clear();
}

void ScheduleColumns::Reserve(std::size_t rows) {
    RowIds.reserve(rows);
    NextReviews.reserve(rows);
    LastReviews.reserve(rows);
    ReviewIntervals.reserve(rows);
}

void ScheduleColumns::Release() {
    // Swapping with an empty vector frees the storage, which clear would keep.
    std::vector<std::int64_t>().swap(RowIds);
    std::vector<std::int64_t>().swap(NextReviews);
    std::vector<std::int32_t>().swap(LastReviews);
    std::vector<float>().swap(ReviewIntervals);
    std::vector<std::size_t>().swap(Dead);
}

std::size_t ScheduleColumns::Bytes() const {
    // Counts capacity, so reserved room and dead slots both show.
    return RowIds.capacity() * sizeof(std::int64_t) + NextReviews.capacity() * sizeof(std::int64_t) +
           LastReviews.capacity() * sizeof(std::int32_t) + ReviewIntervals.capacity() * sizeof(float) +
           Dead.capacity() * sizeof(std::size_t);
}

void ScheduleColumns::SortFromRowIdOrder() {
    const std::size_t n = Slots();
    // The order as slot numbers. When every next review fits in 32 bits, as
    // the store's own times do, and the ROWIDs rise, each key packs the next
    // review above the slot number, and plain numbers sort fastest.
    bool packed = Dead.empty() && n <= UINT32_MAX;
    for (std::size_t i = 0; packed && i < n; ++i) {
        // The packed path does not compact, so with dead slots Dead's numbers would no longer
        // match the gathered columns.
        packed = NextReviews[i] >= INT32_MIN && NextReviews[i] <= INT32_MAX && (i == 0 || RowIds[i - 1] < RowIds[i]);
    }
    std::vector<std::uint64_t> order(n);
    if (packed) {
        for (std::size_t i = 0; i < n; ++i) {
            // Subtracting INT32_MIN maps the signed range onto the unsigned one in the same order:
            // -1 becomes 2,147,483,647 and 0 becomes 2,147,483,648.
            const auto next = static_cast<std::uint32_t>(NextReviews[i] - std::int64_t{INT32_MIN});
            // Equal next reviews fall back to the slot number, which rises with the ROWID.
            order[i] = (std::uint64_t{next} << 32) | i;
        }
        std::sort(order.begin(), order.end());
        // Only the slot number is left for Gather.
        for (std::uint64_t& key : order) key &= 0xFFFFFFFFu;
    } else {
        // Closing the gaps first keeps dead rows out of the order, so Dead is empty after the
        // gather.
        Compact();
        order.resize(Slots());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](std::uint64_t a, std::uint64_t b) { return Before(*this, a, b); });
    }
    Gather(RowIds, order);
    Gather(NextReviews, order);
    Gather(LastReviews, order);
    Gather(ReviewIntervals, order);
}

}  // namespace dorvane
