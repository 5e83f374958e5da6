/*
 * Helpers for the end-to-end tests that drive the program as a user would. An Account names a home
 * folder, and UseAccount points HOME and the XDG variables at it, so the program's settings and
 * database land there and can be read back from disk. Main-window helpers build and close the
 * frame. Menu, pointer and key helpers bring menus up to date and wait for the window manager
 * before acting. RunProgram spawns the test build as a second process while this one keeps
 * handling events. ModalScript is a modal-dialog hook that pops one queued step per dialog in
 * Enter, either answering the dialog without showing it or working it from inside its modal loop.
 */
#include "tests/e2e/ProgramDriver.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <wx/filedlg.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "shell/ui/CardList.h"
#include "shell/ui/DorvaneFrame.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/GtkFunctions.h"
#include "store/ConfigStore.h"
#include "study/ui/CardViewer.h"
#include "study/ui/StudyPanel.h"
#include "support/NativeDialogs.h"
#include "support/TempHome.h"

// The process environment, copied into the child's environment by RunProgram.
extern char** environ;

namespace dorvane::test {

// With home "/tmp/a", the settings file is "/tmp/a/.config/<kAppName>/<kAppName>.conf", below the
// XDG_CONFIG_HOME that UseAccount sets.
std::string Account::ConfigFile() const { return home + "/.config/" + kAppName + "/" + kAppName + ".conf"; }
std::string Account::DataDir() const { return home + "/.local/share/" + kAppName; }
std::string Account::DatabaseFile() const { return DataDir() + "/FlashCards2.dvx"; }
std::string Account::File(const std::string& name) const { return home + "/files/" + name; }

namespace {

// The four folders exist before the environment points at them; create_directories makes missing
// parents and leaves existing folders alone.
Account UseFolders(const std::string& home) {
    Account account{home};
    for (const char* sub : {".config", ".local/share", ".cache", "files"})
        std::filesystem::create_directories(account.home + "/" + sub);
    UseAccount(account);
    return account;
}

}  // namespace

// Each call makes a new temporary home, so no two tests share settings or a database.
Account FreshAccount() { return UseFolders(MakeTempDir("account")); }

Account StartUpAccount() { return UseFolders(TempHomeDir()); }

// The overwrite flag 1 replaces any earlier value. These paths match Account::ConfigFile and
// DataDir, so what the program writes can be read back through the account.
void UseAccount(const Account& account) {
    setenv("HOME", account.home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (account.home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (account.home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (account.home + "/.cache").c_str(), 1);
}

DorvaneFrame* StartMainWindow() {
    // The frame is made with the same id and title that the start-up's window has.
    auto* frame = new DorvaneFrame(nullptr, DorvaneFrame::kWindowId, _("Dorvane"));
    frame->Show(true);
    frame->Raise();
    Settle(100);
    return frame;
}

namespace {

// close() asks the window to close; the toolkit destroys it when idle.
void CloseAndWait(DorvaneFrame*& frame, const std::function<void()>& close, const char* how) {
    // The weak reference becomes null when the toolkit destroys the frame, so the wait can poll it
    // without touching freed memory.
    wxWeakRef<wxFrame> window(frame);
    close();
    EXPECT_TRUE(WaitUntil([&] { return !window; })) << "the window stayed after " << how;
    // If the wait timed out, the window is destroyed directly so later tests do not meet it.
    // Clearing the caller's pointer keeps ProgramTest::TearDown from closing it twice.
    if (window) window->Destroy();
    PumpEvents();
    frame = nullptr;
}

}  // namespace

void ExitMainWindow(DorvaneFrame*& frame) {
    // The lambda copies the pointer, because CloseAndWait clears the reference it was given.
    CloseAndWait(frame, [frame] { ChooseMenu(frame, DorvaneFrame::kIdExit); }, "Card > Exit");
}

void CloseMainWindow(DorvaneFrame*& frame) {
    CloseAndWait(frame, [frame] { frame->Close(); }, "its close box");
}

namespace {

wxMenuItem* FindUpdatedItem(wxFrame* frame, int id, wxMenu** menu) {
    // FindItem stores the submenu that holds the item in *menu. UpdateUI then runs the update-UI
    // handlers, so the enabled and checked states are current. An unknown id records a failure,
    // and the callers then report false.
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id, menu);
    if (!item) {
        ADD_FAILURE() << "no menu item " << id;
        return nullptr;
    }
    (*menu)->UpdateUI(frame);
    return item;
}

}  // namespace

bool IsMenuEnabled(wxFrame* frame, int id) {
    wxMenu* menu = nullptr;
    wxMenuItem* item = FindUpdatedItem(frame, id, &menu);
    return item && item->IsEnabled();
}

bool IsMenuChecked(wxFrame* frame, int id) {
    wxMenu* menu = nullptr;
    wxMenuItem* item = FindUpdatedItem(frame, id, &menu);
    return item && item->IsChecked();
}

void ChooseMenu(wxFrame* frame, int id) {
    wxMenu* menu = nullptr;
    wxMenuItem* item = FindUpdatedItem(frame, id, &menu);
    if (!item) return;
    if (!item->IsEnabled()) {
        ADD_FAILURE() << "menu item \"" << item->GetItemLabelText() << "\" is disabled";
        return;
    }
    // -1 tells SendEvent that the item is not checkable. A radio item always ends up checked, and
    // a check item flips: a checked item becomes unchecked and the event carries 0.
    int checked = -1;
    if (item->IsCheckable()) {
        item->Check(item->GetKind() == wxITEM_RADIO || !item->IsChecked());
        checked = item->IsChecked();
    }
    menu->SendEvent(id, checked);
    Settle();
}

void PointAt(wxWindow* window) {
    // The pointer goes to the window's centre on screen; a window at (100,200) of size 80x40 puts
    // it at (140,220).
    wxUIActionSimulator().MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    Settle();
    // The window manager hands the keyboard back to a window when the one
    // over it closes; a key sent before that goes nowhere.
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    // The wait fails, naming the frame's title, when the top-level never becomes active.
    EXPECT_TRUE(top && WaitUntil([top] { return top->IsActive(); }))
        << "the window \"" << (top ? top->GetTitle() : wxString()) << "\" does not have the keyboard";
}

void PressKeyOn(wxWindow* window, int key, int modifiers) {
    PointAt(window);
    TypeKey(key, modifiers);
}

bool HasKeyboard(wxWindow* window) {
    if (!window) return false;
    if (wxWindow::FindFocus() == window) return true;
    // The GTK functions are looked up once. If either lookup fails, or there is no top-level,
    // focus stays null and the result is false.
    static const auto getFocus = GtkFunction<void* (*)(void*)>("gtk_window_get_focus");
    static const auto isAncestor = GtkFunction<int (*)(void*, void*)>("gtk_widget_is_ancestor");
    wxWindow* top = wxGetTopLevelParent(window);
    void* focus = getFocus && isAncestor && top ? getFocus(top->GetHandle()) : nullptr;
    // The window counts as having the keyboard when GTK's focus widget is the window itself or
    // lies inside it.
    return focus && (focus == window->GetHandle() || isAncestor(focus, window->GetHandle()));
}

std::vector<wxString> FrontsOf(CardList* list) {
    std::vector<wxString> fronts;
    for (std::size_t row = 0; row < list->GetRowCount(); ++row)
        fronts.push_back(list->GetItemText(static_cast<long>(row), 1));
    return fronts;
}

CardViewer* ViewerOf(DorvaneFrame* frame) {
    // Null when the study view has no child with that id, or when the child is not a CardViewer.
    return dynamic_cast<CardViewer*>(frame->GetStudyView()->FindWindow(StudyPanel::kViewerId));
}

CardList* SearchIn(FindCardDialog& dialog, const wxString& text) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(FindCardDialog::kSearchFieldId));
    auto* results = dynamic_cast<CardList*>(dialog.FindWindow(FindCardDialog::kResultListId));
    if (!field || !results) {
        ADD_FAILURE() << "the find dialog lacks its search field or its result list";
        return nullptr;
    }
    TypeInto(field, text);
    PressKey(field, WXK_RETURN);
    return results;
}

