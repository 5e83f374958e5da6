#pragma once
// The store side of the category dialog: the table of categories with their
// counts, and adding, deleting, renaming or merging a category with the
// current category following along. No window here; the dialog asks its
// questions and passes the answers in.
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "store/FlashCard.h"

namespace dorvane {

class CardDatabase;

struct CategoryTableRow {
    CategoryRecord category;
    std::int32_t cards = 0;         // every card of the category
    std::int32_t forwardReady = 0;  // due before now, forward
    std::int32_t reverseReady = 0;  // due before now, reverse
};

// Every category in the store's order with its counts at now, read together.
// -1 at the first read that fails; the rows read before it stay in rows.
int ReadCategoryTable(CardDatabase& database, const wxDateTime& now, std::vector<CategoryTableRow>& rows);

// The first column of a row: the name, marked when it is the current one
// (names compare exactly).
wxString CategoryRowLabel(const wxString& name, const wxString& currentName);

// The same for a column that shows width pixels of text, as widthOf
// measures a text there. The list cuts a text too wide for its column at
// the end, which would take a current row's mark with it: so a current
// name that does not fit is cut here instead, its blanks before the cut
// dropped and "..." (the list's own ellipsis) after it, and the mark
// follows whole. Other rows are left to the list's cut. At most about
// log2(width) texts of at most width characters are measured, however long
// the name.
wxString CategoryRowLabelInWidth(const wxString& name, const wxString& currentName, int width,
                                 const std::function<int(const wxString&)>& widthOf);

// Adds a category of the name (the store refuses a second one of a name) and
// makes the category of that name current. False, with nothing done, for an
// empty name. When the store refused the category, its reason is the
// thread's last failure on the store afterwards.
bool AddCategoryAndMakeCurrent(CardDatabase& database, const wxString& name);

enum class DeleteOutcome {
    Deleted,       // gone; the current category moved on when it was this one
    HoldsCards,    // refused: the category holds a card
    CountFailed,   // its cards could not be counted; nothing changed
    DeleteFailed,  // the store refused; nothing changed
};

// Deletes the category of rows[index] when it holds no card. When it was the
// current category, the category of the next row becomes current, else that
// of the previous row, else "Default" (when there is one).
DeleteOutcome DeleteEmptyCategory(CardDatabase& database, const std::vector<CategoryRecord>& rows,
                                  std::size_t index);

enum class RenameOutcome {
    Unchanged,  // the same name, or an empty one: nothing to do
    Renamed,
    Merged,     // every card moved into the category of the new name, the old one deleted
    Cancelled,  // the merge was declined: nothing changed
    Failed,     // a read or write failed: nothing changed
};

// The question asked before merging the category oldName into newName.
wxString MergeQuestion(const wxString& oldName, const wxString& newName);

// Gives the category oldName the name newName; when a category of that name
// exists already, merges into it after confirmMerge() agrees. A current
// category stays current under its new name, or after a merge the category
// it went into becomes current.
RenameOutcome RenameOrMergeCategory(CardDatabase& database, const wxString& oldName, const wxString& newName,
                                    const std::function<bool()>& confirmMerge);

}  // namespace dorvane
