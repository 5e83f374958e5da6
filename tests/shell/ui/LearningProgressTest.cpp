/*
 * Tests the LearningProgress dialog on a ShellStoreTest database. Each case adds categories and
 * cards, picks the current category through the stored CurrentCategory setting, builds the dialog,
 * reads its labels while ShowModalAndDo runs it, and ends it with Escape, the close box or Enter.
 * The counts come from the static texts named by kTotalId, kForwardIds and kReverseIds, and the
 * category line is the child label starting with "Category: ". The last two cases make the counts
 * unreadable, first through a lock held by a second connection and then through a broken cards
 * table, and expect an error box in place of the dialog.
 */
#include <wx/stattext.h>

#include "shell/ui/LearningProgress.h"
#include "support/DialogDriver.h"
#include "tests/shell/ShellFixture.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

class LearningProgressUi : public ShellStoreTest {
protected:
    // Returns "<missing>" when the id names no static text, so a wrong id shows up as a mismatch
    // in the compared list.
    static wxString Shown(wxDialog& dialog, int id) {
        auto* label = dynamic_cast<wxStaticText*>(dialog.FindWindow(id));
        return label ? label->GetLabel() : wxString("<missing>");
    }
    // The ten numbers as the dialog shows them: total, then ready, memorized,
    // waiting and excluded forward, then the same reverse.
    static std::vector<wxString> Numbers(wxDialog& dialog) {
        std::vector<wxString> numbers{Shown(dialog, LearningProgress::kTotalId)};
        for (int id : LearningProgress::kForwardIds) numbers.push_back(Shown(dialog, id));
        for (int id : LearningProgress::kReverseIds) numbers.push_back(Shown(dialog, id));
        return numbers;
    }
    // Searches only the dialog's direct children; returns null when no label has the prefix.
    static wxStaticText* CategoryLine(wxDialog& dialog) {
        for (wxWindow* child : dialog.GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->GetLabel().StartsWith("Category: ")) return text;
        }
        return nullptr;
    }

    ParentFrame parent;
};

}  // namespace

TEST_F(LearningProgressUi, ShowsTheCountsOfTheCurrentCategoryAndEscapeEndsIt) {
    const std::int32_t words = AddCategory("R&D words");
    AddCategory("Other");
    // Ten cards in the current category in all (1+1+3+2+3); the five cards in "Other" must not
    // enter any count.
    AddCards(words, 1, Due::Now, Due::Now, true, false);
    AddCards(words, 1, Due::New, Due::Later, true, false);
    AddCards(words, 3, Due::Now, Due::New);
    AddCards(words, 2, Due::Later, Due::Now, false, true);
    AddCards(words, 3, Due::New, Due::New, false, true);
    AddCards(IdOf("Other"), 5, Due::Now);
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "R&D words"));

    LearningProgress dialog(&db, parent.get());
    // Class name, id, title and point size are checked on the constructed dialog before it is
    // shown.
    EXPECT_EQ(dialog.GetClassInfo()->GetClassName(), wxString("LearningProgress"));
    EXPECT_EQ(dialog.GetId(), 10039);
    EXPECT_EQ(dialog.GetTitle(), "Learning Progress");
    EXPECT_EQ(dialog.GetFont().GetPointSize(), 12);
    std::vector<wxString> numbers;
    bool lineShown = false;
    wxString line;
    // The labels are read inside the modal loop, while the dialog is up, and compared only after
    // it has ended.
    const int result = ShowModalAndDo(dialog, [&] {
        numbers = Numbers(dialog);
        wxStaticText* category = CategoryLine(dialog);
        ASSERT_TRUE(category);
        lineShown = category->IsShown();
        line = category->GetLabelText();
        PressKey(&dialog, WXK_ESCAPE);
    });
    // Escape ends the dialog as cancelled.
    EXPECT_EQ(result, wxCANCEL);
    EXPECT_EQ(numbers, (std::vector<wxString>{"10", "3", "2", "3", "2", "1", "1", "3", "5"}));
    EXPECT_TRUE(lineShown);
    EXPECT_EQ(line, "Category: R&D words");  // the name as it stands, "&" included
}

