// Categories and cards as a user keeps them: the category dialog from the
// Options menu, the card editor from Card > New, the "New Card" button and
// the list view's own keys, with the database file and the settings file
// checked after each step.
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "shell/CategoryManagement.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "study/ui/EditCardDialog.h"
#include "tests/e2e/ProgramTest.h"
#include "tests/study/ui/EditorDriver.h"

namespace dorvane {
namespace {

using namespace test;

using Names = std::vector<wxString>;

// The text-entry box of the category dialog, answered with a typed name.
void TypeName(ModalScript& script, const wxString& name) {
    // Each call queues one answer to the text-entry box; the five queued below are taken in turn
    // as Add, Add, Add, Rename and Rename ask for a name, so their order must follow the clicks.
    script.Answer<wxTextEntryDialog>("the name \"" + name + "\"", [name](wxTextEntryDialog& entry) {
        entry.SetValue(name);
        return static_cast<int>(wxID_OK);
    });
}

// Starting at -1 means a select that fails without setting the count returns -1, which no expected
// count matches, besides the failing return code.
std::int32_t CardsIn(CardDatabase& database, const wxString& category) {
    std::int32_t count = -1;
    EXPECT_EQ(database.SelectCategoryIdCount(count, CategoryIdOf(database, category)), 0);
    return count;
}

TEST_F(ProgramTest, CategoriesAreAddedRenamedMadeCurrentMergedAndDeleted) {
    {
        // The braces close this store before Start(), so the program opens a file that already
        // holds Alpha and its two cards.
        std::unique_ptr<CardDatabase> store = Store();
        ASSERT_EQ(store->CategoryInsert("Alpha"), 0);
        for (const char* front : {"eins", "zwei"}) {
            ASSERT_EQ(store->InsertFlashCard(NewCardIn(*store, "Alpha", front, wxString(front) + " back")), 0);
        }
    }
    Start();
    EXPECT_EQ(frame->GetCategoryCaption()->GetLabel(), "") << "one category: no choice to name";

    // Each step's effect on the file, seen while the dialog is still open.
    auto expect = [&](const Names& categories, const wxString& current) {
        // A fresh handle for each check reads what the dialog has already written, while the
        // dialog is still modal.
        std::unique_ptr<CardDatabase> disk = Disk();
        EXPECT_EQ(CategoryNames(*disk), categories);
        EXPECT_EQ(Setting("CurrentCategory"), current);
    };
    ModalScript script;
    // Run only registers the handler; it runs once ChooseMenu at the end opens the dialog, after
    // every answer below has been queued.
    script.Run<ManageCategoriesDialog>("the category dialog", [&](ManageCategoriesDialog& dialog) {
        wxListCtrl* list = dialog.GetList();
        auto click = [&](int id) { ClickButton(ButtonOf(&dialog, id)); };
        auto select = [&](const wxString& name) { ClickListRow(list, RowOf(list, name)); };

        // The list comes back sorted by name, and each added category becomes current: after
        // Nouns, Verbs and Scratch the names read Alpha, Nouns, Scratch, Verbs and the current one
        // is Scratch.
        click(ManageCategoriesDialog::kAddId);
        expect({"Alpha", "Nouns"}, "Nouns");
        click(ManageCategoriesDialog::kAddId);
        click(ManageCategoriesDialog::kAddId);
        expect({"Alpha", "Nouns", "Scratch", "Verbs"}, "Scratch");

        select("Nouns");
        // Renaming a category that is not current leaves the current mark where it is: Nouns
        // becomes Things and Scratch stays current.
        click(ManageCategoriesDialog::kRenameId);
        expect({"Alpha", "Scratch", "Things", "Verbs"}, "Scratch");

        select("Alpha");
        click(ManageCategoriesDialog::kSetCurrentId);
        expect({"Alpha", "Scratch", "Things", "Verbs"}, "Alpha");

        // Renamed to a name in use: the two are merged, the current mark
        // going along with the cards.
        select("Alpha (current)");
        // The current row carries the " (current)" mark in its label, so it is selected by that
        // text.
        click(ManageCategoriesDialog::kRenameId);
        expect({"Scratch", "Things", "Verbs"}, "Verbs");
        // Verbs held no cards before the merge, so its two cards are Alpha's eins and zwei.
        EXPECT_EQ(CardsIn(*Disk(), "Verbs"), 2);

        // Scratch has no cards, and deleting it leaves Verbs as the current category.
        select("Scratch");
        click(ManageCategoriesDialog::kDeleteId);
        expect({"Things", "Verbs"}, "Verbs");
        // Escape ends the dialog's modal loop, so ChooseMenu returns.
        PressKey(list, WXK_ESCAPE);
    });
    TypeName(script, "Nouns");
    TypeName(script, "Verbs");
    TypeName(script, "Scratch");
    TypeName(script, "Things");
    TypeName(script, "Verbs");
    // Renaming onto an existing name asks before merging; answering OK lets the merge go ahead.
    script.Message(wxID_OK, "Confirm Rename", MergeQuestion("Alpha", "Verbs"));
    script.Message(wxID_OK, "Delete Category", "Do you really want to delete the selected category?");
    ChooseMenu(frame, DorvaneFrame::kIdCategories);

    // The window followed every change.
    EXPECT_EQ(frame->GetCategoryCaption()->GetLabel(), "Category: Verbs");
    EXPECT_EQ(ListedFronts(), (Names{"eins", "zwei"}));
    // The key is checked after the dialog has closed, so its geometry is written by then.
    EXPECT_FALSE(Setting(ManageCategoriesDialog::kGeometryKey).empty()) << "the dialog's place was not kept";
}

// Schedule rows of the editor: last score row i stands for score 5 - i;
// units run second, minute, hour, day, ...
constexpr int kHours = 2;
// The unit is chosen by its row index, so an interval of "2" with kDays is stored as 2 × 86400 =
// 172800 seconds.
constexpr int kDays = 3;

TEST_F(ProgramTest, CardsAreAddedWithTheirSchedulesEditedFromTheListAndDeletedAfterTheQuestion) {
    Start();
    // Turning this menu item on stores "1" and gives the editor its two schedule pages.
    ChooseMenu(frame, DorvaneFrame::kIdAdvancedCardProperties);
    EXPECT_TRUE(IsMenuChecked(frame, DorvaneFrame::kIdAdvancedCardProperties));
    EXPECT_EQ(Setting("Edit Advanced Card Attributes"), "1");

    // A card in a category that does not exist yet, with both schedules.
    {
        ModalScript first;
        first.Run<EditCardDialog>("the card editor", [&](EditCardDialog& dialog) {
            Editor editor(&dialog);
            // There are four pages: the texts, the details with the category, then the forward
            // schedule and the reverse schedule.
            EXPECT_EQ(editor.PageTitles().size(), 4u) << "the schedule pages were asked for";
            TypeInto(editor.Front(), "la casa");
            TypeInto(editor.Back(), "the house");
            editor.ShowPage(1);
            Editor::Type(editor.Category(), "Spanish");
            TypeInto(editor.Details(EditCardDialog::kAuthorId), "me");
            editor.ShowPage(2);
            const int forward = EditCardDialog::kForwardScheduleId;
            Editor::Tick(editor.Introduced(forward), true);
            TypeInto(editor.Interval(forward), "2");
            Editor::Choose(editor.Unit(forward), kDays);
            // The reverse page's difficulty is left alone, and the file then holds 16 for it.
            editor.Difficulty(forward)->SetValue(10);
            // Row 1 of the last-score choice stands for score 5 - 1 = 4.
            Editor::Choose(editor.LastScore(forward), 5 - 4);
            editor.ShowPage(3);
            const int reverse = EditCardDialog::kReverseScheduleId;
            Editor::Tick(editor.Introduced(reverse), true);
            TypeInto(editor.Interval(reverse), "3");
            Editor::Choose(editor.Unit(reverse), kHours);
            // "Spanish" does not exist yet, so OK brings up the question that the next queued
            // answer meets with Yes.
            ClickButton(ButtonOf(&dialog, wxID_OK));
        });
        first.Answer<wxMessageDialog>("the new category's question", [](wxMessageDialog& box) {
            EXPECT_EQ(box.GetMessage(), "Category \"Spanish\" does not exist.  Would you like to create it?");
            return static_cast<int>(wxID_YES);
        });
        // Ctrl+N on the list is what opens the editor and sets the queued steps going.
        PressKeyOn(List(), 'N', wxMOD_CONTROL);
    }
    {
        std::unique_ptr<CardDatabase> disk = Disk();
        EXPECT_EQ(CategoryNames(*disk), Names{"Spanish"});
        const FlashCard house = CardWithFront(*disk, "la casa");
        EXPECT_EQ(house.Back, "the house");
        EXPECT_EQ(house.Author, "me");
        EXPECT_EQ(house.CategoryId, CategoryIdOf(*disk, "Spanish"));
        EXPECT_TRUE(house.Forward.Introduced);
        EXPECT_EQ(house.Forward.ReviewInterval, 2.0f * 86400.0f);
        EXPECT_EQ(house.Forward.Difficulty, 10);
        EXPECT_EQ(house.Forward.LastScore, 4);
        EXPECT_TRUE(house.Reverse.Introduced);
        // The reverse interval is 3 hours, stored as 3 × 3600 = 10800 seconds.
        EXPECT_EQ(house.Reverse.ReviewInterval, 3.0f * 3600.0f);
        EXPECT_EQ(house.Reverse.Difficulty, 16);
    }
    // Creating the category from the editor also makes it current.
    EXPECT_EQ(Setting("CurrentCategory"), "Spanish");

    // The top row's button: the editor starts in the current category.
    {
        ModalScript second;
        second.Run<EditCardDialog>("the card editor", [&](EditCardDialog& dialog) {
            Editor editor(&dialog);
            // A new card's Front starts with placeholder text, and its category starts as the
            // current one.
            EXPECT_EQ(editor.Front()->GetValue(), "Enter Question Here");
            EXPECT_EQ(editor.Category()->GetValue(), "Spanish");
            TypeInto(editor.Front(), "el perro");
            TypeInto(editor.Back(), "the dog");
            ClickButton(ButtonOf(&dialog, wxID_OK));
        });
        ClickButton(frame->FindWindow(DorvaneFrame::kIdNewCardButton));
    }
    // The list keeps introduction order, so the newer card comes second.
    EXPECT_EQ(ListedFronts(), (Names{"la casa", "el perro"}));
    {
        std::unique_ptr<CardDatabase> disk = Disk();
        const FlashCard dog = CardWithFront(*disk, "el perro");
        EXPECT_FALSE(dog.Forward.Introduced) << "a schedule left alone stays new";
        // Each new card takes the next introduction order after the last one.
        EXPECT_EQ(dog.IntroductionOrder, CardWithFront(*disk, "la casa").IntroductionOrder + 1);
    }

    // Edit from the list view: the row clicked, then Ctrl+E.
    ClickListRow(List(), 1);
    {
        ModalScript edit;
        edit.Run<EditCardDialog>("the card editor", [&](EditCardDialog& dialog) {
            Editor editor(&dialog);
            EXPECT_EQ(editor.Front()->GetValue(), "el perro");
            TypeInto(editor.Back(), "the hound");
            ClickButton(ButtonOf(&dialog, wxID_OK));
        });
        PressKeyOn(List(), 'E', wxMOD_CONTROL);
    }
    EXPECT_EQ(CardWithFront(*Disk(), "el perro").Back, "the hound");
    // Saving an edited card replaces the stored one in place.
    EXPECT_EQ(AllCards(*Disk()).size(), 2u) << "an edit stores no second card";

    // Delete from the list view: declined once, then agreed.
    ClickListRow(List(), 0);
    // The Delete key and the Card menu bring up the same question with the same caption.
    const wxString question = "Do you really want to delete the selected card(s)?";
    {
        ModalScript declined;
        // Cancel declines the question, so the card count stays at two.
        declined.Message(wxID_CANCEL, "Delete Card(s)", question);
        PressKeyOn(List(), WXK_DELETE);
    }
    EXPECT_EQ(AllCards(*Disk()).size(), 2u);
    {
        ModalScript agreed;
        agreed.Message(wxID_OK, "Delete Card(s)", question);
        // The row clicked earlier is still selected after the declined question, so the menu
        // deletes "la casa".
        ChooseMenu(frame, DorvaneFrame::kIdDeleteCard);
    }
    const FlashCardList left = AllCards(*Disk());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().Front, "el perro");
    EXPECT_EQ(ListedFronts(), Names{"el perro"});
}

}  // namespace
}  // namespace dorvane
