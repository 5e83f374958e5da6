// The study panel on its own, studying a real store: the three scoring
// styles by mouse, keys and wheel, the empty states, and the keys it leaves
// to the window.
#include <algorithm>

#include "tests/study/ui/StudyPanelFixture.h"

namespace dorvane {
namespace {

using test::ExpectMessage;
using test::Settle;

// Each test adds its cards, then calls Open with a scoring style before any input, so that the
// panel has the store, colours and style it reads on every step.
class StudyPanelTest : public test::StudyPanelFixture {
protected:

    // Three new cards, shown in this order.
    void AddThreeCards() {
        // The ids are kept so that a test can read the stored card back after scoring or deleting
        // it.
        alpha = Add(NewCard("alpha", 0));
        beta = Add(NewCard("beta", 1));
        gamma = Add(NewCard("gamma", 2));
    }

    CardId alpha, beta, gamma;
};

TEST_F(StudyPanelTest, ShowsTheFrontOfTheFirstCardWithItsControls) {
    AddThreeCards();
    Open();
    EXPECT_EQ(ViewerText(), "alpha");
    EXPECT_EQ(Caption(), "Front");
    EXPECT_EQ(Status(), "Ready for Review: 0");
    EXPECT_EQ(NextButton()->GetLabel(), "Show Back >");
    EXPECT_EQ(PreviousButton()->GetLabel(), "< Previous Card");
    EXPECT_FALSE(PreviousButton()->IsEnabled()) << "no history yet";
    // ShownScore is 5 minus the list's selected row, so 3 means row 2 is selected for a card that
    // has not been scored.
    EXPECT_EQ(ShownScore(), 3);
    EXPECT_EQ(Viewer()->GetFont().GetPointSize(), 36);
    EXPECT_EQ(Viewer()->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_EQ(panel->GetHelpText(), FrontSideHelpText());
    EXPECT_EQ(Viewer()->GetWrappedText().Lines, std::vector<wxString>{"alpha"});
    EXPECT_TRUE(panel->HasCardToShow());
    EXPECT_TRUE(CardIdEquals(panel->GetCurrentCard().CardId, alpha));
}

// An unknown style is stored as "list" and shows the list's controls.
TEST_F(StudyPanelTest, ScoringStylesShowTheirOwnControls) {
    AddThreeCards();
    Open();
    const struct {
        const char* style;
        const char* stored;
        bool list, choice, quick;
    } cases[] = {
        {"list", "list", true, false, false},
        {"dropdown", "dropdown", false, true, false},
        {"quick", "quick", false, false, true},
        {"something else", "list", true, false, false},
    };
    for (const auto& c : cases) {
        panel->SetScoringStyle(c.style);
        Settle();
        EXPECT_EQ(panel->GetScoringStyle(), c.stored);
        EXPECT_EQ(IsShown(StudyPanel::kScoreListId), c.list) << c.style;
        EXPECT_EQ(IsShown(StudyPanel::kScoreChoiceId), c.choice) << c.style;
        EXPECT_EQ(IsShown(StudyPanel::kQuickScoreId), c.quick) << c.style;
        EXPECT_EQ(IsShown(StudyPanel::kNextId), !c.quick) << c.style;
        EXPECT_EQ(IsShown(StudyPanel::kBackId), c.quick) << c.style;
        // Every row of the list in use is on show, none cut off.
        wxListBox* list = c.quick ? static_cast<wxListBox*>(Quick()) : ScoreList();
        // The drop-down is skipped because a closed wxChoice has no rows on show to measure.
        if (!c.choice) {
            Settle();
            const std::vector<int> heights = test::RowHeightsOnShow(list);
            const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
            // Rows may differ by up to 2 pixels; a row more than 2 pixels shorter than the tallest
            // counts as cut off.
            EXPECT_GE(*lowest, *highest - 2) << c.style << ": a row is cut off";
        }
    }
}

TEST_F(StudyPanelTest, StudiesWithTheListByMouse) {
    AddThreeCards();
    Open("list");
    Click(NextButton());
    EXPECT_EQ(ViewerText(), "alpha back");
    EXPECT_EQ(Caption(), "Back");
    EXPECT_EQ(NextButton()->GetLabel(), "Next Card >");
    EXPECT_EQ(PreviousButton()->GetLabel(), "< Show Front");
    EXPECT_EQ(Viewer()->GetForegroundColour(), wxColour(0, 128, 0));
    EXPECT_EQ(panel->GetHelpText(), BackSideHelpText());

    // Row 0 is score 5, because ShownScore is 5 minus 0.
    ClickRow(ScoreList(), 0);
    EXPECT_EQ(ShownScore(), 5);
    Click(NextButton());
    const FlashCard scored = Read(alpha);
    EXPECT_TRUE(scored.Forward.Introduced);
    EXPECT_EQ(scored.Forward.LastScore, 5);
    // A new card scored 5 is stored with an interval of 57600, which is 16 hours in the seconds
    // that the store test's four hours (14400) uses.
    EXPECT_EQ(scored.Forward.ReviewInterval, 57600.0f);
    EXPECT_EQ(ViewerText(), "beta");
    EXPECT_EQ(ShownScore(), 3) << "a new card starts at 3";

    // A double click on a row scores and moves on at once.
    Click(NextButton());
    // Row 5 is score 0 (5 minus 5).
    DoubleClickRow(ScoreList(), 5);
    EXPECT_EQ(Read(beta).Forward.LastScore, 0);
    EXPECT_EQ(ViewerText(), "gamma");
}

TEST_F(StudyPanelTest, StudiesWithTheDropDownByMouse) {
    AddThreeCards();
    Open("dropdown");
    Click(NextButton());
    wxChoice* choice = ScoreChoice();
    // Index 2 is the default, and index 1 is stored below as score 4, so the drop-down follows the
    // list's order.
    EXPECT_EQ(choice->GetSelection(), 2);
    // Open the list and pick "4 - Pass (some hesitation)" with the keys.
    Click(choice);
    // sim.Char is used here, not Press, because Press first moves the pointer onto the viewer.
    sim.Char(WXK_UP);
    Settle();
    sim.Char(WXK_RETURN);
    Settle();
    EXPECT_EQ(choice->GetSelection(), 1);
    Click(NextButton());
    EXPECT_EQ(Read(alpha).Forward.LastScore, 4);
    EXPECT_EQ(ViewerText(), "beta");
    EXPECT_EQ(choice->GetSelection(), 2);
}

TEST_F(StudyPanelTest, StudiesWithQuickRowsByMouse) {
    AddThreeCards();
    Open("quick");
    // On the front a row picks the score and shows the back.
    ClickRow(Quick(), 1);
    EXPECT_EQ(ViewerText(), "alpha back");
    EXPECT_EQ(Quick()->GetSelection(), 1);
    // On the back the row on show scores and moves on, although it is
    // selected already.
    ClickRow(Quick(), 1);
    EXPECT_EQ(Read(alpha).Forward.LastScore, 4);
    EXPECT_EQ(ViewerText(), "beta");
    // Another row on the back.
    ClickRow(Quick(), 0);
    ClickRow(Quick(), 5);
    EXPECT_EQ(Read(beta).Forward.LastScore, 0);
    EXPECT_EQ(ViewerText(), "gamma");
    // "<" goes back without a question.
    Click(Control<wxButton>(StudyPanel::kBackId));
    EXPECT_EQ(ViewerText(), "beta back");
    EXPECT_EQ(Caption(), "Back History");
}

TEST_F(StudyPanelTest, KeysShowScoreAndStepBack) {
    AddThreeCards();
    Open("list");
    Press(WXK_RIGHT);
    EXPECT_EQ(ViewerText(), "alpha back");
    const struct {
        int key;
        int score;
    } steps[] = {{WXK_UP, 4}, {WXK_UP, 5}, {WXK_UP, 5}, {WXK_DOWN, 4}, {WXK_DOWN, 3}, {WXK_DOWN, 2},
                 {WXK_DOWN, 1}, {WXK_DOWN, 0}, {WXK_DOWN, 0}, {WXK_UP, 1}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(ShownScore(), step.score) << "after key " << step.key;
    }
    Press(WXK_RETURN);
    EXPECT_EQ(Read(alpha).Forward.LastScore, 1);
    EXPECT_EQ(ViewerText(), "beta");
    EXPECT_EQ(wxWindow::FindFocus(), panel) << "the panel keeps the keys";

    // Left steps back through the history without a question.
    Press(WXK_LEFT);
    EXPECT_EQ(ViewerText(), "alpha back");
    EXPECT_EQ(Caption(), "Back History");
    EXPECT_EQ(ShownScore(), 1) << "a history card shows its stored score";
    Press(WXK_LEFT);
    EXPECT_EQ(ViewerText(), "alpha");
    EXPECT_EQ(Caption(), "Front History");
    Press(WXK_LEFT);
    // Left on the oldest history card does nothing.
    EXPECT_EQ(ViewerText(), "alpha") << "nothing older";
    Press(WXK_RIGHT);
    Press(WXK_RIGHT);
    EXPECT_EQ(ViewerText(), "beta");
    EXPECT_EQ(Caption(), "Front");
    EXPECT_EQ(ShownScore(), 3);
    // Numpad Enter shows the back as Right does.
    Press(WXK_NUMPAD_ENTER);
    EXPECT_EQ(ViewerText(), "beta back");
}

TEST_F(StudyPanelTest, AHeldKeyActsOnceUntilReleased) {
    AddThreeCards();
    Open("list");
    Point(Viewer()->GetScreenRect().GetPosition() + wxPoint(20, 20));
    sim.KeyDown(WXK_RIGHT);
    Settle();
    EXPECT_EQ(ViewerText(), "alpha back");
    // The repeats of a key held down.
    for (int i = 0; i < 3; ++i) {
        // These repeats are sent to the panel with no key-up in between, as a held key sends them,
        // so they must not step again.
        wxKeyEvent repeat(wxEVT_KEY_DOWN);
        repeat.m_keyCode = WXK_RIGHT;
        repeat.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(repeat);
    }
    Settle();
    EXPECT_EQ(ViewerText(), "alpha back");
    // No score was written, so the repeats neither scored nor moved on.
    EXPECT_FALSE(Read(alpha).Forward.Introduced);
    sim.KeyUp(WXK_RIGHT);
    Settle();
    Press(WXK_RIGHT);
    EXPECT_TRUE(Read(alpha).Forward.Introduced);
    EXPECT_EQ(ViewerText(), "beta");
}

TEST_F(StudyPanelTest, KeysThePanelDoesNotUseReachTheMenus) {
    AddThreeCards();
    Open("list");
    // Ctrl+E reaches the frame's menu, which only counts it.
    Press('E', wxMOD_CONTROL);
    EXPECT_EQ(editShortcuts, 1);
    // Delete asks the menu's question; Cancel keeps the card.
    wxTEST_DIALOG(Press(WXK_DELETE), ExpectMessage(wxID_CANCEL, "Delete Card", test::kDeleteQuestion));
    EXPECT_EQ(Read(alpha).Front, "alpha");
    wxTEST_DIALOG(Press(WXK_DELETE), ExpectMessage(wxID_OK, "Delete Card", test::kDeleteQuestion));
    FlashCardList found;
    ASSERT_EQ(db->ReadFlashCardById(found, alpha), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(ViewerText(), "beta");
    // After the delete, the next card beta shows the default score 3.
    EXPECT_EQ(ShownScore(), 3);
}

TEST_F(StudyPanelTest, WheelStepsTheScoreExceptInTheQuickStyle) {
    AddThreeCards();
    Open("list");
    const struct {
        int rotation;
        int score;
    } turns[] = {{120, 4}, {120, 5}, {360, 5}, {-240, 3}, {60, 3}, {60, 4}, {-60, 4}, {-60, 3}, {-720, 0}};
    for (const auto& turn : turns) {
        Wheel(turn.rotation);
        EXPECT_EQ(ShownScore(), turn.score) << "after " << turn.rotation;
    }
    panel->SetScoringStyle("quick");
    Settle();
    // In the quick style neither the wheel nor Up may move this row.
    const int row = Quick()->GetSelection();
    Wheel(240);
    Press(WXK_UP);
    EXPECT_EQ(Quick()->GetSelection(), row) << "the quick style scores by its rows only";
    // Right still works in the quick style: it turns the front to the back.
    Press(WXK_RIGHT);
    EXPECT_EQ(ViewerText(), "alpha back") << "Right still steps";
}

}  // namespace
}  // namespace dorvane
