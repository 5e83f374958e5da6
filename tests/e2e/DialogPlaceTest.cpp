// Where the program's dialogs come up on a desktop, as the window manager
// shows them: centred on the main window, whether they are fitted to texts
// that wrap onto several lines or have a size of their own, and whether the
// main window or a view inside it asks for them; and with room for their
// controls when the toolkit has lost the frame of windows of their kind.
#include <cstdlib>
#include <fstream>
#include <functional>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "exchange/ui/ImportDialog.h"
#include "exchange/ui/ImportNewCategoryMessageBox.h"
#include "exchange/ui/ProgressDialog.h"
#include "shell/ui/AboutDialog.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/LearningProgress.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "study/ui/EditCardDialog.h"
#include "study/ui/IntroductionOptionsDialog.h"
#include "study/ui/RescoreMessageBox.h"
#include "study/ui/StudyPanel.h"
#include "support/TempHome.h"
#include "tests/e2e/ProgramTest.h"
#include "tests/e2e/ScreenStack.h"

namespace dorvane {
namespace {

using namespace test;

using Act = std::function<void(wxDialog&)>;

struct DialogCase {
    const char* name;
    const char* title;
    // Brings the dialog up by its command, as the user does.
    std::function<void(DorvaneFrame*)> open;
    // Expects the dialog in the script and lets it run for real, with act
    // inside it.
    std::function<void(ModalScript&, Act)> expect;

    friend void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }
};

template <class Dialog>
std::function<void(ModalScript&, Act)> Expect(const char* what) {
    return [what](ModalScript& script, Act act) {
        script.Run<Dialog>(what, [act](Dialog& dialog) { act(dialog); });
    };
}

std::function<void(DorvaneFrame*)> Menu(int id) {
    return [id](DorvaneFrame* frame) { ChooseMenu(frame, id); };
}

// Asked over the import's progress, which is over the import dialog, for a
// category that the chosen file names and the database lacks; the name is
// long enough for the question to wrap onto a second line.
std::function<void(ModalScript&, Act)> ExpectNewCategoryQuestion() {
    return [](ModalScript& script, Act act) {
        const std::string path = MakeTempDir("import") + "/animals.txt";
        std::ofstream(path) << "Front: der Hund\nBack: the dog\n"
                               "Category: German A2, unit 7: animals, pets and life on the farm, with the exercises\n";
        script.ChooseFile("Import Flashcards", path);
        script.Run<ImportDialog>("the import dialog",
                                 [](ImportDialog& dialog) { ClickButton(dialog.FindWindow(wxID_OK)); });
        script.Run<ProgressDialog>("the import's progress");
        script.Run<ImportNewCategoryMessageBox>("the new-category question",
                                                [act](ImportNewCategoryMessageBox& box) { act(box); });
    };
}

const DialogCase kDialogs[] = {
    {"About", "About Dorvane", Menu(DorvaneFrame::kIdAbout), Expect<AboutDialog>("the about dialog")},
    {"IntroductionOptions", "Introduction Options", Menu(DorvaneFrame::kIdIntroduction),
     Expect<IntroductionOptionsDialog>("the introduction options")},
    // Asked by the study view: the card scored, stepped back to and given
    // another score.
    {"Rescore", "Rescore",
     [](DorvaneFrame* frame) {
         ClickButton(frame->GetViewButton());
         for (int key : {WXK_RIGHT, WXK_RETURN, WXK_LEFT, WXK_DOWN, WXK_RETURN})
             PressKeyOn(frame->GetStudyView(), key);
     },
     Expect<RescoreMessageBox>("the rescore question")},
    {"Find", "Find Card", Menu(DorvaneFrame::kIdFindCard), Expect<FindCardDialog>("the find dialog")},
    {"Editor", "Edit Flash Card", Menu(DorvaneFrame::kIdNewCard), Expect<EditCardDialog>("the card editor")},
    // A stored card's editor has the view that shows the card as its parent.
    {"EditorFromTheList", "Edit Flash Card",
     [](DorvaneFrame* frame) {
         frame->GetCardList()->GetListCtrl()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
         ChooseMenu(frame, DorvaneFrame::kIdEditCard);
     },
     Expect<EditCardDialog>("the card editor")},
    {"EditorFromTheStudyView", "Edit Flash Card",
     [](DorvaneFrame* frame) {
         ClickButton(frame->GetViewButton());
         ChooseMenu(frame, DorvaneFrame::kIdEditCard);
     },
     Expect<EditCardDialog>("the card editor")},
    {"Categories", "Manage Categories", Menu(DorvaneFrame::kIdCategories),
     Expect<ManageCategoriesDialog>("the category dialog")},
    {"LearningProgress", "Learning Progress", Menu(DorvaneFrame::kIdLearningProgress),
     Expect<LearningProgress>("the learning progress")},
    {"NewCategory", "New Category", Menu(DorvaneFrame::kIdImport), ExpectNewCategoryQuestion()},
};

// What the desktop shows while a dialog is up.
struct Seen {
    ScreenRect main, dialog;
    // The dialog's client area, and what its sizer needs.
    wxSize client, needed;
};

// Both windows carry the same frame, so their own areas share a centre.
constexpr int kCentreSlack = 8;

bool IsCentred(const ScreenRect& main, const ScreenRect& dialog) {
    return !main.empty() && !dialog.empty() &&
           std::abs((dialog.x + dialog.width / 2) - (main.x + main.width / 2)) <= kCentreSlack &&
           std::abs((dialog.y + dialog.height / 2) - (main.y + main.height / 2)) <= kCentreSlack;
}

class DialogPlace : public ProgramTest, public testing::WithParamInterface<DialogCase> {
protected:
    // A card to study, score and find, then the main window.
    void StartWithACard() {
        {
            std::unique_ptr<CardDatabase> store = Store();
            ASSERT_EQ(store->CategoryInsert("Words"), 0);
            ASSERT_EQ(store->InsertFlashCard(NewCardIn(*store, "Words", "eins", "one")), 0);
        }
        Start();
    }

