// The main window's commands as a user gives them: menu items sent to the
// window the way the menu sends them, button clicks and shortcut keys through
// the display, every dialog answered through the toolkit's test hooks; the
// results are read from the database, the settings file and the window.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "exchange/ExchangeChoices.h"
#include "exchange/ui/ExportOptionsDialog.h"
#include "exchange/ui/ImportDialog.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/CardList.h"
#include "shell/ui/EulaDialog.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/LearningProgress.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "store/Clock.h"
#include "store/CurrentCategory.h"
#include "store/ui/ColourText.h"
#include "study/StudyTexts.h"
#include "study/ui/CardViewer.h"
#include "study/ui/IntroductionOptionsDialog.h"
#include "study/ui/StudyPanel.h"
#include "support/DialogDriver.h"
#include "support/NativeDialogs.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/exchange/ui/ExchangeUiSupport.h"
#include "tests/shell/ui/CardListDriver.h"
#include "tests/shell/ui/FrameFixture.h"
#include "tests/shell/ui/RecordingBrowser.h"
#include "tests/store/StoreTestSupport.h"
#include "tests/study/ui/EditorDriver.h"

namespace dorvane {
namespace {

using Frame = DorvaneFrame;

// Any modal dialog of class T, handed to act, whose result it returns.
template <class T>
class OnDialog : public wxExpectModalBase<T, OnDialog<T>> {
public:
    explicit OnDialog(std::function<int(T&)> act) : mAct(std::move(act)) {}

protected:
    int OnInvoked(T* dialog) const override { return mAct(*dialog); }

private:
    std::function<int(T&)> mAct;
};

void Press(wxWindow* window, int buttonId) {
    wxCommandEvent click(wxEVT_BUTTON, buttonId);
    click.SetEventObject(window->FindWindow(buttonId));
    window->GetEventHandler()->ProcessEvent(click);
}

class FrameCommands : public test::FrameFixture {
protected:
    void TearDown() override {
        SetNowForTesting(std::nullopt);
        FrameFixture::TearDown();
    }

    // The categories "Nouns" (three cards) and "Verbs" (two), "Verbs"
    // current, written before the window opens.
    void SeedTwoCategories() {
        std::unique_ptr<CardDatabase> setup = OpenSameFile();
        ASSERT_TRUE(setup);
        for (const auto& [name, count] : {std::pair<const char*, int>{"Nouns", 3}, {"Verbs", 2}}) {
            ASSERT_EQ(setup->CategoryInsert(name), 0);
            CategoryList found;
            ASSERT_EQ(setup->ReadCategoryByName(name, found), 0);
            for (int i = 0; i < count; ++i) {
                const FlashCard card = test::MakeCard(wxString::Format("%s %d", name, i),
                                                      wxString::Format("%s back %d", name, i), found.front().Id, i);
                ASSERT_EQ(setup->InsertFlashCard(card), 0);
            }
        }
        WriteConfigString("CurrentCategory", "Verbs");
    }

    CardDatabase& Db() { return *mFrame->GetDatabase(); }
    wxMenuBar* Bar() { return mFrame->GetMenuBar(); }

    // What opening a menu does: the window's update rules run over it.
    void OpenMenus() { mFrame->UpdateWindowUI(); }
    bool Enabled(int id) {
        OpenMenus();
        return Bar()->IsEnabled(id);
    }
    bool Checked(int id) {
        OpenMenus();
        return Bar()->IsChecked(id);
    }

    // A click on a menu item: the menu opens (update rules), the item must
    // be enabled, a check item toggles and a radio item is checked, then the
    // menu sends the command with the new state, as GTK's menu does.
    void Choose(int id) {
        OpenMenus();
        wxMenu* menu = nullptr;
        wxMenuItem* item = Bar()->FindItem(id, &menu);
        ASSERT_TRUE(item) << id;
        ASSERT_TRUE(item->IsEnabled()) << item->GetItemLabelText() << " is greyed out";
        int checked = -1;
        if (item->IsCheck()) {
            item->Check(!item->IsChecked());
            checked = item->IsChecked();
        } else if (item->IsRadio()) {
            item->Check(true);
            checked = 1;
        }
        menu->SendEvent(id, checked);
        test::PumpEvents();
    }

    // A command that no menu item carries (or that is greyed out) sent to the
    // window straight away.
    void Send(int id) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(mFrame);
        mFrame->GetEventHandler()->ProcessEvent(command);
        test::PumpEvents();
    }

    // A key pressed with the focus where the user left it.
    void PressKey(wxWindow* focus, int key, int modifiers = wxMOD_NONE) {
        focus->SetFocus();
        test::Settle();
        wxUIActionSimulator().Char(key, modifiers);
        test::Settle(100);
    }

    std::int64_t CardCount() {
        std::int32_t count = -1;
        EXPECT_EQ(Db().CountAllCards(count), 0);
        return count;
    }

    wxString Viewer() {
        auto* viewer = wxDynamicCast(mFrame->GetStudyView()->FindWindow(StudyPanel::kViewerId), CardViewer);
        return viewer ? viewer->GetCardText() : wxString("<no viewer>");
    }

    CardList* List() { return mFrame->GetCardList(); }
    wxListCtrl* ListCtrl() { return List()->GetListCtrl(); }
    // Clicks on rows, the first plainly and the others with Control held;
    // after a pause, so that a click where the last one was is no double
    // click (which opens the editor).
    void ClickRows(const std::vector<long>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            wxMilliSleep(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) + 50);
            test::ClickAt(test::RowPoint(ListCtrl(), rows[i]), i > 0);
        }
    }

    void ShowStudy(bool study) {
        if (mFrame->IsStudyViewShown() != study) test::ClickButton(mFrame->GetViewButton());
        ASSERT_EQ(mFrame->IsStudyViewShown(), study);
    }
};


// ----------------------------------------------------------------- card commands

enum class Way { Menu, Button, Key };

