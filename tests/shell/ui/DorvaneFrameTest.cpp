/*
 * Tests the program's main window on a real data folder through the shared frame fixture: its menu
 * bar, the switch between list and study views, settings read at start-up, window geometry, the
 * category caption, the card list and the handling of a database that cannot be opened. Each test
 * first writes stored settings or prepares the database file through a separate database object,
 * then calls Open() and inspects the resulting mFrame through its getters. Settings and cards must
 * be in place before Open(), because the window reads them while starting. Later changes reach the
 * window only through NotifyObservers on the window's own database.
 */
#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "shell/DatabasePlace.h"
#include "shell/ui/CardList.h"
#include "shell/ui/DorvaneFrame.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/ui/ColourText.h"
#include "study/ui/StudyPanel.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"
#include "tests/shell/ui/FrameFixture.h"
#include "tests/store/StoreTestSupport.h"

namespace dorvane {
namespace {

// Adds nothing to the fixture; it exists so these tests share one suite name.
class DorvaneFrameTest : public test::FrameFixture {};

// One expected menu item: the top menu it must sit under, its id and kind, its full label text,
// its shortcut and whether it carries a picture.
struct ItemRow {
    const char* menu;
    int id;
    const char* label;  // with mnemonic and shortcut, as in the menu
    wxItemKind kind;
    int accelFlags;  // -1: no shortcut
    int accelKey;
    bool bitmap;
};

// Checks the menu bar against the table below, item by item, and then checks the per-menu item
// counts and the items and menu that a finished start-up takes out.
TEST_F(DorvaneFrameTest, MenusHoldTheirItemsWithLabelsIdsShortcutsAndPictures) {
    Open();
    wxMenuBar* bar = mFrame->GetMenuBar();
    ASSERT_TRUE(bar);
    const char* titles[] = {"&Card", "&Tools", "&Options", "&Help"};
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    // Titles keep their "&" mnemonics, so they are compared as written in the table.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);

    const ItemRow rows[] = {
        {"&Card", 10009, "&New\tCtrl+N", wxITEM_NORMAL, wxACCEL_CTRL, 'N', true},
        {"&Card", 10005, "&Edit...\tCtrl+E", wxITEM_NORMAL, wxACCEL_CTRL, 'E', true},
        {"&Card", 10010, "&Delete\tDelete", wxITEM_NORMAL, wxACCEL_NORMAL, WXK_DELETE, true},
        {"&Card", 10019, "E&xit\tAlt+F4", wxITEM_NORMAL, wxACCEL_ALT, WXK_F4, false},
        {"&Tools", 10013, "&Find Card...\tCtrl+F", wxITEM_NORMAL, wxACCEL_CTRL, 'F', true},
        {"&Tools", 10014, "Learning &Progress...\tCtrl+P", wxITEM_NORMAL, wxACCEL_CTRL, 'P', true},
        {"&Tools", 10017, "&Import...\tCtrl+I", wxITEM_NORMAL, wxACCEL_CTRL, 'I', true},
        {"&Tools", 10016, "&Export...", wxITEM_NORMAL, -1, 0, true},
        {"&Options", 10025, "&Font...", wxITEM_NORMAL, -1, 0, true},
        {"&Options", 10015, "&Front Color...", wxITEM_NORMAL, -1, 0, true},
        {"&Options", 10026, "&Back Color...", wxITEM_NORMAL, -1, 0, true},
        {"&Options", 10027, "&Introduction...", wxITEM_NORMAL, -1, 0, false},
        {"&Options", 10034, "Study Back->Front (&Reverse)", wxITEM_CHECK, -1, 0, false},
        {"&Options", 10033, "&Edit Advanced Card Properties", wxITEM_CHECK, -1, 0, false},
        {"&Options", 10028, "&Scoring", wxITEM_NORMAL, -1, 0, false},
        {"&Options", 10029, "&List", wxITEM_RADIO, -1, 0, false},
        {"&Options", 10001, "&Drop Down", wxITEM_RADIO, -1, 0, false},
        {"&Options", 10030, "&Quick", wxITEM_RADIO, -1, 0, false},
        {"&Options", 10037, "Categories", wxITEM_NORMAL, -1, 0, false},
        {"&Help", 10006, "&Quick Help...", wxITEM_NORMAL, -1, 0, true},
        {"&Help", 10012, "&User Guide...", wxITEM_NORMAL, -1, 0, true},
        {"&Help", 10021, "&Disclaimer...", wxITEM_NORMAL, -1, 0, false},
        {"&Help", 10020, "&About...", wxITEM_NORMAL, -1, 0, false},
    };
    // FindItem searches submenus too and reports the menu that directly holds the item, which may
    // be a submenu.
    for (const ItemRow& row : rows) {
        SCOPED_TRACE(row.label);
        wxMenu* menu = nullptr;
        wxMenuItem* item = bar->FindItem(row.id, &menu);
        ASSERT_TRUE(item);
        // Walks up from that menu to its top-level menu, so an item inside the Scoring submenu is
        // still checked against "&Options".
        wxMenu* top = menu;
        while (top->GetParent()) top = top->GetParent();
        // FindMenu matches labels without mnemonics, so the "&" is stripped for the lookup, and
        // the label found there must still equal the table's text.
        EXPECT_EQ(bar->GetMenuLabel(bar->FindMenu(wxStripMenuCodes(row.menu))), row.menu);
        EXPECT_EQ(top, bar->GetMenu(bar->FindMenu(wxStripMenuCodes(row.menu))));
        EXPECT_EQ(item->GetItemLabel(), row.label);
        EXPECT_EQ(item->GetKind(), row.kind);
        EXPECT_EQ(item->GetBitmap().IsOk(), row.bitmap);
        // GetAccel hands back a newly allocated entry, or null when there is no shortcut; the
        // unique_ptr deletes it.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (row.accelFlags < 0) {
            EXPECT_FALSE(accel);
        } else {
            ASSERT_TRUE(accel);
            EXPECT_EQ(accel->GetFlags(), row.accelFlags);
            EXPECT_EQ(accel->GetKeyCode(), row.accelKey);
        }
        // Only the Reverse item (10034) has help text; every other item must have an empty help
        // string.
        const wxString help = row.id == 10034 ? "Use this option to review cards from back to front" : "";
        EXPECT_EQ(item->GetHelp(), help);
    }
    // The scoring items sit in their own submenu.
    wxMenuItem* scoring = bar->FindItem(10028);
    ASSERT_TRUE(scoring && scoring->GetSubMenu());
    // The submenu under Scoring must hold exactly three items.
    EXPECT_EQ(scoring->GetSubMenu()->GetMenuItemCount(), 3u);
    // Separators stand where they belong: Card has 5 items, Tools 5, Options
    // 11, Help 5.
    const size_t counts[] = {5, 5, 11, 5};
    // These counts include separators and submenu entries, so a missing or extra separator changes
    // them.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bar->GetMenu(i)->GetMenuItemCount(), counts[i]) << titles[i];
    // After a normal start-up the test-only items and the "Test" menu are gone; the open-failure
    // test below checks the opposite case.
    EXPECT_FALSE(bar->FindItem(10011)) << "History...";
    EXPECT_FALSE(bar->FindItem(10022)) << "Delete All Cards...";
    EXPECT_EQ(bar->FindMenu("Test"), wxNOT_FOUND);
}

// Checks the start state: list view shown, study timer running, and the view button reading
// "Study".
TEST_F(DorvaneFrameTest, StartsInListViewAndTheViewButtonSwitchesBackAndForth) {
    Open();
    EXPECT_EQ(mFrame->GetTitle(), "Dorvane");
    EXPECT_EQ(mFrame->GetId(), DorvaneFrame::kWindowId);
    ASSERT_TRUE(mFrame->GetDatabase());
    EXPECT_TRUE(mFrame->IsStudyTimerRunning());
    wxButton* view = mFrame->GetViewButton();
    ASSERT_TRUE(view);
    auto* newCard = dynamic_cast<wxButton*>(mFrame->FindWindow(DorvaneFrame::kIdNewCardButton));
    ASSERT_TRUE(newCard);
    EXPECT_EQ(newCard->GetLabel(), "New Card");
    EXPECT_FALSE(mFrame->IsStudyViewShown());
    EXPECT_EQ(view->GetLabel(), "Study");
    EXPECT_TRUE(mFrame->GetCardList()->IsShown());
    EXPECT_FALSE(mFrame->GetStudyView()->IsShown());
    const wxRect listRect = mFrame->GetCardList()->GetRect();
    const wxSize frameSize = mFrame->GetSize();

    // Two full rounds check that switching works more than once and that each direction sets the
    // button label, the shown panel, the panel position and the frame size.
    for (int round = 0; round < 2; ++round) {
        // The button event is delivered straight to the button's handler, so no real mouse click
        // is involved.
        wxCommandEvent click(wxEVT_BUTTON, DorvaneFrame::kIdViewButton);
        click.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(click);
        test::PumpEvents();
        EXPECT_TRUE(mFrame->IsStudyViewShown());
        EXPECT_EQ(view->GetLabel(), "List View");
        EXPECT_TRUE(mFrame->GetStudyView()->IsShown());
        EXPECT_FALSE(mFrame->GetCardList()->IsShown());
        // The other view takes the same place; the window keeps its size.
        EXPECT_EQ(mFrame->GetStudyView()->GetRect(), listRect);
        EXPECT_EQ(mFrame->GetSize(), frameSize);

        view->GetEventHandler()->ProcessEvent(click);
        test::PumpEvents();
        EXPECT_FALSE(mFrame->IsStudyViewShown());
        EXPECT_EQ(view->GetLabel(), "Study");
        EXPECT_TRUE(mFrame->GetCardList()->IsShown());
        EXPECT_EQ(mFrame->GetCardList()->GetRect(), listRect);
        EXPECT_EQ(mFrame->GetSize(), frameSize);
    }
    // Asking for the view already shown changes nothing.
    mFrame->ShowStudyView(false);
    EXPECT_EQ(view->GetLabel(), "Study");
}

// With one card in the store, the study view on a first start must be tall enough to show every
// score row in full.
TEST_F(DorvaneFrameTest, TheStudyViewOfAFirstStartHasRoomForTheCardAndEveryScoreRow) {
    {
        // The block ends before Open(), so this second database object on the same file is
        // released before the window opens the file.
        std::unique_ptr<CardDatabase> setup = OpenSameFile();
        ASSERT_EQ(setup->CategoryInsert("Default"), 0);
        ASSERT_EQ(setup->InsertFlashCard(test::MakeCard("front", "back", 0, 1)), 0);
    }
    Open();
    mFrame->ShowStudyView(true);
    // The score list learns its real row height once its rows are on show.
    for (int i = 0; i < 20; ++i) {
        test::PumpEvents();
        wxMilliSleep(10);
    }
    auto* scores = dynamic_cast<wxListBox*>(mFrame->GetStudyView()->FindWindow(StudyPanel::kScoreListId));
    ASSERT_TRUE(scores && scores->IsShownOnScreen());
    const std::vector<int> heights = test::RowHeightsOnShow(scores);
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_GT(*lowest, 0) << "a score row is not on show";
    // Rows are considered cut off if the shortest row on show is more than 2 pixels lower than the
    // tallest.
    EXPECT_GE(*lowest, *highest - 2) << "a score row is cut off";
    // Nothing of the study view is squeezed below what it needs.
    EXPECT_GE(mFrame->GetClientSize().y, mFrame->GetSizer()->GetMinSize().y);
    EXPECT_GE(mFrame->GetSize().y, mFrame->GetMinSize().y);

    // Back in the list and in the study view again, the window keeps its size.
    const wxSize roomy = mFrame->GetSize();
    mFrame->ShowStudyView(false);
    mFrame->ShowStudyView(true);
    test::PumpEvents();
    EXPECT_EQ(mFrame->GetSize(), roomy);
}

// Without stored settings: the database file is created in the data folder and every option has
// its default value.
TEST_F(DorvaneFrameTest, DefaultsWithoutStoredSettingsAndTheFileInItsPlace) {
    Open();
    EXPECT_TRUE(wxFileExists(mDataDir + "/FlashCards2.dvx"));
    EXPECT_EQ(mFrame->GetFrontColour(), wxColour(0, 0, 255));
    EXPECT_EQ(mFrame->GetBackColour(), wxColour(0, 128, 0));
    EXPECT_EQ(mFrame->GetStudyFont().GetPointSize(), 36);
    EXPECT_EQ(mFrame->GetStudyFont().GetFamily(), wxFONTFAMILY_SWISS);
    EXPECT_EQ(mFrame->GetScoringStyle(), "list");
    EXPECT_FALSE(mFrame->IsReverse());
    EXPECT_FALSE(mFrame->IsIntroduceDuringReview());
    EXPECT_EQ(mFrame->GetIntroductionThreshold(), 180);
    // The window cannot be made smaller than its layout.
    const wxSize fitted = mFrame->GetMinSize();
    EXPECT_GT(fitted.x, 0);
    // A 10 by 10 request must be raised to at least the minimum size measured before it.
    mFrame->SetSize(10, 10);
    test::PumpEvents();
    EXPECT_GE(mFrame->GetSize().x, fitted.x);
    EXPECT_GE(mFrame->GetSize().y, fitted.y);
}

// Stored settings are written to the config, and one card is added so the study view has a card to
// draw.
TEST_F(DorvaneFrameTest, StoredSettingsAreApplied) {
    wxFont font(20, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD);
    {
        auto config = OpenConfig();
        config->Write("Font", font.GetNativeFontInfoDesc());
        config->Write("Front Font Color", "R255G000B000");
        config->Write("Back Font Color", "255,0,0");  // not the stored form: the default stays
        config->Write("Scoring", "quick");
        config->Write("Swap", true);
        config->Write("EarlyIntroduction", true);
        config->Write("EarlyIntroductionInterval", 600L);
    }
    {
        // One card to study, so the viewer shows it.
        wxString error;
        std::unique_ptr<CardDatabase> setup = OpenDatabaseIn(mDataDir, error);
        ASSERT_TRUE(setup);
        ASSERT_EQ(setup->CategoryInsert("Default"), 0);
        ASSERT_EQ(setup->InsertFlashCard(test::MakeCard("front", "back", 0, 1)), 0);
    }
    Open();
    EXPECT_EQ(mFrame->GetStudyFont().GetPointSize(), 20);
    EXPECT_EQ(mFrame->GetStudyFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(mFrame->GetStudyFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(mFrame->GetFrontColour(), wxColour(255, 0, 0));
    // Stays at the default green, because the stored back colour uses a different form from the
    // front colour's "R255G000B000".
    EXPECT_EQ(mFrame->GetBackColour(), wxColour(0, 128, 0));
    EXPECT_EQ(mFrame->GetScoringStyle(), "quick");
    EXPECT_TRUE(mFrame->IsReverse());
    EXPECT_TRUE(mFrame->IsIntroduceDuringReview());
    EXPECT_EQ(mFrame->GetIntroductionThreshold(), 600);

    // The study view got them all and shows the card with them.
    StudyPanel* study = mFrame->GetStudyView();
    ASSERT_TRUE(study);
    EXPECT_EQ(study->GetScoringStyle(), "quick");
    EXPECT_TRUE(study->IsReverse());
    ASSERT_TRUE(study->HasCardToShow());
    mFrame->ShowStudyView(true);
    test::PumpEvents();
    wxWindow* viewer = study->FindWindow(StudyPanel::kViewerId);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->GetFont().GetPointSize(), 20);
    EXPECT_EQ(viewer->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    // The side asked first is painted in the front colour.
    EXPECT_EQ(viewer->GetForegroundColour(), wxColour(255, 0, 0));
    // With quick scoring stored, the score list is hidden.
    EXPECT_FALSE(study->FindWindow(StudyPanel::kScoreListId)->IsShown()) << "quick scoring";
}

// Position strings are read and written as "x,y,width,height,0".
TEST_F(DorvaneFrameTest, GeometryIsRestoredAndStoredOnClose) {
    // A first start gets a roomy window, centred.
    Open();
    EXPECT_GE(mFrame->GetSize().x, DorvaneFrame::kFirstWidth);
    EXPECT_GE(mFrame->GetSize().y, DorvaneFrame::kFirstHeight);
    // Destroyed before the next Open() so each pass builds a fresh window from the stored string.
    mFrame->Destroy();

    // A stored size, also one below the first start's, is what comes back.
    for (const wxSize size : {wxSize(900, 650), wxSize(560, 420)}) {
        WriteConfigString("DorvaneFramePosition", wxString::Format("30,40,%d,%d,0", size.x, size.y));
        Open();
        EXPECT_EQ(mFrame->GetSize(), size);
        mFrame->Destroy();
    }
    Open();
    // Closing stores where the window is now.
    mFrame->SetSize(50, 60, 800, 600);
    test::PumpEvents();
    const wxRect placed = mFrame->GetRect();
    // Close() lets the window store its geometry while closing; the frame is gone after the events
    // are pumped, so the pointer is cleared first.
    mFrame->Close();
    mFrame = nullptr;
    test::PumpEvents();
    EXPECT_EQ(ReadConfigString("DorvaneFramePosition", ""),
              wxString::Format("%i,%i,%i,%i,0", placed.x, placed.y, placed.width, placed.height));

    // A stored size below the fitted layout is raised to it.
    WriteConfigString("DorvaneFramePosition", "0,0,20,20,0");
    Open();
    EXPECT_GE(mFrame->GetSize().x, mFrame->GetMinSize().x);
    EXPECT_GE(mFrame->GetSize().y, mFrame->GetMinSize().y);
}

// With only "Default" in the store the caption is empty; once a second category exists and a
// notification arrives, it reads "Category: " plus the current category name.
TEST_F(DorvaneFrameTest, CaptionNamesTheCategoryOnlyWhenThereIsAChoice) {
    {
        std::unique_ptr<CardDatabase> other = std::make_unique<CardDatabase>();
        wxString error;
        other = OpenDatabaseIn(mDataDir, error);
        ASSERT_TRUE(other);
        ASSERT_EQ(other->CategoryInsert("Default"), 0);
    }
    Open();
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "");

    CardDatabase* database = mFrame->GetDatabase();
    ASSERT_EQ(database->CategoryInsert("Verbs"), 0);
    // Nothing changes until someone notifies.
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "");
    WriteConfigString("CurrentCategory", "Verbs");
    database->NotifyObservers();
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Verbs");

    // Another database's notification is not the window's business.
    std::unique_ptr<CardDatabase> second = OpenSameFile();
    WriteConfigString("CurrentCategory", "Default");
    // This notification comes from a second object on the same file; the window ignores it, so the
    // caption still shows Verbs even though the config now says Default.
    second->NotifyObservers();
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Verbs");
    // The window's own database notifies, so the caption is read again and follows the config.
    database->NotifyObservers();
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Default");
}

// Nouns gets three cards and Verbs two, each inserted in its own category with introduction order
// 0 upward; the row count then tells which category the list shows.
TEST_F(DorvaneFrameTest, ListViewShowsTheCurrentCategoryAndFollowsNotifications) {
    {
        wxString error;
        std::unique_ptr<CardDatabase> setup = OpenDatabaseIn(mDataDir, error);
        ASSERT_TRUE(setup);
        ASSERT_EQ(setup->CategoryInsert("Nouns"), 0);
        ASSERT_EQ(setup->CategoryInsert("Verbs"), 0);
        CategoryList found;
        for (const char* name : {"Nouns", "Verbs"}) {
            ASSERT_EQ(setup->ReadCategoryByName(name, found), 0);
            // The first letter tells the two names apart: 'N' gives three cards, otherwise two.
            for (int i = 0; i < (name[0] == 'N' ? 3 : 2); ++i) {
                const FlashCard card = test::MakeCard(wxString::Format("%s %d", name, i), "back", found.front().Id, i);
                ASSERT_EQ(setup->InsertFlashCard(card), 0);
            }
        }
    }
    WriteConfigString("CurrentCategory", "Verbs");
    Open();
    CardList* list = mFrame->GetCardList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->IsCategoryMode());
    EXPECT_EQ(list->GetDatabase(), mFrame->GetDatabase());
    EXPECT_EQ(list->GetRowCount(), 2u);
    EXPECT_EQ(list->GetItemText(0, 1), "Verbs 0");
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Verbs");

