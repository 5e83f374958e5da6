// The card list on a real database in a shown frame, driven with real
// clicks and key presses: rows and their texts, sorting with the selection
// kept, delete after the question, observers and column widths.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <wx/textctrl.h>

#include "shell/ui/CardList.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/CurrentCategory.h"
#include "study/ui/EditCardDialog.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "tests/shell/ui/CardListDriver.h"
#include "tests/store/StoreTestSupport.h"

namespace dorvane {

// The window that hosts the list; its class name makes the column key.
class ListHostFrame : public wxFrame {
    wxDECLARE_DYNAMIC_CLASS(ListHostFrame);

public:
    ListHostFrame() : wxFrame(nullptr, wxID_ANY, "Cards", wxPoint(0, 0), wxSize(520, 400)) {}
};
wxIMPLEMENT_DYNAMIC_CLASS(ListHostFrame, wxFrame);

namespace {

using namespace dorvane::test;

constexpr int kCards = 60;

// The answer to the delete question, with its texts checked.
class AnswerDelete : public wxExpectModalBase<wxMessageDialog> {
public:
    explicit AnswerDelete(int answer) : mAnswer(answer) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        EXPECT_EQ(box->GetCaption(), "Delete Card(s)");
        EXPECT_EQ(box->GetMessage(), "Do you really want to delete the selected card(s)?");
        EXPECT_TRUE(box->GetMessageDialogStyle() & wxICON_EXCLAMATION);
        EXPECT_TRUE(box->GetMessageDialogStyle() & wxCANCEL);
        return mAnswer;
    }

private:
    int mAnswer;
};

// The editor that a row opens: notes the front it shows, then types a new
// front and presses OK, or presses Cancel when there is none.
class AnswerEditor : public wxExpectModalBase<EditCardDialog> {
public:
    AnswerEditor(wxString* shownFront, const wxString& newFront) : mShown(shownFront), mNewFront(newFront) {}

protected:
    int OnInvoked(EditCardDialog* dialog) const override {
        auto* front = wxDynamicCast(dialog->FindWindow(EditCardDialog::kFrontId), wxTextCtrl);
        EXPECT_TRUE(front);
        if (!front) return wxID_CANCEL;
        *mShown = front->GetValue();
        if (!mNewFront.empty()) front->SetValue(mNewFront);
        wxCommandEvent click(wxEVT_BUTTON, mNewFront.empty() ? wxID_CANCEL : wxID_OK);
        click.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(click);
        return dialog->GetReturnCode();
    }

private:
    wxString* mShown;
    wxString mNewFront;
};

// A store with the categories "Default" (0) and "Other" (1); "Default"
// holds cards whose introduction order, front and back each give another
// order. A shown frame holds a list in category mode on it.
class CardListTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenStoreWithCategories(db, {"Default", "Other"}));
        for (int i = 0; i < kCards; ++i) {
            const FlashCard card = MakeCard(wxString::Format("front %02d", (i * 7) % kCards),
                                            wxString::Format("back %02d", (i * 13) % kCards), 0, i);
            ASSERT_EQ(db.InsertFlashCard(card), 0);
            cards.push_back(card);
        }
        MakeList();
    }

    void TearDown() override {
        if (frame) frame->Destroy();
        PumpEvents();
    }

    void MakeList() {
        frame = new ListHostFrame;
        list = new CardList(frame);
        list->SetCategoryMode(true);
        list->SetDatabase(&db);
        frame->Show();
        Settle();
    }

    // Destroys the frame and its list now.
    void DestroyFrame() {
        delete frame;
        frame = nullptr;
        list = nullptr;
        PumpEvents();
    }

    wxListCtrl* Ctrl() { return list->GetListCtrl(); }
    wxString Cell(long row, int column) { return Ctrl()->GetItemText(row, column); }

    std::vector<wxString> ShownFronts() {
        std::vector<wxString> fronts;
        for (long row = 0; row < Ctrl()->GetItemCount(); ++row) fronts.push_back(Cell(row, 1));
        return fronts;
    }

    // The fronts of the cards in the order of a column.
    std::vector<wxString> FrontsSortedBy(int column) {
        std::vector<FlashCard> sorted(cards);
        std::sort(sorted.begin(), sorted.end(), [column](const FlashCard& a, const FlashCard& b) {
            if (column == 0) return a.IntroductionOrder < b.IntroductionOrder;
            return column == 1 ? a.Front < b.Front : a.Back < b.Back;
        });
        std::vector<wxString> fronts;
        for (const FlashCard& card : sorted) fronts.push_back(card.Front);
        return fronts;
    }

    std::vector<wxString> FrontsOfRows(const std::vector<long>& rows) {
        std::vector<wxString> fronts;
        for (long row : rows) fronts.push_back(Cell(row, 1));
        std::sort(fronts.begin(), fronts.end());
        return fronts;
    }

    void ClickHeader(int column) { ClickAt(HeaderPoint(Ctrl(), column)); }

    std::int32_t CardCount() {
        std::int32_t count = -1;
        EXPECT_EQ(db.CountAllCards(count), 0);
        return count;
    }

    CardDatabase db;
    std::vector<FlashCard> cards;
    ListHostFrame* frame = nullptr;
    CardList* list = nullptr;
};