wxString LabelOf(wxWindow* dialog, int id) {
    auto* label = dynamic_cast<wxStaticText*>(dialog->FindWindow(id));
    // "<missing>" keeps an absent label apart from a label that is empty.
    return label ? label->GetLabel() : wxString("<missing>");
}

wxString StoredSetting(const Account& account, const wxString& key) {
    // A new wxFileConfig on each call reads the file as it is on disk now, not a copy cached in
    // this process.
    wxFileConfig file(wxEmptyString, wxEmptyString, wxString::FromUTF8(account.ConfigFile()), wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE);
    // Without expansion, a value containing "$" is returned as stored.
    file.SetExpandEnvVars(false);
    return file.Read(key, wxString());
}

bool HasStoredSetting(const Account& account, const wxString& key) {
    wxFileConfig file(wxEmptyString, wxEmptyString, wxString::FromUTF8(account.ConfigFile()), wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE);
    return file.HasEntry(key);
}

std::unique_ptr<CardDatabase> OpenDatabaseFile(const std::string& path) {
    auto database = std::make_unique<CardDatabase>();
    // A failed Open is recorded, but the object is still returned.
    EXPECT_EQ(database->Open(wxString::FromUTF8(path)), 0) << path;
    return database;
}

FlashCardList AllCards(CardDatabase& database) {
    FlashCardList cards;
    std::unique_ptr<Statement> cursor = database.SelectAll();
    // Reading stops at the end of the rows, at the first nonzero Step, or when SelectAll gave no
    // cursor.
    while (cursor && cursor->Step("all cards") == 0 && !cursor->IsAtEnd()) {
        FlashCard card;
        EXPECT_EQ(ReadFlashCardRow(*cursor, card), 0);
        cards.push_back(card);
    }
    // Sorting by front makes comparisons independent of the order the database returns rows in.
    cards.sort([](const FlashCard& a, const FlashCard& b) { return a.Front < b.Front; });
    return cards;
}