TEST_F(FrameCommands, NewCardOpensTheEditorOnTheCurrentCategoryFromMenuButtonAndKey) {
    SeedTwoCategories();
    Open();
    const struct {
        Way way;
        const char* front;  // typed, then OK; Cancel when empty
    } cases[] = {{Way::Menu, "menu card"}, {Way::Button, "button card"}, {Way::Key, "key card"}, {Way::Menu, ""}};
    std::int64_t expected = CardCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.front);
        wxString shownFront, shownBack, shownCategory, shownOrder;
        auto act = [&](test::Editor& e) {
            shownFront = e.Front()->GetValue();
            shownBack = e.Back()->GetValue();
            shownCategory = e.Category()->GetValue();
            shownOrder = e.Details(EditCardDialog::kIntroductionOrderId)->GetValue();
            if (*c.front) {
                test::Editor::Type(e.Front(), c.front);
                test::Editor::Type(e.Back(), "an answer");
            }
            e.Press(*c.front ? wxID_OK : wxID_CANCEL);
        };
        switch (c.way) {
            case Way::Menu: wxTEST_DIALOG(Choose(Frame::kIdNewCard), test::DriveEditor(act)); break;
            case Way::Button:
                wxTEST_DIALOG(test::ClickButton(mFrame->FindWindow(Frame::kIdNewCardButton)), test::DriveEditor(act));
                break;
            case Way::Key: wxTEST_DIALOG(PressKey(ListCtrl(), 'N', wxMOD_CONTROL), test::DriveEditor(act)); break;
        }
        EXPECT_EQ(shownFront, "Enter Question Here");
        EXPECT_EQ(shownBack, "Enter Answer Here");
        EXPECT_EQ(shownCategory, "Verbs");
        EXPECT_EQ(shownOrder, "") << "the lowest order shows as an empty field";
        if (*c.front) ++expected;
        EXPECT_EQ(CardCount(), expected);
    }
    // The new cards went into the current category after its last card, and
    // the list (told by the editor) shows them.
    ASSERT_EQ(List()->GetRowCount(), 5u);
    EXPECT_EQ(List()->GetItemText(2, 1), "menu card");
    EXPECT_EQ(List()->GetItemText(2, 0), "2");
    EXPECT_EQ(List()->GetItemText(4, 1), "key card");
    EXPECT_EQ(List()->GetItemText(4, 0), "4");
}

TEST_F(FrameCommands, NewCardOnAnEmptyDatabaseMakesTheDefaultCategory) {
    Open();
    EXPECT_EQ(Viewer(), wxString(kWelcomeText) + DatabaseEmptyHelpText());
    ShowStudy(true);
    wxTEST_DIALOG(Choose(Frame::kIdNewCard), test::DriveEditor([](test::Editor& e) {
                      EXPECT_EQ(e.Category()->GetValue(), "Default");
                      e.Press(wxID_OK);
                  }));
    EXPECT_EQ(CardCount(), 1);
    EXPECT_EQ(LoadCurrentCategoryName(Db()), "Default");
    // The study view was told and shows the new card.
    EXPECT_TRUE(mFrame->GetStudyView()->HasCardToShow());
    EXPECT_EQ(Viewer(), "Enter Question Here");
}

// The question each view asks before it deletes.
test::ExpectMessage ListDeleteQuestion(int answer) {
    return test::ExpectMessage(answer, "Delete Card(s)", "Do you really want to delete the selected card(s)?");
}
test::ExpectMessage StudyDeleteQuestion(int answer) {
    return test::ExpectMessage(answer, "Delete Card", "Do you really want to delete this card?");
}

// Notes the front the editor shows, then types a new one and presses OK, or
// presses Cancel when there is none.
test::DriveEditor EditFront(wxString* shown, const wxString& typed) {
    return test::DriveEditor([shown, typed](test::Editor& e) {
        *shown = e.Front()->GetValue();
        if (!typed.empty()) test::Editor::Type(e.Front(), typed);
        e.Press(typed.empty() ? wxID_CANCEL : wxID_OK);
    });
}

TEST_F(FrameCommands, EditAndDeleteActOnTheSelectedRowsInListView) {
    SeedTwoCategories();
    Open();
    ASSERT_EQ(List()->GetRowCount(), 2u);
    ClickRows({1});
    wxString shown;
    wxTEST_DIALOG(Choose(Frame::kIdEditCard), EditFront(&shown, "Verbs edited"));
    EXPECT_EQ(shown, "Verbs 1");
    EXPECT_EQ(List()->GetItemText(1, 1), "Verbs edited");

    // Cancel keeps the card, OK deletes it; the list follows.
    ClickRows({0});
    wxTEST_DIALOG(Choose(Frame::kIdDeleteCard), ListDeleteQuestion(wxID_CANCEL));
    EXPECT_EQ(CardCount(), 5);
    wxTEST_DIALOG(Choose(Frame::kIdDeleteCard), ListDeleteQuestion(wxID_OK));
    EXPECT_EQ(CardCount(), 4);
    ASSERT_EQ(List()->GetRowCount(), 1u);
    EXPECT_EQ(List()->GetItemText(0, 1), "Verbs edited");

    // The Delete key asks once, whether the list or the menu's shortcut
    // takes it.
    ClickRows({0});
    wxTEST_DIALOG(PressKey(ListCtrl(), WXK_DELETE), ListDeleteQuestion(wxID_OK));
    EXPECT_EQ(List()->GetRowCount(), 0u);
    EXPECT_EQ(CardCount(), 3);
}

TEST_F(FrameCommands, EditAndDeleteActOnTheCardOnShowInStudyView) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    EXPECT_EQ(Viewer(), "Verbs 0");
    wxString shown;
    wxTEST_DIALOG(Choose(Frame::kIdEditCard), EditFront(&shown, ""));
    EXPECT_EQ(shown, "Verbs 0");
    wxTEST_DIALOG(Choose(Frame::kIdEditCard), EditFront(&shown, "Verbs zero"));
    EXPECT_EQ(Viewer(), "Verbs zero");

    wxTEST_DIALOG(Choose(Frame::kIdDeleteCard), StudyDeleteQuestion(wxID_CANCEL));
    EXPECT_EQ(CardCount(), 5);
    wxTEST_DIALOG(Choose(Frame::kIdDeleteCard), StudyDeleteQuestion(wxID_OK));
    EXPECT_EQ(CardCount(), 4);
    EXPECT_EQ(Viewer(), "Verbs 1");
    // The menu's Delete shortcut reaches the study view, whose keys leave it
    // alone.
    wxTEST_DIALOG(PressKey(mFrame->GetStudyView(), WXK_DELETE), StudyDeleteQuestion(wxID_OK));
    EXPECT_EQ(CardCount(), 3);
    EXPECT_EQ(Viewer(), CategoryEmptyHelpText());
}

