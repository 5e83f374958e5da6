/*
 * Records, for each thread and each store, the outcome of that store's SQLite calls as a
 * StoreFailure, and turns a failure into the text the user sees. NoteStoreResult maps a SQLite
 * result code and passes it to NoteStoreFailure, which writes it into a small per-thread table
 * keyed by the store's pointer. LastStoreFailure reads that table back. The StoreFailureText
 * overloads add a cause line to a message. A damaged file is also reported to the store itself
 * when noted, and marked as told when its text is built.
 */
#include "store/StoreFailure.h"

#include <array>
#include <cstddef>

#include <sqlite3.h>
#include <wx/intl.h>

#include "store/CardDatabase.h"

namespace dorvane {
namespace {

struct LastResult {
    // Compared by pointer only; a null database is a key like any other.
    const CardDatabase* database = nullptr;
    StoreFailure failure = StoreFailure::None;
};

// A thread mostly uses one store; a few places keep stores apart when it
// uses more (the one noted first gives way).
constexpr std::size_t kRemembered = 4;
// Slots are reused in turn through tNext, whatever their age of last use.
thread_local std::array<LastResult, kRemembered> tLast;
thread_local std::size_t tNext = 0;

LastResult* Find(const CardDatabase* database) {
    for (LastResult& last : tLast)
        if (last.database == database) return &last;
    return nullptr;
}

StoreFailure FailureOf(int sqliteResult) {
    // The low byte of an extended result code is its primary code, so every extended code of a
    // kind maps with its primary code, for example each busy variant to Busy.
    switch (sqliteResult & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        // SQLITE_ROW and SQLITE_DONE are the successful outcomes of a step.
        case SQLITE_DONE: return StoreFailure::None;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreFailure::Busy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return StoreFailure::Damaged;
        case SQLITE_READONLY: return StoreFailure::ReadOnly;
        case SQLITE_FULL: return StoreFailure::Full;
        default: return StoreFailure::Other;
    }
}

wxString CauseText(StoreFailure failure) {
    switch (failure) {
        case StoreFailure::Busy: return DatabaseInUseText();
        case StoreFailure::Damaged: return DatabaseDamagedText();
        case StoreFailure::ReadOnly: return _("The database is read-only.");
        case StoreFailure::Full: return _("The disk is full.");
        case StoreFailure::None:
        // No cause is given for these, so StoreFailureText returns the text unchanged.
        case StoreFailure::Other: break;
    }
    return wxString();
}

}  // namespace

void NoteStoreFailure(const CardDatabase* database, StoreFailure failure) {
    if (failure == StoreFailure::Damaged && database) database->NoteDamage();
    LastResult* last = Find(database);
    // A store not yet in the table takes the slot tNext points at, replacing the store noted
    // there.
    if (!last) {
        last = &tLast[tNext];
        tNext = (tNext + 1) % kRemembered;
        last->database = database;
    }
    last->failure = failure;
}

void NoteStoreResult(const CardDatabase* database, int sqliteResult) {
    NoteStoreFailure(database, FailureOf(sqliteResult));
}

StoreFailure LastStoreFailure(const CardDatabase* database) {
    const LastResult* last = Find(database);
    // A store that was never noted, or whose slot was taken by another, reads as None.
    return last ? last->failure : StoreFailure::None;
}

wxString DatabaseInUseText() { return _("The database is in use by another program."); }

wxString DatabaseDamagedText() { return _("The database file is damaged."); }

wxString StoreFailureText(StoreFailure failure, const wxString& text) {
    const wxString cause = CauseText(failure);
    if (cause.empty()) return text;
    // For example, Full with "Could not save." gives "Could not save." and "The disk is full." on
    // the next line.
    return text.empty() ? cause : text + "\n" + cause;
}

wxString StoreFailureText(const CardDatabase* database, StoreFailure failure, const wxString& text) {
    if (failure == StoreFailure::Damaged && database) database->TakeDamageNotice();
    return StoreFailureText(failure, text);
}

wxString StoreFailureText(const CardDatabase* database, const wxString& text) {
    return StoreFailureText(database, LastStoreFailure(database), text);
}

}  // namespace dorvane
