#include "store/ScheduleRows.h"

#include <limits>

#include <sqlite3.h>

#include "store/CardDatabase.h"
#include "store/DatabaseTime.h"
#include "store/Statement.h"

namespace dorvane {
namespace {

// The columns of one direction, and the blanks of the store's own forward
// texts ("AND  Introduced"), so that the count shares the store's statement.
struct DirectionColumns {
    const char* excluded;
    const char* introduced;
    const char* nextReview;
    const char* lastReview;
    const char* interval;
};

const DirectionColumns kForward = {"ForwardX", " Introduced", "NextReview", "LastReview", "ReviewInterval"};
const DirectionColumns kReverse = {"ReverseX", "RIntroduced", "RNextReview", "RLastReview", "RReviewInterval"};

// "CategoryId = ? AND ForwardX = 0 AND  Introduced = 1 AND NextReview < ?"
wxString DueCondition(const DirectionColumns& c) {
    return wxString::Format("CategoryId = ? AND %s = 0 AND %s = 1 AND %s < ?", c.excluded, c.introduced,
                            c.nextReview);
}

// The texts of one direction's statements, made once.
struct DirectionSql {
    explicit DirectionSql(const DirectionColumns& c) {
        const wxString condition = DueCondition(c);
        const wxString columns = wxString::Format("ROWID, %s, %s, %s", c.nextReview, c.lastReview, c.interval);
        count = "SELECT count(*) FROM Cards WHERE " + condition;
        scan = "SELECT " + columns + " FROM Cards NOT INDEXED WHERE " + condition;
        range = wxString::Format("SELECT %s FROM Cards WHERE %s AND %s >= ? ORDER BY %s", columns, condition,
                                 c.nextReview, c.nextReview);
        // The due test as an expression means what it means as a
        // condition; a NULL, as there, is no.
        card = wxString::Format("SELECT %s, typeof(%s) = 'integer', %s FROM Cards WHERE CardId = ?", columns,
                                c.nextReview, condition);
    }
    wxString count;  // 1 category, 2 cutoff
    wxString scan;   // the same
    wxString range;  // 1 category, 2 cutoff, 3 from
    wxString card;   // 1 category, 2 cutoff, 3 card id
};

const DirectionSql& SqlOf(bool reverse) {
    static const DirectionSql forward(kForward);
    static const DirectionSql backward(kReverse);
    return reverse ? backward : forward;
}

// A scan of the table costs about as much as reading this many times fewer
// rows in the index's order (measured on 500,000 cards of short texts).
constexpr std::int64_t kScanCostRatio = 7;

int StepOneInt64(Statement& s, std::int64_t& value) {
    if (s.Step("ReadScheduleRows") != 0 || s.IsAtEnd()) return -1;
    value = s.ColumnInt64(0);
    return 0;
}

}  // namespace

int ReadScheduleRows(Statement& s, ScheduleColumns& rows, bool& whole) {
    auto lock = s.Lock();
    if (!s.Usable()) return s.Refused();
    // Held once here instead of once in each call below.
    sqlite3_stmt* h = s.mpStmt;
    const Statement::ConnectionHold hold(h);
    // Stepped here, not through Step, which costs more than a row's reading;
    // the outcome is noted once, at the end, as Step would have left it.
    for (;;) {
        const int rc = sqlite3_step(h);
        if (rc != SQLITE_ROW) {
            NoteStoreResult(s.GetDatabase(), rc);
            s.mAtEnd = rc == SQLITE_DONE;
            return rc == SQLITE_DONE ? 0 : -1;
        }
        ScheduleRow row;
        row.RowId = sqlite3_column_int64(h, 0);
        // The type first: reading the value may convert it.
        if (sqlite3_column_type(h, 1) != SQLITE_INTEGER) whole = false;
        row.NextReview = sqlite3_column_int64(h, 1);
        row.LastReview = StoredSeconds(sqlite3_column_int64(h, 2));
        row.ReviewInterval = static_cast<float>(sqlite3_column_double(h, 3));
        rows.Append(row);
    }
}

int ReadDueScheduleRows(CardDatabase& db, bool reverse, std::int32_t category, std::int64_t before,
                        ScheduleColumns& rows, bool& whole) {
    rows.Release();
    whole = true;
    const DirectionSql& sql = SqlOf(reverse);

    std::int64_t count = 0;
    std::int64_t lastRowId = 0;
    {
        Statement s(&db, db.PrepareCached(sql.count));
        if (s.BindInt(1, category) || s.BindInt64(2, before) || StepOneInt64(s, count)) return -1;
    }
    if (count == 0) return 0;
    {
        // The largest ROWID stands for the table's size: it takes no pass
        // over the table to read.
        Statement s(&db, db.PrepareCached("SELECT max(ROWID) FROM Cards"));
        if (StepOneInt64(s, lastRowId)) return -1;
    }
    rows.Reserve(static_cast<std::size_t>(count));
    if (count * kScanCostRatio < lastRowId)
        return AppendDueScheduleRows(db, reverse, category, std::numeric_limits<std::int64_t>::min(), before, rows,
                                     whole);

    Statement s(&db, db.PrepareCached(sql.scan));
    if (s.BindInt(1, category) || s.BindInt64(2, before) || ReadScheduleRows(s, rows, whole)) return -1;
    rows.SortFromRowIdOrder();
    return 0;
}

int AppendDueScheduleRows(CardDatabase& db, bool reverse, std::int32_t category, std::int64_t from,
                          std::int64_t before, ScheduleColumns& rows, bool& whole) {
    Statement s(&db, db.PrepareCached(SqlOf(reverse).range));
    if (s.BindInt(1, category) || s.BindInt64(2, before) || s.BindInt64(3, from)) return -1;
    return ReadScheduleRows(s, rows, whole);
}

int ReadCardScheduleRow(CardDatabase& db, bool reverse, const CardId& id, std::int32_t category,
                        std::int64_t before, ScheduleRow& row, bool& found, bool& due, bool& whole) {
    Statement s(&db, db.PrepareCached(SqlOf(reverse).card));
    if (s.BindInt(1, category) || s.BindInt64(2, before) || s.BindCardId(3, id)) return -1;
    auto lock = s.Lock();
    if (s.Step("ReadCardScheduleRow") != 0) return -1;
    found = !s.IsAtEnd();
    due = found && s.ColumnInt(5) != 0;
    whole = !due || s.ColumnInt(4) != 0;
    if (!found) return 0;
    row.RowId = s.ColumnInt64(0);
    row.NextReview = s.ColumnInt64(1);
    row.LastReview = StoredSeconds(s.ColumnInt64(2));
    row.ReviewInterval = static_cast<float>(s.ColumnDouble(3));
    return 0;
}

}  // namespace dorvane
