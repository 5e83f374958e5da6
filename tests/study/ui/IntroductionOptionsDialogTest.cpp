/*
 * Tests the introduction options dialog by opening it through EditIntroductionOptions and acting
 * inside it while it is modal. Each test checks the settings struct handed back and the two config
 * entries written, EarlyIntroduction and EarlyIntroductionInterval. The fixture deletes both
 * entries before and after every test, so a test sees only what it stores itself. Some tests store
 * settings first with SaveIntroductionSettings, which shows that the dialog loads what is stored
 * rather than what the caller passes in. The last test builds the dialog directly, to check the
 * result code of each way of closing it.
 */
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "store/ConfigStore.h"
#include "study/ui/IntroductionOptionsDialog.h"
#include "support/DialogDriver.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// The message expected when OK is pressed with seconds text that the dialog rejects.
const char kWholeNumber[] = "This value must contain a whole number number of seconds";

class IntroductionOptionsUi : public testing::Test {
protected:
    // Clearing both entries before and after each test keeps one test's saved choice from showing
    // up in the next test's dialog.
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }
    static void Forget() {
        auto config = OpenConfig();
        config->DeleteEntry("EarlyIntroduction");
        config->DeleteEntry("EarlyIntroductionInterval");
        config->Flush();
    }
    static wxString Stored(const char* key) { return ReadConfigString(key, "<none>"); }

    static wxRadioButton* After(wxDialog& d) {
        // FindWindow searches the whole dialog by id, and the cast gives null if the control found
        // is not of the expected type.
        return dynamic_cast<wxRadioButton*>(d.FindWindow(IntroductionOptionsDialog::kAfterId));
    }
    static wxRadioButton* During(wxDialog& d) {
        return dynamic_cast<wxRadioButton*>(d.FindWindow(IntroductionOptionsDialog::kDuringId));
    }
    static wxTextCtrl* Seconds(wxDialog& d) {
        return dynamic_cast<wxTextCtrl*>(d.FindWindow(IntroductionOptionsDialog::kSecondsId));
    }

    // Opens the dialog as Options > Introduction does and runs act inside.
    bool Edit(const std::function<void(IntroductionOptionsDialog&)>& act, IntroductionSettings& settings) {
        // Set only when EditIntroductionOptions returns, which is after act has closed the dialog.
        bool changed = false;
        WhileModal<IntroductionOptionsDialog>([&] { changed = EditIntroductionOptions(parent.get(), settings); },
                                              act);
        return changed;
    }

    ParentFrame parent;
};

}  // namespace

TEST_F(IntroductionOptionsUi, OpensWithTheDefaultsAndShowsItsTexts) {
    IntroductionSettings settings;
    const bool changed = Edit(
        [&](IntroductionOptionsDialog& dialog) {
            EXPECT_EQ(dialog.GetClassInfo()->GetClassName(), wxString("IntroductionOptionsDialog"));
            EXPECT_EQ(dialog.GetId(), 10075);
            EXPECT_EQ(dialog.GetTitle(), "Introduction Options");
            EXPECT_EQ(dialog.GetFont().GetPointSize(), 12);
            EXPECT_EQ(After(dialog)->GetLabel(), "&After Scheduled Review");
            EXPECT_EQ(During(dialog)->GetLabel(), "&During Scheduled Review");
            EXPECT_TRUE(After(dialog)->GetValue());
            EXPECT_EQ(Seconds(dialog)->GetValue(), "180");
            // Enabled until a radio button is chosen.
            EXPECT_TRUE(Seconds(dialog)->IsEnabled());
            std::vector<wxString> texts;
            for (wxWindow* child : dialog.GetChildren())
                if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel());
            EXPECT_EQ(texts, (std::vector<wxString>{
                                 "New cards are only introduced after all scheduled cards \nhave been reviewed.",
                                 "New cards are introduced during the review of scheduled\ncards if the review "
                                 "interval of all ready cards is greater \nthan the value specified below.",
                                 "seconds"}));
            // Escape closes the dialog as a cancel, so nothing is saved and both entries stay
            // absent.
            PressKey(Seconds(dialog), WXK_ESCAPE);
        },
        settings);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Stored("EarlyIntroduction"), "<none>");
    EXPECT_EQ(Stored("EarlyIntroductionInterval"), "<none>");
}