TEST_F(FrameCommands, EditDeleteAndExportAreEnabledOnlyWithSomethingToActOn) {
    SeedTwoCategories();
    Open();
    // List view: Edit needs a row both focused and selected, Delete any
    // selected row; Export follows the study view in both views.
    EXPECT_FALSE(Enabled(Frame::kIdEditCard));
    EXPECT_FALSE(Enabled(Frame::kIdDeleteCard));
    EXPECT_TRUE(Enabled(Frame::kIdExport));
    // Row 0 selected; row 1 clicked twice with Control: focused, not selected.
    ClickRows({0, 1, 1});
    ASSERT_EQ(test::SelectedRows(ListCtrl()), std::vector<long>{0});
    ASSERT_EQ(test::FocusedRow(ListCtrl()), 1);
    EXPECT_FALSE(Enabled(Frame::kIdEditCard));
    EXPECT_TRUE(Enabled(Frame::kIdDeleteCard));
    ClickRows({1});
    EXPECT_TRUE(Enabled(Frame::kIdEditCard));
    EXPECT_TRUE(Enabled(Frame::kIdDeleteCard));

    // Study view: a card on show enables all three, whatever the list holds.
    ShowStudy(true);
    EXPECT_TRUE(Enabled(Frame::kIdEditCard));
    EXPECT_TRUE(Enabled(Frame::kIdDeleteCard));
    EXPECT_TRUE(Enabled(Frame::kIdExport));

    // Each empty state of the study model disables them, in both views.
    const struct {
        const char* what;
        std::function<void()> make;
    } empties[] = {
        {"every card excluded", [&] {
             ASSERT_EQ(Db().ExecuteSql("UPDATE Cards SET ForwardX = 1"), 0);
         }},
        {"an empty current category", [&] {
             ASSERT_EQ(Db().CategoryInsert("Empty"), 0);
             SaveCurrentCategory(Db(), "Empty");
         }},
        {"an empty database", [&] { ASSERT_EQ(Db().DeleteAllFlashCards(), 0); }},
    };
    for (const auto& empty : empties) {
        SCOPED_TRACE(empty.what);
        empty.make();
        Db().NotifyObservers();
        for (const bool study : {true, false}) {
            ShowStudy(study);
            if (study) {
                EXPECT_FALSE(Enabled(Frame::kIdEditCard));
                EXPECT_FALSE(Enabled(Frame::kIdDeleteCard));
            }
            EXPECT_FALSE(Enabled(Frame::kIdExport));
        }
    }
}

TEST_F(FrameCommands, TheStudyControlsSharingAMenuItemsIdKeepTheirOwnState) {
    // The viewer, the "Select Score" label and the score list carry the ids
    // of Edit, Delete and History; the menus' rules must not reach them.
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    StudyPanel* study = mFrame->GetStudyView();
    const int ids[] = {StudyPanel::kViewerId, StudyPanel::kSelectScoreId, StudyPanel::kScoreListId};
    ASSERT_EQ(Db().DeleteAllFlashCards(), 0);
    Db().NotifyObservers();
    ASSERT_FALSE(study->HasCardToShow());
    mFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (const int id : ids) EXPECT_TRUE(study->FindWindow(id)->IsEnabled()) << id;
    ShowStudy(false);
    mFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (const int id : ids) EXPECT_TRUE(study->FindWindow(id)->IsEnabled()) << id;
    // The view button's own rule keeps it enabled.
    mFrame->GetViewButton()->Disable();
    mFrame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(mFrame->GetViewButton()->IsEnabled());
}

// ----------------------------------------------------------------- options

TEST_F(FrameCommands, ScoringItemsSwitchTheStudyViewAndAreStored) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    StudyPanel* study = mFrame->GetStudyView();
    EXPECT_TRUE(Checked(Frame::kIdScoringList));
    const struct {
        int item;
        const char* stored;
        int shownControl;  // the score control the study view shows
    } cases[] = {
        {Frame::kIdScoringQuick, "quick", StudyPanel::kQuickScoreId},
        {Frame::kIdScoringDropDown, "dropdown", StudyPanel::kScoreChoiceId},
        {Frame::kIdScoringList, "list", StudyPanel::kScoreListId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Choose(c.item);
        EXPECT_EQ(ReadConfigString("Scoring", ""), c.stored);
        EXPECT_EQ(mFrame->GetScoringStyle(), c.stored);
        EXPECT_EQ(study->GetScoringStyle(), c.stored);
        for (const auto& other : cases) {
            EXPECT_EQ(Checked(other.item), other.item == c.item) << other.stored;
            EXPECT_EQ(study->FindWindow(other.shownControl)->IsShown(), other.item == c.item) << other.stored;
        }
    }
}

TEST_F(FrameCommands, ScoringCheckMarkFollowsTheStoredStyle) {
    const std::pair<const char*, int> cases[] = {
        {"quick", Frame::kIdScoringQuick},
        {"dropdown", Frame::kIdScoringDropDown},
        {"fancy", Frame::kIdScoringList},
    };
    for (const auto& [stored, item] : cases) {
        SCOPED_TRACE(stored);
        WriteConfigString("Scoring", stored);
        Open();
        EXPECT_TRUE(Checked(item));
        mFrame->Destroy();
        mFrame = nullptr;
        test::PumpEvents();
    }
}

TEST_F(FrameCommands, ReverseStudyIsStoredAndTheNextStartStudiesThatWay) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    EXPECT_FALSE(Checked(Frame::kIdReverseStudy));
    EXPECT_EQ(Viewer(), "Verbs 0");
    Choose(Frame::kIdReverseStudy);
    EXPECT_TRUE(mFrame->IsReverse());
    EXPECT_TRUE(mFrame->GetStudyView()->IsReverse());
    EXPECT_TRUE(Checked(Frame::kIdReverseStudy));
    EXPECT_EQ(Viewer(), "Verbs back 0") << "the back is asked first";
    bool stored = false;
    EXPECT_TRUE(OpenConfig()->Read("Swap", &stored) && stored);

    mFrame->Close();
    mFrame = nullptr;
    test::PumpEvents();
    Open();
    ShowStudy(true);
    EXPECT_TRUE(Checked(Frame::kIdReverseStudy));
    EXPECT_EQ(Viewer(), "Verbs back 0");
    Choose(Frame::kIdReverseStudy);
    EXPECT_FALSE(Checked(Frame::kIdReverseStudy));
    EXPECT_TRUE(OpenConfig()->Read("Swap", &stored) && !stored);
    EXPECT_EQ(Viewer(), "Verbs 0");
}

TEST_F(FrameCommands, AdvancedCardPropertiesIsStoredAndItsCheckReadsTheSetting) {
    SeedTwoCategories();
    Open();
    EXPECT_FALSE(Checked(Frame::kIdAdvancedCardProperties));
    Choose(Frame::kIdAdvancedCardProperties);
    bool stored = false;
    EXPECT_TRUE(OpenConfig()->Read("Edit Advanced Card Attributes", &stored) && stored);
    EXPECT_TRUE(Checked(Frame::kIdAdvancedCardProperties));
    // The editor opened next shows the schedule pages.
    ClickRows({0});
    size_t pages = 0;
    wxTEST_DIALOG(Choose(Frame::kIdEditCard), test::DriveEditor([&](test::Editor& e) {
                      pages = e.Book()->GetPageCount();
                      e.Press(wxID_CANCEL);
                  }));
    EXPECT_EQ(pages, 4u);
    // The check follows the setting wherever it was written.
    OpenConfig()->Write("Edit Advanced Card Attributes", false);
    EXPECT_FALSE(Checked(Frame::kIdAdvancedCardProperties));
    Choose(Frame::kIdAdvancedCardProperties);
    EXPECT_TRUE(Checked(Frame::kIdAdvancedCardProperties));
    Choose(Frame::kIdAdvancedCardProperties);
    EXPECT_TRUE(OpenConfig()->Read("Edit Advanced Card Attributes", &stored) && !stored);
}

