// The find dialog on a real database: typing and searching with real keys
// and clicks, its search mode, deletes that reach the main window's list,
// the busy cursor over its long commands and those of the categories
// dialog beside it, and what it keeps of its geometry and column widths.
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "shell/ui/CardList.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "tests/shell/ui/CardListDriver.h"
#include "tests/store/StoreTestSupport.h"

namespace dorvane {
namespace {

using namespace dorvane::test;

class AnswerOk : public wxExpectModalBase<wxMessageDialog> {
protected:
    int OnInvoked(wxMessageDialog*) const override { return wxID_OK; }
};

// Answers OK, noting whether the busy cursor was on while the box asked.
class AnswerOkNotingBusy : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit AnswerOkNotingBusy(bool* busy) : mBusy(busy) {}

protected:
    int OnInvoked(wxMessageDialog*) const override {
        *mBusy = wxIsBusy();
        return wxID_OK;
    }

private:
    bool* mBusy;
};

// Two categories with cards to find; a main-window-like frame with a list
// in category mode on the first; a find dialog shown without its modal loop
// so that the test can work in it.
class FindCardDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenStoreWithCategories(db, {"Default", "Words"}));
        Add("apple", "Apfel", 0, 2, "");
        Add("pear", "Birne", 0, 1, "");
        Add("plum", "Pflaume", 1, 0, "Stone FRUIT, dark");
        Add("grape", "Traube", 1, 3, "a fruit in bunches");
        Add("stone", "Stein", 0, 4, "");

        frame = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(0, 0), wxSize(600, 500));
        mainList = new CardList(frame);
        mainList->SetCategoryMode(true);
        mainList->SetDatabase(&db);
        frame->Show();
        PumpEvents();
    }

    void TearDown() override {
        if (dialog) dialog->Destroy();
        frame->Destroy();
        PumpEvents();
    }

    void Add(const char* front, const char* back, int category, int order, const char* notes) {
        FlashCard card = MakeCard(front, back, category, order);
        card.Notes = notes;
        ASSERT_EQ(db.InsertFlashCard(card), 0);
        ids.push_back(card.CardId);
    }

    void OpenDialog() {
        dialog = new FindCardDialog(frame);
        dialog->SetDatabase(&db);
        dialog->Show();
        Settle();
    }

    // Clicks into the search field, replaces its text by typing, and
    // optionally presses Enter.
    void Type(const wxString& text, bool enter = false) {
        wxTextCtrl* field = dialog->GetSearchField();
        ClickAt(field->ClientToScreen(wxPoint(field->GetClientSize().x / 2, field->GetClientSize().y / 2)));
        wxUIActionSimulator sim;
        sim.Char('a', wxMOD_CONTROL);
        sim.Char(WXK_BACK);
        if (!text.empty()) sim.Text(text.utf8_str());
        if (enter) sim.Char(WXK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return field->GetValue() == text; })) << field->GetValue();
        Settle();
    }

    void ClickSearch() {
        wxButton* button = dialog->GetSearchButton();
        ClickAt(button->ClientToScreen(wxPoint(button->GetClientSize().x / 2, button->GetClientSize().y / 2)));
    }

    // Opens the categories dialog as the main window does, makes the named
    // category current with its button (or a double click on its row) and
    // closes the dialog with Escape.
    void MakeCurrentInCategories(const wxString& name, bool doubleClick) {
        ManageCategoriesDialog categories(&db, frame);
        ShowModalAndDo(categories, [&] {
            wxListCtrl* list = categories.GetList();
            const long row = list->FindItem(-1, name);
            ASSERT_GE(row, 0) << name;
            ClickListRow(list, row, doubleClick);
            if (!doubleClick) ClickButton(categories.FindWindow(ManageCategoriesDialog::kSetCurrentId));
            PressKey(list, WXK_ESCAPE);
        });
        EXPECT_EQ(ReadConfigString("CurrentCategory", ""), name);
    }

    std::vector<wxString> Found() {
        std::vector<wxString> fronts;
        wxListCtrl* list = dialog->GetResultList()->GetListCtrl();
        for (long row = 0; row < list->GetItemCount(); ++row) fronts.push_back(list->GetItemText(row, 1));
        return fronts;
    }

    CardDatabase db;
    std::vector<CardId> ids;
    wxFrame* frame = nullptr;
    CardList* mainList = nullptr;
    FindCardDialog* dialog = nullptr;
};

