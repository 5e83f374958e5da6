/*
 * Every load runs ResolveCurrentCategory afresh. The configured name, defaulting to "Default", is
 * looked up by name, and failing that the first row of ReadAllCategories is used. Saving first
 * confirms that the store has the category, so an unknown name or id leaves the configuration
 * untouched.
 */
#include "store/CurrentCategory.h"

#include "store/CardDatabase.h"
#include "store/ConfigStore.h"

namespace dorvane {
namespace {

const char kCurrentCategoryKey[] = "CurrentCategory";

// The remembered category, else the first one; false when there is none.
bool ResolveCurrentCategory(CardDatabase& database, CategoryRecord& found) {
    const wxString name = ReadConfigString(kCurrentCategoryKey, DefaultCategoryName());
    CategoryList list;
    if (database.ReadCategoryByName(name, list) == 0 && !list.empty()) {
        found = list.front();
        return true;
    }
    if (database.ReadAllCategories(list) == 0 && !list.empty()) {
        found = list.front();
        return true;
    }
    return false;
}

}  // namespace

wxString DefaultCategoryName() { return "Default"; }

wxString LoadCurrentCategoryName(CardDatabase& database) {
    CategoryRecord record;
    return ResolveCurrentCategory(database, record) ? record.Name : DefaultCategoryName();
}

std::int32_t LoadCurrentCategoryId(CardDatabase& database) {
    CategoryRecord record;
    return ResolveCurrentCategory(database, record) ? record.Id : -1;
}

void SaveCurrentCategory(CardDatabase& database, const wxString& name) {
    CategoryList list;
    if (database.ReadCategoryByName(name, list) != 0 || list.empty()) return;
    WriteConfigString(kCurrentCategoryKey, name);
}

void SaveCurrentCategoryById(CardDatabase& database, std::int32_t id) {
    CategoryList list;
    if (database.ReadCategoryById(id, list) != 0 || list.empty()) return;
    // The name, not the id, is stored, so both Save functions leave the same kind of value for
    // ResolveCurrentCategory to look up by name.
    WriteConfigString(kCurrentCategoryKey, list.front().Name);
}

}  // namespace dorvane
