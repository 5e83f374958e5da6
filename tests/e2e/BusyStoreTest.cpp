// Another program holding the database: each command the user gives waits
// for it a few seconds in all, not a few seconds for each of its statements,
// then says so in one box while the other program still holds it; the
// window keeps what it shows, and once the other program lets go the same
// command works.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>

#include <sqlite3.h>
#include <wx/textdlg.h>

#include "exchange/ui/ImportDialog.h"
#include "exchange/ui/ProgressDialog.h"
#include "shell/ui/FindCardDialog.h"
#include "shell/ui/LearningProgress.h"
#include "shell/ui/ManageCategoriesDialog.h"
#include "study/ui/EditCardDialog.h"
#include "tests/e2e/ProgramTest.h"
#include "tests/study/ui/EditorDriver.h"

extern char** environ;

namespace dorvane {
namespace {

using namespace test;

const wxString kInUse = "The database is in use by another program.";
constexpr int kCards = 20;
// How long the other program holds the database at most: several times
// what a command may wait, and less than a command waited before its
// statements shared one wait (half a minute and more).
constexpr int kHoldSeconds = 20;

wxString FrontOf(int i) { return wxString::Format("card %02d", i); }

// True when a connection of its own cannot read the file because another
// holds it.
bool ShutOut(const std::string& file) {
    sqlite3* db = nullptr;
    bool busy = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        busy = (rc & 0xFF) == SQLITE_BUSY;
    }
    sqlite3_close(db);
    return busy;
}

// The sqlite3 shell in a process of its own, holding an exclusive lock on
// the file (readers are shut out too) from its construction until LetGo, or
// until kHoldSeconds have passed, when it is ended.
class OtherProgramLock {
public:
    explicit OtherProgramLock(const std::string& file) : mFile(file) {
        int input[2];
        if (pipe2(input, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe for the sqlite3 shell";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        const std::string seconds = std::to_string(kHoldSeconds);
        const char* argv[] = {"timeout", seconds.c_str(), "sqlite3", "-batch", file.c_str(), nullptr};
        const int spawned = posix_spawnp(&mPid, "timeout", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        mInput = input[1];
        if (spawned != 0) {
            ADD_FAILURE() << "the sqlite3 shell did not start";
            mPid = -1;
            return;
        }
        const std::string lock = "BEGIN EXCLUSIVE;\n";
        if (write(mInput, lock.data(), lock.size()) != static_cast<ssize_t>(lock.size()))
            ADD_FAILURE() << "the sqlite3 shell took no command";
        WaitUntil([this] { return ShutOut(mFile) || !StillHolds(); }, 10000);
        if (!ShutOut(mFile)) ADD_FAILURE() << "the sqlite3 shell did not lock the database";
    }
    ~OtherProgramLock() { LetGo(); }

    // Its process has not ended: the kernel lets go of its lock with it.
    bool StillHolds() {
        if (mPid <= 0) return false;
        int status = 0;
        if (waitpid(mPid, &status, WNOHANG) != mPid) return true;
        mPid = -1;
        return false;
    }

    void LetGo() {
        if (mInput >= 0) close(mInput);  // the shell ends at the end of its input
        mInput = -1;
        if (mPid > 0) {
            if (!WaitUntil([this] { return !StillHolds(); }, 10000)) {
                kill(mPid, SIGKILL);
                waitpid(mPid, nullptr, 0);
                mPid = -1;
            }
        }
    }

private:
    std::string mFile;
    pid_t mPid = -1;
    int mInput = -1;
};

// One try of a command: under the other program's lock (locked), or once
// it has let go.
struct Try {
    DorvaneFrame* frame;
    ModalScript& script;
    bool locked;
    const std::string& file;
    std::unique_ptr<OtherProgramLock>& lock;

    // The other program takes the database now (under the lock only).
    void Hold() const {
        if (locked && !lock) lock = std::make_unique<OtherProgramLock>(file);
    }
    // Under the lock, the command's one box; it must come while the other
    // program still holds the database.
    void Failure(const wxString& text) const {
        if (!locked) return;
        auto* held = &lock;
        script.Answer<wxMessageDialog>("the box \"" + text + "\"", [held, text](wxMessageDialog& box) {
            EXPECT_EQ(box.GetCaption(), "Error");
            EXPECT_EQ(box.GetMessage(), text);
            EXPECT_TRUE(*held && (*held)->StillHolds())
                << "the box came only once the other program had let go of the database";
            return static_cast<int>(wxID_OK);
        });
    }
};

class BusyStore : public ProgramTest {
protected:
    // kCards new cards in "Default" and an empty category "Spare".
    void MakeFile() {
        std::unique_ptr<CardDatabase> store = Store();
        ASSERT_EQ(store->CategoryInsert("Default"), 0);
        ASSERT_EQ(store->CategoryInsert("Spare"), 0);
        for (int i = 0; i < kCards; ++i)
            ASSERT_EQ(store->InsertFlashCard(NewCardIn(*store, "Default", FrontOf(i), FrontOf(i) + " back", i)), 0);
    }

    void ShowView(bool study) {
        if (frame->IsStudyViewShown() != study) ClickButton(frame->GetViewButton());
        ASSERT_EQ(frame->IsStudyViewShown(), study);
    }
};

// A command as the user gives it, with what it brings up in either try, and
// what the database holds once it has worked.
struct Command {
    const char* name;
    bool inStudyView;
    std::function<void(const Try&)> give;
    std::function<void(CardDatabase& disk)> check;
};

std::vector<Command> Commands(const std::string& importFile) {
    const wxString categoriesUnread = "The categories cannot be read from the database.\n" + kInUse;
    // The list's first row, clicked before the other program takes the
    // database; its front.
    const auto firstRow = [](const Try& t) {
        wxListCtrl* list = t.frame->GetCardList()->GetListCtrl();
        EXPECT_GT(list->GetItemCount(), 0) << "the list lost its rows";
        if (list->GetItemCount() == 0) return wxString();
        ClickListRow(list, 0);
        return FrontsOf(t.frame->GetCardList()).front();
    };
    auto edited = std::make_shared<wxString>();
    auto deleted = std::make_shared<wxString>();
    return {
        // The back shown, then Enter scores the card 3; the back stays on
        // show when the score cannot be saved, so Enter gives it again.
        {"score", true,
         [](const Try& t) {
             if (t.locked) PressKeyOn(ViewerOf(t.frame), WXK_RIGHT);
             t.Hold();
             t.Failure("The score cannot be saved in the database.\n" + kInUse);
             PressKeyOn(ViewerOf(t.frame), WXK_RETURN);
         },
         [](CardDatabase& disk) {
             const FlashCard scored = CardWithFront(disk, FrontOf(0));
             EXPECT_TRUE(scored.Forward.Introduced);
             EXPECT_EQ(scored.Forward.LastScore, 3);
         }},
        {"opening the import", false,
         [importFile, categoriesUnread](const Try& t) {
             t.Hold();
             t.script.ChooseFile("Import Flashcards", importFile);
             t.Failure(categoriesUnread);
             if (!t.locked) {
                 t.script.Run<ImportDialog>("the import dialog",
                                            [](ImportDialog& dialog) { ClickButton(dialog.FindWindow(wxID_OK)); });
                 t.script.Run<ProgressDialog>("the import's progress");
                 t.script.Answer<wxMessageDialog>("the import's result", [](wxMessageDialog& box) {
                     EXPECT_EQ(box.GetCaption(), "Import Complete");
                     EXPECT_TRUE(box.GetMessage().StartsWith("1 Records Inserted\n")) << box.GetMessage();
                     return static_cast<int>(wxID_OK);
                 });
             }
             PressKeyOn(t.frame->GetCardList()->GetListCtrl(), 'I', wxMOD_CONTROL);
         },
         [](CardDatabase& disk) { EXPECT_EQ(CardWithFront(disk, "imported").Back, "card"); }},
        {"edit from the list", false,
         [firstRow, edited, categoriesUnread](const Try& t) {
             *edited = firstRow(t);
             t.Hold();
             t.Failure(categoriesUnread);
             if (!t.locked) {
                 t.script.Run<EditCardDialog>("the card editor", [](EditCardDialog& dialog) {
                     Editor editor(&dialog);
                     TypeInto(editor.Back(), "changed");
                     ClickButton(ButtonOf(&dialog, wxID_OK));
                 });
             }
             PressKeyOn(t.frame->GetCardList()->GetListCtrl(), 'E', wxMOD_CONTROL);
         },
         [edited](CardDatabase& disk) {
             EXPECT_EQ(CardWithFront(disk, *edited).Back, "changed");
         }},
        {"delete from the list", false,
         [firstRow, deleted](const Try& t) {
             *deleted = firstRow(t);
             t.Hold();
             t.script.Message(wxID_OK, "Delete Card(s)", "Do you really want to delete the selected card(s)?");
             t.Failure("The card(s) cannot be deleted from the database.\n" + kInUse);
             PressKeyOn(t.frame->GetCardList()->GetListCtrl(), WXK_DELETE);
         },
         [deleted](CardDatabase& disk) {
             for (const FlashCard& card : AllCards(disk)) EXPECT_NE(card.Front, *deleted);
         }},
        // The find dialog reads nothing until the user searches.
        {"a search", false,
         [](const Try& t) {
             t.Hold();
             const bool locked = t.locked;
             t.script.Run<FindCardDialog>("the find dialog", [locked](FindCardDialog& dialog) {
                 CardList* results = SearchIn(dialog, "card 1");
                 if (results && !locked) {
                     EXPECT_EQ(results->GetRowCount(), 10u);
                 }
                 PressKey(dialog.FindWindow(FindCardDialog::kSearchFieldId), WXK_ESCAPE);
             });
             t.Failure("The cards cannot be read from the database.\n" + kInUse);
             PressKeyOn(t.frame->GetCardList()->GetListCtrl(), 'F', wxMOD_CONTROL);
         },
         nullptr},
        {"the learning progress", false,
         [](const Try& t) {
             t.Hold();
             t.Failure("The learning progress cannot be read from the database.\n" + kInUse);
             if (!t.locked) {
                 t.script.Run<LearningProgress>("the learning progress", [](LearningProgress& dialog) {
                     EXPECT_EQ(LabelOf(&dialog, LearningProgress::kTotalId), wxString::Format("%d", kCards));
                     PressKey(&dialog, WXK_ESCAPE);
                 });
             }
             PressKeyOn(t.frame->GetCardList()->GetListCtrl(), 'P', wxMOD_CONTROL);
         },
         nullptr},
        {"opening the categories", false,
         [categoriesUnread](const Try& t) {
             t.Hold();
             t.Failure(categoriesUnread);
             if (!t.locked) {
                 t.script.Run<ManageCategoriesDialog>("the category dialog", [](ManageCategoriesDialog& dialog) {
                     EXPECT_GE(RowOf(dialog.GetList(), "Spare"), 0);
                     PressKey(dialog.GetList(), WXK_ESCAPE);
                 });
             }
             ChooseMenu(t.frame, DorvaneFrame::kIdCategories);
         },
         nullptr},
        // The dialog open, the row clicked, then the other program takes the
        // database before Rename.
        {"a category renamed", false,
         [](const Try& t) {
             const Try* held = &t;
             t.script.Run<ManageCategoriesDialog>("the category dialog", [held](ManageCategoriesDialog& dialog) {
                 ClickListRow(dialog.GetList(), RowOf(dialog.GetList(), "Spare"));
                 held->Hold();
                 ClickButton(ButtonOf(&dialog, ManageCategoriesDialog::kRenameId));
                 PressKey(dialog.GetList(), WXK_ESCAPE);
             });
             t.script.Answer<wxTextEntryDialog>("the name", [](wxTextEntryDialog& entry) {
                 entry.SetValue("Renamed");
                 return static_cast<int>(wxID_OK);
             });
             t.Failure("The category \"Spare\" cannot be renamed in the database.\n" + kInUse);
             ChooseMenu(t.frame, DorvaneFrame::kIdCategories);
         },
         [](CardDatabase& disk) {
             const std::vector<wxString> names = CategoryNames(disk);
             EXPECT_NE(std::find(names.begin(), names.end(), "Renamed"), names.end());
         }},
    };
}

TEST_F(BusyStore, EachCommandSaysSoInOneBoxWhileAnotherProgramHoldsTheDatabaseAndWorksOnceItLetsGo) {
    ASSERT_NO_FATAL_FAILURE(MakeFile());
    const std::string importFile = account.File("new.txt");
    std::ofstream(importFile) << "Front: imported\nBack: card\n";
    const std::string file = account.DatabaseFile();
    Start();

    for (const Command& command : Commands(importFile)) {
        SCOPED_TRACE(command.name);
        ShowView(command.inStudyView);
        std::unique_ptr<OtherProgramLock> lock;
        {
            // Exactly its dialogs and its one box, and nothing more while
            // the window idles with the database still held.
            ModalScript script;
            command.give(Try{frame, script, true, file, lock});
            ASSERT_TRUE(lock) << "the command never met the other program";
            Settle(500);
            EXPECT_TRUE(lock->StillHolds()) << "the other program let go before the command was over";
        }
        lock->LetGo();
        {
            ModalScript script;
            command.give(Try{frame, script, false, file, lock});
        }
        if (command.check) command.check(*Disk());

    }
}

}  // namespace
}  // namespace dorvane
