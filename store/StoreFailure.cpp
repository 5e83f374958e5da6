#include "store/StoreFailure.h"

#include <array>
#include <cstddef>

#include <sqlite3.h>
#include <wx/intl.h>

namespace dorvane {
namespace {

struct LastResult {
    const CardDatabase* database = nullptr;
    StoreFailure failure = StoreFailure::None;
};

// A thread mostly uses one store; a few places keep stores apart when it
// uses more (the one noted first gives way).
constexpr std::size_t kRemembered = 4;
thread_local std::array<LastResult, kRemembered> tLast;
thread_local std::size_t tNext = 0;

LastResult* Find(const CardDatabase* database) {
    for (LastResult& last : tLast)
        if (last.database == database) return &last;
    return nullptr;
}

}  // namespace

void NoteStoreResult(const CardDatabase* database, int sqliteResult) {
    StoreFailure failure = StoreFailure::Other;
    switch (sqliteResult & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE: failure = StoreFailure::None; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: failure = StoreFailure::Busy; break;
        default: break;
    }
    LastResult* last = Find(database);
    if (!last) {
        last = &tLast[tNext];
        tNext = (tNext + 1) % kRemembered;
        last->database = database;
    }
    last->failure = failure;
}

StoreFailure LastStoreFailure(const CardDatabase* database) {
    const LastResult* last = Find(database);
    return last ? last->failure : StoreFailure::None;
}

wxString DatabaseInUseText() { return _("The database is in use by another copy of Dorvane."); }

wxString StoreFailureText(StoreFailure failure, const wxString& text) {
    if (failure != StoreFailure::Busy) return text;
    return text.empty() ? DatabaseInUseText() : text + "\n" + DatabaseInUseText();
}

wxString StoreFailureText(const CardDatabase* database, const wxString& text) {
    return StoreFailureText(LastStoreFailure(database), text);
}

}  // namespace dorvane
