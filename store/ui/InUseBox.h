#pragma once
// A command that another program keeps from the database (it holds its lock
// beyond the wait) says so in one box: a window that would open on what it
// reads stays shut rather than opening empty, and a read that finds nothing
// is not passed off as finding no cards.
#include <wx/string.h>

class wxWindow;

namespace dorvane {

class CardDatabase;

// Before the reads of a command: forgets the calling thread's last outcome
// on the store, so that an earlier command's failure is not taken for theirs.
void StartCommandReads(CardDatabase& database);

// After them: when the last of them failed because another program held the
// database, shows text with that cause in an error box over parent and gives
// true.
bool TellIfInUse(CardDatabase& database, wxWindow* parent, const wxString& text);

// TellIfInUse for a window that opens on the categories it has just read.
bool TellIfCategoriesInUse(CardDatabase& database, wxWindow* parent);

// The error box of a store failure on the calling thread: text and its cause
// (see StoreFailureText) over parent.
void TellStoreFailure(CardDatabase& database, wxWindow* parent, const wxString& text);

}  // namespace dorvane