TEST_F(FindCardDialogTest, LayoutAndTheSearchButtonFollowingTheField) {
    OpenDialog();
    EXPECT_EQ(dialog->GetTitle(), "Find Card");
    EXPECT_EQ(dialog->GetId(), FindCardDialog::kDialogId);
    EXPECT_EQ(dialog->GetSearchButton()->GetLabel(), "Search");
    EXPECT_FALSE(dialog->GetSearchButton()->IsEnabled());
    EXPECT_EQ(dialog->GetResultList()->GetColumnsKey(), "FindCardDialogCardListColumns");
    EXPECT_FALSE(dialog->GetResultList()->IsCategoryMode());
    EXPECT_EQ(Found().size(), 0u);
    wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->GetSize(), wxSize(0, 0));
    EXPECT_EQ(dialog->GetFont().GetPointSize(), 12);

    Type("ap");
    EXPECT_TRUE(dialog->GetSearchButton()->IsEnabled());
    EXPECT_EQ(Found().size(), 0u);  // typing alone does not search
    Type("");
    EXPECT_FALSE(dialog->GetSearchButton()->IsEnabled());
}

TEST_F(FindCardDialogTest, SearchFindsTextsOfEveryCategoryInAnyCase) {
    OpenDialog();
    // Notes in another case and in another category; sorted by
    // introduction order.
    Type("FrUiT");
    ClickSearch();
    EXPECT_EQ(Found(), (std::vector<wxString>{"plum", "grape"}));

    // Enter searches too; front, back and notes all count.
    Type("ston", true);
    EXPECT_EQ(Found(), (std::vector<wxString>{"plum", "stone"}));

    // The same text again reads nothing: a card deleted since keeps its row.
    ASSERT_EQ(db.DeleteFlashCard(ids[4]), 0);
    ClickSearch();
    EXPECT_EQ(Found().size(), 2u);

    // Sorted by the clicked column from then on.
    ClickAt(HeaderPoint(dialog->GetResultList()->GetListCtrl(), 2));
    Type("p", true);
    EXPECT_EQ(Found(), (std::vector<wxString>{"apple", "pear", "plum", "grape"}));  // Apfel ... Traube

    // Enter in an empty field searches for nothing and shows no rows.
    Type("", true);
    EXPECT_EQ(Found().size(), 0u);
}

TEST_F(FindCardDialogTest, DeletingInTheDialogReachesTheMainList) {
    ASSERT_EQ(mainList->GetListCtrl()->GetItemCount(), 3);
    OpenDialog();
    Type("pple", true);
    ASSERT_EQ(Found(), (std::vector<wxString>{"apple"}));
    SelectRows(dialog->GetResultList()->GetListCtrl(), {0});
    wxTEST_DIALOG(PressKey(WXK_DELETE), AnswerOk());
    EXPECT_EQ(Found().size(), 0u);
    ASSERT_EQ(mainList->GetListCtrl()->GetItemCount(), 2);
    for (long row = 0; row < 2; ++row) EXPECT_NE(mainList->GetListCtrl()->GetItemText(row, 1), "apple");
}