    WriteConfigString("CurrentCategory", "Nouns");
    mFrame->GetDatabase()->NotifyObservers();
    // After the config switch and a notification the list shows the three Nouns cards.
    EXPECT_EQ(list->GetRowCount(), 3u);
    EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category: Nouns");
}

// One way to make the database impossible to open, and the error text expected in that case, with
// %s standing for the temporary root folder.
struct OpenFailure {
    const char* what;
    const char* blocker;  // made as a file: the folder cannot be made
    const char* folder;   // made as a folder where the file belongs
    const char* expected;
};

// For each case the window must show an error box, keep no database, show the bare "Category"
// caption and keep its study timer stopped.
TEST_F(DorvaneFrameTest, DatabaseThatCannotOpenIsToldAndTheWindowStaysWithoutIt) {
    const OpenFailure cases[] = {
        {"folder", "in-the-way", nullptr, "Unable to create application data directory.\n%s/in-the-way/deck"},
        {"file", nullptr, "deck/FlashCards2.dvx", "Unable to create database file.\n%s/deck/FlashCards2.dvx"},
    };
    // Each case gets a fresh temporary root, so the two cases cannot affect each other.
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString root = wxString::FromUTF8(test::MakeTempDir("broken"));
        if (c.blocker) {
            // The temporary wxFFile creates an empty file and closes it at the end of the
            // statement; a file there cannot be used as a folder on the way to the database path.
            wxFFile(root + "/" + c.blocker, "w");
        }
        // A folder made at the database file's own path leaves the folder usable but blocks
        // creating the file.
        if (c.folder) wxFileName::Mkdir(root + "/" + c.folder, 0700, wxPATH_MKDIR_FULL);
        // The stored path names the folder that should hold the database file; in the blocker case
        // that folder sits below the plain file.
        WriteConfigString(kDatabasePathKey, root + (c.blocker ? "/in-the-way/deck" : "/deck"));
        wxString caption, text;
        {
            wxTEST_DIALOG(Open(), test::NoteMessageBox(&caption, &text));
        }
        EXPECT_EQ(caption, "Error");
        EXPECT_EQ(text, wxString::Format(c.expected, root));
        EXPECT_FALSE(mFrame->GetDatabase());
        EXPECT_EQ(mFrame->GetCategoryCaption()->GetLabel(), "Category");
        EXPECT_FALSE(mFrame->IsStudyTimerRunning());
        // The start-up stopped before the test items were taken out.
        EXPECT_NE(mFrame->GetMenuBar()->FindMenu("Test"), wxNOT_FOUND);
        EXPECT_TRUE(mFrame->GetMenuBar()->FindItem(10011));
        // Destroyed and pumped inside the loop so the next case opens a new window.
        mFrame->Destroy();
        mFrame = nullptr;
        test::PumpEvents();
    }
}

