#pragma once
// The category the user studies and lists: remembered by name in the
// configuration value "CurrentCategory" and resolved against the store each
// time. Resolving never writes the configuration and never makes a category.
#include <cstdint>

#include <wx/string.h>

namespace dorvane {

class CardDatabase;

// "Default": the category made without asking whenever a card needs one.
wxString DefaultCategoryName();

// The stored name of the remembered category; else of the first category
// the store returns; else "Default". A failed read counts as no category.
wxString LoadCurrentCategoryName(CardDatabase& database);
// The id along the same fallbacks; -1 when the store has no category.
std::int32_t LoadCurrentCategoryId(CardDatabase& database);

// Remember a category, only when the store has it.
void SaveCurrentCategory(CardDatabase& database, const wxString& name);
void SaveCurrentCategoryById(CardDatabase& database, std::int32_t id);

}  // namespace dorvane