// A search reads the texts of every card and a sort every row of the list,
// and so do the lists' reloads after a delete in the results or a change
// of the current category: each such read runs under the busy cursor,
// whether the search comes from the button or from Enter, the sort from a
// header of the results or of the main window's list, and the category
// from the button or a double click; the cursor is back to normal
// afterwards, and off while the delete's question waits for an answer.
TEST_F(FindCardDialogTest, CommandsThatReadEveryRowRunUnderTheBusyCursor) {
    OpenDialog();
    const struct {
        const char* what;
        std::function<void()> act;
    } commands[] = {
        {"the search button",
         [&] {
             Type("st");
             ClickSearch();
         }},
        {"Enter in the field", [&] { Type("p", true); }},
        {"a header of the results", [&] { ClickAt(HeaderPoint(dialog->GetResultList()->GetListCtrl(), 1)); }},
        {"a header of the main list", [&] { ClickAt(HeaderPoint(mainList->GetListCtrl(), 2)); }},
        {"Delete in the results",
         [&] {
             SelectRows(dialog->GetResultList()->GetListCtrl(), {2});
             bool busyAtQuestion = true;
             wxTEST_DIALOG(PressKey(WXK_DELETE), AnswerOkNotingBusy(&busyAtQuestion));
             EXPECT_FALSE(busyAtQuestion);
         }},
        {"Set as Current", [&] { MakeCurrentInCategories("Words", false); }},
        {"a double click on a category", [&] { MakeCurrentInCategories("Default", true); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        std::vector<RowReadWatch::Read> reads;
        {
            RowReadWatch watch(db);
            command.act();
            reads = watch.Reads();
        }
        ASSERT_FALSE(reads.empty()) << "no rows were read";
        for (const RowReadWatch::Read& read : reads) {
            EXPECT_TRUE(read.busyAtStart) << read.sql;
            EXPECT_TRUE(read.busyAtEnd) << read.sql;
        }
        EXPECT_FALSE(wxIsBusy());
    }
    // Sorted by the front, less the deleted card.
    EXPECT_EQ(Found(), (std::vector<wxString>{"apple", "grape", "plum"}));
}

// Runs the dialog's modal loop; act runs inside it. A timer ends a loop
// that act failed to end, so the test cannot hang.
int RunModal(FindCardDialog* dialog, std::function<void()> act) {
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
        if (dialog->IsModal()) dialog->EndModal(-1);
    });
    guard.StartOnce(5000);
    dialog->CallAfter(act);
    return dialog->ShowModal();
}

TEST_F(FindCardDialogTest, ClosingStoresTheGeometryAndEscapeDoesNot) {
    OpenConfig()->DeleteEntry("FindCardDialogPosition");
    OpenConfig()->DeleteEntry("FindCardDialogCardListColumns");
    dialog = new FindCardDialog(frame);
    dialog->SetDatabase(&db);
    wxString stored;
    const int closed = RunModal(dialog, [&] {
        dialog->SetSize(wxRect(40, 30, 520, 410));
        dialog->GetResultList()->GetListCtrl()->SetColumnWidth(1, 133);
        Settle();
        const wxRect rect = dialog->GetRect();
        stored = wxString::Format("%i,%i,%i,%i,0", rect.x, rect.y, rect.width, rect.height);
        dialog->Close();
    });
    EXPECT_EQ(closed, FindCardDialog::kCancelCode);
    EXPECT_EQ(ReadConfigString("FindCardDialogPosition", ""), stored);
    dialog->Destroy();
    dialog = nullptr;
    PumpEvents();
    EXPECT_EQ(ReadConfigString("FindCardDialogCardListColumns", "").AfterFirst(',').BeforeFirst(','), "133");

    // A new dialog opens where the last one was closed, with its widths.
    dialog = new FindCardDialog(frame);
    EXPECT_EQ(dialog->GetSize(), wxSize(520, 410));
    EXPECT_EQ(dialog->GetResultList()->GetListCtrl()->GetColumnWidth(1), 133);
    const int escaped = RunModal(dialog, [&] {
        dialog->SetSize(wxSize(600, 450));
        Settle();
        ClickAt(dialog->GetSearchField()->GetScreenRect().GetPosition() + wxPoint(5, 5));
        PressKey(WXK_ESCAPE);
    });
    EXPECT_EQ(escaped, FindCardDialog::kCancelCode);
    EXPECT_EQ(ReadConfigString("FindCardDialogPosition", ""), stored);
}

}  // namespace
}  // namespace dorvane