TEST_F(CardListTest, RowsShowTheCurrentCategorysCards) {
    ASSERT_EQ(Ctrl()->GetItemCount(), kCards);
    EXPECT_EQ(Ctrl()->GetColumnCount(), 3);
    const char* headings[] = {"#", "Front", "Back"};
    for (int column = 0; column < 3; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        Ctrl()->GetColumn(column, item);
        EXPECT_EQ(item.GetText(), headings[column]);
    }
    // Introduction order first.
    for (long row : {0L, 1L, 37L, 59L}) {
        const FlashCard& card = cards[static_cast<std::size_t>(row)];
        EXPECT_EQ(Cell(row, 0), wxString::Format("%i", card.IntroductionOrder)) << row;
        EXPECT_EQ(Cell(row, 1), card.Front) << row;
        EXPECT_EQ(Cell(row, 2), card.Back) << row;
    }
    // Only the rows around the page are cached, however far the list reads.
    for (long row = 0; row < kCards; ++row) Cell(row, 1);
    EXPECT_LE(list->GetCachedCardCount(), static_cast<std::size_t>(3 * Ctrl()->GetCountPerPage() + 1));

    // A card deleted elsewhere without a notification: its row says so
    // once it is read again (row 45 is far below the cached rows).
    ASSERT_EQ(Ctrl()->GetTopItem(), 0);
    ASSERT_EQ(db.DeleteFlashCard(cards[45].CardId), 0);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(Cell(45, column), "Error: contact technical support") << column;
    EXPECT_EQ(Cell(44, 1), cards[44].Front);
}

TEST_F(CardListTest, SearchModeAndNoDatabase) {
    CardList* search = new CardList(frame);
    EXPECT_FALSE(search->IsCategoryMode());
    EXPECT_EQ(search->GetListCtrl()->GetItemCount(), 0);  // no database
    search->SetDatabase(&db);
    EXPECT_EQ(search->GetListCtrl()->GetItemCount(), 0);  // no search text

    search->SetSearchText("FRONT 1");
    std::vector<wxString> expected;  // in introduction order, as the cards were made
    for (const FlashCard& card : cards)
        if (card.Front.StartsWith("front 1")) expected.push_back(card.Front);
    ASSERT_EQ(expected.size(), 10u);
    ASSERT_EQ(search->GetListCtrl()->GetItemCount(), 10);
    for (long row = 0; row < 10; ++row)
        EXPECT_EQ(search->GetListCtrl()->GetItemText(row, 1), expected[static_cast<std::size_t>(row)]);
    // The same text again does not read the rows again: a card deleted since
    // still has its row.
    ASSERT_EQ(db.DeleteFlashCard(cards[3].CardId), 0);  // front 21
    search->SetSearchText("FRONT 1");
    EXPECT_EQ(search->GetListCtrl()->GetItemCount(), 10);
    search->SetSearchText("front 2");
    EXPECT_EQ(search->GetListCtrl()->GetItemCount(), 9);

    list->SetDatabase(nullptr);
    EXPECT_EQ(Ctrl()->GetItemCount(), 0);
}