    // Brings the dialog up by its command and looks at it once the window
    // manager has placed it and the toolkit has given it its final size.
    Seen OpenAndLook() {
        const DialogCase& c = GetParam();
        Seen seen;
        ModalScript script;
        c.expect(script, [&](wxDialog& shown) {
            // The window manager places the dialog some time after the toolkit
            // shows it: wait until it is on show and holds still between two
            // looks where it belongs (a dialog that never gets there is
            // reported below as it is found at the end).
            ScreenRect last;
            WaitUntil(
                [&] {
                    const ScreenRect now = ShownWindowRect(c.title);
                    const bool still = !now.empty() && now == last;
                    last = now;
                    return still && IsCentred(ShownWindowRect("Dorvane"), now);
                },
                3000);
            seen.main = ShownWindowRect("Dorvane");
            seen.dialog = ShownWindowRect(c.title);
            seen.client = shown.GetClientSize();
            seen.needed = shown.GetSizer()->GetMinSize();
            shown.EndModal(wxID_CANCEL);
        });
        c.open(frame);
        return seen;
    }
};

void ExpectCentred(const Seen& seen) {
    const ScreenRect& main = seen.main;
    const ScreenRect& dialog = seen.dialog;
    ASSERT_FALSE(main.empty() || dialog.empty()) << "a window is not on show";
    EXPECT_NEAR(dialog.x + dialog.width / 2, main.x + main.width / 2, kCentreSlack)
        << "the dialog is at " << dialog.x << "," << dialog.y << ", the main window at " << main.x << "," << main.y;
    EXPECT_NEAR(dialog.y + dialog.height / 2, main.y + main.height / 2, kCentreSlack)
        << "the dialog is at " << dialog.x << "," << dialog.y << ", the main window at " << main.x << "," << main.y;
}

TEST_P(DialogPlace, ComesUpCentredOnTheMainWindow) {
    StartWithACard();
    ExpectCentred(OpenAndLook());
}

// Another window of the process with a title and a border, as the main
// window has, shown and hidden again: the window manager clears its frame as
// it lets it go, and the toolkit keeps the empty frame for every later
// window of the kind.
void LoseTheFrameOfTheMainWindowsKind() {
    auto* other = new wxFrame(nullptr, wxID_ANY, "Other");
    other->Show();
    EXPECT_TRUE(WaitUntil([] { return !ShownWindowRect("Other").empty(); })) << "the window did not come on show";
    EXPECT_GT(other->m_decorSize.top, 0) << "the window has no frame";
    other->Hide();
    EXPECT_TRUE(WaitUntil([other] { return other->m_decorSize.top == 0; })) << "the frame was not cleared";
    other->Destroy();
    PumpEvents();
}

// The dialog made then still has room for every control (GTK would also
// report a squeezed one on the terminal) and comes up where it belongs.
TEST_P(DialogPlace, ComesUpWholeAndCentredWhenTheFrameOfItsKindWasLost) {
    StartWithACard();
    ASSERT_GT(frame->m_decorSize.top, 0) << "the main window has no frame";
    LoseTheFrameOfTheMainWindowsKind();
    const Seen seen = OpenAndLook();
    EXPECT_TRUE(seen.client.x >= seen.needed.x && seen.client.y >= seen.needed.y)
        << "the controls need " << seen.needed.x << "x" << seen.needed.y << ", the dialog has " << seen.client.x
        << "x" << seen.client.y;
    ExpectCentred(seen);
}

INSTANTIATE_TEST_SUITE_P(EachDialog, DialogPlace, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorvane
