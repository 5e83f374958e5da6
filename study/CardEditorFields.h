#pragma once
// The card editor's work apart from its window: the check of the typed
// fields in their fixed order, the category that a card names (made when
// missing), the introduction order of a card left blank, and storing the
// edited card.
#include <cstdint>
#include <optional>

#include <wx/string.h>

#include "store/FlashCard.h"

namespace dorvane {

class CardDatabase;

// The texts and checks as the user left them.
struct CardFields {
    wxString front;
    wxString back;
    wxString category;
    wxString author;
    wxString chapter;
    wxString notes;
    wxString introductionOrder;
    bool forwardX = false;
    bool reverseX = false;
};

// What the editor asks of its window while it reads the fields.
class CardFieldsHost {
public:
    virtual ~CardFieldsHost() = default;
    // Both schedules into the card: 0, or -1 after the window has shown its
    // own message.
    virtual int ReadSchedules(FlashCard& card) = 0;
    // Whether a category that does not exist may be made.
    virtual bool AskCreateCategory(const wxString& name) = 0;
};

enum class CardField { None, Front, Back, Schedule, IntroductionOrder, Category };

// The field that was refused and what to tell the user; an empty message
// when the user has been told already or declined a question.
struct CardFieldsRefusal {
    CardField field = CardField::None;
    wxString caption;
    wxString message;
};

// The introduction order as the editor shows it: empty for the lowest
// 32-bit value, which stands for "after every other card".
wxString IntroductionOrderText(std::int32_t order);

// A typed order between -2147483647 and 2147483647 (blanks around it
// dropped) into order; a blank field leaves order empty. -1 when the text is
// no such number.
int ParseIntroductionOrder(const wxString& text, std::optional<std::int32_t>& order);

// One past the highest order in the category (held at the largest order), or
// 0 when the category has no card or cannot be read.
std::int32_t NextIntroductionOrder(CardDatabase& database, std::int32_t category);

// The name the editor shows for a category id: the category's, or "Default"
// when no category has the id. readFailed tells of a store that could not be
// read.
wxString CategoryNameForEditing(CardDatabase& database, std::int32_t id, bool& readFailed);

// The trimmed name, "Default" when that is empty.
wxString CategoryNameOfField(const wxString& typedName);

enum class CategoryLookup { Found, Declined, NotMade };

// The category of the typed name (trimmed; empty means "Default") into id.
// A missing "Default" is made without asking, any other name only when the
// host agrees. At most one category is made, so a store that refuses it
// gives NotMade instead of asking again and again; the store's reason for
// refusing it is then the thread's last failure on the store.
CategoryLookup FindOrMakeCategory(CardDatabase& database, const wxString& typedName, CardFieldsHost& host,
                                  std::int32_t& id);

// Checks the fields in the editor's order (front, back, the free texts and
// checks, the schedules, a typed introduction order, the category, then a
// blank order filled in) and writes them into card: 0, or -1 with the
// refusal and card untouched. A typed order is checked before a missing
// category is made, so a refused order leaves no category behind.
int ReadCardFields(CardDatabase& database, const CardFields& fields, CardFieldsHost& host, FlashCard& card,
                   CardFieldsRefusal& refusal);

// The setting that shows the schedule pages in the editor (false when
// absent); read each time an editor opens.
inline constexpr const char* kEditAdvancedCardAttributesKey = "Edit Advanced Card Attributes";
bool ReadEditAdvancedCardAttributes();

// Inserts a card that has never been stored (giving it an id) and updates
// any other: 0, or -1 with the card as it was, its id still null when it was
// new, so that trying again inserts it.
int StoreEditedCard(CardDatabase& database, FlashCard& card);

}  // namespace dorvane
