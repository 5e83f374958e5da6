// The program on a desktop, worked by keyboard alone or by mouse alone:
// real keys and clicks through the display, with the window manager handing
// the keyboard from window to window. Each test checks where the keys went
// as well as what they did.
#include <algorithm>
#include <fstream>
#include <functional>

#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/strconv.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include "exchange/ui/ExportOptionsDialog.h"
#include "exchange/ui/ImportDialog.h"
#include "exchange/ui/ProgressDialog.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "study/ui/CardViewer.h"
#include "study/ui/EditCardDialog.h"
#include "study/ui/StudyPanel.h"
#include "support/FileBytes.h"
#include "tests/e2e/ProgramTest.h"
#include "tests/e2e/ScreenStack.h"
#include "tests/study/ui/EditorDriver.h"

namespace dorvane {
namespace {

using namespace test;

// The name of the window with the keyboard focus, for a failure's message.
wxString FocusName() {
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus) return "nothing";
    return wxString::Format("%s %d", focus->GetClassInfo()->GetClassName(), focus->GetId());
}

class Desktop : public ProgramTest {
protected:
    // New cards in a new category, in this introduction order.
    void AddCards(const wxString& category, std::initializer_list<const char*> fronts) {
        std::unique_ptr<CardDatabase> store = Store();
        ASSERT_EQ(store->CategoryInsert(category), 0);
        int order = 0;
        for (const char* front : fronts) {
            ASSERT_EQ(store->InsertFlashCard(NewCardIn(*store, category, front, wxString(front) + " back", order++)), 0);
        }
    }

    StudyPanel* Study() const { return frame->GetStudyView(); }
    wxString Shown() const { return Viewer()->GetCardText(); }
    int WrittenScore(const wxString& front) { return CardWithFront(*Disk(), front).Forward.LastScore; }
    bool Introduced(const wxString& front) { return CardWithFront(*Disk(), front).Forward.Introduced; }
};

// Tools > Import of a small file into the category on show: the import
// dialog's OK (after inDialog() had the dialog on show), its progress, and
// the result box answered at once, as when Enter closes it and the import
// dialog goes right after it. meanwhile() runs when the result comes.
void ImportInListView(DorvaneFrame* frame, const std::string& file, const std::function<void()>& meanwhile = {},
                      const std::function<void(ImportDialog&)>& inDialog = {}) {
    ModalScript script;
    script.ChooseFile("Import Flashcards", file);
    script.Run<ImportDialog>("the import dialog", [inDialog](ImportDialog& dialog) {
        if (inDialog) inDialog(dialog);
        ClickButton(dialog.FindWindow(wxID_OK));
    });
    script.Run<ProgressDialog>("the import's progress");
    script.Answer<wxMessageDialog>("the result box", [meanwhile](wxMessageDialog& box) {
        EXPECT_EQ(box.GetCaption(), "Import Complete") << box.GetMessage();
        if (meanwhile) meanwhile();
        return static_cast<int>(wxID_OK);
    });
    PressKeyOn(frame->GetCardList()->GetListCtrl(), 'I', wxMOD_CONTROL);
}

TEST_F(Desktop, AfterAnImportInListViewTheListKeepsTheKeys) {
    AddCards("Words", {"eins", "zwei", "drei"});
    Start();
    ClickListRow(List(), 0);
    ASSERT_EQ(SelectedRow(List()), 0);

    const std::string four = account.File("four.txt");
    std::ofstream(four) << "Front\tBack\tCategory\nvier\tfour\tWords\n";
    ImportInListView(frame, four);
    EXPECT_EQ(ListedFronts(), (std::vector<wxString>{"eins", "zwei", "drei", "vier"}));
    EXPECT_EQ(wxWindow::FindFocus(), List()) << "the list lost the keyboard";
    PressKeyOn(List(), WXK_DOWN);
    EXPECT_EQ(SelectedRow(List()), 1) << "Down did not move the list";

    // The user works in another program while a file is imported; the
    // views are refreshed while no window of this one has the keyboard,
    // and the other program keeps it.
    const std::string five = account.File("five.txt");
    std::ofstream(five) << "Front\tBack\tCategory\nfuenf\tfive\tWords\n";
    {
        std::unique_ptr<OtherProgramWindow> other;
        ImportInListView(frame, five, [&] {
            other = std::make_unique<OtherProgramWindow>("Other");
            EXPECT_TRUE(other->TakeKeyboard()) << "no other program to work in";
        });
        Settle(200);
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->HasKeyboard()) << "the end of the import took the keyboard from the other program";
        EXPECT_EQ(ListedFronts().size(), 5u);
    }
    // The other program closed: the window manager gives the keyboard back.
    PressKeyOn(List(), WXK_DOWN);
    EXPECT_EQ(wxWindow::FindFocus(), List()) << "the list lost the keyboard";
    EXPECT_EQ(SelectedRow(List()), 2) << "Down did not move the list";
    {
        ModalScript script;
        script.Run<EditCardDialog>("the card editor", [](EditCardDialog&) { TypeKey(WXK_ESCAPE); });
        PressKeyOn(List(), 'N', wxMOD_CONTROL);
    }
    {
        ModalScript script;
        script.Run<FindCardDialog>("the find dialog", [](FindCardDialog&) { TypeKey(WXK_ESCAPE); });
        PressKeyOn(List(), 'F', wxMOD_CONTROL);
    }
    int menusOpened = 0;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++menusOpened;
        event.Skip();
    });
    PressKeyOn(List(), 'C', wxMOD_ALT);
    EXPECT_TRUE(WaitUntil([&] { return menusOpened > 0; })) << "Alt+C opened no menu";
    TypeKey(WXK_ESCAPE);
}

