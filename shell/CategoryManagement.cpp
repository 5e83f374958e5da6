#include "shell/CategoryManagement.h"

#include <algorithm>

#include "store/CardDatabase.h"
#include "store/CurrentCategory.h"
#include "store/StoreFailure.h"
#include "store/TextHelpers.h"

namespace dorvane {

int ReadCategoryTable(CardDatabase& database, const wxDateTime& now, std::vector<CategoryTableRow>& rows) {
    rows.clear();
    CardDatabase::ReadTransaction reads(database);
    CategoryList categories;
    if (database.ReadAllCategories(categories) != 0) return -1;
    for (const CategoryRecord& category : categories) {
        CategoryTableRow row;
        row.category = category;
        if (database.SelectCategoryIdCount(row.cards, category.Id) != 0 ||
            database.SelectReadyCountForward(row.forwardReady, category.Id, now) != 0 ||
            database.SelectReadyCountReverse(row.reverseReady, category.Id, now) != 0)
            return -1;
        rows.push_back(row);
    }
    return 0;
}

namespace {
const char kCurrentMark[] = " (current)";
}  // namespace

wxString CategoryRowLabel(const wxString& name, const wxString& currentName) {
    return name == currentName ? name + kCurrentMark : name;
}

wxString CategoryRowLabelInWidth(const wxString& name, const wxString& currentName, int width,
                                 const std::function<int(const wxString&)>& widthOf) {
    if (name != currentName) return name;
    // Every character takes a pixel or more (but a few marks that combine
    // with the one before), so a longer name cannot fit: it is not measured.
    const std::size_t room = static_cast<std::size_t>(std::max(width, 0));
    const wxString whole = name + kCurrentMark;
    if (name.length() <= room && widthOf(whole) <= width) return whole;
    const auto cut = [&](std::size_t kept) {
        return name.Left(kept).Trim(true) + "..." + kCurrentMark;
    };
    // The longest start that fits; none at all when only the ellipsis and
    // the mark are left.
    std::size_t low = 0, high = std::min(name.length(), room);
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (widthOf(cut(middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return cut(low);
}

bool AddCategoryAndMakeCurrent(CardDatabase& database, const wxString& name) {
    if (name.empty()) return false;
    // Refused when the name exists: that one becomes current.
    const StoreFailure refused = database.CategoryInsert(name) == 0 ? StoreFailure::None : database.GetLastFailure();
    SaveCurrentCategory(database, name);
    // Its reads must not hide why the store refused the category.
    if (refused != StoreFailure::None) NoteStoreFailure(&database, refused);
    return true;
}

DeleteOutcome DeleteEmptyCategory(CardDatabase& database, const std::vector<CategoryRecord>& rows,
                                  std::size_t index) {
    const CategoryRecord& doomed = rows.at(index);
    std::int32_t cards = 0;
    if (database.SelectCategoryIdCount(cards, doomed.Id) != 0) return DeleteOutcome::CountFailed;
    if (cards > 0) return DeleteOutcome::HoldsCards;
    const wxString currentName = LoadCurrentCategoryName(database);
    // A refused delete leaves the category, so it stays current too.
    if (database.DeleteCategory(doomed.Id) != 0) return DeleteOutcome::DeleteFailed;
    if (doomed.Name == currentName) {
        if (index + 1 < rows.size()) {
            SaveCurrentCategory(database, rows[index + 1].Name);
        } else if (index > 0) {
            SaveCurrentCategory(database, rows[index - 1].Name);
        } else {
            SaveCurrentCategory(database, DefaultCategoryName());
        }
    }
    return DeleteOutcome::Deleted;
}

wxString MergeQuestion(const wxString& oldName, const wxString& newName) {
    return wxString::Format(
        "Category \"%s\" already exists.\nContinuing will move all of the cards from category \"%s\" into "
        "category \"%s\".\nThis may take several minutes.\nContinue?",
        ShownName(newName), ShownName(oldName), ShownName(newName));
}

RenameOutcome RenameOrMergeCategory(CardDatabase& database, const wxString& oldName, const wxString& newName,
                                    const std::function<bool()>& confirmMerge) {
    // A category without a name could not be told apart in any list.
    if (newName == oldName || newName.empty()) return RenameOutcome::Unchanged;
    CategoryList oldList, newList;
    if (database.ReadCategoryByName(oldName, oldList) != 0 || database.ReadCategoryByName(newName, newList) != 0 ||
        oldList.empty())
        return RenameOutcome::Failed;

    // Taken before the change: afterwards the old name resolves to nothing.
    const bool wasCurrent = LoadCurrentCategoryName(database) == oldName;
    RenameOutcome outcome;
    if (newList.empty()) {
        CategoryRecord renamed = oldList.front();
        renamed.Name = newName;
        if (database.UpdateCategory(renamed) != 0) return RenameOutcome::Failed;
        outcome = RenameOutcome::Renamed;
    } else {
        if (!confirmMerge()) return RenameOutcome::Cancelled;
        // All or nothing: no half-moved category after a failure.
        CardDatabase::Transaction transaction(database);
        if (!transaction.IsActive() ||
            database.UpdateFlashCardCategory(oldList.front().Id, newList.front().Id) != 0 ||
            database.DeleteCategory(oldList.front().Id) != 0 || transaction.Commit() != 0)
            return RenameOutcome::Failed;
        outcome = RenameOutcome::Merged;
    }
    if (wasCurrent) SaveCurrentCategory(database, newName);
    return outcome;
}

}  // namespace dorvane