TEST_F(LearningProgressUi, NamesTheCategoryOnlyFromTwoCardsAndTheCloseBoxEndsIt) {
    const std::int32_t id = AddCategory("Solo");
    // The same category is reopened after each card is added, holding 0, then 1, then 2 cards; the
    // line naming the category is shown only at two.
    for (const auto& [cards, shown] : {std::pair{0, false}, {1, false}, {2, true}}) {
        SCOPED_TRACE(cards);
        if (cards > 0) AddCards(id, 1, Due::New);
        LearningProgress dialog(&db, parent.get());
        std::vector<wxString> numbers;
        // Starts opposite to the expected value, so the check fails if the lambda never ran.
        bool lineShown = !shown;
        const int result = ShowModalAndDo(dialog, [&] {
            numbers = Numbers(dialog);
            lineShown = CategoryLine(dialog)->IsShown();
            dialog.Close();
        });
        EXPECT_EQ(result, wxCANCEL);
        EXPECT_EQ(lineShown, shown);
        const wxString total = wxString::Format("%i", cards);
        // Every card is new in both directions, so each direction counts all of them as waiting
        // and none as ready, memorized or excluded; with 2 cards the list reads 2,0,0,2,0,0,0,2,0.
        EXPECT_EQ(numbers, (std::vector<wxString>{total, "0", "0", total, "0", "0", "0", total, "0"}));
    }
}

// The category's name is user text of any length: a long one leaves the
// dialog as wide as a short one does, cut short where it must be and whole
// in the line's tool tip. Enter ends the dialog with OK.
TEST_F(LearningProgressUi, ALongCategoryNameLeavesTheDialogsWidthAloneAndEnterEndsIt) {
    // A short name with an ampersand, and one of 223 characters: 200 x's, " & ", then 20 y's.
    const wxString names[] = {"Salt & Pepper", wxString('x', 200) + " & " + wxString('y', 20)};
    int shortWidth = 0;
    for (const wxString& name : names) {
        // Only the first 20 characters go into the trace, which keeps failure messages readable.
        SCOPED_TRACE(name.Left(20));
        AddCards(AddCategory(name), 2, Due::New);
        ASSERT_TRUE(WriteConfigString("CurrentCategory", name));
        LearningProgress dialog(&db, parent.get());
        wxString line;
        wxString tip;
        bool inside = false;
        bool whole = false;
        const int result = ShowModalAndDo(dialog, [&] {
            wxStaticText* category = CategoryLine(dialog);
            ASSERT_TRUE(category);
            line = category->GetLabelText();
            tip = category->GetToolTipText();
            // The label's rectangle must lie inside the client area, so a long name cannot push it
            // past the dialog's edge.
            inside = wxRect(dialog.GetClientSize()).Contains(category->GetRect());
            // Whole when the label is at least as wide as its full text; this is required only of
            // the short name.
            whole = category->GetSize().x >= category->GetTextExtent(line).x;
            // Enter must end the dialog, which ShowModalAndDo then reports as wxOK.
            EXPECT_TRUE(EnterEnds(&dialog));
        });
        EXPECT_EQ(result, wxOK);
        EXPECT_EQ(line, "Category: " + name);
        EXPECT_EQ(tip, "Category: " + name);
        EXPECT_TRUE(inside) << "the line reaches outside the dialog";
        if (name == names[0]) {
            EXPECT_TRUE(whole) << "a short name is cut off";
            // The short name's dialog width is the reference that the long name's dialog must
            // match exactly.
            shortWidth = dialog.GetSize().x;
            continue;
        }
        EXPECT_EQ(dialog.GetSize().x, shortWidth) << "the name widened the dialog";
    }
}

TEST_F(LearningProgressUi, CountsHeldByAnotherCopySaySo) {
    AddCards(AddCategory("Words"), 3, Due::Now);
    // With busy_timeout at 0, this connection fails at once on a lock instead of waiting, so the
    // test does not stall.
    ASSERT_EQ(db.ExecuteSql("PRAGMA busy_timeout=0"), 0);
    CardDatabase other;
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    // The second connection holds its exclusive lock only while the dialog is built; the lock is
    // gone before ShowModal, and the error still appears there, which puts the failed read at
    // construction.
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    LearningProgress dialog(&db, parent.get());
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    wxTEST_DIALOG(dialog.ShowModal(), ExpectMessage(wxID_OK, "Error",
                                                    "The learning progress cannot be read from the database.\n"
                                                    "The database is in use by another program."));
}

TEST_F(LearningProgressUi, UnreadableCountsShowAnErrorBoxInsteadOfTheDialog) {
    AddCards(AddCategory("Words"), 3, Due::Now);
    // Breaks the cards table so the count query fails for a reason other than a lock; the message
    // then has no second line.
    BreakCardsTable();
    LearningProgress dialog(&db, parent.get());
    int result = 0;
    wxTEST_DIALOG(result = dialog.ShowModal(),
                  ExpectMessage(wxID_OK, "Error", "The learning progress cannot be read from the database."));
    // After the box, the dialog ends as cancelled and is never shown.
    EXPECT_EQ(result, wxCANCEL);
    EXPECT_FALSE(dialog.IsShown());
}
