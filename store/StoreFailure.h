#pragma once
// Why the store's last operation failed, as far as the user needs to know:
// another program (another copy of this one, or any other) holds the database
// (busy), SQLite found the file damaged, the file cannot be written, the disk
// is full, or any other reason; and the words the user sees for such a failure.
#include <wx/string.h>

namespace dorvane {

class CardDatabase;

enum class StoreFailure : int {
    None = 0,      // the thread's last call on the store succeeded
    Busy = 1,      // another connection held the database locked beyond the wait
    Other = 2,     // any other failure
    Damaged = 3,   // SQLite reported the file as damaged or as no database
    ReadOnly = 4,  // the file cannot be written
    Full = 5,      // the disk (or the database's size limit) is full
};

// Notes the outcome of one SQLite call that database made on the calling
// thread (the SQLite result code). The store calls it; each thread keeps its
// own record, so a worker's failure is not hidden by the GUI thread's reads.
// A damaged file is also noted on the store itself, for every thread.
void NoteStoreResult(const CardDatabase* database, int sqliteResult);
// Notes again a failure noted earlier, so that the calls that undo a failed
// operation (a rollback, a restored setting) do not hide why it failed.
void NoteStoreFailure(const CardDatabase* database, StoreFailure failure);
// The calling thread's last noted outcome on database; None when its last
// call there succeeded or it made none.
StoreFailure LastStoreFailure(const CardDatabase* database);

// "The database is in use by another program."
wxString DatabaseInUseText();
// "The database file is damaged."
wxString DatabaseDamagedText();

// The text to show for a store failure on the calling thread: text, and the
// failure's cause on a line of its own when the user can act on it (the
// cause alone for an empty text); text as it is otherwise. The causes: the
// in-use text, the damaged text, "The database is read-only." and "The disk
// is full.". Call it right after the failing operation (for a failed Open,
// before deleting the store). Telling of a damaged file this way counts as
// having told the user (see CardDatabase::TakeDamageNotice).
wxString StoreFailureText(const CardDatabase* database, const wxString& text);
// The same for a failure noted earlier, where later calls on the store have
// replaced the thread's last outcome.
wxString StoreFailureText(const CardDatabase* database, StoreFailure failure, const wxString& text);
wxString StoreFailureText(StoreFailure failure, const wxString& text);

}  // namespace dorvane