TEST_F(CardListTest, HeaderClicksSortAscendingAndKeepTheSelection) {
    // Every change of sort column, the same column clicked again included.
    for (int from = 0; from < 3; ++from) {
        for (int to = 0; to < 3; ++to) {
            SCOPED_TRACE(testing::Message() << "from " << from << " to " << to);
            ClickHeader(from);
            ASSERT_EQ(list->GetSortColumn(), from);
            ASSERT_EQ(ShownFronts(), FrontsSortedBy(from));

            SelectRows(Ctrl(), {1, 4, 9});
            const std::vector<wxString> selected = FrontsOfRows(SelectedRows(Ctrl()));
            ASSERT_EQ(selected.size(), 3u);
            ASSERT_EQ(FocusedRow(Ctrl()), 9);
            const wxString focused = Cell(9, 1);

            ClickHeader(to);
            EXPECT_EQ(list->GetSortColumn(), to);
            EXPECT_EQ(ShownFronts(), FrontsSortedBy(to));
            EXPECT_EQ(FrontsOfRows(SelectedRows(Ctrl())), selected);
            const long focusedRow = FocusedRow(Ctrl());
            ASSERT_GE(focusedRow, 0);
            EXPECT_EQ(Cell(focusedRow, 1), focused);
            Settle();
            EXPECT_GE(focusedRow, Ctrl()->GetTopItem());
            EXPECT_LT(focusedRow, Ctrl()->GetTopItem() + Ctrl()->GetCountPerPage());
            Ctrl()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
            Ctrl()->EnsureVisible(0);
        }
    }
}

TEST_F(CardListTest, AClickInTheHeaderBesideTheColumnsChangesNothing) {
    ClickHeader(2);
    const std::vector<wxString> shown = ShownFronts();
    for (int column = 0; column < 3; ++column) Ctrl()->SetColumnWidth(column, 60);
    Settle();
    wxPoint beside = HeaderPoint(Ctrl(), 2);
    beside.x += 150;
    ClickAt(beside);
    EXPECT_EQ(list->GetSortColumn(), 2);
    EXPECT_EQ(ShownFronts(), shown);
}

TEST_F(CardListTest, HeaderClickKeepsASelectionOfMostRows) {
    // Shift+End from the first row selects every row; two Control-clicks
    // leave all but two.
    ClickAt(RowPoint(Ctrl(), 0));
    wxUIActionSimulator sim;
    sim.Char(WXK_END, wxMOD_SHIFT);
    ASSERT_TRUE(WaitUntil([&] { return Ctrl()->GetSelectedItemCount() == kCards; }));
    ClickAt(RowPoint(Ctrl(), 3), true);
    ClickAt(RowPoint(Ctrl(), 8), true);
    ASSERT_EQ(Ctrl()->GetSelectedItemCount(), kCards - 2);
    const wxString left[] = {Cell(3, 1), Cell(8, 1)};

    for (int column : {1, 2, 1}) {
        ClickHeader(column);
        ASSERT_EQ(ShownFronts(), FrontsSortedBy(column));
        EXPECT_EQ(Ctrl()->GetSelectedItemCount(), kCards - 2);
        for (long row = 0; row < kCards; ++row) {
            const wxString front = Cell(row, 1);
            const bool selected = Ctrl()->GetItemState(row, wxLIST_STATE_SELECTED) != 0;
            EXPECT_EQ(selected, front != left[0] && front != left[1]) << front;
        }
        EXPECT_EQ(Cell(FocusedRow(Ctrl()), 1), left[1]);
    }

    // Every row selected, then deleted after the question.
    ClickAt(RowPoint(Ctrl(), 0));
    sim.Char(WXK_END, wxMOD_SHIFT);
    ASSERT_TRUE(WaitUntil([&] { return Ctrl()->GetSelectedItemCount() == kCards; }));
    ClickHeader(0);
    EXPECT_EQ(Ctrl()->GetSelectedItemCount(), kCards);
    wxTEST_DIALOG(PressKey(WXK_DELETE), AnswerDelete(wxID_OK));
    EXPECT_EQ(CardCount(), 0);
    EXPECT_EQ(Ctrl()->GetItemCount(), 0);
}

