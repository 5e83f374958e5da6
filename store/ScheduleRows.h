#pragma once
// The schedules that the choice of the next card weighs, read from the store
// for one direction of one category: the ROWID, the stored next review, the
// last review and the interval of each introduced, not excluded card whose
// stored next review lies before a cutoff (stored seconds), in the order of
// the store's next-review index (next review, then ROWID), which is the
// order in which the ready cursors walk them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/FlashCard.h"

namespace dorvane {

class CardDatabase;
class Statement;

// One row.
struct ScheduleRow {
    std::int64_t RowId = 0;
    // Stored seconds; see `whole` below for a value that is no integer.
    std::int64_t NextReview = 0;
    // Stored seconds as the store reads a time back (its low 32 bits).
    std::int32_t LastReview = 0;
    float ReviewInterval = 0.0f;
};

// Rows column by column, 24 bytes a row: a walk over the rows before a
// cutoff reads only the last reviews and intervals, a third of the memory.
struct ScheduleColumns {
    std::vector<std::int64_t> RowIds;
    std::vector<std::int64_t> NextReviews;
    std::vector<std::int32_t> LastReviews;
    std::vector<float> ReviewIntervals;

    std::size_t Size() const { return RowIds.size(); }
    ScheduleRow At(std::size_t i) const { return {RowIds[i], NextReviews[i], LastReviews[i], ReviewIntervals[i]}; }
    // Appends with a quarter more room at a time, not twice as much: the
    // rows of a large category are kept for a whole session.
    void Append(const ScheduleRow& row);
    void Insert(std::size_t at, const ScheduleRow& row);
    void Erase(std::size_t at);
    void Reserve(std::size_t rows);
    // Gives back the room of rows no longer there once it is a good deal
    // more than the rows need.
    void Compact();
    // Empties it and lets go of the memory.
    void Release();
    std::size_t Bytes() const;
    // The rows whose next review is before the cutoff are the first this
    // many (the rows are in the index's order).
    std::size_t CountBefore(std::int64_t before) const;
    // Where the row goes in the index's order.
    std::size_t PlaceOf(const ScheduleRow& row) const;
    // Puts rows appended in ROWID order into the index's order (next review,
    // then ROWID), with at most 16 bytes a row of room meanwhile.
    void SortFromRowIdOrder();
};

// Replaces rows with the category's due rows of the direction before the
// cutoff. Few of them against the table are read in the index's order; many
// are read by one pass over the table in ROWID order and then sorted, since
// the index's order visits the table's pages at random, a page cache's worth
// of them at a time.
int ReadDueScheduleRows(CardDatabase& db, bool reverse, std::int32_t category, std::int64_t before,
                        ScheduleColumns& rows, bool& whole);

// Appends the due rows whose next review is from `from` on and before
// `before`, in the index's order.
int AppendDueScheduleRows(CardDatabase& db, bool reverse, std::int32_t category, std::int64_t from,
                          std::int64_t before, ScheduleColumns& rows, bool& whole);

// One card's row for the direction: found when the card is stored; due when
// it is one of the category's due rows of the direction before the cutoff;
// whole as for ReadScheduleRows.
int ReadCardScheduleRow(CardDatabase& db, bool reverse, const CardId& id, std::int32_t category,
                        std::int64_t before, ScheduleRow& row, bool& found, bool& due, bool& whole);

}  // namespace dorvane
