// The window of the program's own start-up in a fresh account, and the
// program started a second time beside it. These tests come first in the
// program and keep their order: the first meets the account as the start-up
// left it.
#include <cstdlib>
#include <fstream>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/splash.h>
#include <wx/stattext.h>

#include "shell/ui/CardList.h"
#include "shell/ui/DorvaneApp.h"
#include "shell/ui/DorvaneFrame.h"
#include "study/StudyTexts.h"
#include "study/ui/CardViewer.h"
#include "study/ui/EditCardDialog.h"
#include "study/ui/StudyPanel.h"
#include "support/TempHome.h"
#include "tests/e2e/ProgramDriver.h"
#include "tests/e2e/ScreenStack.h"
#include "tests/study/ui/EditorDriver.h"

namespace dorvane {
namespace {

using namespace test;

// The account the program started in, and its window.
class RunningProgram : public testing::Test {
protected:
    void SetUp() override {
        account = StartUpAccount();
        frame = dynamic_cast<DorvaneFrame*>(wxGetApp().GetMainWindow());
        ASSERT_TRUE(frame) << "the start-up made no main window";
        frame->Show();
    }

    Account account;
    DorvaneFrame* frame = nullptr;
};

wxSplashScreen* SplashOnShow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* splash = dynamic_cast<wxSplashScreen*>(window); splash && splash->IsShown()) return splash;
    return nullptr;
}

TEST_F(RunningProgram, AFreshAccountGetsItsDatabaseAndTheEmptyDatabaseState) {
    // The splash is up over the new window and goes by itself.
    wxSplashScreen* splash = SplashOnShow();
    ASSERT_TRUE(splash) << "no splash at start-up";
    const wxSize free = wxGetDisplaySize() - splash->GetSize();
    // The window manager reports the place it gave the window a moment later.
    const auto centred = [&] {
        const wxPoint at = splash->GetScreenPosition();
        return std::abs(at.x - free.x / 2) <= 1 && std::abs(at.y - free.y / 2) <= 1;
    };
    EXPECT_TRUE(WaitUntil(centred)) << "not centred: at " << splash->GetScreenPosition().x << ','
                                    << splash->GetScreenPosition().y;
    EXPECT_TRUE(WaitUntil([] { return !SplashOnShow(); }, 5000)) << "the splash stayed";
    // The window was centred on the display before the window manager put
    // its frame around it.
    const wxRect placed = frame->GetScreenRect();
    const wxSize room = wxGetDisplaySize() - placed.GetSize();
    EXPECT_NEAR(placed.x, room.x / 2, 20) << "not centred";
    EXPECT_NEAR(placed.y, room.y / 2, 40) << "not centred";

    // The database was made in its place with its tables, empty.
    ASSERT_TRUE(wxFileExists(account.DatabaseFile()));
    {
        std::unique_ptr<CardDatabase> disk = OpenDatabaseFile(account.DatabaseFile());
        EXPECT_TRUE(disk->IsEmpty());
        EXPECT_TRUE(AllCards(*disk).empty());
    }

    EXPECT_EQ(frame->GetTitle(), "Dorvane");
    EXPECT_EQ(frame->GetId(), DorvaneFrame::kWindowId);
    EXPECT_FALSE(frame->IsStudyViewShown());
    EXPECT_EQ(frame->GetCardList()->GetRowCount(), 0u);
    EXPECT_EQ(frame->GetCategoryCaption()->GetLabel(), "");

    // The view button shows the study view with the welcome of an empty
    // database.
    ClickButton(frame->GetViewButton());
    EXPECT_TRUE(frame->IsStudyViewShown());
    EXPECT_EQ(frame->GetViewButton()->GetLabel(), "List View");
    StudyPanel* study = frame->GetStudyView();
    CardViewer* viewer = ViewerOf(frame);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->GetCardText(), kWelcomeText + DatabaseEmptyHelpText());
    EXPECT_EQ(viewer->GetFont().GetPointSize(), 24);
    EXPECT_TRUE(viewer->IsShownOnScreen());
    EXPECT_FALSE(study->FindWindow(StudyPanel::kNextId)->IsShownOnScreen());
    EXPECT_EQ(study->GetHelpText(), DatabaseEmptyHelpText());
    // Nothing to edit, delete or export yet; a card can be made.
    EXPECT_FALSE(IsMenuEnabled(frame, DorvaneFrame::kIdEditCard));
    EXPECT_FALSE(IsMenuEnabled(frame, DorvaneFrame::kIdDeleteCard));
    EXPECT_FALSE(IsMenuEnabled(frame, DorvaneFrame::kIdExport));
    EXPECT_TRUE(IsMenuEnabled(frame, DorvaneFrame::kIdNewCard));
    {
        ModalScript help;
        help.Message(wxID_OK, "Quick Help", DatabaseEmptyHelpText());
        ChooseMenu(frame, DorvaneFrame::kIdQuickHelp);
    }

    ClickButton(frame->GetViewButton());
    EXPECT_FALSE(frame->IsStudyViewShown());
    EXPECT_EQ(frame->GetViewButton()->GetLabel(), "Study");
    // Nothing of this was written to the settings.
    EXPECT_FALSE(wxFileExists(account.ConfigFile()) && HasStoredSetting(account, "DorvaneFramePosition"));
}

TEST_F(RunningProgram, ASecondStartRaisesTheWindowAndAnImportWhileItRunsShowsAfterTheNextRefresh) {
    // Another window over the program's, as when the user works elsewhere.
    auto* cover = new wxFrame(nullptr, wxID_ANY, "Cover", frame->GetPosition(), frame->GetSize());
    cover->Show();
    Settle(100);
    ASSERT_TRUE(IsAbove("Cover", "Dorvane"));

    const std::string events = account.File("second-start.events");
    EXPECT_EQ(RunProgram({}, events), 0);
    Settle(100);
    EXPECT_TRUE(IsAbove("Dorvane", "Cover")) << "the second start did not raise the window";
    cover->Destroy();
    PumpEvents();

    // An import by a second process goes into the same file; the running
    // window learns of it at its next refresh.
    const std::string file = account.File("french.txt");
    std::ofstream(file) << "Front\tBack\tCategory\nbonjour\thello\tFrench\nmerci\tthank you\tFrench\n";
    const std::size_t rowsBefore = frame->GetCardList()->GetRowCount();
    EXPECT_EQ(RunProgram({"--import", file}, account.File("import.events")), 0);
    {
        std::unique_ptr<CardDatabase> disk = OpenDatabaseFile(account.DatabaseFile());
        EXPECT_EQ(AllCards(*disk).size(), 2u);
        EXPECT_EQ(CategoryNames(*disk), std::vector<wxString>{"French"});
    }
    Settle(100);
    EXPECT_EQ(frame->GetCardList()->GetRowCount(), rowsBefore) << "the window refreshed by itself";

    // The next change made in the window refreshes it: a new card, which
    // goes into the imported category, now the only one.
    {
        ModalScript editor;
        editor.Run<EditCardDialog>("the card editor", [](EditCardDialog& dialog) {
            Editor card(&dialog);
            EXPECT_EQ(card.Category()->GetValue(), "French");
            TypeInto(card.Front(), "salut");
            TypeInto(card.Back(), "hi");
            ClickButton(dialog.FindWindow(wxID_OK));
        });
        PressKeyOn(frame->GetCardList()->GetListCtrl(), 'N', wxMOD_CONTROL);
    }
    EXPECT_EQ(FrontsOf(frame->GetCardList()), (std::vector<wxString>{"bonjour", "merci", "salut"}));
}

}  // namespace
}  // namespace dorvane
