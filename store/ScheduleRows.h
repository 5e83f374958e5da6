#pragma once
// The schedules that the choice of the next card weighs, read from the store
// for one direction of one category: the ROWID, the stored next review, the
// last review and the interval of each introduced, not excluded card whose
// stored next review lies before a cutoff (stored seconds), in the order of
// the store's next-review index (next review, then ROWID), which is the
// order in which the ready cursors walk them.
#include <cstdint>

#include "store/FlashCard.h"
#include "store/ScheduleColumns.h"

namespace dorvane {

class CardDatabase;
class Statement;

// Steps the statement to its end and appends each row, whose columns are
// 0 ROWID, 1 next review, 2 last review, 3 interval. whole becomes false
// when a next review is stored as a fraction (another program's writing):
// SQLite orders such a value among the integers by its exact value, which the
// rows here do not keep. -1 on a failed step (the rows read stay).
int ReadScheduleRows(Statement& statement, ScheduleColumns& rows, bool& whole);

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