std::vector<wxString> CategoryNames(CardDatabase& database) {
    CategoryList categories;
    EXPECT_EQ(database.ReadAllCategories(categories), 0);
    std::vector<wxString> names;
    for (const CategoryRecord& category : categories) names.push_back(category.Name);
    std::sort(names.begin(), names.end());
    return names;
}

FlashCard CardWithFront(CardDatabase& database, const wxString& front) {
    for (const FlashCard& card : AllCards(database))
        if (card.Front == front) return card;
    ADD_FAILURE() << "no card \"" << front << "\"";
    // A default card lets the test go on after the failure.
    return FlashCard();
}

std::int32_t CategoryIdOf(CardDatabase& database, const wxString& name) {
    CategoryList found;
    if (database.ReadCategoryByName(name, found) != 0 || found.empty()) {
        ADD_FAILURE() << "no category \"" << name << "\"";
        // -1 stands for a missing category, and NewCardIn then puts it on the card.
        return -1;
    }
    return found.front().Id;
}

FlashCard NewCardIn(CardDatabase& database, const wxString& category, const wxString& front, const wxString& back,
                    std::int32_t introductionOrder) {
    FlashCard card;
    GenerateCardId(card.CardId);
    card.Front = front;
    card.Back = back;
    card.CategoryId = CategoryIdOf(database, category);
    card.IntroductionOrder = introductionOrder;
    return card;
}