TEST_F(IntroductionOptionsUi, DuringWithAWholeNumberOfSecondsIsStored) {
    const struct {
        const char* typed;
        std::int32_t seconds;
    } cases[] = {{" 600 ", 600}, {"+7", 7}, {"", 0}, {"2147483647", 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        IntroductionSettings settings;
        const bool changed = Edit(
            [&](IntroductionOptionsDialog& dialog) {
                ClickButton(During(dialog));
                EXPECT_TRUE(During(dialog)->GetValue());
                TypeInto(Seconds(dialog), c.typed);
                ClickButton(dialog.FindWindow(wxID_OK));
            },
            settings);
        EXPECT_TRUE(changed);
        EXPECT_TRUE(settings.duringReview);
        EXPECT_EQ(settings.thresholdSeconds, c.seconds);
        EXPECT_EQ(Stored("EarlyIntroduction"), "1");
        // The entry is written with %i, so 600 is stored as "600".
        EXPECT_EQ(Stored("EarlyIntroductionInterval"), wxString::Format("%i", c.seconds));
    }
}

TEST_F(IntroductionOptionsUi, SecondsThatAreNoWholeNumberKeepTheDialogOpen) {
    // Stores During with 300 seconds. The dialog shows these stored values and not the {false, 1}
    // passed to Edit.
    SaveIntroductionSettings({true, 300});
    // A letter, a sign, a fraction and 2147483648, which is one past the int32 maximum, are all
    // rejected.
    for (const char* typed : {"12a", "-1", "1.5", "2147483648", "ten"}) {
        SCOPED_TRACE(typed);
        IntroductionSettings settings{false, 1};
        const bool changed = Edit(
            [&](IntroductionOptionsDialog& dialog) {
                EXPECT_TRUE(During(dialog)->GetValue());
                EXPECT_EQ(Seconds(dialog)->GetValue(), "300");
                TypeInto(Seconds(dialog), typed);
                wxTEST_DIALOG(ClickButton(dialog.FindWindow(wxID_OK)),
                              ExpectMessage(wxID_OK, "Message", kWholeNumber));
                // After the message is dismissed, the dialog must still be modal, with focus back
                // in the field and all of the typed text selected, from 0 to its length.
                Settle();
                EXPECT_TRUE(dialog.IsModal());
                EXPECT_EQ(wxWindow::FindFocus(), Seconds(dialog));
                long from = -1, to = -1;
                Seconds(dialog)->GetSelection(&from, &to);
                EXPECT_EQ(from, 0);
                EXPECT_EQ(to, static_cast<long>(wxString(typed).length()));
                ClickButton(dialog.FindWindow(wxID_CANCEL));
            },
            settings);
        EXPECT_FALSE(changed);
        // Cancel leaves the caller's struct and the stored entries as they were.
        EXPECT_FALSE(settings.duringReview);  // untouched
        EXPECT_EQ(Stored("EarlyIntroduction"), "1");
        EXPECT_EQ(Stored("EarlyIntroductionInterval"), "300");
    }
}

TEST_F(IntroductionOptionsUi, AfterIgnoresTheSecondsAndKeepsTheStoredThreshold) {
    SaveIntroductionSettings({true, 600});
    IntroductionSettings settings;
    bool enabledAfterChoice = true;
    const bool changed = Edit(
        [&](IntroductionOptionsDialog& dialog) {
            // Invalid text is typed first, to show that After makes OK accept it anyway.
            TypeInto(Seconds(dialog), "soon");
            ClickButton(After(dialog));
            // Choosing After disables the seconds field, and choosing During enables it again.
            enabledAfterChoice = Seconds(dialog)->IsEnabled();
            ClickButton(During(dialog));
            EXPECT_TRUE(Seconds(dialog)->IsEnabled());
            ClickButton(After(dialog));
            ClickButton(dialog.FindWindow(wxID_OK));
        },
        settings);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(enabledAfterChoice);
    EXPECT_FALSE(settings.duringReview);
    // The threshold comes from the stored 600 and not from the ignored "soon", and only
    // EarlyIntroduction changes, to "0".
    EXPECT_EQ(settings.thresholdSeconds, 600);
    EXPECT_EQ(Stored("EarlyIntroduction"), "0");
    EXPECT_EQ(Stored("EarlyIntroductionInterval"), "600");
}

TEST_F(IntroductionOptionsUi, ResultCodesAreOkAndCancel) {
    // Each case has a label, a way to end the dialog and the expected result code. The three Enter
    // cases rely on OK being the default button, starting from the seconds field, from a radio
    // button and from where focus rests as the dialog opens.
    const DialogEnding cases[] = {
        {"OK", [](wxDialog& d) { ClickButton(d.FindWindow(wxID_OK)); }, wxOK},
        {"Cancel", [](wxDialog& d) { ClickButton(d.FindWindow(wxID_CANCEL)); }, wxCANCEL},
        {"Escape", [](wxDialog& d) { PressKey(d.FindWindow(wxID_OK), WXK_ESCAPE); }, wxCANCEL},
        {"close box", [](wxDialog& d) { d.Close(); }, wxCANCEL},
        // OK is the default button.
        {"Enter in the seconds", [](wxDialog& d) { EXPECT_TRUE(EnterEnds(&d, Seconds(d))); }, wxOK},
        {"Enter on a choice", [](wxDialog& d) { EXPECT_TRUE(EnterEnds(&d, During(d))); }, wxOK},
        {"Enter as it opens", [](wxDialog& d) { EXPECT_TRUE(EnterEnds(&d)); }, wxOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        IntroductionOptionsDialog dialog(parent.get());
        // The dialog is given values directly rather than through the store, and only endings that
        // give wxOK check that those values are kept.
        dialog.SetDuringScheduledReview(true);
        dialog.SetThresholdSeconds(42);
        EXPECT_EQ(ShowModalAndDo(dialog, [&] { c.end(dialog); }), c.result);
        if (c.result == wxOK) {
            EXPECT_TRUE(dialog.IsDuringScheduledReview());
            EXPECT_EQ(dialog.GetThresholdSeconds(), 42);
        }
    }
}
