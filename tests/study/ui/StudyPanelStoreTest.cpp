// The study panel where it writes to the store or cannot: the rescore
// question, deleting the card on show, failed writes, the card that cannot be
// read, the maintenance boxes and the empty states.
#include <climits>

#include <wx/textctrl.h>

#include "study/ui/EditCardDialog.h"
#include "tests/study/ui/StudyPanelFixture.h"

namespace dorvane {
namespace {

using test::ExpectMessage;
using test::ExpectRescore;
using test::Settle;

class StudyPanelStoreTest : public test::StudyPanelFixture {
protected:
    // alpha and beta scored 3 (so in the history), gamma on show.
    void StudyTwoCards() {
        alpha = Add(NewCard("alpha", 0));
        beta = Add(NewCard("beta", 1));
        gamma = Add(NewCard("gamma", 2));
        Open("list");
        for (int i = 0; i < 4; ++i) Press(WXK_RIGHT);
        ASSERT_EQ(ViewerText(), "gamma");
    }

    bool Exists(const CardId& id) {
        FlashCardList found;
        EXPECT_EQ(db->ReadFlashCardById(found, id), 0);
        return !found.empty();
    }

    // Every store write of the kind fails from now on.
    void RefuseWrites(const char* what) {
        ASSERT_EQ(db->ExecuteSql(wxString::Format(
                      "CREATE TRIGGER Refuse%s BEFORE %s ON Cards BEGIN SELECT RAISE(ABORT, 'refused'); END", what,
                      what)),
                  0);
    }

