/*
 * Turns the editor's typed fields into a stored card. ReadCardFields checks them into a copy of
 * the card, asking the host for the schedules and for new categories, and asking the store for the
 * category id and the next introduction order. It writes the card back only when every check
 * passes, and StoreEditedCard then inserts or updates it. When a category insert fails, its cause
 * is put back as the thread's last failure after the read that follows the insert.
 */
#include "study/CardEditorFields.h"

#include <limits>

#include <wx/translation.h>

#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "store/StoreFailure.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

// The lowest value stands for a blank order, so typed orders start one above it.
constexpr std::int32_t kBlankOrder = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighestOrder = std::numeric_limits<std::int32_t>::max();

bool ReadCategoryId(CardDatabase& database, const wxString& name, std::int32_t& id) {
    CategoryList list;
    // A failed read and an empty result both count as not found; the first row is taken when
    // several come back.
    if (database.ReadCategoryByName(name, list) != 0 || list.empty()) return false;
    id = list.front().Id;
    return true;
}

// Fills the refusal and gives -1, so that each check can refuse in a single return.
int Refuse(CardFieldsRefusal& refusal, CardField field, const wxString& message,
           const wxString& caption = wxString()) {
    refusal.field = field;
    refusal.message = message;
    refusal.caption = caption;
    return -1;
}

}  // namespace

wxString IntroductionOrderText(std::int32_t order) {
    return order == kBlankOrder ? wxString() : wxString::Format("%i", static_cast<int>(order));
}

int ParseIntroductionOrder(const wxString& text, std::optional<std::int32_t>& order) {
    const wxString trimmed = Trimmed(text);
    if (trimmed.empty()) {
        order.reset();
        return 0;
    }
    std::int32_t value = 0;
    // " 2147483647 " gives that value, while "-2147483648" is refused because it would read back
    // as blank.
    if (ParseWholeNumber(trimmed, value, kBlankOrder + 1, kHighestOrder) != 0) return -1;
    order = value;
    return 0;
}

std::int32_t NextIntroductionOrder(CardDatabase& database, std::int32_t category) {
    std::int32_t highest = 0;
    if (database.SelectMaxIntroductionOrder(highest, category) != 0) return 0;
    // Held at the top rather than wrapping to the lowest value, which would read as blank: a
    // category already at 2147483647 gives 2147483647 again.
    return highest == kHighestOrder ? kHighestOrder : highest + 1;
}

wxString CategoryNameForEditing(CardDatabase& database, std::int32_t id, bool& readFailed) {
    CategoryList list;
    readFailed = database.ReadCategoryById(id, list) != 0;
    // A failed read also falls back to the default name; readFailed is what tells it apart from a
    // missing category.
    return !readFailed && !list.empty() ? list.front().Name : DefaultCategoryName();
}

wxString CategoryNameOfField(const wxString& typedName) {
    const wxString name = Trimmed(typedName);
    return name.empty() ? DefaultCategoryName() : name;
}

CategoryLookup FindOrMakeCategory(CardDatabase& database, const wxString& typedName, CardFieldsHost& host,
                                  std::int32_t& id) {
    const wxString name = CategoryNameOfField(typedName);
    if (ReadCategoryId(database, name, id)) return CategoryLookup::Found;
    // Case counts: "default" is another name, which the user must agree to.
    if (name != DefaultCategoryName() && !host.AskCreateCategory(name)) return CategoryLookup::Declined;
    // Even after a refused insert the name is read again, and a category found then is used.
    const StoreFailure refused = database.CategoryInsert(name) == 0 ? StoreFailure::None : database.GetLastFailure();
    if (ReadCategoryId(database, name, id)) return CategoryLookup::Found;
    // The read back must not hide why the store refused the category.
    if (refused != StoreFailure::None) NoteStoreFailure(&database, refused);
    return CategoryLookup::NotMade;
}

int ReadCardFields(CardDatabase& database, const CardFields& fields, CardFieldsHost& host, FlashCard& card,
                   CardFieldsRefusal& refusal) {
    // All edits go into edited and are copied to card only at the very end.
    FlashCard edited = card;
    edited.Front = Trimmed(fields.front);
    if (edited.Front.empty()) return Refuse(refusal, CardField::Front, _("Flash cards cannot have a blank front"));
    edited.Back = Trimmed(fields.back);
    if (edited.Back.empty()) return Refuse(refusal, CardField::Back, _("Flash cards cannot have a blank back"));
    edited.Author = Trimmed(fields.author);
    edited.Chapter = Trimmed(fields.chapter);
    edited.Notes = Trimmed(fields.notes);
    edited.ForwardX = fields.forwardX;
    edited.ReverseX = fields.reverseX;
    if (host.ReadSchedules(edited) != 0) return Refuse(refusal, CardField::Schedule, wxString());

    std::optional<std::int32_t> order;
    if (ParseIntroductionOrder(fields.introductionOrder, order) != 0)
        return Refuse(refusal, CardField::IntroductionOrder, _("Introduction Order must be a whole number"));

    switch (FindOrMakeCategory(database, fields.category, host, edited.CategoryId)) {
    case CategoryLookup::Found: break;
    // Declined gives no message, since the user has already answered the question.
    case CategoryLookup::Declined: return Refuse(refusal, CardField::Category, wxString());
    case CategoryLookup::NotMade:
        return Refuse(refusal, CardField::Category,
                      StoreFailureText(&database,
                                       wxString::Format(_("The category \"%s\" cannot be created in the database."),
                                                        ShownName(CategoryNameOfField(fields.category)))),
                      _("Error"));
    }
    // A blank order needs the category, so it comes last: after every card
    // already there, the one being edited included.
    edited.IntroductionOrder = order ? *order : NextIntroductionOrder(database, edited.CategoryId);
    card = edited;
    return 0;
}

bool ReadEditAdvancedCardAttributes() {
    bool show = false;
    // False is the default, so a missing setting hides the schedule pages.
    OpenConfig()->Read(kEditAdvancedCardAttributesKey, &show, false);
    return show;
}

int StoreEditedCard(CardDatabase& database, FlashCard& card) {
    FlashCard stored = card;
    // A null id marks a card that has never been stored.
    const bool isNew = IsNullCardId(stored.CardId);
    if (isNew) {
        // A card stored under the null id could never be told apart.
        if (GenerateCardId(stored.CardId) == kCardIdNoAddress || IsNullCardId(stored.CardId)) return -1;
        if (database.InsertFlashCard(stored) != 0) return -1;
    } else if (database.UpdateFlashCard(stored) != 0) {
        return -1;
    }
    card = stored;
    return 0;
}

}  // namespace dorvane
