#pragma once
// Drives a card list the way a user does: real mouse clicks on headers and
// rows and real key presses through the X server, then waits until the
// toolkit has handled them.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <sqlite3.h>

#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "shell/ui/CardList.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "support/DialogDriver.h"
#include "support/TempHome.h"

namespace dorvane::test {

inline void ClickAt(const wxPoint& screen, bool control = false) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Settle();
    if (control) sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    if (control) sim.KeyUp(WXK_CONTROL);
    Settle();
}

inline void DoubleClickAt(const wxPoint& screen) {
    wxUIActionSimulator sim;
    sim.MouseMove(screen);
    Settle();
    sim.MouseDblClick();
    Settle();
}

inline void PressKey(int key) {
    wxUIActionSimulator sim;
    sim.Char(key);
    Settle();
}

// The screen point in the middle of a column's header.
inline wxPoint HeaderPoint(wxListCtrl* list, int column) {
    int x = 0;
    for (int c = 0; c < column; ++c) x += list->GetColumnWidth(c);
    wxRect first;
    list->GetItemRect(list->GetTopItem(), first);
    // The header sits above the first row.
    return list->ClientToScreen(wxPoint(x + list->GetColumnWidth(column) / 2, first.y / 2));
}

// The screen point in the middle of a row's first cell; the row is
// scrolled into view first.
inline wxPoint RowPoint(wxListCtrl* list, long row) {
    list->EnsureVisible(row);
    Settle();
    wxRect rect;
    list->GetItemRect(row, rect);
    return list->ClientToScreen(wxPoint(rect.x + list->GetColumnWidth(0) / 2, rect.y + rect.height / 2));
}

// Clicks the rows: the first plainly, the others with Control held, so the
// last one clicked is focused.
inline void SelectRows(wxListCtrl* list, const std::vector<long>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) ClickAt(RowPoint(list, rows[i]), i > 0);
}

inline std::vector<long> SelectedRows(wxListCtrl* list) {
    std::vector<long> rows;
    for (long row = -1; (row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) >= 0;)
        rows.push_back(row);
    return rows;
}

inline long FocusedRow(wxListCtrl* list) {
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
}

// Opens a store in a fresh folder with the named categories (ids from 0 in
// order) and makes the first one current.
inline void OpenStoreWithCategories(CardDatabase& db, std::initializer_list<const char*> categories) {
    ASSERT_EQ(db.Open(wxString::FromUTF8(MakeTempDir("cards") + "/cards.dvx")), 0);
    for (const char* name : categories) ASSERT_EQ(db.CategoryInsert(name), 0);
    WriteConfigString("CurrentCategory", *categories.begin());
}

// Whether the busy cursor was on as each read of a list's rows (its ROWIDs
// in an order) began and as it ended, told by SQLite's trace of the store's
// own connection while the watch lives.
class RowReadWatch {
public:
    struct Read {
        wxString sql;
        bool busyAtStart = false;
        bool busyAtEnd = false;
        // Until the read ends; its end is told for this statement.
        sqlite3_stmt* running = nullptr;
    };

    explicit RowReadWatch(CardDatabase& db) : mConnection(sqlite3_db_handle(db.PrepareCached("SELECT 1"))) {
        if (mConnection) sqlite3_trace_v2(mConnection, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &OnTrace, this);
    }
    ~RowReadWatch() {
        if (mConnection) sqlite3_trace_v2(mConnection, 0, nullptr, nullptr);
    }
    RowReadWatch(const RowReadWatch&) = delete;
    RowReadWatch& operator=(const RowReadWatch&) = delete;

    const std::vector<Read>& Reads() const { return mReads; }

private:
    static int OnTrace(unsigned type, void* self, void* statement, void*) {
        auto* watch = static_cast<RowReadWatch*>(self);
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        const char* sql = sqlite3_sql(stmt);
        // The list's reads of its rows; the study view's reads of ROWIDs
        // come without an order.
        if (!sql || strncasecmp(sql, "SELECT ROWID", 12) != 0 || !std::strstr(sql, "ORDER BY")) return 0;
        if (type == SQLITE_TRACE_STMT) {
            watch->mReads.push_back({wxString::FromUTF8(sql), wxIsBusy(), false, stmt});
            return 0;
        }
        // Another read may have begun since this one did.
        for (auto read = watch->mReads.rbegin(); read != watch->mReads.rend(); ++read) {
            if (read->running != stmt) continue;
            read->busyAtEnd = wxIsBusy();
            read->running = nullptr;
            break;
        }
        return 0;
    }

    sqlite3* mConnection;
    std::vector<Read> mReads;
};

}  // namespace dorvane::test