// The font dialog as GTK's answers it: OK reports the font chosen (the
// initial one when the user changed nothing), Cancel nothing.
OnDialog<wxFontDialog> AnswerFont(const wxFont& chosen, int answer, wxFont* initial) {
    return OnDialog<wxFontDialog>([=](wxFontDialog& dialog) {
        *initial = dialog.GetFontData().GetInitialFont();
        EXPECT_FALSE(dialog.GetFontData().GetEnableEffects());
        dialog.GetFontData().SetChosenFont(chosen.IsOk() ? chosen : dialog.GetFontData().GetInitialFont());
        return answer;
    });
}

TEST_F(FrameCommands, FontIsChosenStoredAndShownAndAnUnchangedOkStillWritesIt) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    const wxFont serif(24, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD);
    wxFont initial;
    wxTEST_DIALOG(Choose(Frame::kIdFont), AnswerFont(serif, wxID_CANCEL, &initial));
    EXPECT_EQ(initial.GetPointSize(), 36);
    EXPECT_FALSE(OpenConfig()->HasEntry("Font"));

    wxTEST_DIALOG(Choose(Frame::kIdFont), AnswerFont(serif, wxID_OK, &initial));
    EXPECT_EQ(ReadConfigString("Font", ""), serif.GetNativeFontInfoDesc());
    wxWindow* viewer = mFrame->GetStudyView()->FindWindow(StudyPanel::kViewerId);
    EXPECT_EQ(viewer->GetFont().GetPointSize(), 24);
    EXPECT_EQ(viewer->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);

    OpenConfig()->DeleteEntry("Font");
    wxTEST_DIALOG(Choose(Frame::kIdFont), AnswerFont(wxNullFont, wxID_OK, &initial));
    EXPECT_EQ(initial.GetNativeFontInfoDesc(), serif.GetNativeFontInfoDesc());
    EXPECT_EQ(ReadConfigString("Font", ""), serif.GetNativeFontInfoDesc());
}

// The colour dialog as the user answers it: a colour picked in GTK's
// chooser (which the dialog reads on OK), or none.
OnDialog<wxColourDialog> AnswerColour(const wxColour& chosen, int answer, wxColour* initial) {
    return OnDialog<wxColourDialog>([=](wxColourDialog& dialog) {
        *initial = dialog.GetColourData().GetColour();
        if (chosen.IsOk()) test::PickInColourChooser(dialog, chosen);
        return answer;
    });
}

TEST_F(FrameCommands, ColoursAreChosenStoredAndShownOnTheirSide) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    wxWindow* viewer = mFrame->GetStudyView()->FindWindow(StudyPanel::kViewerId);
    const struct {
        int item;
        const char* key;
        wxColour before;
        wxColour chosen;
        const char* stored;
    } cases[] = {
        {Frame::kIdFrontColor, "Front Font Color", wxColour(0, 0, 255), wxColour(255, 0, 0), "R255G000B000"},
        {Frame::kIdBackColor, "Back Font Color", wxColour(0, 128, 0), wxColour(7, 80, 200), "R007G080B200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        wxColour initial;
        wxTEST_DIALOG(Choose(c.item), AnswerColour(wxColour(1, 2, 3), wxID_CANCEL, &initial));
        EXPECT_EQ(initial, c.before);
        EXPECT_FALSE(OpenConfig()->HasEntry(c.key));
        wxTEST_DIALOG(Choose(c.item), AnswerColour(c.chosen, wxID_OK, &initial));
        EXPECT_EQ(ReadConfigString(c.key, ""), c.stored);
        // Left unchanged with OK, the colour is written all the same.
        OpenConfig()->DeleteEntry(c.key);
        wxTEST_DIALOG(Choose(c.item), AnswerColour(wxNullColour, wxID_OK, &initial));
        EXPECT_EQ(initial, c.chosen);
        EXPECT_EQ(ReadConfigString(c.key, ""), c.stored);
    }
    // The front shows in the front colour, the back in the back colour.
    EXPECT_EQ(viewer->GetForegroundColour(), wxColour(255, 0, 0));
    PressKey(mFrame->GetStudyView(), WXK_RIGHT);
    EXPECT_EQ(Viewer(), "Verbs back 0");
    EXPECT_EQ(viewer->GetForegroundColour(), wxColour(7, 80, 200));
}