// A busy desktop: the program is slow to go on each time the toolkit tells
// that a dialog of the class is on show.
template <class Dialog>
class SlowToShow : public wxModalDialogHook {
public:
    SlowToShow() { Register(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<Dialog*>(dialog)) dialog->Bind(wxEVT_SHOW, [](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown()) wxMilliSleep(100);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Import after import, each dialog comes up where the user looks: centred
// on the main window. A short import's progress ends before it is on show,
// and comes on show for a moment after its end, on a busy desktop as well.
TEST_F(Desktop, EveryImportDialogComesUpCentredOnTheMainWindow) {
    AddCards("Words", {"eins"});
    Start();
    SlowToShow<ProgressDialog> busy;
    for (int import = 0; import < 4; ++import) {
        SCOPED_TRACE(import);
        const std::string file = account.File("import" + std::to_string(import) + ".txt");
        std::ofstream(file) << "Front\tBack\tCategory\nwort" << import << "\tword\tWords\n";
        ScreenRect main, dialog;
        ImportInListView(frame, file, {}, [&](ImportDialog&) {
            main = ShownWindowRect("Dorvane");
            dialog = ShownWindowRect("Import");
        });
        ASSERT_FALSE(main.empty() || dialog.empty()) << "a window is not on show";
        // Both carry the same frame, so their own areas share a centre.
        EXPECT_NEAR(dialog.x + dialog.width / 2, main.x + main.width / 2, 8)
            << "the dialog is at " << dialog.x << "," << dialog.y;
        EXPECT_NEAR(dialog.y + dialog.height / 2, main.y + main.height / 2, 8)
            << "the dialog is at " << dialog.x << "," << dialog.y;
    }
    EXPECT_EQ(ListedFronts().size(), 5u);
}

// Find worked by mouse and keys: a search by the button, a row chosen by a
// click and deleted by its key. Every layout of the dialog (the results
// come, the row goes) leaves the terminal silent.
TEST_F(Desktop, FindWorkedByMouseAndKeys) {
    AddCards("Words", {"Haus", "Brille", "Rind", "Tisch"});
    Start();
    std::vector<wxString> found, left;
    {
        ModalScript script;
        script.Run<FindCardDialog>("the find dialog", [&](FindCardDialog& dialog) {
            const auto fronts = [&] {
                std::vector<wxString> shown = FrontsOf(dialog.GetResultList());
                std::sort(shown.begin(), shown.end());
                return shown;
            };
            TypeText("ri");
            ClickButton(dialog.GetSearchButton());
            found = fronts();
            // The rows go in introduction order: "Brille" first.
            ClickListRow(dialog.GetResultList()->GetListCtrl(), 0);
            TypeKey(WXK_DELETE);
            left = fronts();
            TypeKey(WXK_ESCAPE);
        });
        script.Message(wxID_OK, "Delete Card(s)", "Do you really want to delete the selected card(s)?");
        PressKeyOn(List(), 'F', wxMOD_CONTROL);
    }
    EXPECT_EQ(found, (std::vector<wxString>{"Brille", "Rind"}));
    EXPECT_EQ(left, std::vector<wxString>{"Rind"}) << "the clicked row was not deleted";
    EXPECT_EQ(ListedFronts().size(), 3u);
}

// Categories among more than the list shows at once: the one added by a
// click on "Add" and a name typed and entered comes on show, selected and
// current, as written.
TEST_F(Desktop, ACategoryAddedAmongManyComesOnShow) {
    {
        std::unique_ptr<CardDatabase> store = Store();
        for (int category = 0; category < 30; ++category)
            ASSERT_EQ(store->CategoryInsert(wxString::Format("Category %02d", category)), 0);
    }
    Start();
    long added = -1, top = -1, perPage = 0;
    {
        ModalScript script;
        script.Run<ManageCategoriesDialog>("the category dialog", [&](ManageCategoriesDialog& dialog) {
            wxListCtrl* list = dialog.GetList();
            ASSERT_GT(list->GetItemCount(), list->GetCountPerPage()) << "every row is on show at once";
            ClickButton(ButtonOf(&dialog, ManageCategoriesDialog::kAddId));
            added = SelectedRow(list);
            top = list->GetTopItem();
            perPage = list->GetCountPerPage();
            // As written, and cut before its mark where its column is
            // narrower than the name.
            wxString name = list->GetItemText(added, 0);
            EXPECT_TRUE(name.EndsWith(" (current)", &name)) << name;
            name.EndsWith("...", &name);
            EXPECT_TRUE(!name.empty() && wxString("Salt & Pepper").StartsWith(name)) << name;
            TypeKey(WXK_ESCAPE);
        });
        script.Run<wxTextEntryDialog>("the name of the new category", [](wxTextEntryDialog& entry) {
            PointAt(&entry);
            TypeText("Salt & Pepper");
            TypeKey(WXK_RETURN);
            // The box takes its time to end on Enter.
            EXPECT_TRUE(WaitUntil([&] { return !entry.IsModal(); })) << "Enter did not end the box";
        });
        ChooseMenu(frame, DorvaneFrame::kIdCategories);
    }
    EXPECT_EQ(added, 30) << "the added category is not the selected row";
    EXPECT_TRUE(added >= top && added < top + perPage)
        << "row " << added << " is not among the rows on show, " << top << " to " << top + perPage - 1;
    EXPECT_EQ(Setting("CurrentCategory"), "Salt & Pepper");
}

// The exchange dialogs by keys alone, as they open: Enter presses OK
// wherever the keyboard is (but on another button), Escape cancels, and a
// delimiter typed right after "other" is chosen lands in its field.
struct ExchangeKeys {
    const char* name;
    std::vector<int> keys;  // from the first field on
    const char* typed;      // then, into whichever field has the keyboard
    std::vector<int> last;
    bool done;        // the command goes on past the dialog
    bool otherField;  // the typed delimiter's field has the keyboard before typed

    friend void PrintTo(const ExchangeKeys& keys, std::ostream* out) { *out << keys.name; }
};

constexpr int kOpen = WXK_SPACE;  // opens a choice's list on the desktop
const std::vector<int> kChooseDelimited = {kOpen, WXK_DOWN, WXK_RETURN};
// From the format choice on to the delimiter choice, past the "?" button.
const std::vector<int> kChooseOther = {WXK_TAB, WXK_TAB, kOpen, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN};

std::vector<int> Joined(std::vector<int> keys, const std::vector<int>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// Works the dialog by the keys of c from its first field on, noting where
// the keyboard was.
struct KeysSeen {
    bool firstField = false;
    bool otherField = false;

    void Press(const ExchangeKeys& c, wxDialog& dialog, int firstId, int otherId) {
        PointAt(&dialog);
        firstField = HasKeyboard(dialog.FindWindow(firstId));
        for (int key : c.keys) TypeKey(key);
        otherField = HasKeyboard(dialog.FindWindow(otherId));
        if (c.typed[0]) TypeText(c.typed);
        for (int key : c.last) TypeKey(key);
    }

    void Check(const ExchangeKeys& c) const {
        EXPECT_TRUE(firstField) << "the first field does not have the keyboard";
        EXPECT_EQ(otherField, c.otherField) << "the typed delimiter does not land in its field";
    }
};

std::string KeysName(const testing::TestParamInfo<ExchangeKeys>& info) { return info.param.name; }

const ExchangeKeys kImportKeys[] = {
    {"EnterOnTheFormat", {WXK_RETURN}, "", {}, true, false},
    {"OtherDelimiterTypedAtOnce", Joined(kChooseDelimited, kChooseOther), "|", {WXK_RETURN}, true, true},
    {"Escape", {WXK_ESCAPE}, "", {}, false, false},
};

class ImportByKeys : public Desktop, public testing::WithParamInterface<ExchangeKeys> {};

TEST_P(ImportByKeys, FromTheFirstField) {
    const ExchangeKeys& c = GetParam();
    AddCards("Words", {"eins"});
    Start();
    const std::string file = account.File("import.txt");
    // Read as tab-delimited when no delimiter is chosen, as "|"-delimited
    // when "|" is.
    std::ofstream(file) << (c.typed[0] ? "Front|Back|Category\nStift|pen|Words\n"
                                       : "Front\tBack\tCategory\nStift\tpen\tWords\n");
    KeysSeen seen;
    wxString caption, result;
    {
        ModalScript script;
        script.ChooseFile("Import Flashcards", file);
        script.Run<ImportDialog>("the import dialog", [&](ImportDialog& dialog) {
            seen.Press(c, dialog, ImportDialog::kFormatChoiceId, ImportDialog::kOtherDelimiterId);
        });
        if (c.done) {
            script.Run<ProgressDialog>("the import's progress");
            script.Message(wxID_OK, &caption, &result);
        }
        PressKeyOn(List(), 'I', wxMOD_CONTROL);
    }
    seen.Check(c);
    EXPECT_EQ(ListedFronts().size(), c.done ? 2u : 1u);
    if (c.done) {
        EXPECT_EQ(caption, "Import Complete");
        EXPECT_TRUE(result.StartsWith("1 Records Inserted\n")) << result;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ImportByKeys, testing::ValuesIn(kImportKeys), KeysName);

// From the encoding on to the format choice, past the "?" button; then on
// to the delimiter choice.
const std::vector<int> kExportDelimited = {WXK_TAB, WXK_TAB, kOpen, WXK_DOWN, WXK_RETURN};

const ExchangeKeys kExportKeys[] = {
    {"EnterOnTheEncoding", {WXK_RETURN}, "", {}, true, false},
    {"OtherDelimiterTypedAtOnce", Joined(kExportDelimited, kChooseOther), "|", {WXK_RETURN}, true, true},
    {"Escape", {WXK_ESCAPE}, "", {}, false, false},
};

class ExportByKeys : public Desktop, public testing::WithParamInterface<ExchangeKeys> {};

TEST_P(ExportByKeys, FromTheFirstField) {
    const ExchangeKeys& c = GetParam();
    AddCards("Words", {"eins", "zwei"});
    Start();
    const std::string file = account.File("export.txt");
    KeysSeen seen;
    {
        ModalScript script;
        script.Run<ExportOptionsDialog>("the export options", [&](ExportOptionsDialog& dialog) {
            seen.Press(c, dialog, ExportOptionsDialog::kEncodingChoiceId, ExportOptionsDialog::kOtherDelimiterId);
        });
        if (c.done) {
            script.ChooseFile("Export Flashcards", file);
            script.Run<ProgressDialog>("the export's progress");
            script.Message(wxID_OK, "Export Complete", "2 Records Exported");
        }
        PointAt(List());
        TypeKey('T', wxMOD_ALT);
        TypeKey('E');
    }
    seen.Check(c);
    const std::string bytes = ReadBytes(file);
    EXPECT_EQ(!bytes.empty(), c.done);
    // The file as UTF-16 behind its mark: the header row is cut by the typed
    // delimiter.
    if (c.otherField && bytes.size() > 2) {
        const wxString text(bytes.data() + 2, wxMBConvUTF16LE(), bytes.size() - 2);
        EXPECT_TRUE(text.StartsWith("id|Front|Back|")) << text.BeforeFirst('\n');
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ExportByKeys, testing::ValuesIn(kExportKeys), KeysName);

TEST_F(Desktop, AQuickSessionByMouseScoresEveryClickedRowThePreselectedOneToo) {
    AddCards("Words", {"eins", "zwei", "drei"});
    ASSERT_TRUE(WriteConfigString("Scoring", "quick"));
    Start();
    ClickButton(frame->GetViewButton());
    ASSERT_TRUE(frame->IsStudyViewShown());
    auto* quick = dynamic_cast<wxListBox*>(Study()->FindWindow(StudyPanel::kQuickScoreId));
    ASSERT_TRUE(quick && quick->IsShownOnScreen());
    const auto click = [&](int score) { ClickAt(quick, quick->ScreenToClient(RowPoint(quick, 5 - score))); };

    // The same row on the front and on the back: score 3 is the row
    // selected before any click, and after a click on 2 that row is.
    const struct {
        const char* front;
        int score;
    } steps[] = {{"eins", 3}, {"zwei", 2}, {"drei", 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.front);
        ASSERT_EQ(Shown(), step.front);
        EXPECT_EQ(quick->GetSelection(), 2) << "score 3 is not preselected";
        click(step.score);
        ASSERT_EQ(Shown(), wxString(step.front) + " back") << "the click on the front did not show the back";
        click(step.score);
        EXPECT_TRUE(Introduced(step.front)) << "the click on the back did not score";
        EXPECT_EQ(WrittenScore(step.front), step.score);
    }
    EXPECT_NE(Shown(), "drei back") << "the last click did not move on";
}

// A study session by keys alone: the view button reached with Shift+Tab from
// the list, the scoring style chosen through the menus' letters, every card
// shown, scored and passed with the arrow keys and Enter.
struct KeyboardSession {
    const char* style;
    const char* before;  // the style stored before, another one
    int menuLetter;      // of the style in Options > Scoring
    int first;           // the score of Right, Down, Enter
    int second;          // the score of Right, Up, Up, Enter
};

const KeyboardSession kKeyboardSessions[] = {
    {"list", "quick", 'L', 2, 5},
    {"dropdown", "list", 'D', 2, 5},
    // The arrow keys leave a quick score alone: Enter scores 3.
    {"quick", "list", 'Q', 3, 3},
};

class KeyboardOnly : public Desktop, public testing::WithParamInterface<KeyboardSession> {};

TEST_P(KeyboardOnly, AWholeStudySession) {
    const KeyboardSession& session = GetParam();
    AddCards("Words", {"eins", "zwei"});
    ASSERT_TRUE(WriteConfigString("Scoring", session.before));
    Start();
    PressKeyOn(List(), WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(wxWindow::FindFocus(), frame->GetViewButton()) << "Shift+Tab did not reach the view button";
    TypeKey(WXK_SPACE);
    ASSERT_TRUE(frame->IsStudyViewShown());

    TypeKey('O', wxMOD_ALT);
    TypeKey('S');
    TypeKey(session.menuLetter);
    EXPECT_EQ(Setting("Scoring"), session.style);

    EXPECT_EQ(Shown(), "eins");
    for (int key : {WXK_RIGHT, WXK_DOWN, WXK_RETURN}) TypeKey(key);
    EXPECT_EQ(Shown(), "zwei");
    for (int key : {WXK_RIGHT, WXK_UP, WXK_UP, WXK_RETURN}) TypeKey(key);
    EXPECT_TRUE(Introduced("eins") && Introduced("zwei")) << "a card was not scored";
    EXPECT_EQ(WrittenScore("eins"), session.first);
    EXPECT_EQ(WrittenScore("zwei"), session.second);
    EXPECT_EQ(frame->GetStudyView(), wxWindow::FindFocus()) << "the study view lost the keyboard";
}

INSTANTIATE_TEST_SUITE_P(EachScoringStyle, KeyboardOnly, testing::ValuesIn(kKeyboardSessions),
                         [](const testing::TestParamInfo<KeyboardSession>& info) {
                             return std::string(info.param.style);
                         });

TEST_F(Desktop, FindOpenedFromTheKeyboardOnAFirstStartTakesTheKeysAtOnce) {
    AddCards("Words", {"Haus", "Brille", "Rind", "Tisch"});
    Start();
    ClickListRow(List(), 0);
    wxString typed;
    std::vector<wxString> found;
    bool above = false;
    {
        ModalScript script;
        script.Run<FindCardDialog>("the find dialog", [&](FindCardDialog& dialog) {
            auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(FindCardDialog::kSearchFieldId));
            auto* results = dynamic_cast<CardList*>(dialog.FindWindow(FindCardDialog::kResultListId));
            ASSERT_TRUE(field && results);
            typed = field->GetValue();
            above = IsAbove("Find Card", "Dorvane");
            TypeKey(WXK_RETURN);
            found = FrontsOf(results);
            EXPECT_TRUE(dialog.IsModal()) << "Return closed the dialog";
            TypeKey(WXK_ESCAPE);
        });
        // The shortcut and the text at once, as fast as a user types them:
        // the text reaches the display before the dialog is there.
        PointAt(List());
        wxUIActionSimulator keys;
        keys.Char('F', wxMOD_CONTROL);
        keys.Text("ri");
        Settle();
    }
    EXPECT_EQ(typed, "ri") << "the search field did not get the keys";
    EXPECT_TRUE(above) << "the dialog is not above the main window";
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<wxString>{"Brille", "Rind"})) << "Return did not search";
    EXPECT_EQ(SelectedRow(List()), 0) << "keys reached the list behind the dialog";
}

TEST_F(Desktop, ADialogOpenedFromTheStudyViewRightAfterAClickKeepsTheKeys) {
    AddCards("Words", {"eins", "zwei"});
    Start();
    ClickButton(frame->GetViewButton());
    ASSERT_TRUE(frame->IsStudyViewShown());
    wxButton* next = ButtonOf(Study(), StudyPanel::kNextId);
    ASSERT_TRUE(next);
    bool active = false;
    bool focusInEditor = false;
    {
        ModalScript script;
        script.Run<EditCardDialog>("the card editor", [&](EditCardDialog& dialog) {
            // Past the time the study view waits after a click before it
            // takes the keyboard back.
            Settle(1000);
            active = dialog.IsActive();
            wxWindow* focus = wxWindow::FindFocus();
            focusInEditor = focus && wxGetTopLevelParent(focus) == &dialog;
            // Keys that only move the cursor in the editor; the study view
            // would score the card on show and step back.
            for (int key : {WXK_RIGHT, WXK_LEFT, WXK_RIGHT}) TypeKey(key);
            TypeKey(WXK_ESCAPE);
        });
        // A click on "Next", held as a hand holds it, shows the back; the
        // editor's shortcut follows at once.
        wxUIActionSimulator hand;
        hand.MouseMove(next->GetScreenRect().GetPosition() + next->GetSize() / 2);
        Settle();
        hand.MouseDown();
        Settle(100);
        hand.MouseUp();
        PumpEvents();
        TypeKey('E', wxMOD_CONTROL);
    }
    EXPECT_TRUE(active) << "the editor did not get the keyboard";
    EXPECT_TRUE(focusInEditor) << "the study view took the focus from the editor";
    EXPECT_EQ(Shown(), "eins back") << "keys reached the study view behind the editor";
    EXPECT_FALSE(Introduced("eins"));
}

// A dialog answered from the keyboard alone: the new card's placeholders
// give way to what is typed, Tab walks on to the Author on the second page,
// and Enter there is OK; a card typed the same way and left with Escape is
// not saved.
TEST_F(Desktop, ANewCardTypedByKeysIsSavedByEnterAndDroppedByEscape) {
    AddCards("Words", {"eins"});
    Start();
    const struct {
        const char* front;
        int leave;
        bool saved;
    } ways[] = {{"Hund", WXK_RETURN, true}, {"Katze", WXK_ESCAPE, false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.front);
        bool onAuthor = false;
        wxString focus;
        bool closed = false;
        {
            ModalScript script;
            script.Run<EditCardDialog>("the card editor", [&](EditCardDialog& dialog) {
                Editor editor(&dialog);
                TypeText(way.front);
                TypeKey(WXK_TAB);
                TypeText("dog");
                // Out of the text page past OK and Cancel to the page tabs,
                // Right to the details, into them and past the category's
                // field and its drop-down button to the Author.
                for (int key : {WXK_TAB, WXK_TAB, WXK_TAB, WXK_RIGHT, WXK_TAB, WXK_TAB, WXK_TAB}) TypeKey(key);
                focus = FocusName();
                onAuthor = wxWindow::FindFocus() == editor.Details(EditCardDialog::kAuthorId);
                TypeText("me");
                TypeKey(way.leave);
                // A button pressed from the keyboard shows itself pressed
                // for a moment before it acts.
                closed = WaitUntil([&] { return !dialog.IsShown(); });
                if (!closed) TypeKey(WXK_ESCAPE);
            });
            PressKeyOn(List(), 'N', wxMOD_CONTROL);
        }
        EXPECT_TRUE(onAuthor) << "Tab went to " << focus;
        EXPECT_TRUE(closed) << "the key did not end the editor";
        std::unique_ptr<CardDatabase> disk = Disk();
        const FlashCardList cards = AllCards(*disk);
        const auto typed = std::find_if(cards.begin(), cards.end(), [&](const FlashCard& card) {
            return card.Front.Contains(way.front);
        });
        if (!way.saved) {
            EXPECT_EQ(typed, cards.end()) << "Escape saved the card";
            continue;
        }
        ASSERT_NE(typed, cards.end()) << "Enter saved no card";
        EXPECT_EQ(typed->Front, way.front) << "the typing did not replace the placeholder";
        EXPECT_EQ(typed->Back, "dog") << "the typing did not replace the placeholder";
        EXPECT_EQ(typed->Author, "me");
        EXPECT_EQ(typed->CategoryId, CategoryIdOf(*disk, "Words"));
    }
    EXPECT_EQ(ListedFronts(), (std::vector<wxString>{"eins", "Hund"}));
}

// A click in a field of a new card that still holds its placeholder selects
// it, so that typing replaces it; the field with the keyboard from the
// start is no exception. A click in a stored card's text puts the cursor
// where it went.
TEST_F(Desktop, AClickInANewCardsFieldLetsTypingReplaceThePlaceholder) {
    AddCards("Words", {"eins"});
    Start();
    const struct {
        const char* how;
        std::function<void()> open;
        const char* front;
        const char* back;
    } cases[] = {
        {"a new card", [&] { PressKeyOn(List(), 'N', wxMOD_CONTROL); }, "Hund", "dog"},
        {"a stored card",
         [&] {
             ClickListRow(List(), 0);
             PressKeyOn(List(), 'E', wxMOD_CONTROL);
         },
         "einsHund", "eins backdog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        {
            ModalScript script;
            script.Run<EditCardDialog>("the card editor", [](EditCardDialog& dialog) {
                Editor editor(&dialog);
                // The Front has the keyboard from the start, the Back takes
                // it with the click.
                for (const auto& [field, text] : {std::pair{editor.Front(), "Hund"}, {editor.Back(), "dog"}}) {
                    ClickAt(field, wxPoint(field->GetSize().x / 2, field->GetSize().y / 2));
                    TypeText(text);
                }
                ClickButton(ButtonOf(&dialog, wxID_OK));
            });
            c.open();
        }
        std::unique_ptr<CardDatabase> disk = Disk();
        const FlashCard card = CardWithFront(*disk, c.front);
        EXPECT_EQ(card.Back, c.back);
    }
    EXPECT_EQ(AllCards(*Disk()).size(), 2u);
}

// The caption on a first start after a command-line import: the name as
// written, whole when it fits; a name longer than the window has room for
// leaves the window as wide as a short one does, in either view, and shows
// whole in the caption's tool tip.
TEST_F(Desktop, TheCaptionNamesTheCategoryOnAFirstStartAfterACommandLineImport) {
    const wxString longName = wxString('x', 20) + " & " + wxString("a long category name, ", 9);
    const struct {
        wxString name;
        bool fits;
    } cases[] = {{"Salt & Pepper", true}, {longName, false}};
    // The window's least and actual client width in list view, then in
    // study view, with the short name.
    int shortMinimum[2] = {0, 0};
    int shortWidth[2] = {0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (frame) {
            CloseMainWindow(frame);
            account = FreshAccount();
        }
        const std::string file = account.File("two.txt");
        std::ofstream(file) << "Front\tBack\tCategory\nSalz\tsalt\t" << c.name.utf8_str() << "\nHund\tdog\tAnimals\n";
        ASSERT_EQ(RunProgram({"--import", file}, account.File("import.events")), 0);
        Start();
        wxStaticText* caption = frame->GetCategoryCaption();
        const wxString shown = "Category: " + c.name;
        EXPECT_EQ(caption->GetLabelText(), shown);
        EXPECT_EQ(caption->GetToolTipText(), shown);
        EXPECT_TRUE(caption->IsShownOnScreen());
        EXPECT_TRUE(wxRect(frame->GetClientSize()).Contains(caption->GetRect())) << "the caption lies outside";
        if (c.fits) {
            EXPECT_GE(caption->GetSize().x, caption->GetBestSize().x) << "the caption is cut off";
        }
        EXPECT_EQ(ListedFronts(), std::vector<wxString>{"Salz"});
        for (int view = 0; view < 2; ++view) {
            const int minimum = frame->GetSizer()->GetMinSize().x;
            const int width = frame->GetClientSize().x;
            if (c.fits) {
                shortMinimum[view] = minimum;
                shortWidth[view] = width;
            } else {
                EXPECT_EQ(minimum, shortMinimum[view]) << "the name widened the window's minimum";
                // The window manager's frame may come out a border wider or
                // narrower.
                EXPECT_NEAR(width, shortWidth[view], 4) << "the name widened the window";
            }
            ClickButton(frame->GetViewButton());
        }
    }
}

}  // namespace
}  // namespace dorvane
