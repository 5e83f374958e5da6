/*
 * Runs RunImport and RunExport end to end against a real CardDatabase in a temporary directory.
 * wxTEST_DIALOG expectations answer each modal window in the order it appears: the progress
 * dialog, the new-category question, and the closing message box. The RunImportUi fixture pins the
 * clock, writes import files with a UTF-8 byte order mark, and provides a main frame as parent.
 * The tests check the returned status, the final box's caption and text, and the cards stored,
 * including while a second connection holds the write lock.
 */
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "exchange/ui/ImportNewCategoryMessageBox.h"
#include "exchange/ui/ProgressDialog.h"
#include "exchange/ProgressTask.h"
#include "exchange/TextConv.h"
#include "exchange/ui/RunExport.h"
#include "exchange/ui/RunImport.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "support/DialogDriver.h"
#include "support/GuiTest.h"
#include "support/NativeDialogs.h"
#include "support/TempHome.h"
#include "tests/exchange/ExchangeTestSupport.h"
#include "tests/exchange/ui/ExchangeUiSupport.h"

namespace dorvane {
namespace {

// The user presses "Cancel" just as the worker has finished.
class CancelWhenDone : public wxExpectModalBase<ProgressDialog> {
protected:
    // Waits up to 20000 × 1 ms for the worker to report done, then clicks Cancel. The dialog's
    // return code becomes the modal result.
    int OnInvoked(ProgressDialog* dialog) const override {
        for (int i = 0; i < 20000 && !dialog->GetTask()->IsDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        wxCommandEvent click(wxEVT_BUTTON, ProgressDialog::kCancelId);
        dialog->GetEventHandler()->ProcessEvent(click);
        return dialog->GetReturnCode();
    }
};

class RunImportUi : public testing::Test {
protected:
    // Open returns 0 on success. The frame is the parent for tests that pass one.
    void SetUp() override {
        SetNowForTesting(test::kExchangeNow);  // the elapsed time reads 0
        dir = test::MakeTempDir("runimport");
        ASSERT_EQ(db.Open(wxString::FromUTF8(dir + "/cards.db")), 0);
        frame = new wxFrame(nullptr, wxID_ANY, "main");
    }
    // Unpinning the clock keeps later tests on real time.
    void TearDown() override {
        frame->Destroy();
        dorvane::test::PumpEvents();
        SetNowForTesting(std::nullopt);
    }
    // Each call overwrites the same cards.txt, prefixed with the byte order mark.
    wxString Write(const std::string& text) {
        const std::string path = dir + "/cards.txt";
        test::WriteBytes(path, test::kBomUtf8 + text);
        return wxString::FromUTF8(path);
    }

    // Only the progress dialog is expected, so any question or message box fails the test. The
    // status stays -1 if RunImport never returned.
    int RunImportQuietly(const wxString& file) {
        int status = -1;
        wxTEST_DIALOG(status = RunImport(nullptr, file, &db, false, false, '\t', nullptr), test::DriveProgress());
        return status;
    }