TEST_F(CardListTest, DeleteKeyDeletesTheSelectedCardsAfterTheQuestion) {
    const struct {
        std::vector<long> rows;
        int answer;
        bool deleted;
    } cases[] = {
        {{2}, wxID_OK, true},
        {{0, 3, 7}, wxID_OK, true},
        {{1, 6}, wxID_CANCEL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.size() << " rows, answer " << c.answer);
        SelectRows(Ctrl(), c.rows);
        const std::vector<wxString> chosen = FrontsOfRows(SelectedRows(Ctrl()));
        ASSERT_EQ(chosen.size(), c.rows.size());
        const std::int32_t before = CardCount();
        CountingObserver notified(db);

        wxTEST_DIALOG(PressKey(WXK_DELETE), AnswerDelete(c.answer));

        const std::vector<wxString> shown = ShownFronts();
        if (c.deleted) {
            EXPECT_EQ(CardCount(), before - static_cast<std::int32_t>(c.rows.size()));
            EXPECT_EQ(notified.count, 1);
            EXPECT_EQ(Ctrl()->GetItemCount(), before - static_cast<long>(c.rows.size()));
            EXPECT_EQ(Ctrl()->GetSelectedItemCount(), 0);
            for (const wxString& front : chosen)
                EXPECT_EQ(std::count(shown.begin(), shown.end(), front), 0) << front;
        } else {
            EXPECT_EQ(CardCount(), before);
            EXPECT_EQ(notified.count, 0);
            EXPECT_EQ(FrontsOfRows(SelectedRows(Ctrl())), chosen);
        }
    }

    // Delete with nothing selected asks nothing (an unexpected box fails).
    Ctrl()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    const std::int32_t before = CardCount();
    PressKey(WXK_DELETE);
    list->DeleteSelectedCards();
    EXPECT_EQ(CardCount(), before);
}

TEST_F(CardListTest, ActivatingARowEditsItsCard) {
    // A double-click opens the row's card; OK stores it and the list
    // follows through the notification.
    wxString shown;
    wxTEST_DIALOG(DoubleClickAt(RowPoint(Ctrl(), 7)), AnswerEditor(&shown, "edited front"));
    EXPECT_EQ(shown, cards[7].Front);
    EXPECT_EQ(Cell(7, 1), "edited front");
    FlashCardList stored;
    ASSERT_EQ(db.ReadFlashCardById(stored, cards[7].CardId), 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().Front, "edited front");

    // Card > Edit opens the focused and selected card; Cancel stores nothing
    // and tells nobody.
    SelectRows(Ctrl(), {2, 4});
    CountingObserver notified(db);
    wxTEST_DIALOG(list->EditSelectedCard(), AnswerEditor(&shown, ""));
    EXPECT_EQ(shown, cards[4].Front);
    EXPECT_EQ(notified.count, 0);
    EXPECT_EQ(Cell(4, 1), cards[4].Front);

    // Without a focused and selected row it opens nothing.
    Ctrl()->SetItemState(4, 0, wxLIST_STATE_SELECTED);
    list->EditSelectedCard();
}

