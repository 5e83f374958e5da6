// The Options menu as a user goes through it: each choice is written to the
// settings file at once, and a main window built afterwards (the next start)
// comes up with all of them and with the place the first one was left at.
#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "study/ui/CardViewer.h"
#include "study/ui/IntroductionOptionsDialog.h"
#include "study/ui/StudyPanel.h"
#include "support/NativeDialogs.h"
#include "tests/e2e/ProgramTest.h"

namespace dorvane {
namespace {

using namespace test;

// Opens the colour dialog through the given menu item, picks the colour and answers OK.
void ChooseColour(DorvaneFrame* frame, int item, const wxColour& colour) {
    ModalScript script;
    script.Answer<wxColourDialog>("the colour dialog", [colour](wxColourDialog& dialog) {
        PickInColourChooser(dialog, colour);
        return static_cast<int>(wxID_OK);
    });
    ChooseMenu(frame, item);
}

TEST_F(ProgramTest, OptionsAreStoredAtOnceAndTheNextStartRestoresThemWithItsPlace) {
    {
        std::unique_ptr<CardDatabase> store = Store();
        ASSERT_EQ(store->CategoryInsert("Default"), 0);
        ASSERT_EQ(store->InsertFlashCard(NewCardIn(*store, "Default", "front", "back")), 0);
    }
    Start();

    const wxFont chosen(20, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD);
    {
        ModalScript script;
        script.Answer<wxFontDialog>("the font dialog", [&](wxFontDialog& dialog) {
            // 36 points is expected as the starting font before any font is stored.
            EXPECT_EQ(dialog.GetFontData().GetInitialFont().GetPointSize(), 36);
            dialog.GetFontData().SetChosenFont(chosen);
            return static_cast<int>(wxID_OK);
        });
        ChooseMenu(frame, DorvaneFrame::kIdFont);
    }
    // The font is stored as its native description.
    EXPECT_EQ(Setting("Font"), chosen.GetNativeFontInfoDesc());

    ChooseColour(frame, DorvaneFrame::kIdFrontColor, wxColour(255, 0, 0));
    // A colour is stored as R, G and B with three digits each, so (10, 20, 30) gives R010G020B030.
    EXPECT_EQ(Setting("Front Font Color"), "R255G000B000");
    ChooseColour(frame, DorvaneFrame::kIdBackColor, wxColour(10, 20, 30));
    EXPECT_EQ(Setting("Back Font Color"), "R010G020B030");

    // Each of these menu choices is written to the settings at once.
    ChooseMenu(frame, DorvaneFrame::kIdScoringQuick);
    EXPECT_EQ(Setting("Scoring"), "quick");
    ChooseMenu(frame, DorvaneFrame::kIdReverseStudy);
    EXPECT_EQ(Setting("Swap"), "1");
    ChooseMenu(frame, DorvaneFrame::kIdAdvancedCardProperties);
    EXPECT_EQ(Setting("Edit Advanced Card Attributes"), "1");

    {
        ModalScript script;
        script.Run<IntroductionOptionsDialog>("the introduction options", [](IntroductionOptionsDialog& dialog) {
            auto* seconds = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IntroductionOptionsDialog::kSecondsId));
            // 180 is expected while nothing is stored yet.
            EXPECT_EQ(seconds->GetValue(), "180") << "the default before anything was stored";
            // Chooses introduction during review with 600 seconds, then confirms.
            ClickButton(dialog.FindWindow(IntroductionOptionsDialog::kDuringId));
            TypeInto(seconds, "600");
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        ChooseMenu(frame, DorvaneFrame::kIdIntroduction);
    }
    EXPECT_EQ(Setting("EarlyIntroduction"), "1");
    EXPECT_EQ(Setting("EarlyIntroductionInterval"), "600");

    // The user moves and sizes the window, then leaves by Card > Exit.
    frame->SetSize(60, 50, 820, 640);
    // Settle lets the window take its new place and size before its rectangle is read.
    Settle();
    const wxRect placed = frame->GetRect();
    // Exiting stores the place as x,y,width,height followed by 0.
    ExitMainWindow(frame);
    EXPECT_EQ(Setting("DorvaneFramePosition"),
              wxString::Format("%d,%d,%d,%d,0", placed.x, placed.y, placed.width, placed.height));

    Start();
    // The next start must come back at the same rectangle and with every stored option.
    EXPECT_EQ(frame->GetRect(), placed);
    EXPECT_EQ(frame->GetStudyFont().GetNativeFontInfoDesc(), chosen.GetNativeFontInfoDesc());
    EXPECT_EQ(frame->GetFrontColour(), wxColour(255, 0, 0));
    EXPECT_EQ(frame->GetBackColour(), wxColour(10, 20, 30));
    EXPECT_TRUE(IsMenuChecked(frame, DorvaneFrame::kIdScoringQuick));
    EXPECT_TRUE(IsMenuChecked(frame, DorvaneFrame::kIdReverseStudy));
    EXPECT_TRUE(IsMenuChecked(frame, DorvaneFrame::kIdAdvancedCardProperties));
    EXPECT_TRUE(frame->IsIntroduceDuringReview());
    EXPECT_EQ(frame->GetIntroductionThreshold(), 600);

    // The study view shows the card that way: reversed, in the chosen font
    // and colour, with the quick scores.
    ClickButton(frame->GetViewButton());
    StudyPanel* study = frame->GetStudyView();
    CardViewer* viewer = Viewer();
    EXPECT_TRUE(study->IsReverse());
    EXPECT_EQ(study->GetCurrentCard().Front, "front");
    // With reverse study on, the back is asked first.
    EXPECT_EQ(viewer->GetCardText(), "back") << "the back is asked first";
    EXPECT_EQ(viewer->GetFont().GetPointSize(), 20);
    EXPECT_EQ(viewer->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(viewer->GetForegroundColour(), wxColour(255, 0, 0));
    // Quick scoring shows the quick-score control on screen.
    EXPECT_TRUE(study->FindWindow(StudyPanel::kQuickScoreId)->IsShownOnScreen());

    // The introduction dialog opens on what is stored.
    ModalScript script;
    // The dialog must open on the stored choice and seconds, not on the defaults.
    script.Run<IntroductionOptionsDialog>("the introduction options", [](IntroductionOptionsDialog& dialog) {
        EXPECT_TRUE(dynamic_cast<wxRadioButton*>(dialog.FindWindow(IntroductionOptionsDialog::kDuringId))->GetValue());
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(IntroductionOptionsDialog::kSecondsId))->GetValue(),
                  "600");
        PressKey(&dialog, WXK_ESCAPE);
    });
    ChooseMenu(frame, DorvaneFrame::kIdIntroduction);
}

}  // namespace
}  // namespace dorvane