    CardId alpha, beta, gamma;
};

TEST_F(StudyPanelStoreTest, RescoringOnNextWritesOnlyAKeptScore) {
    StudyTwoCards();
    const FlashCard before = Read(beta);
    ASSERT_EQ(before.Forward.ReviewInterval, 3600.0f);

    const struct {
        const char* what;
        int answer;
        bool written;
    } cases[] = {
        {"Original Score", wxNO, false},
        {"Rescore", wxYES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Press(WXK_LEFT);
        ASSERT_EQ(ViewerText(), "beta back");
        Press(WXK_UP);
        ASSERT_EQ(ShownScore(), 4);
        wxTEST_DIALOG(Press(WXK_RIGHT), ExpectRescore(c.answer));
        const FlashCard stored = Read(beta);
        EXPECT_EQ(stored.Forward.LastScore, c.written ? 4 : 3);
        // Rescored from its schedule before the first score: a new card
        // answered 4 starts at four hours.
        EXPECT_EQ(stored.Forward.ReviewInterval, c.written ? 14400.0f : 3600.0f);
        EXPECT_EQ(Caption(), "Front");
        EXPECT_EQ(ShownScore(), 3);
    }
    // Closing the box keeps the new score, as "Rescore" does.
    Press(WXK_LEFT);
    Press(WXK_DOWN);
    ASSERT_EQ(ShownScore(), 3);
    wxTEST_DIALOG(Press(WXK_RIGHT), ExpectRescore(wxID_CANCEL));
    EXPECT_EQ(Read(beta).Forward.LastScore, 3);
    EXPECT_EQ(Read(beta).Forward.ReviewInterval, 3600.0f);
}

TEST_F(StudyPanelStoreTest, RescoreQuestionOnPreviousWritesNothing) {
    StudyTwoCards();
    const FlashCard storedBeta = Read(beta);
    for (int answer : {wxNO, wxYES}) {
        SCOPED_TRACE(answer);
        Press(WXK_LEFT);
        Press(WXK_LEFT);
        ASSERT_EQ(Caption(), "Front History");
        ASSERT_EQ(ViewerText(), "beta");
        Press(WXK_UP);
        wxTEST_DIALOG(Click(PreviousButton()), ExpectRescore(answer));
        EXPECT_EQ(ViewerText(), "alpha back");
        EXPECT_EQ(ShownScore(), 3) << "the older card's stored score";
        EXPECT_TRUE(FlashCardEquals(Read(beta), storedBeta));
        // The button keeps the keys for a double click's time after its
        // click, as a user's click leaves them; then the panel takes them.
        ASSERT_TRUE(test::WaitUntil([this] { return wxWindow::FindFocus() == panel; }, 5000));
        // Back to the live card, through both history cards unchanged.
        for (int i = 0; i < 3; ++i) Press(WXK_RIGHT);
        ASSERT_EQ(ViewerText(), "gamma");
    }
    // Left never asks.
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    Press(WXK_UP);
    Press(WXK_LEFT);
    EXPECT_EQ(ViewerText(), "alpha back");
    EXPECT_TRUE(FlashCardEquals(Read(beta), storedBeta));
}

TEST_F(StudyPanelStoreTest, DeletesTheCardOnShowAfterTheQuestion) {
    StudyTwoCards();
    wxTEST_DIALOG(panel->DeleteCurrentCard(), ExpectMessage(wxID_CANCEL, "Delete Card", test::kDeleteQuestion));
    EXPECT_TRUE(Exists(gamma));
    EXPECT_EQ(ViewerText(), "gamma");

    wxTEST_DIALOG(panel->DeleteCurrentCard(), ExpectMessage(wxID_OK, "Delete Card", test::kDeleteQuestion));
    EXPECT_FALSE(Exists(gamma));
    // Only the two cards answered an hour ahead are left: one comes early.
    EXPECT_TRUE(ViewerText() == "alpha" || ViewerText() == "beta") << ViewerText();
    EXPECT_EQ(Status(), "Break Time");
    EXPECT_EQ(panel->GetHelpText(), BreakTimeHelpText());
    // A history card can be deleted too; its entry goes with it.
    Press(WXK_LEFT);
    const CardId shown = panel->GetCurrentCard().CardId;
    wxTEST_DIALOG(panel->DeleteCurrentCard(), ExpectMessage(wxID_OK, "Delete Card", test::kDeleteQuestion));
    EXPECT_FALSE(Exists(shown));
    EXPECT_TRUE(panel->HasCardToShow());
}

TEST_F(StudyPanelStoreTest, EditsTheCardOnShowInTheEditor) {
    StudyTwoCards();
    Press(WXK_RIGHT);
    const auto typeBack = [](const wxString& text, int button) {
        return [text, button](EditCardDialog& editor) {
            test::TypeInto(dynamic_cast<wxTextCtrl*>(editor.FindWindow(EditCardDialog::kBackId)), text);
            test::ClickButton(editor.FindWindow(button));
        };
    };
    test::WhileModal<EditCardDialog>([this] { panel->EditCurrentCard(); }, typeBack("not kept", wxID_CANCEL));
    EXPECT_EQ(Read(gamma).Back, "gamma back");
    EXPECT_EQ(ViewerText(), "gamma back");

    test::WhileModal<EditCardDialog>([this] { panel->EditCurrentCard(); }, typeBack("gamma edited", wxID_OK));
    EXPECT_EQ(Read(gamma).Back, "gamma edited");
    EXPECT_EQ(ViewerText(), "gamma edited") << "the store's notification reloads the card on show";
    EXPECT_EQ(Caption(), "Back");
}

TEST_F(StudyPanelStoreTest, AFailedDeleteIsReportedAndTheCardStays) {
    StudyTwoCards();
    Press(WXK_RIGHT);
    Press(WXK_UP);
    RefuseWrites("DELETE");
    wxTEST_DIALOG(panel->DeleteCurrentCard(),
                  ExpectMessage(wxID_OK, "Delete Card", test::kDeleteQuestion),
                  ExpectMessage(wxID_OK, "Error", "The card cannot be deleted from the database."));
    EXPECT_TRUE(Exists(gamma));
    EXPECT_EQ(ViewerText(), "gamma back");
    EXPECT_EQ(ShownScore(), 4) << "nothing reloaded";
}

TEST_F(StudyPanelStoreTest, AScoreThatCannotBeWrittenIsReported) {
    StudyTwoCards();
    RefuseWrites("UPDATE");
    Press(WXK_RIGHT);
    wxTEST_DIALOG(Press(WXK_RIGHT), ExpectMessage(wxID_OK, "Error", "The score cannot be saved in the database."));
    EXPECT_FALSE(Read(gamma).Forward.Introduced);
    // A rescore that cannot be written is reported as well.
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    ASSERT_EQ(Caption(), "Back History");
    Press(WXK_UP);
    wxTEST_DIALOG(Press(WXK_RIGHT), ExpectRescore(wxYES),
                  ExpectMessage(wxID_OK, "Error", "The score cannot be saved in the database."));
    EXPECT_EQ(Read(beta).Forward.LastScore, 3);
}

// Another copy holding the write lock: the boxes say so, although the panel
// reads the store again after the failed write.
TEST_F(StudyPanelStoreTest, WritesRefusedByAnotherCopySaySo) {
    StudyTwoCards();
    ASSERT_EQ(db->ExecuteSql("PRAGMA busy_timeout=0"), 0);
    CardDatabase other;
    ASSERT_EQ(other.Open(wxString::FromUTF8(path)), 0);
    ASSERT_EQ(other.ExecuteSql("BEGIN IMMEDIATE"), 0);
    const wxString inUse = "\nThe database is in use by another program.";
    Press(WXK_RIGHT);
    wxTEST_DIALOG(Press(WXK_RIGHT),
                  ExpectMessage(wxID_OK, "Error", "The score cannot be saved in the database." + inUse));
    EXPECT_NE(ViewerText(), "Error") << "the next card was read all the same";
    wxTEST_DIALOG(panel->DeleteCurrentCard(), ExpectMessage(wxID_OK, "Delete Card", test::kDeleteQuestion),
                  ExpectMessage(wxID_OK, "Error", "The card cannot be deleted from the database." + inUse));
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    EXPECT_FALSE(Read(gamma).Forward.Introduced);
    EXPECT_TRUE(Exists(alpha) && Exists(beta) && Exists(gamma));
}

TEST_F(StudyPanelStoreTest, ACardThatCannotBeReadCannotBeEditedOrDeleted) {
    StudyTwoCards();
    // The table is away while the store reloads: the card on show cannot be
    // read, yet none of the empty states holds.
    ASSERT_EQ(db->ExecuteSql("ALTER TABLE Cards RENAME TO CardsAway"), 0);
    db->NotifyObservers();
    Settle();
    ASSERT_EQ(db->ExecuteSql("ALTER TABLE CardsAway RENAME TO Cards"), 0);
    EXPECT_EQ(ViewerText(), "Error");
    ASSERT_TRUE(panel->HasCardToShow());
    ASSERT_TRUE(IsNullCardId(panel->GetCurrentCard().CardId));
    {
        // No editor, no question, no store call.
        test::FailingModalHook noDialog(__FILE__, __LINE__, __func__);
        panel->EditCurrentCard();
        panel->DeleteCurrentCard();
        Press(WXK_DELETE);
        Press(WXK_RIGHT);
        noDialog.CheckUnmetExpectations();
    }
    EXPECT_TRUE(Exists(alpha) && Exists(beta) && Exists(gamma));
    EXPECT_EQ(ViewerText(), "Error");
}

TEST_F(StudyPanelStoreTest, MaintenanceMessagesComeAsBoxes) {
    // The only card is not due and comes early, holding the highest
    // early-review counter there is: scoring it resets every counter.
    const CardId early = Add(Due("early", 7200.0f, 3600, INT_MAX));
    Open("list");
    ASSERT_EQ(ViewerText(), "early");
    Press(WXK_RIGHT);
    wxTEST_DIALOG(Press(WXK_RIGHT),
                  ExpectMessage(wxID_OK, "Periodic Maintenence",
                                "Dorvane must do some database maintenance before continuing.\n"
                                "Depending on your database size and computer speed, this may take several "
                                "minutes to an hour.\nDuring this time, Dorvane will appear unresponsive.\n"
                                "Please do not interrupt the operation."),
                  ExpectMessage(wxID_OK, "Periodic Maintenence", "Maintenance complete."));
    EXPECT_EQ(Read(early).Forward.ERC, 1);
    std::int32_t highestErc = -1;
    ASSERT_EQ(db->SelectMaxErc(highestErc, category), 0);
    EXPECT_EQ(highestErc, 1);
}

TEST_F(StudyPanelStoreTest, EmptyStatesShowTheirHelpInTheViewer) {
    Open("list");
    const auto expectEmpty = [this](const wxString& help, const wxString& shown) {
        Settle();
        EXPECT_FALSE(panel->HasCardToShow());
        EXPECT_EQ(panel->GetHelpText(), help);
        EXPECT_EQ(ViewerText(), shown);
        EXPECT_EQ(Viewer()->GetFont().GetPointSize(), 24);
        EXPECT_FALSE(Control<wxStaticText>(StudyPanel::kDescriptionId)->IsShown());
        EXPECT_FALSE(NextButton()->IsShown());
        EXPECT_FALSE(ScoreList()->IsShown());
        // Nothing to step, score or delete.
        test::FailingModalHook noDialog(__FILE__, __LINE__, __func__);
        Press(WXK_RIGHT);
        Press(WXK_DELETE);
        panel->DeleteCurrentCard();
        noDialog.CheckUnmetExpectations();
    };
    {
        SCOPED_TRACE("empty store");
        expectEmpty(DatabaseEmptyHelpText(), "Thank you for choosing Tarnwick Dorvane!   " + DatabaseEmptyHelpText());
        EXPECT_FALSE(Viewer()->GetWrappedText().Lines.empty());
    }
    ASSERT_EQ(db->CategoryInsert("Other"), 0);
    FlashCard elsewhere = NewCard("elsewhere");
    elsewhere.CategoryId = CategoryIdOf("Other");
    const CardId other = Add(elsewhere);
    db->NotifyObservers();
    {
        SCOPED_TRACE("empty category");
        expectEmpty(CategoryEmptyHelpText(), CategoryEmptyHelpText());
    }
    FlashCard excluded = NewCard("excluded");
    excluded.ForwardX = true;
    const CardId excludedId = Add(excluded);
    db->NotifyObservers();
    {
        SCOPED_TRACE("all excluded, two categories");
        expectEmpty(CategoryAllExcludedHelpText(), CategoryAllExcludedHelpText());
    }
    ASSERT_EQ(db->DeleteFlashCard(other), 0);
    ASSERT_EQ(db->DeleteCategory(CategoryIdOf("Other")), 0);
    db->NotifyObservers();
    {
        SCOPED_TRACE("all excluded, one category");
        expectEmpty(AllExcludedHelpText(), AllExcludedHelpText());
    }
    // Studying the other way finds the card, with its controls back.
    panel->SetReverse(true);
    Settle();
    EXPECT_TRUE(panel->IsReverse());
    EXPECT_EQ(ViewerText(), "excluded back");
    EXPECT_EQ(Viewer()->GetFont().GetPointSize(), 36);
    EXPECT_TRUE(NextButton()->IsShown());
    EXPECT_TRUE(ScoreList()->IsShown());
    EXPECT_TRUE(CardIdEquals(panel->GetCurrentCard().CardId, excludedId));
}

}  // namespace
}  // namespace dorvane
