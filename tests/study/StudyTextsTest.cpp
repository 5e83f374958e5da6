// Which help text, viewer message and tool tips the study view shows for the
// study model's state.
#include "study/StudyTexts.h"
#include "tests/study/StudyFixture.h"

namespace dorvane {
namespace {

class StudyTextsTest : public test::StudyFixture {
protected:
    std::unique_ptr<StudyModel> Model() { return std::make_unique<StudyModel>(db.get()); }
};

// Each block builds on the store left by the one before it: first no cards at all, then cards only
// in another category, then only an excluded card with two categories, then the same card with one
// category left.
TEST_F(StudyTextsTest, EmptyStatesShowTheirHelpInTheViewer) {
    {
        // With nothing in the store, the viewer shows a greeting ahead of the help text, and
        // neither navigation button gets a tip.
        SCOPED_TRACE("empty store");
        const StudyViewTexts texts = ChooseStudyViewTexts(*Model());
        EXPECT_TRUE(texts.EmptyState);
        EXPECT_EQ(texts.HelpText,
                  "Your flash card database is empty.  To add a flash cards, tap on the \"Card\" menu, then "
                  "select \"New\"");
        EXPECT_EQ(texts.ViewerText, "Thank you for choosing Tarnwick Dorvane!   " + texts.HelpText);
        EXPECT_TRUE(texts.PreviousTip.empty());
        EXPECT_TRUE(texts.NextTip.empty());
    }
    // The card filed under "Other" makes the store non-empty while the fixture's current category
    // stays empty, which is the case the next block checks.
    ASSERT_EQ(db->CategoryInsert("Other"), 0);
    FlashCard elsewhere = NewCard("elsewhere");
    elsewhere.CategoryId = CategoryIdOf("Other");
    Add(elsewhere);
    {
        SCOPED_TRACE("empty category");
        const StudyViewTexts texts = ChooseStudyViewTexts(*Model());
        EXPECT_TRUE(texts.EmptyState);
        // Comparing against CategoryEmptyHelpText() keeps this check tied to that function's
        // wording instead of repeating the literal.
        EXPECT_EQ(texts.HelpText, CategoryEmptyHelpText());
        EXPECT_EQ(texts.ViewerText, CategoryEmptyHelpText());
    }
    // A card left in the current category but with ForwardX set cannot be reviewed forward, so the
    // category holds cards yet none can be studied.
    FlashCard excluded = NewCard("excluded");
    excluded.ForwardX = true;
    Add(excluded);
    {
        SCOPED_TRACE("all excluded, two categories");
        const StudyViewTexts texts = ChooseStudyViewTexts(*Model());
        // While a second category exists, the help also suggests switching category.
        EXPECT_EQ(texts.HelpText,
                  "All of the flash cards in this category are excluded from review.  Try switching to a "
                  "different category or switching review direction.");
        EXPECT_EQ(texts.ViewerText, texts.HelpText);
    }
    // The SQL first removes every card outside the current category, then "Other" itself is
    // deleted, leaving one category whose only card is the excluded one.
    ASSERT_EQ(db->ExecuteSql("DELETE FROM Cards WHERE CategoryId <> " + wxString::Format("%d", category)), 0);
    ASSERT_EQ(db->DeleteCategory(CategoryIdOf("Other")), 0);
    {
        SCOPED_TRACE("all excluded, one category");
        const StudyViewTexts texts = ChooseStudyViewTexts(*Model());
        // With a single category the advice to switch category is dropped and only the direction
        // is suggested.
        EXPECT_EQ(texts.HelpText, "All of the flash cards are excluded from review.  Try switching review direction.");
        EXPECT_EQ(texts.ViewerText, texts.HelpText);
    }
}

// Follows one card from its front side to its back side, checking that the viewer text, help and
// both button tips follow the side shown.
TEST_F(StudyTextsTest, CardSidesShowTheirHelpAndTips) {
    Add(NewCard("new card"));
    auto model = Model();
    StudyViewTexts texts = ChooseStudyViewTexts(*model);
    EXPECT_FALSE(texts.EmptyState);
    EXPECT_EQ(texts.ViewerText, "new card");
    EXPECT_EQ(texts.HelpText,
              "The front side of a flash card is currently displayed.  Try to guess the back side of this card.  "
              "When you want to see the back, tap the \"Show Back\" button.");
    EXPECT_EQ(texts.PreviousTip, "display the previous card");
    EXPECT_EQ(texts.NextTip, "display the back side");

    // StudyViewTexts is a value taken once, so after the model turns the card the texts must be
    // chosen again.
    model->ShowNextStep();
    texts = ChooseStudyViewTexts(*model);
    EXPECT_EQ(texts.ViewerText, "new card back");
    EXPECT_EQ(texts.HelpText,
              "The back is currently displayed.  To see the front again, tap the \"Show Front\" button.  To move "
              "to the next card, select a score and tap the \"Next Card\" button.");
    EXPECT_EQ(texts.PreviousTip, "display the front side");
    EXPECT_EQ(texts.NextTip, "record the score and display the next card");
}

TEST_F(StudyTextsTest, BreakTimeHelpOnlyForALiveCardNotYetDue) {
    // One introduced card, due in an hour: the scheduler offers it early.
    Add(Due("early", 7200.0f, 3600));
    auto model = Model();
    // The only card is introduced but not yet due, so the model reports break time while still
    // offering the card.
    ASSERT_TRUE(model->IsBreakTime());
    // Step 0 checks the front and step 1 the back; both sides of the early card carry the
    // break-time help.
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(ChooseStudyViewTexts(*model).HelpText,
                  "\"Break Time\" is displayed in the upper right hand corner of the screen.  This means that all "
                  "of your flash cards are scheduled for review some time in the future.  You should take a break "
                  "or create some new flash cards, but you can continue to review cards if you want to.")
            << "side " << step;
        // The first call turns the card over; the second scores it and leaves it for history.
        model->ShowNextStep();
    }
    // Scored, it is the newest history card; looked at again it is no break.
    model->ShowPreviousStep();
    // One step back from there shows the scored card at history index 0, the newest entry, and a
    // history card gets the ordinary back-side help instead of the break-time text.
    ASSERT_EQ(model->GetHistoryIndex(), 0);
    EXPECT_EQ(ChooseStudyViewTexts(*model).HelpText, BackSideHelpText());
}

}  // namespace
}  // namespace dorvane