TEST_F(DorvaneFrameTest, IconsAndMenuPicturesComeFromTheirFiles) {
    // The shipped icon folder must give at least three icons, one of them exactly 32 by 32, since
    // FALLBACK_NONE refuses any other size.
    const wxIconBundle shipped = DorvaneFrame::LoadFrameIcons("icons/oo", "stock_new-labels*");
    EXPECT_GE(shipped.GetIconCount(), 3u);
    EXPECT_TRUE(shipped.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE).IsOk());

    // Subfolders and hidden entries count; files that are no PNG are left out.
    const wxString dir = wxString::FromUTF8(test::MakeTempDir("icons"));
    wxFileName::Mkdir(dir + "/sub", 0700);
    wxFileName::Mkdir(dir + "/.hidden", 0700);
    wxCopyFile("icons/oo/stock_new-labels-16.png", dir + "/sub/stock_new-labels-a.png");
    wxCopyFile("icons/oo/stock_new-labels-48.png", dir + "/.hidden/stock_new-labels-b.png");
    wxCopyFile("icons/oo/stock_new-labels-32.png", dir + "/other.png");
    wxFFile(dir + "/stock_new-labels-broken.png", "w").Write(wxString("not a picture"));
    // Two icons count: the copies in "sub" and ".hidden"; "other.png" does not match the pattern
    // and the matching broken file is not a readable PNG.
    EXPECT_EQ(DorvaneFrame::LoadFrameIcons(dir, "stock_new-labels*").GetIconCount(), 2u);
    // A folder that does not exist yields an empty bundle rather than an error.
    EXPECT_EQ(DorvaneFrame::LoadFrameIcons(dir + "/missing", "*").GetIconCount(), 0u);

    EXPECT_TRUE(DorvaneFrame::LoadMenuBitmap("icons/nuvola/viewmag.png").IsOk());
    // Only the menu's own names load, even when another file is there.
    EXPECT_FALSE(DorvaneFrame::LoadMenuBitmap("icons/oo/stock_new-labels-16.png").IsOk());
    EXPECT_FALSE(DorvaneFrame::LoadMenuBitmap("").IsOk());
}

}  // namespace
}  // namespace dorvane
