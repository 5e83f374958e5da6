// Studying a category through the main window by keys, in each scoring
// style chosen from the Options menu, then stepping back and rescoring; the
// schedules written to the file are checked against the scheduler's rules
// worked out here for the scores given.
#include <cmath>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "study/ui/CardViewer.h"
#include "study/ui/RescoreMessageBox.h"
#include "study/ui/StudyPanel.h"
#include "tests/e2e/ProgramTest.h"

namespace dorvane {
namespace {

using namespace test;

// An interval as the scheduler jitters it with the draw r: times 2 to the
// power r * 0.6 / 32768 - 0.3, the exponent worked in 32-bit floats.
float Jittered(float interval, int r) {
    const float exponent = static_cast<float>(r) * 1.8310548e-5f - 0.3f;
    return static_cast<float>(static_cast<double>(interval) * std::pow(2.0, static_cast<double>(exponent)));
}

class StudyThroughTheWindow : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The scheduler's first draws, in the order the scores will use them.
        for (int i = 0; i < 5; ++i) draws.push_back(Rand());
        SeedRandForTesting();

        std::unique_ptr<CardDatabase> store = Store();
        ASSERT_EQ(store->CategoryInsert("Verbs"), 0);
        const struct {
            const char* front;
            const char* back;
            std::int32_t order;
        } cards[] = {{"gehen", "to go", 0}, {"kommen", "to come", 1}, {"sehen", "to see", 2}, {"laufen", "to run", 3}};
        for (const auto& c : cards) {
            FlashCard card = NewCardIn(*store, "Verbs", c.front, c.back, c.order);
            if (card.Front == "laufen") {
                // Reviewed half an hour ago with a ten-minute interval: due.
                card.Forward.Introduced = true;
                card.Forward.ReviewInterval = 600.0f;
                card.Forward.LastReview = wxDateTime(wxLongLong((kNow - 1800) * 1000));
                card.Forward.LastScore = 3;
            }
            ASSERT_EQ(store->InsertFlashCard(card), 0);
        }
    }

    StudyPanel* Study() const { return frame->GetStudyView(); }
    wxString Shown() const { return Viewer()->GetCardText(); }
    wxString Label(int id) const { return dynamic_cast<wxStaticText*>(Study()->FindWindow(id))->GetLabel(); }
    bool OnShow(int id) const { return Study()->FindWindow(id)->IsShownOnScreen(); }
    int ListedScore() const {
        return 5 - dynamic_cast<wxListBox*>(Study()->FindWindow(StudyPanel::kScoreListId))->GetSelection();
    }
    int ChosenScore() const {
        return 5 - dynamic_cast<wxChoice*>(Study()->FindWindow(StudyPanel::kScoreChoiceId))->GetSelection();
    }
    void Key(int key) { PressKeyOn(Viewer(), key); }
    // The forward schedule the file holds for the card.
    ReviewState Written(const wxString& front) { return CardWithFront(*Disk(), front).Forward; }
    // Options > Scoring > item: stored at once, checked in the menu, and the
    // study view shows the style's own score control instead of another's.
    void ChooseScoring(int item, const char* stored, int shownControl, int hiddenControl) {
        SCOPED_TRACE(stored);
        ChooseMenu(frame, item);
        EXPECT_EQ(Setting("Scoring"), stored);
        EXPECT_TRUE(IsMenuChecked(frame, item));
        EXPECT_TRUE(OnShow(shownControl));
        EXPECT_FALSE(OnShow(hiddenControl));
    }
    // That schedule, written now for the score, against what the rules give.
    void ExpectWritten(const wxString& front, int score, float interval, int difficulty, int erc) {
        SCOPED_TRACE(front);
        const ReviewState state = Written(front);
        EXPECT_TRUE(state.Introduced);
        EXPECT_EQ(state.LastReview, wxDateTime(wxLongLong(kNow * 1000)));
        EXPECT_EQ(state.LastScore, score);
        EXPECT_FLOAT_EQ(state.ReviewInterval, interval);
        EXPECT_EQ(state.Difficulty, difficulty);
        EXPECT_EQ(state.ERC, erc);
    }

    std::vector<int> draws;
};