int RunProgram(const std::vector<std::string>& args, const std::string& events) {
    // argv holds pointers into words, so words must not change after the loop below.
    std::vector<std::string> words{DORVANE_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string hook = "DORVANE_TEST_EVENTS=" + events;
    std::vector<char*> env;
    // Any inherited DORVANE_TEST_EVENTS entry is dropped, so the child sees exactly one; 20 is the
    // length of "DORVANE_TEST_EVENTS=". The hook string must outlive the spawn, since env points
    // into it.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DORVANE_TEST_EVENTS=", 20) != 0) env.push_back(*entry);
    env.push_back(const_cast<char*>(hook.c_str()));
    env.push_back(nullptr);

    pid_t pid = 0;
    // argv[0] is used as the path as given, with no PATH search.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) {
        ADD_FAILURE() << "the program did not start";
        return -1;
    }
    // Polling every 5 ms up to 60000 ms gives the child a minute. A child ended by a signal yields
    // -1.
    for (int waited = 0; waited < 60000; waited += 5) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // The running instance answers a second start from its own loop.
        PumpEvents();
        wxMilliSleep(5);
    }
    // The child is killed and then reaped, so no zombie is left.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ADD_FAILURE() << "the program did not end";
    return -1;
}

// Registering puts the script in the toolkit's hook list until the destructor unregisters it.
ModalScript::ModalScript() { Register(); }

ModalScript::~ModalScript() {
    Unregister();
    // Each step from mNext on never met its dialog.
    for (std::size_t i = mNext; i < mSteps.size(); ++i) ADD_FAILURE() << mSteps[i].what << " was not shown";
}

ModalScript& ModalScript::ChooseFile(const wxString& message, const std::string& path) {
    const wxString chosen = wxString::FromUTF8(path);
    // message and chosen are copied into the lambda, because it runs later when the dialog comes.
    return Answer<wxFileDialog>("the file dialog \"" + message + "\"", [=](wxFileDialog& dialog) {
        EXPECT_EQ(dialog.GetMessage(), message);
        if (dialog.HasFlag(wxFD_SAVE)) {
            EXPECT_TRUE(dialog.HasFlag(wxFD_OVERWRITE_PROMPT)) << "no question before a file is replaced";
        }
        TypeInFileChooser(dialog, chosen);
        return static_cast<int>(wxID_OK);
    });
}

ModalScript& ModalScript::Message(int answer, const wxString& caption, const wxString& text) {
    return Answer<wxMessageDialog>("message box \"" + text + "\"", [=](wxMessageDialog& box) {
        EXPECT_EQ(box.GetCaption(), caption);
        EXPECT_EQ(box.GetMessage(), text);
        return answer;
    });
}

// The two pointers are written only when the box comes, so the strings must outlive that moment.
ModalScript& ModalScript::Message(int answer, wxString* caption, wxString* text) {
    return Answer<wxMessageDialog>("a message box", [=](wxMessageDialog& box) {
        *caption = box.GetCaption();
        *text = box.GetMessage();
        return answer;
    });
}

// Returning wxID_NONE lets the toolkit show the dialog. Any other value skips showing it and
// becomes the result of ShowModal.
int ModalScript::Enter(wxDialog* dialog) {
    wxString seen = "dialog \"" + dialog->GetTitle() + "\"";
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) seen = "message box \"" + box->GetMessage() + "\"";
    if (mNext >= mSteps.size()) {
        ADD_FAILURE() << "unexpected " << seen;
        return wxID_CANCEL;
    }
    // The step is used up even on a mismatch, so one wrong dialog does not shift the later ones.
    Step& step = mSteps[mNext++];
    bool matched = false;
    const int result = step.invoke(dialog, matched);
    if (!matched) ADD_FAILURE() << seen << " came where " << step.what << " was expected";
    return result;
}

void ModalScript::WorkInside(wxDialog* dialog, std::function<void()> act) {
    wxWeakRef<wxDialog> open(dialog);
    // CallAfter queues act, so it runs once the dialog's modal loop handles events. The weak
    // reference covers an act that ends and destroys the dialog.
    dialog->CallAfter([open, act] {
        Settle();
        act();
        Settle();
        if (open && open->IsModal()) {
            ADD_FAILURE() << "the dialog \"" << open->GetTitle() << "\" is still open";
            open->EndModal(wxID_ABORT);
        }
    });
}

}  // namespace dorvane::test
