#pragma once
// What the main window's commands decide without a window: the card that
// Card > New opens, what follows an import, and which scoring item is checked.
#include <cstdint>
#include <set>

#include <wx/string.h>

#include "store/FlashCard.h"

namespace dorvane {

// The card the editor opens for a new card: placeholder texts, the given
// category, and the lowest order, which the editor shows as an empty field
// and replaces on OK by the category's highest order plus one.
FlashCard NewCardTemplate(std::int32_t categoryId);

// After an import: nothing when it named no category; else the first name
// (the set is sorted) becomes current, and several names open the category
// dialog so the user can look at them.
struct ImportFollowUp {
    bool makeCurrent = false;
    wxString currentName;
    bool manageCategories = false;
};
ImportFollowUp FollowUpImport(const std::set<wxString>& categoryNames);

// The scoring item that stands for a stored style; an unknown style is the
// list, as the study view treats it.
enum class ScoringItem { List, DropDown, Quick };
ScoringItem ScoringItemOf(const wxString& style);

}  // namespace dorvane
