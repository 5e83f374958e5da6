#include "store/ScheduleRows.h"

#include <algorithm>
#include <climits>
#include <limits>

#include <sqlite3.h>

#include "store/CardDatabase.h"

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

// Rows i and j in the index's order.
bool Before(const ScheduleColumns& c, std::size_t i, std::size_t j) {
    return c.NextReviews[i] < c.NextReviews[j] || (c.NextReviews[i] == c.NextReviews[j] && c.RowIds[i] < c.RowIds[j]);
}

// column[i] := column[order[i]], with one column's room meanwhile.
template <class T>
void Gather(std::vector<T>& column, const std::vector<std::uint64_t>& order) {
    std::vector<T> sorted;
    sorted.reserve(column.size());
    for (std::uint64_t i : order) sorted.push_back(column[i]);
    column.swap(sorted);
}

template <class T>
void ShrinkToFit(std::vector<T>& column) {
    std::vector<T>(column).swap(column);
}

}  // namespace

void ScheduleColumns::Append(const ScheduleRow& row) {
    if (Size() == RowIds.capacity()) Reserve(Size() + Size() / 4 + 64);
    RowIds.push_back(row.RowId);
    NextReviews.push_back(row.NextReview);
    LastReviews.push_back(row.LastReview);
    ReviewIntervals.push_back(row.ReviewInterval);
}

void ScheduleColumns::Insert(std::size_t at, const ScheduleRow& row) {
    if (Size() == RowIds.capacity()) Reserve(Size() + Size() / 4 + 64);
    RowIds.insert(RowIds.begin() + static_cast<std::ptrdiff_t>(at), row.RowId);
    NextReviews.insert(NextReviews.begin() + static_cast<std::ptrdiff_t>(at), row.NextReview);
    LastReviews.insert(LastReviews.begin() + static_cast<std::ptrdiff_t>(at), row.LastReview);
    ReviewIntervals.insert(ReviewIntervals.begin() + static_cast<std::ptrdiff_t>(at), row.ReviewInterval);
}

void ScheduleColumns::Erase(std::size_t at) {
    RowIds.erase(RowIds.begin() + static_cast<std::ptrdiff_t>(at));
    NextReviews.erase(NextReviews.begin() + static_cast<std::ptrdiff_t>(at));
    LastReviews.erase(LastReviews.begin() + static_cast<std::ptrdiff_t>(at));
    ReviewIntervals.erase(ReviewIntervals.begin() + static_cast<std::ptrdiff_t>(at));
}

void ScheduleColumns::Reserve(std::size_t rows) {
    RowIds.reserve(rows);
    NextReviews.reserve(rows);
    LastReviews.reserve(rows);
    ReviewIntervals.reserve(rows);
}

void ScheduleColumns::Compact() {
    // Not at every step: once the room is more than the rows and three
    // fifths, the rows are copied into room of their size.
    if (RowIds.capacity() <= Size() + Size() * 3 / 5 + 64) return;
    ShrinkToFit(RowIds);
    ShrinkToFit(NextReviews);
    ShrinkToFit(LastReviews);
    ShrinkToFit(ReviewIntervals);
}

void ScheduleColumns::Release() {
    std::vector<std::int64_t>().swap(RowIds);
    std::vector<std::int64_t>().swap(NextReviews);
    std::vector<std::int32_t>().swap(LastReviews);
    std::vector<float>().swap(ReviewIntervals);
}

std::size_t ScheduleColumns::Bytes() const {
    return RowIds.capacity() * sizeof(std::int64_t) + NextReviews.capacity() * sizeof(std::int64_t) +
           LastReviews.capacity() * sizeof(std::int32_t) + ReviewIntervals.capacity() * sizeof(float);
}

std::size_t ScheduleColumns::CountBefore(std::int64_t before) const {
    return static_cast<std::size_t>(std::lower_bound(NextReviews.begin(), NextReviews.end(), before) -
                                    NextReviews.begin());
}

std::size_t ScheduleColumns::PlaceOf(const ScheduleRow& row) const {
    std::size_t at = CountBefore(row.NextReview);
    while (at < Size() && NextReviews[at] == row.NextReview && RowIds[at] < row.RowId) ++at;
    return at;
}

void ScheduleColumns::SortFromRowIdOrder() {
    const std::size_t n = Size();
    // The order as row numbers. When every next review fits in 32 bits, as
    // the store's own times do, and the ROWIDs rise, each key packs the next
    // review above the row number, and plain numbers sort fastest.
    bool packed = n <= UINT32_MAX;
    for (std::size_t i = 0; packed && i < n; ++i) {
        packed = NextReviews[i] >= INT32_MIN && NextReviews[i] <= INT32_MAX && (i == 0 || RowIds[i - 1] < RowIds[i]);
    }
    std::vector<std::uint64_t> order(n);
    if (packed) {
        for (std::size_t i = 0; i < n; ++i) {
            const auto next = static_cast<std::uint32_t>(NextReviews[i] - std::int64_t{INT32_MIN});
            order[i] = (std::uint64_t{next} << 32) | i;
        }
        std::sort(order.begin(), order.end());
        for (std::uint64_t& key : order) key &= 0xFFFFFFFFu;
    } else {
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [this](std::uint64_t a, std::uint64_t b) { return Before(*this, a, b); });
    }
    Gather(RowIds, order);
    Gather(NextReviews, order);
    Gather(LastReviews, order);
    Gather(ReviewIntervals, order);
}

int ReadScheduleRows(Statement& s, ScheduleColumns& rows, bool& whole) {
    auto lock = s.Lock();
    if (!s.Usable()) return s.Refused();
    // SQLite takes its connection's mutex in every call; held once here, the
    // calls below only re-enter it.
    sqlite3_stmt* h = s.mpStmt;
    sqlite3_mutex* connection = sqlite3_db_mutex(sqlite3_db_handle(h));
    sqlite3_mutex_enter(connection);
    struct Leave {
        sqlite3_mutex* mutex;
        ~Leave() { sqlite3_mutex_leave(mutex); }
    } leave{connection};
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
        const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(sqlite3_column_int64(h, 2)));
        row.LastReview = static_cast<std::int32_t>(low);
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
    whole = !found || s.ColumnInt(4) != 0;
    if (!found) return 0;
    row.RowId = s.ColumnInt64(0);
    row.NextReview = s.ColumnInt64(1);
    row.LastReview = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(s.ColumnInt64(2))));
    row.ReviewInterval = static_cast<float>(s.ColumnDouble(3));
    return 0;
}

}  // namespace dorvane