TEST_F(CardListTest, SelectionQueriesForTheMenus) {
    EXPECT_FALSE(list->HasSelectedRow());
    EXPECT_FALSE(list->HasFocusedSelectedRow());
    SelectRows(Ctrl(), {3, 5});
    EXPECT_TRUE(list->HasSelectedRow());
    EXPECT_TRUE(list->HasFocusedSelectedRow());
    // The focused row no longer selected, while row 3 still is.
    ASSERT_EQ(FocusedRow(Ctrl()), 5);
    Ctrl()->SetItemState(5, 0, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(list->HasSelectedRow());
    EXPECT_FALSE(list->HasFocusedSelectedRow());
}

TEST_F(CardListTest, NotificationsReloadInTheCurrentSortOrder) {
    std::vector<wxString> other;
    for (const char* back : {"c", "a", "b"}) ASSERT_EQ(db.InsertFlashCard(MakeCard(wxString("other ") + back, back, 1)), 0);
    ClickHeader(2);
    // Inserting alone changes nothing shown; the notification does.
    SaveCurrentCategory(db, "Other");
    EXPECT_EQ(Ctrl()->GetItemCount(), kCards);
    db.NotifyObservers();
    EXPECT_EQ(ShownFronts(), (std::vector<wxString>{"other a", "other b", "other c"}));

    // Another database's notification is not this list's business, and a
    // list given another database stops listening to the first.
    CardDatabase second;
    ASSERT_EQ(second.Open(wxString::FromUTF8(MakeTempDir("second") + "/cards.dvx")), 0);
    CountingObserver firstNotified(db);
    SaveCurrentCategory(db, "Default");
    second.NotifyObservers();
    EXPECT_EQ(Ctrl()->GetItemCount(), 3);
    list->SetDatabase(&second);
    EXPECT_EQ(Ctrl()->GetItemCount(), 0);
    db.NotifyObservers();
    EXPECT_EQ(Ctrl()->GetItemCount(), 0);
    EXPECT_EQ(firstNotified.count, 1);
    DestroyFrame();  // unregisters from the second database
    second.NotifyObservers();
}

TEST_F(CardListTest, ColumnWidthsAreSharedOutFirstThenStoredAndReadBack) {
    EXPECT_EQ(list->GetColumnsKey(), "ListHostFrameCardListColumns");
    // Nothing stored: front and back share what the number column leaves.
    DestroyFrame();
    OpenConfig()->DeleteEntry("ListHostFrameCardListColumns");
    MakeList();
    const int width = Ctrl()->GetClientSize().x;
    EXPECT_GE(Ctrl()->GetColumnWidth(0), Ctrl()->GetTextExtent("#").x);
    EXPECT_LE(std::abs(Ctrl()->GetColumnWidth(1) - Ctrl()->GetColumnWidth(2)), 1);
    const int sum = Ctrl()->GetColumnWidth(0) + Ctrl()->GetColumnWidth(1) + Ctrl()->GetColumnWidth(2);
    EXPECT_LE(sum, width);
    EXPECT_GE(sum, width - 40);

    const int widths[] = {57, 143, 171};
    for (int column = 0; column < 3; ++column) Ctrl()->SetColumnWidth(column, widths[column]);
    DestroyFrame();
    EXPECT_EQ(ReadConfigString("ListHostFrameCardListColumns", ""), "57,143,171");

    // Stored widths come back and stay when the window grows.
    MakeList();
    frame->SetSize(wxSize(700, 500));
    Settle();
    for (int column = 0; column < 3; ++column) EXPECT_EQ(Ctrl()->GetColumnWidth(column), widths[column]) << column;
}

// A first list leaves the number column room for the widest numbers a
// large category holds: what a plain list of the same font needs to draw
// them whole, by its own measure, fits in the width the column was given.
TEST_F(CardListTest, TheNumberColumnShowsSevenDigitNumbersWhole) {
    ASSERT_EQ(db.InsertFlashCard(MakeCard("large", "deck", 0, 9999999)), 0);
    DestroyFrame();
    OpenConfig()->DeleteEntry("ListHostFrameCardListColumns");
    MakeList();
    ASSERT_EQ(Cell(Ctrl()->GetItemCount() - 1, 0), "9999999");

    auto* plain = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxLC_REPORT);
    plain->SetFont(Ctrl()->GetFont());
    plain->InsertColumn(0, "#");
    plain->InsertItem(0, "9999999");
    plain->SetColumnWidth(0, wxLIST_AUTOSIZE);
    EXPECT_GT(plain->GetColumnWidth(0), plain->GetTextExtent("9999999").x);
    EXPECT_GE(Ctrl()->GetColumnWidth(0), plain->GetColumnWidth(0));
}

}  // namespace
}  // namespace dorvane