    std::string dir;
    CardDatabase db;
    wxFrame* frame = nullptr;
};

// The second card names the category Latin, which the Yes answer creates, so the collected names
// hold both Default and Latin. The pinned clock gives 0.00 seconds.
TEST_F(RunImportUi, SuccessShowsTheCountsAndElapsedTime) {
    ASSERT_EQ(db.CategoryInsert("Default"), 0);
    const wxString file = Write("Front: a\nBack: b\n\nFront: c\nBack: d\nCategory: Latin\n");
    std::set<wxString> names;
    wxString title, caption, text;
    int status = -1;
    wxTEST_DIALOG(status = RunImport(frame, file, &db, true, false, '\t', &names),
                  test::DriveProgress(&title), test::AnswerCategory(wxID_YES), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(status, kImportDone);
    EXPECT_EQ(title, "Importing...");
    EXPECT_EQ(caption, "Import Complete");
    EXPECT_EQ(text, "2 Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n0.00 seconds");
    EXPECT_EQ(names, (std::set<wxString>{"Default", "Latin"}));
}

TEST_F(RunImportUi, ElapsedTimeIsShownInTheLargestFittingUnit) {
    const struct {
        int seconds;
        const char* last;
    } cases[] = {{3, "3.00 seconds"}, {150, "2.50 minutes"}, {7201, "2.00 hours"}};
    int round = 0;
    for (const auto& c : cases) {
        SetNowForTesting(test::kExchangeNow);
        const wxString file = Write(wxString::Format("Front: a%d\nBack: b\n", round++).utf8_string());
        wxString caption, text;
        wxTEST_DIALOG(RunImport(frame, file, &db, true, false, '\t', nullptr), test::DriveProgress(nullptr, c.seconds),
                      test::NoteMessageBox(&caption, &text));
        EXPECT_EQ(text, wxString("1 Records Inserted\n0 Records Merged\n0 Duplicates Ignored\n") + c.last);
    }
}

// A cancel that arrives after the worker is done still reports kImportCancelled and shows no
// completion box, since no box expectation is listed.
TEST_F(RunImportUi, CancelJustAsTheWorkerFinishesShowsNoBox) {
    const wxString file = Write("Front: a\nBack: b\n");
    int status = -1;
    wxTEST_DIALOG(status = RunImport(frame, file, &db, true, false, '\t', nullptr), CancelWhenDone());
    EXPECT_EQ(status, kImportCancelled);
}

TEST_F(RunImportUi, CommandLineSuccessShowsNothingButFailureIsShown) {
    const wxString good = Write("Front\tBack\tCategory\na\tb\tNew\n");
    int status = -1;
    wxTEST_DIALOG(status = RunImport(nullptr, good, &db, false, true, '\t', nullptr), test::DriveProgress());
    EXPECT_EQ(status, kImportDone);

    const wxString bad = Write("Front\tBack\nc\td\ne\t\n");
    wxString caption, text;
    wxTEST_DIALOG(status = RunImport(nullptr, bad, &db, false, true, '\t', nullptr), test::DriveProgress(),
                  test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(status, kImportFailed);
    EXPECT_EQ(caption, "Import Failed");
    EXPECT_EQ(text, "Every card must have an back attribute.\nLine Number: 3");
}

// A file that cannot be opened gives a failure text naming its path but no line number.
TEST_F(RunImportUi, FileThatCannotBeOpenedIsShownWithoutALineNumber) {
    const wxString missing = wxString::FromUTF8(dir + "/missing.txt");
    wxString caption, text;
    int status = -1;
    wxTEST_DIALOG(status = RunImport(frame, missing, &db, true, false, '\t', nullptr), test::DriveProgress(),
                  test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(status, kImportFailed);
    EXPECT_EQ(caption, "Import Failed");
    EXPECT_TRUE(text.Contains(missing)) << text;
    EXPECT_FALSE(text.Contains("Line Number")) << text;
}

// While another program holds the write lock, the progress dialog says that
// the import waits for the database; once the program lets go, the line
// gives way to the usual progress and the import ends. Cancel ends the wait.
TEST_F(RunImportUi, WaitForAnotherProgramIsShownUntilItLetsGoOrTheUserCancels) {
    const struct {
        const char* name;
        bool cancel;  // else the other program lets go
        int status;
        int cardsAdded;
    } cases[] = {
        {"the other program lets go", false, kImportDone, 2},
        {"the user cancels", true, kImportCancelled, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // The back text is the case name, so the second round's cards differ from the first
        // round's.
        const wxString file = Write("Front: a\nBack: " + name + "\n\nFront: c\nBack: " + name + "\n");
        // Counting first means only the cards added in this round are compared.
        std::int32_t before = -1;
        ASSERT_EQ(db.CountAllCards(before), 0);
        // A second connection on the same file stands for the other program:
        // the store cannot tell the two apart.
        CardDatabase other;
        ASSERT_EQ(other.Open(wxString::FromUTF8(dir + "/cards.db")), 0);
        // BEGIN IMMEDIATE takes SQLite's write lock on the other connection, so the import must
        // wait for it.
        ASSERT_EQ(other.ExecuteSql("BEGIN IMMEDIATE"), 0);
        bool shown = false, hiddenAfter = false;
        wxString line;
        int status = -1;
        // The first callable runs the import, and the second receives the progress dialog while it
        // is modal.
        test::WhileModal<ProgressDialog>(
            [&] { status = RunImport(nullptr, file, &db, false, false, '\t', nullptr); },
            [&](ProgressDialog& dialog) {
                shown = test::WaitUntil([&] { return dialog.GetWaitLine()->IsShown(); }, 10000);
                line = test::ShownLabelText(dialog.GetWaitLine());
                test::ExpectControlsLaidOut(&dialog, "progress-waiting");
                // The whole line is on show, not cut at the dialog's edge.
                EXPECT_GE(dialog.GetWaitLine()->GetSize().x, dialog.GetWaitLine()->GetTextExtent(line).x);
                if (c.cancel) {
                    test::ClickButton(dialog.FindWindow(ProgressDialog::kCancelId));
                } else {
                    // ROLLBACK releases the lock, letting the import go on to completion.
                    EXPECT_EQ(other.ExecuteSql("ROLLBACK"), 0);
                }
                // Waits for the dialog to end before checking that the waiting line has been
                // hidden again.
                test::WaitUntil([&] { return !dialog.IsModal(); }, 10000);
                hiddenAfter = !dialog.GetWaitLine()->IsShown();
            });
        EXPECT_TRUE(shown) << "no line while the other program held the lock";
        EXPECT_EQ(line, "Waiting for the database, which another program is using...");
        if (!c.cancel) {
            EXPECT_TRUE(hiddenAfter) << "the line stayed after the lock was had";
        }
        EXPECT_EQ(status, c.status);
        std::int32_t count = -1;
        ASSERT_EQ(db.CountAllCards(count), 0);
        EXPECT_EQ(count - before, c.cardsAdded);
    }
}

// Cancelling the new-category question ends the import with no box and leaves no card stored.
TEST_F(RunImportUi, CancelInTheQuestionEndsSilently) {
    const wxString file = Write("Front: a\nBack: b\nCategory: Latin\n");
    int status = -1;
    wxTEST_DIALOG(status = RunImport(frame, file, &db, true, false, '\t', nullptr), test::DriveProgress(),
                  test::AnswerCategory(wxID_CANCEL));
    EXPECT_EQ(status, kImportCancelled);
    std::int32_t count = -1;
    ASSERT_EQ(db.CountAllCards(count), 0);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace dorvane

namespace dorvane {
namespace {

// Two cards are imported first, so the export has something to count. The second target lies in a
// directory that does not exist, so the export fails and the message names that path.
TEST_F(RunImportUi, ExportShowsItsCountOrItsFailure) {
    ASSERT_EQ(db.CategoryInsert("Default"), 0);
    const wxString file = Write("Front: a\nBack: b\n\nFront: c\nBack: d\n");
    ASSERT_EQ(RunImportQuietly(file), kImportDone);

    wxString title, caption, text;
    int outcome = 99;
    const wxString target = wxString::FromUTF8(dir + "/out.txt");
    wxTEST_DIALOG(outcome = RunExport(frame, target, kEncodingUtf8, &db, true, true, '\t'),
                  test::DriveProgress(&title), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(outcome, kExportWritten);
    EXPECT_EQ(title, "Exporting...");
    EXPECT_EQ(caption, "Export Complete");
    EXPECT_EQ(text, "2 Records Exported");
    EXPECT_TRUE(wxFileExists(target));

    const wxString nowhere = wxString::FromUTF8(dir + "/missing/out.txt");
    wxTEST_DIALOG(outcome = RunExport(frame, nowhere, kEncodingUtf8, &db, true, false, '\t'),
                  test::DriveProgress(), test::NoteMessageBox(&caption, &text));
    EXPECT_EQ(outcome, kExportFailed);
    EXPECT_EQ(caption, "Export Failed");
    EXPECT_TRUE(text.Contains(nowhere)) << text;
}

}  // namespace
}  // namespace dorvane