TEST_F(StudyThroughTheWindow, EachScoringStyleByKeysThenABackStepAndARescore) {
    Start();
    ClickButton(frame->GetViewButton());
    ASSERT_TRUE(frame->IsStudyViewShown());
    EXPECT_EQ(Shown(), "laufen") << "the due card comes before the new ones";
    EXPECT_EQ(Label(StudyPanel::kStatusId), "Ready for Review: 1");
    EXPECT_TRUE(IsMenuChecked(frame, DorvaneFrame::kIdScoringList));

    // List: Up picks 4; the card was due, so its counter goes back to 0.
    Key(WXK_RIGHT);
    EXPECT_EQ(Shown(), "to run");
    Key(WXK_UP);
    EXPECT_EQ(ListedScore(), 4);
    Key(WXK_RETURN);
    // 1800 s elapsed times 1 + 0.5 (difficulty 16), above the interval: jittered.
    ExpectWritten("laufen", 4, Jittered(2700.0f, draws[0]), 16, 0);

    // A new card failed: nothing carries over, the floor of one second; a
    // fail within twice the interval makes it harder; answered before it
    // was due, it takes the category's highest counter plus one.
    EXPECT_EQ(Shown(), "gehen");
    EXPECT_EQ(ListedScore(), 3);
    Key(WXK_RIGHT);
    for (int i = 0; i < 4; ++i) Key(WXK_DOWN);
    EXPECT_EQ(ListedScore(), 0) << "the score stops at 0";
    Key(WXK_RETURN);
    ExpectWritten("gehen", 0, 1.0f, 17, 1);

    // Drop-down: the same keys; a new card passed with 5 gets the first
    // review's 16 hours and is easier.
    ChooseScoring(DorvaneFrame::kIdScoringDropDown, "dropdown", StudyPanel::kScoreChoiceId, StudyPanel::kScoreListId);
    EXPECT_EQ(Shown(), "kommen");
    Key(WXK_RIGHT);
    Key(WXK_UP);
    Key(WXK_UP);
    Key(WXK_UP);
    EXPECT_EQ(ChosenScore(), 5) << "the score stops at 5";
    Key(WXK_RIGHT);
    ExpectWritten("kommen", 5, 57600.0f, 15, 1);

    // Quick: the arrow keys leave the score alone, so the keys score 3,
    // which gives a new card the first review's hour.
    ChooseScoring(DorvaneFrame::kIdScoringQuick, "quick", StudyPanel::kQuickScoreId, StudyPanel::kNextId);
    EXPECT_EQ(Shown(), "sehen");
    Key(WXK_RIGHT);
    Key(WXK_UP);
    Key(WXK_RETURN);
    ExpectWritten("sehen", 3, 3600.0f, 16, 1);

    // Nothing is due and nothing new is left: the early review of the card
    // with the lowest counter, at break time.
    EXPECT_EQ(Shown(), "laufen");
    EXPECT_EQ(Label(StudyPanel::kStatusId), "Break Time");

    // Back to the list; Left steps back to the last card scored, on its
    // back with its stored score. A lower score and Enter ask first, then
    // score it again from the schedule it had before.
    ChooseScoring(DorvaneFrame::kIdScoringList, "list", StudyPanel::kScoreListId, StudyPanel::kQuickScoreId);
    Key(WXK_LEFT);
    EXPECT_EQ(Shown(), "to see");
    EXPECT_EQ(Label(StudyPanel::kDescriptionId), "Back History");
    EXPECT_EQ(ListedScore(), 3);
    Key(WXK_DOWN);
    {
        ModalScript question;
        question.Run<RescoreMessageBox>("the rescore question", [](RescoreMessageBox& box) {
            EXPECT_EQ(box.GetTitle(), "Rescore");
            ClickButton(box.FindWindow(RescoreMessageBox::kRescoreId));
        });
        Key(WXK_RETURN);
    }
    // From the new card it was: 5 s times 0.5, below the interval, jittered.
    ExpectWritten("sehen", 2, std::max(1.0f, Jittered(2.5f, draws[4])), 17, 1);
    EXPECT_EQ(Label(StudyPanel::kDescriptionId), "Front") << "back to the live card";
    // The other cards kept what they were given.
    ExpectWritten("laufen", 4, Jittered(2700.0f, draws[0]), 16, 0);
    ExpectWritten("kommen", 5, 57600.0f, 15, 1);
}

}  // namespace
}  // namespace dorvane