TEST_F(FrameCommands, IntroductionShowsTheStoredValuesStoresTheChoiceAndHandsItToTheStudyView) {
    SeedTwoCategories();
    Open();
    auto edit = [&](const std::function<void(IntroductionOptionsDialog&)>& act) {
        test::WhileModal<IntroductionOptionsDialog>([&] { Choose(Frame::kIdIntroduction); }, act);
    };
    auto seconds = [](wxDialog& d) { return wxDynamicCast(d.FindWindow(IntroductionOptionsDialog::kSecondsId), wxTextCtrl); };
    // Never written: After and 180; Cancel writes nothing.
    edit([&](IntroductionOptionsDialog& d) {
        EXPECT_TRUE(wxDynamicCast(d.FindWindow(IntroductionOptionsDialog::kAfterId), wxRadioButton)->GetValue());
        EXPECT_EQ(seconds(d)->GetValue(), "180");
        test::ClickButton(d.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(OpenConfig()->HasEntry("EarlyIntroduction"));
    EXPECT_FALSE(mFrame->IsIntroduceDuringReview());

    edit([&](IntroductionOptionsDialog& d) {
        test::ClickButton(d.FindWindow(IntroductionOptionsDialog::kDuringId));
        test::TypeInto(seconds(d), "60");
        test::ClickButton(d.FindWindow(wxID_OK));
    });
    bool during = false;
    EXPECT_TRUE(OpenConfig()->Read("EarlyIntroduction", &during) && during);
    EXPECT_EQ(ReadConfigString("EarlyIntroductionInterval", ""), "60");
    EXPECT_TRUE(mFrame->IsIntroduceDuringReview());
    EXPECT_EQ(mFrame->GetIntroductionThreshold(), 60);

    // The next opening shows what was stored.
    edit([&](IntroductionOptionsDialog& d) {
        EXPECT_TRUE(wxDynamicCast(d.FindWindow(IntroductionOptionsDialog::kDuringId), wxRadioButton)->GetValue());
        EXPECT_EQ(seconds(d)->GetValue(), "60");
        test::ClickButton(d.FindWindow(IntroductionOptionsDialog::kAfterId));
        test::ClickButton(d.FindWindow(wxID_OK));
    });
    EXPECT_TRUE(OpenConfig()->Read("EarlyIntroduction", &during) && !during);
    EXPECT_EQ(ReadConfigString("EarlyIntroductionInterval", ""), "60");
    EXPECT_FALSE(mFrame->IsIntroduceDuringReview());
}

// ----------------------------------------------------------------- tools, help

TEST_F(FrameCommands, FindLearningProgressAndCategoriesOpenOnTheWindowsDatabase) {
    SeedTwoCategories();
    Open();
    wxTEST_DIALOG(Choose(Frame::kIdFindCard), OnDialog<FindCardDialog>([&](FindCardDialog& d) {
                      EXPECT_EQ(d.GetId(), FindCardDialog::kDialogId);
                      EXPECT_EQ(d.GetTitle(), "Find Card");
                      EXPECT_EQ(d.GetParent(), mFrame);
                      d.GetSearchField()->SetValue("back 1");
                      d.RunSearch();
                      // Every category is searched.
                      EXPECT_EQ(d.GetResultList()->GetRowCount(), 2u);
                      return FindCardDialog::kCancelCode;
                  }));
    wxTEST_DIALOG(PressKey(ListCtrl(), 'P', wxMOD_CONTROL), OnDialog<LearningProgress>([&](LearningProgress& d) {
                      EXPECT_EQ(d.GetId(), LearningProgress::kId);
                      EXPECT_EQ(d.GetTitle(), "Learning Progress");
                      EXPECT_EQ(d.GetParent(), mFrame);
                      // The current category's cards.
                      EXPECT_EQ(d.FindWindow(LearningProgress::kTotalId)->GetLabel(), "2");
                      return wxID_CANCEL;
                  }));
    wxTEST_DIALOG(Choose(Frame::kIdCategories), OnDialog<ManageCategoriesDialog>([&](ManageCategoriesDialog& d) {
                      EXPECT_EQ(d.GetId(), ManageCategoriesDialog::kId);
                      EXPECT_EQ(d.GetTitle(), "Manage Categories");
                      EXPECT_EQ(d.GetParent(), mFrame);
                      EXPECT_EQ(d.GetList()->GetItemCount(), 2);
                      EXPECT_EQ(d.GetList()->GetItemText(1), "Verbs (current)");
                      return wxID_CANCEL;
                  }));
}

TEST_F(FrameCommands, CategoryChangesInTheDialogReachTheWindowAtOnce) {
    SeedTwoCategories();
    Open();
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Verbs");
    wxTEST_DIALOG(Choose(Frame::kIdCategories), OnDialog<ManageCategoriesDialog>([&](ManageCategoriesDialog& d) {
                      d.GetList()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
                      wxCommandEvent click(wxEVT_BUTTON, ManageCategoriesDialog::kSetCurrentId);
                      d.SetSelectedCategoryCurrent(click);
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Nouns");
    EXPECT_EQ(List()->GetRowCount(), 3u);
}

TEST_F(FrameCommands, AboutAndDisclaimerOpenOverTheWindow) {
    Open();
    wxTEST_DIALOG(Choose(Frame::kIdAbout), OnDialog<AboutDialog>([&](AboutDialog& d) {
                      EXPECT_EQ(d.GetId(), AboutDialog::kId);
                      EXPECT_EQ(d.GetTitle(), "About Dorvane");
                      EXPECT_EQ(d.GetParent(), mFrame);
                      return wxID_OK;
                  }));
    wxTEST_DIALOG(Choose(Frame::kIdDisclaimer), OnDialog<EulaDialog>([&](EulaDialog& d) {
                      EXPECT_EQ(d.GetId(), EulaDialog::kId);
                      EXPECT_EQ(d.GetTitle(), "End User License Agreement");
                      EXPECT_EQ(d.GetParent(), mFrame);
                      return wxID_CANCEL;
                  }));
}

TEST_F(FrameCommands, QuickHelpShowsTheStudyViewsHelpForWhatItShows) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    const struct {
        const char* what;
        std::function<void()> make;
        wxString help;
    } cases[] = {
        {"front", [] {}, FrontSideHelpText()},
        {"back", [&] { PressKey(mFrame->GetStudyView(), WXK_RIGHT); }, BackSideHelpText()},
        {"empty category", [&] {
             ASSERT_EQ(Db().CategoryInsert("Empty"), 0);
             SaveCurrentCategory(Db(), "Empty");
             Db().NotifyObservers();
         },
         CategoryEmptyHelpText()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        wxTEST_DIALOG(Choose(Frame::kIdQuickHelp), test::ExpectMessage(wxID_OK, "Quick Help", c.help));
    }
}

TEST_F(FrameCommands, ExitClosesTheWindowAndStoresItsGeometry) {
    Open();
    mFrame->SetSize(40, 50, 700, 560);
    test::PumpEvents();
    const wxRect placed = mFrame->GetRect();
    bool destroyed = false;
    mFrame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == mFrame) destroyed = true;
        event.Skip();
    });
    Choose(Frame::kIdExit);
    mFrame = nullptr;
    EXPECT_TRUE(test::WaitUntil([&] { return destroyed; }));
    EXPECT_EQ(ReadConfigString("DorvaneFramePosition", ""),
              wxString::Format("%i,%i,%i,%i,0", placed.x, placed.y, placed.width, placed.height));
}

TEST_F(FrameCommands, DeleteAllCardsAsksFirstAndLeavesTheCategories) {
    // No menu item carries it once the start-up opened the database; the
    // command itself still works.
    SeedTwoCategories();
    Open();
    EXPECT_FALSE(Bar()->FindItem(Frame::kIdDeleteAllCards));
    test::ExpectMessage question(wxID_CANCEL, "Delete All", "Do you really want to delete ALL cards?");
    wxTEST_DIALOG(Send(Frame::kIdDeleteAllCards), question);
    EXPECT_EQ(CardCount(), 5);
    wxTEST_DIALOG(Send(Frame::kIdDeleteAllCards),
                  test::ExpectMessage(wxID_OK, "Delete All", "Do you really want to delete ALL cards?"));
    EXPECT_EQ(CardCount(), 0);
    EXPECT_EQ(List()->GetRowCount(), 0u) << "the views were told";
    EXPECT_EQ(Viewer(), wxString(kWelcomeText) + DatabaseEmptyHelpText());
    CategoryList categories;
    ASSERT_EQ(Db().ReadAllCategories(categories), 0);
    EXPECT_EQ(categories.size(), 2u);
}

TEST_F(FrameCommands, TheStudyTimerRunsOnlyWhileTheWindowIsActive) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    EXPECT_TRUE(mFrame->IsStudyTimerRunning());
    auto activate = [&](bool active) {
        wxActivateEvent event(wxEVT_ACTIVATE, active);
        event.SetEventObject(mFrame);
        mFrame->GetEventHandler()->ProcessEvent(event);
    };
    // A key held down acts once; after the window lost and regained the
    // focus the same key acts again, as its release went to another window.
    StudyPanel* study = mFrame->GetStudyView();
    auto keyDown = [&](int key) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        down.SetEventObject(study);
        study->GetEventHandler()->ProcessEvent(down);
    };
    keyDown(WXK_RIGHT);
    EXPECT_EQ(Viewer(), "Verbs back 0");
    keyDown(WXK_RIGHT);
    EXPECT_EQ(Viewer(), "Verbs back 0") << "held, not pressed again";
    activate(false);
    EXPECT_FALSE(mFrame->IsStudyTimerRunning());
    activate(true);
    EXPECT_TRUE(mFrame->IsStudyTimerRunning());
    keyDown(WXK_RIGHT);
    EXPECT_EQ(Viewer(), "Verbs 1");
    // A tick of the timer changes nothing on show.
    wxTimer timer(mFrame, Frame::kStudyTimerId);
    wxTimerEvent tick(timer);
    mFrame->GetEventHandler()->ProcessEvent(tick);
    EXPECT_EQ(Viewer(), "Verbs 1");
}

TEST_F(FrameCommands, UserGuideOpensHelpBesideTheProgramInTheDesktopsViewer) {
    Open();
    test::RecordingBrowser opener("xdg-open");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    {
        test::ScopedVariable withOpener("PATH", opener.Dir() + ":" + path);
        Choose(Frame::kIdUserGuide);
        // One argument, the whole path, whatever it holds: no shell between.
        EXPECT_EQ(opener.Arguments(), std::vector<std::string>{(wxGetCwd() + "/Help.htm").utf8_string()});
    }
    // No guide beside the program, or no viewer: nothing runs and nothing is
    // said.
    test::RecordingBrowser notRun("xdg-open");
    const wxString elsewhere = wxString::FromUTF8(test::MakeTempDir("no guide"));
    {
        test::ScopedVariable withOpener("PATH", notRun.Dir() + ":" + path);
        ASSERT_TRUE(wxSetWorkingDirectory(elsewhere));
        test::NoModalDialog quiet;
        Choose(Frame::kIdUserGuide);
        ASSERT_TRUE(wxSetWorkingDirectory(DORVANE_RESOURCES_DIR));
    }
    {
        test::ScopedVariable noOpener("PATH", test::MakeTempDir("empty-path"));
        test::NoModalDialog quiet;
        Choose(Frame::kIdUserGuide);
    }
    test::Settle(300);
    EXPECT_FALSE(notRun.Ran());
}

// ----------------------------------------------------------------- import, export

// The import's file dialog: checked, then answered with the path (or Cancel).
OnDialog<wxFileDialog> ChooseImportFile(const wxString& path, int answer = wxID_OK) {
    return OnDialog<wxFileDialog>([=](wxFileDialog& d) {
        EXPECT_EQ(d.GetMessage(), "Import Flashcards");
        EXPECT_EQ(d.GetWildcard(), "Text files (*.txt)|*.txt|All files (*.*)|*.*");
        EXPECT_TRUE(d.HasFdFlag(wxFD_OPEN));
        EXPECT_EQ(d.GetFilename(), "");
        if (answer == wxID_OK) test::TypeInFileChooser(d, path);
        return answer;
    });
}

// The import dialog: notes the format it guessed, then OK (which runs the
// import) or Cancel.
OnDialog<ImportDialog> RunTheImport(int* format, int button = wxID_OK) {
    return OnDialog<ImportDialog>([=](ImportDialog& d) {
        EXPECT_EQ(d.GetId(), ImportDialog::kId);
        EXPECT_EQ(d.GetTitle(), "Import");
        *format = wxDynamicCast(d.FindWindow(ImportDialog::kFormatChoiceId), wxChoice)->GetSelection();
        Press(&d, button);
        return d.GetReturnCode();
    });
}

test::ExpectMessage ImportComplete(int inserted) {
    return test::ExpectMessage(
        wxID_OK, "Import Complete",
        wxString::Format("%i Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n0.00 seconds", inserted));
}

class FrameImport : public FrameCommands {
protected:
    void SetUp() override {
        FrameCommands::SetUp();
        SeedTwoCategories();
        Open();
        SetNowForTesting(test::kExchangeNow);  // the import then takes 0 seconds
    }
    wxString Write(const wxString& text) {
        const std::string path = test::MakeTempDir("import") + "/cards.txt";
        test::WriteBytes(path, test::kBomUtf8 + std::string(text.utf8_str()));
        return wxString::FromUTF8(path);
    }
};

TEST_F(FrameImport, CardsOfOneCategoryMakeItCurrentAndTheViewsShowThem) {
    const wxString file = Write("Front\tBack\tCategory\nhola\thello\tSpanish\nadios\tbye\tSpanish\n");
    int format = -1;
    wxTEST_DIALOG(PressKey(ListCtrl(), 'I', wxMOD_CONTROL), ChooseImportFile(file), RunTheImport(&format),
                  test::DriveProgress(), test::AnswerCategory(wxID_YES), ImportComplete(2));
    EXPECT_EQ(format, kFormatDelimited) << "the tab was found";
    EXPECT_EQ(CardCount(), 7);
    EXPECT_EQ(ReadConfigString("CurrentCategory", ""), "Spanish");
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Spanish");
    ASSERT_EQ(List()->GetRowCount(), 2u);
    EXPECT_EQ(List()->GetItemText(0, 1), "hola");
    ShowStudy(true);
    EXPECT_EQ(Viewer(), "hola");
}

TEST_F(FrameImport, CardsOfSeveralCategoriesMakeTheFirstCurrentAndOpenTheCategories) {
    // Cards without a category go to "Default", which sorts before "Latin".
    const wxString file = Write("Front: a\nBack: b\nCategory: Latin\n\nFront: c\nBack: d\n");
    int format = -1;
    size_t rowsBehind = 0;
    wxString captionBehind;
    wxTEST_DIALOG(Choose(Frame::kIdImport), ChooseImportFile(file), RunTheImport(&format), test::DriveProgress(),
                  test::AnswerCategory(wxID_YES), ImportComplete(2),
                  OnDialog<ManageCategoriesDialog>([&](ManageCategoriesDialog& d) {
                      EXPECT_EQ(d.GetParent(), mFrame);
                      EXPECT_EQ(d.GetList()->GetItemCount(), 4);
                      // The window behind already shows the new current category.
                      rowsBehind = List()->GetRowCount();
                      captionBehind = mFrame->GetCategoryCaption()->GetLabel();
                      return wxID_CANCEL;
                  }));
    EXPECT_EQ(format, kFormatDvx);
    EXPECT_EQ(ReadConfigString("CurrentCategory", ""), "Default");
    EXPECT_EQ(rowsBehind, 1u);
    EXPECT_EQ(captionBehind, "Category: Default");
    EXPECT_EQ(List()->GetItemText(0, 1), "c");
}

TEST_F(FrameImport, CancelOrAFailedImportLeavesTheCurrentCategory) {
    const wxString good = Write("Front\tBack\tCategory\nhola\thello\tSpanish\n");
    int format = -1;
    wxTEST_DIALOG(Choose(Frame::kIdImport), ChooseImportFile(good, wxID_CANCEL));
    wxTEST_DIALOG(Choose(Frame::kIdImport), ChooseImportFile(good), RunTheImport(&format, wxID_CANCEL));
    // "&Cancel" in the new-category question ends the import silently.
    wxTEST_DIALOG(Choose(Frame::kIdImport), ChooseImportFile(good), RunTheImport(&format), test::DriveProgress(),
                  test::AnswerCategory(wxID_CANCEL));
    const wxString faulty = Write("Front: a\nBack: b\nLastScore: 9\n");
    wxString caption, text;
    wxTEST_DIALOG(Choose(Frame::kIdImport), ChooseImportFile(faulty), RunTheImport(&format), test::DriveProgress(),
                  test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(caption, "Import Failed");
    EXPECT_EQ(CardCount(), 5);
    EXPECT_EQ(ReadConfigString("CurrentCategory", ""), "Verbs");
    EXPECT_EQ(List()->GetRowCount(), 2u);
}

// The export's file dialog: its texts and flags checked, then answered.
OnDialog<wxFileDialog> ChooseExportFile(const wxString& path, int answer = wxID_OK) {
    return OnDialog<wxFileDialog>([=](wxFileDialog& d) {
        EXPECT_EQ(d.GetMessage(), "Export Flashcards");
        EXPECT_EQ(d.GetFilename(), "export.txt");
        EXPECT_EQ(d.GetWildcard(), "Text files (*.txt)|*.txt|All files (*.*)|*.*");
        EXPECT_TRUE(d.HasFdFlag(wxFD_SAVE));
        // GTK asks before an existing file is replaced.
        EXPECT_TRUE(d.HasFdFlag(wxFD_OVERWRITE_PROMPT));
        if (answer == wxID_OK) test::TypeInFileChooser(d, path);
        return answer;
    });
}

// The export options: UTF-8, the chosen format, OK (or Cancel).
OnDialog<ExportOptionsDialog> ExportOptions(int format, int button = wxID_OK) {
    return OnDialog<ExportOptionsDialog>([=](ExportOptionsDialog& d) {
        EXPECT_EQ(d.GetId(), ExportOptionsDialog::kId);
        EXPECT_EQ(d.GetTitle(), "Export Options");
        test::Choose(wxDynamicCast(d.FindWindow(ExportOptionsDialog::kEncodingChoiceId), wxChoice), 2);
        test::Choose(wxDynamicCast(d.FindWindow(ExportOptionsDialog::kFormatChoiceId), wxChoice), format);
        Press(&d, button);
        return d.GetReturnCode();
    });
}

TEST_F(FrameCommands, ExportWritesEveryCardToTheChosenFile) {
    SeedTwoCategories();
    Open();
    const std::string path = test::MakeTempDir("export") + "/cards.txt";
    wxString title;
    wxTEST_DIALOG(Choose(Frame::kIdExport), ExportOptions(kFormatDelimited),
                  ChooseExportFile(wxString::FromUTF8(path)), test::DriveProgress(&title),
                  test::ExpectMessage(wxID_OK, "Export Complete", "5 Records Exported"));
    EXPECT_EQ(title, "Exporting...");
    const std::string written = test::ReadBytes(path);
    EXPECT_EQ(written.rfind(test::kBomUtf8 + "id\tFront\tBack\tCategory\t", 0), 0u) << written;
    for (const char* front : {"Nouns 0", "Nouns 2", "Verbs 1"}) EXPECT_NE(written.find(front), std::string::npos);
}

TEST_F(FrameCommands, ExportReplacesAnExistingFileOnlyAfterTheUserAgreed) {
    SeedTwoCategories();
    Open();
    const std::string path = test::MakeTempDir("export") + "/cards.txt";
    test::WriteBytes(path, "keep me");
    // Cancel in the options asks for no file; the user who says No to GTK's
    // question about the existing file ends with Cancel in the file dialog.
    wxTEST_DIALOG(Choose(Frame::kIdExport), ExportOptions(kFormatDvx, wxID_CANCEL));
    wxTEST_DIALOG(Choose(Frame::kIdExport), ExportOptions(kFormatDvx),
                  ChooseExportFile(wxString::FromUTF8(path), wxID_CANCEL));
    EXPECT_EQ(test::ReadBytes(path), "keep me");
    // Agreed: replaced.
    wxTEST_DIALOG(Choose(Frame::kIdExport), ExportOptions(kFormatDvx), ChooseExportFile(wxString::FromUTF8(path)),
                  test::DriveProgress(), test::ExpectMessage(wxID_OK, "Export Complete", "5 Records Exported"));
    EXPECT_EQ(test::ReadBytes(path).rfind(test::kBomUtf8 + "id: ", 0), 0u);
}

// ----------------------------------------------------------------- shortcuts

TEST_F(FrameCommands, ShortcutsReachTheMenusFromTheListAndFollowTheRulesOfTheMoment) {
    SeedTwoCategories();
    Open();
    // Control+I is also the Tab character, which the list would take to
    // move the focus.
    wxTEST_DIALOG(PressKey(ListCtrl(), 'I', wxMOD_CONTROL), ChooseImportFile("", wxID_CANCEL));
    // Edit was greyed out when the menu was last opened; once a row is
    // chosen its shortcut works without opening the menu again.
    EXPECT_FALSE(Enabled(Frame::kIdEditCard));
    ClickRows({1});
    wxString shown;
    wxTEST_DIALOG(PressKey(ListCtrl(), 'E', wxMOD_CONTROL), EditFront(&shown, ""));
    EXPECT_EQ(shown, "Verbs 1");
    // And the other way: with nothing to act on a shortcut does nothing,
    // though its item was enabled when the menu was last opened.
    ShowStudy(true);
    EXPECT_TRUE(Enabled(Frame::kIdEditCard));
    ASSERT_EQ(Db().DeleteAllFlashCards(), 0);
    Db().NotifyObservers();
    {
        test::NoModalDialog none;
        PressKey(mFrame->GetStudyView(), 'E', wxMOD_CONTROL);
        PressKey(mFrame->GetStudyView(), WXK_DELETE);
    }
    // Find, Learning Progress and Exit from the study view.
    wxTEST_DIALOG(PressKey(mFrame->GetStudyView(), 'F', wxMOD_CONTROL),
                  OnDialog<FindCardDialog>([](FindCardDialog&) { return FindCardDialog::kCancelCode; }));
    wxTEST_DIALOG(PressKey(mFrame->GetStudyView(), 'P', wxMOD_CONTROL),
                  OnDialog<LearningProgress>([](LearningProgress&) { return wxID_CANCEL; }));
}

// ----------------------------------------------------------------- without a database

class FrameWithoutDatabase : public FrameCommands {
protected:
    void SetUp() override {
        FrameCommands::SetUp();
        // A file where the database's folder belongs: the folder cannot be
        // made, the start-up says so, and the window stays without a store.
        const std::string root = test::MakeTempDir("blocked");
        test::WriteBytes(root + "/in-the-way", "");
        WriteConfigString(kDatabasePathKey, wxString::FromUTF8(root + "/in-the-way/deck"));
        wxString caption, text;
        wxTEST_DIALOG(Open(), test::NoteMessageBox(&caption, &text));
        ASSERT_EQ(caption, "Error");
        ASSERT_FALSE(mFrame->GetDatabase());
    }
};

TEST_F(FrameWithoutDatabase, TheCommandsThatNeedTheDatabaseAreGreyedOutAndDoNothing) {
    const int needing[] = {Frame::kIdNewCard, Frame::kIdFindCard,   Frame::kIdLearningProgress,
                           Frame::kIdImport,  Frame::kIdExport,     Frame::kIdCategories,
                           Frame::kIdDeleteAllCards, Frame::kIdEditCard, Frame::kIdDeleteCard};
    EXPECT_FALSE(mFrame->FindWindow(Frame::kIdNewCardButton)->IsEnabled());
    for (const bool study : {false, true}) {
        ShowStudy(study);
        for (const int id : needing) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(Enabled(id));
            // Sent all the same (the item is greyed out): nothing opens.
            test::NoModalDialog none;
            Send(id);
        }
        // The "History..." item stays in this window; in study view it
        // follows the card on show, in list view it keeps its state.
        if (study) {
            EXPECT_FALSE(Enabled(Frame::kIdHistory));
        }
        // The keys say nothing either.
        test::NoModalDialog none;
        PressKey(study ? static_cast<wxWindow*>(mFrame->GetStudyView()) : ListCtrl(), 'N', wxMOD_CONTROL);
        PressKey(study ? static_cast<wxWindow*>(mFrame->GetStudyView()) : ListCtrl(), WXK_DELETE);
    }
    {
        test::NoModalDialog none;
        wxCommandEvent click(wxEVT_BUTTON, Frame::kIdNewCardButton);
        mFrame->FindWindow(Frame::kIdNewCardButton)->GetEventHandler()->ProcessEvent(click);
        Send(Frame::kIdHistory);
        Send(Frame::kIdQuickHelp);  // no help text has been chosen yet
    }
    EXPECT_TRUE(mFrame->IsShown());
}

TEST_F(FrameWithoutDatabase, SettingsHelpAndTheWindowsOwnCommandsStillWork) {
    const wxFont chosen(20, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    wxFont initial;
    wxTEST_DIALOG(Choose(Frame::kIdFont), AnswerFont(chosen, wxID_OK, &initial));
    EXPECT_EQ(initial.GetPointSize(), 36);
    EXPECT_EQ(ReadConfigString("Font", ""), chosen.GetNativeFontInfoDesc());
    wxColour colour;
    wxTEST_DIALOG(Choose(Frame::kIdFrontColor), AnswerColour(wxColour(255, 0, 0), wxID_OK, &colour));
    EXPECT_EQ(colour, wxColour(0, 0, 255));
    EXPECT_EQ(ReadConfigString("Front Font Color", ""), "R255G000B000");
    wxTEST_DIALOG(Choose(Frame::kIdBackColor), AnswerColour(wxNullColour, wxID_CANCEL, &colour));
    wxTEST_DIALOG(Choose(Frame::kIdIntroduction),
                  OnDialog<IntroductionOptionsDialog>([](IntroductionOptionsDialog&) { return wxCANCEL; }));
    Choose(Frame::kIdReverseStudy);
    EXPECT_TRUE(Checked(Frame::kIdReverseStudy));
    Choose(Frame::kIdAdvancedCardProperties);
    EXPECT_TRUE(Checked(Frame::kIdAdvancedCardProperties));
    Choose(Frame::kIdScoringQuick);
    EXPECT_TRUE(Checked(Frame::kIdScoringQuick));
    EXPECT_EQ(ReadConfigString("Scoring", ""), "quick");
    wxTEST_DIALOG(Choose(Frame::kIdAbout), OnDialog<AboutDialog>([](AboutDialog&) { return wxID_OK; }));
    wxTEST_DIALOG(Choose(Frame::kIdDisclaimer), OnDialog<EulaDialog>([](EulaDialog&) { return wxID_CANCEL; }));
    {
        test::ScopedVariable noOpener("PATH", test::MakeTempDir("empty-path"));
        test::NoModalDialog none;
        Choose(Frame::kIdUserGuide);
    }
    ShowStudy(true);
    ShowStudy(false);
    // Activation runs no timer in a window without a database.
    wxActivateEvent active(wxEVT_ACTIVATE, true);
    mFrame->GetEventHandler()->ProcessEvent(active);
    EXPECT_FALSE(mFrame->IsStudyTimerRunning());
    Choose(Frame::kIdExit);
    mFrame = nullptr;
    test::PumpEvents();
    EXPECT_NE(ReadConfigString("DorvaneFramePosition", ""), "");
}

TEST_F(FrameCommands, TheScoreListShowsEveryRowWholeInTheWindowOfAFirstStart) {
    SeedTwoCategories();
    Open();
    ShowStudy(true);
    auto* list = wxDynamicCast(mFrame->GetStudyView()->FindWindow(StudyPanel::kScoreListId), wxListBox);
    ASSERT_TRUE(list);
    // Where each row gives way to the next, and where the rows end.
    std::vector<int> boundaries;
    ASSERT_TRUE(test::WaitUntil([&] {
        boundaries.clear();
        int previous = list->HitTest(wxPoint(1, 0));
        for (int y = 1; y < list->GetClientSize().y; ++y) {
            const int row = list->HitTest(wxPoint(1, y));
            if (row != previous) boundaries.push_back(y);
            previous = row;
        }
        return boundaries.size() == 6;
    })) << boundaries.size() << " row ends seen";
    EXPECT_EQ(list->HitTest(wxPoint(1, 1)), 0);
    // The first row is as tall as the others, so none of it is scrolled away.
    const double others = (boundaries.back() - boundaries.front()) / 5.0;
    EXPECT_GE(boundaries.front(), others - 1.0);
}

}  // namespace
}  // namespace dorvane
