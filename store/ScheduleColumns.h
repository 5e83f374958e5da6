#pragma once
// Schedule rows of one direction kept in the order of the store's
// next-review index (next review, then ROWID), column by column, 24 bytes a
// row: a walk over the rows before a cutoff reads only the last reviews and
// intervals, a third of the memory. A row taken out leaves its slot, noted
// as dead, until enough have gathered to close the gaps in one pass: taking
// a row out of the middle of half a million would move megabytes each time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dorvane {

// One row.
struct ScheduleRow {
    std::int64_t RowId = 0;
    // Stored seconds.
    std::int64_t NextReview = 0;
    // Stored seconds as the store reads a time back (StoredSeconds).
    std::int32_t LastReview = 0;
    float ReviewInterval = 0.0f;
};

struct ScheduleColumns {
    std::vector<std::int64_t> RowIds;
    std::vector<std::int64_t> NextReviews;
    std::vector<std::int32_t> LastReviews;
    std::vector<float> ReviewIntervals;
    // The slots of rows taken out, rising; their values keep the order.
    std::vector<std::size_t> Dead;

    std::size_t Slots() const { return RowIds.size(); }
    // The rows held.
    std::size_t Size() const { return Slots() - Dead.size(); }
    bool IsDead(std::size_t slot) const;
    ScheduleRow At(std::size_t slot) const {
        return {RowIds[slot], NextReviews[slot], LastReviews[slot], ReviewIntervals[slot]};
    }
    // The slots of the rows whose next review is before the cutoff are the
    // first this many.
    std::size_t EndBefore(std::int64_t before) const;
    // The rows whose next review is before the cutoff.
    std::size_t CountBefore(std::int64_t before) const;
    // The slot of the row with the ROWID, looked for at the hinted slot
    // first; Slots() when it is not held.
    std::size_t Find(std::int64_t rowId, std::size_t hint) const;

    // Appends with a quarter more room at a time, not twice as much: the
    // rows of a large category are kept for a whole session.
    void Append(const ScheduleRow& row);
    // Puts the row in its place in the index's order.
    void Insert(const ScheduleRow& row);
    // Takes the row out; slots change only when the gaps are closed.
    void Erase(std::size_t slot);
    void Reserve(std::size_t rows);
    // Empties it and lets go of the memory.
    void Release();
    std::size_t Bytes() const;
    // Puts rows appended in ROWID order into the index's order, with at
    // most 16 bytes a row of room meanwhile.
    void SortFromRowIdOrder();

private:
    // Closes the gaps of the dead rows and gives back room that is a good
    // deal more than the rows need.
    void Compact();
};

}  // namespace dorvane
