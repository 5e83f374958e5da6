#pragma once
// Why the store's last operation failed, as far as the user needs to know:
// because another copy of the program holds the database (busy), or for any
// other reason; and the words the user sees for such a failure.
#include <wx/string.h>

namespace dorvane {

class CardDatabase;

enum class StoreFailure : int {
    None = 0,   // the thread's last call on the store succeeded
    Busy = 1,   // another connection held the database locked beyond the wait
    Other = 2,  // any other failure
};

// Notes the outcome of one SQLite call that database made on the calling
// thread (the SQLite result code). The store calls it; each thread keeps its
// own record, so a worker's failure is not hidden by the GUI thread's reads.
void NoteStoreResult(const CardDatabase* database, int sqliteResult);
// The calling thread's last noted outcome on database; None when its last
// call there succeeded or it made none.
StoreFailure LastStoreFailure(const CardDatabase* database);

// "The database is in use by another copy of Dorvane."
wxString DatabaseInUseText();

// The text to show for a store failure on the calling thread: text, and the
// in-use text on a line of its own when the failure was a busy database
// (the in-use text alone for an empty text); text as it is otherwise. Call it
// right after the failing operation (for a failed Open, before deleting the
// store).
wxString StoreFailureText(const CardDatabase* database, const wxString& text);
// The same for a failure noted earlier, where later calls on the store have
// replaced the thread's last outcome.
wxString StoreFailureText(StoreFailure failure, const wxString& text);

}  // namespace dorvane
