/*
 * Drives ProgressDialog with small ProgressTask subclasses: GaugeTask reports a set minimum, range
 * and position and counts polls and cancels, while QuestionTask asks one new-category question
 * from its worker thread. Each test builds the dialog through MakeDialog, runs ShowModal, and uses
 * test::OneShot callbacks to read the gauge, change the task or press Cancel while the dialog is
 * modal. The expected numbers show that the gauge takes range minus minimum and position minus
 * minimum, rereads both at each tick, and shows a position past the range as full. Every test
 * destroys the dialog and pumps events, so the deletion has happened before the task on the stack
 * goes away.
 */
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/timer.h>

#include "exchange/ImportJob.h"
#include "exchange/ProgressTask.h"
#include "exchange/ui/ImportNewCategoryMessageBox.h"
#include "exchange/ui/ImportQuestionDialogs.h"
#include "exchange/ui/ProgressDialog.h"
#include "store/TextHelpers.h"
#include "store/ui/WindowGeometry.h"
#include "support/GuiTest.h"
#include "tests/exchange/ui/ExchangeUiSupport.h"

namespace dorvane {
namespace {

// A worker that reports a fixed gauge and ends when told to (or cancelled).
class GaugeTask : public ProgressTask {
public:
    // With finishAtOnce set, Entry returns at once, so a started task is done almost immediately.
    GaugeTask(int minimum, int range, int position, bool finishAtOnce)
        : mMinimum(minimum), mRange(range), mPosition(position), mFinish(finishAtOnce) {}
    // Sets mStop and waits, so the worker has left Entry before the atomics it reads are
    // destroyed.
    ~GaugeTask() override {
        mStop = true;
        WaitForEnd();
    }
    // Polls every millisecond until the test sets mFinish or Cancel or the destructor sets mStop.
    // mDone is set only after the loop, and that is what IsDone reports to the dialog.
    ExitCode Entry() override {
        while (!mFinish && !mStop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mDone = true;
        return 0;
    }
    int GetMinimum() override { return mMinimum; }
    int GetRange() override { return mRange; }
    int GetPosition() override { return mPosition; }
    bool IsDone() override { return mDone; }
    // Records whether the worker had already set mDone when the wait returned. The cancel tests
    // expect true, which shows the dialog's cancel path does not return before the thread ends.
    void Cancel() override {
        ++mCancels;
        mStop = true;
        WaitForEnd();
        mThreadEndedInCancel = mDone.load();
    }
    // Counts the dialog's calls into the task. The done-at-first-tick test expects exactly one.
    void HandleRequest(wxWindow*) override { ++mPolls; }
    // Besides Entry, this is the only place that sets mDone, so a task whose thread never ran can
    // still let the dialog finish.
    void OnStartFailed() override { mDone = true; }

    int mMinimum, mRange, mPosition;
    // The tests set this to let Entry end normally, giving wxID_OK rather than a cancel.
    std::atomic<bool> mFinish;
    // Set by Cancel and the destructor, so Entry stops without counting as a normal finish.
    std::atomic<bool> mStop{false};
    std::atomic<bool> mDone{false};
    int mPolls = 0;
    int mCancels = 0;
    bool mThreadEndedInCancel = false;
};

// The dialog has no parent and belongs to the caller, who must Destroy it. Polling starts at
// SetTask, before ShowModal, as the first test shows.
ProgressDialog* MakeDialog(ProgressTask* task) {
    auto* dialog = new ProgressDialog(nullptr, 10030, "Progress");
    dialog->SetTitle("Importing...");
    dialog->SetTask(task);
    return dialog;
}

// The task is never started, so the gauge still holds its initial state: 1 of 100, whatever range
// the task reports.
TEST(ProgressDialogUi, GaugeStartsAtOneOfHundredAndTheTimerRuns) {
    GaugeTask task(0, 1000, 0, false);
    ProgressDialog* dialog = MakeDialog(&task);
    EXPECT_EQ(dialog->GetGauge()->GetRange(), 100);
    EXPECT_EQ(dialog->GetGauge()->GetValue(), 1);
    EXPECT_FALSE(dialog->GetWaitLine()->IsShown()) << "a task that does not wait shows no waiting line";
    EXPECT_TRUE(dialog->IsPolling());
    EXPECT_EQ(dialog->GetClassInfo()->GetClassName(), wxString("ProgressDialog"));
    EXPECT_EQ(dialog->GetFont().GetPointSize(), 12);
    EXPECT_EQ(dialog->GetFont().GetFamily(), wxFONTFAMILY_SWISS);
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// The worker is done before the dialog exists, so the first tick sees IsDone. That gives one
// HandleRequest call, no Cancel, wxID_OK, and the timer stopped afterwards.
TEST(ProgressDialogUi, TaskDoneAtTheFirstTickEndsAfterOneTickWithOk) {
    GaugeTask task(0, 10, 10, true);
    ASSERT_TRUE(task.Start());
    while (!task.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ProgressDialog* dialog = MakeDialog(&task);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(task.mPolls, 1);
    EXPECT_EQ(task.mCancels, 0);
    EXPECT_FALSE(dialog->IsPolling());
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// The callback sends the Cancel button's command event to the dialog's handler, the same path as a
// click. With minimum 0 the gauge shows the task's range and position unchanged.
TEST(ProgressDialogUi, GaugeFollowsTheTaskAndCancelWaitsForTheThread) {
    GaugeTask task(0, 1000, 250, false);
    ASSERT_TRUE(task.Start());
    ProgressDialog* dialog = MakeDialog(&task);
    // The -1 values stay if the callback never ran, so the gauge checks would fail.
    int seenRange = -1, seenValue = -1;
    test::OneShot act(150, [&] {
        seenRange = dialog->GetGauge()->GetRange();
        seenValue = dialog->GetGauge()->GetValue();
        wxCommandEvent click(wxEVT_BUTTON, ProgressDialog::kCancelId);
        dialog->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(seenRange, 1000);
    EXPECT_EQ(seenValue, 250);  // a quarter of the gauge
    EXPECT_EQ(task.mCancels, 1);
    EXPECT_TRUE(task.mThreadEndedInCancel);
    EXPECT_GT(task.mPolls, 0);
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// With minimum 100, range 300 and position 150, the gauge shows range 300-100=200 and value
// 150-100=50. After the callback changes them to 600 and 500, the next tick shows 500 and 400, so
// the range is not fixed at the start.
TEST(ProgressDialogUi, RangeIsTakenAgainAtEveryTickAndMinimumIsSubtracted) {
    GaugeTask task(100, 300, 150, false);
    ASSERT_TRUE(task.Start());
    ProgressDialog* dialog = MakeDialog(&task);
    int firstRange = -1, firstValue = -1, laterRange = -1, laterValue = -1;
    test::OneShot first(100, [&] {
        firstRange = dialog->GetGauge()->GetRange();
        firstValue = dialog->GetGauge()->GetValue();
        task.mRange = 600;
        task.mPosition = 500;
    });
    test::OneShot later(250, [&] {
        laterRange = dialog->GetGauge()->GetRange();
        laterValue = dialog->GetGauge()->GetValue();
        task.mFinish = true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(firstRange, 200);
    EXPECT_EQ(firstValue, 50);
    EXPECT_EQ(laterRange, 500);
    EXPECT_EQ(laterValue, 400);
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// A position of 15 against a range of 10 is shown as 10 rather than rejected.
TEST(ProgressDialogUi, PositionBeyondTheRangeIsShownFullNotRefused) {
    GaugeTask task(0, 10, 15, false);
    ASSERT_TRUE(task.Start());
    ProgressDialog* dialog = MakeDialog(&task);
    int seen = -1;
    test::OneShot act(100, [&] {
        seen = dialog->GetGauge()->GetValue();
        task.mFinish = true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(seen, 10);
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// Close goes through the close box path, which must call Cancel exactly once and wait for the
// thread, like the button does.
TEST(ProgressDialogUi, CloseBoxCancelsLikeTheButton) {
    GaugeTask task(0, 100, 5, false);
    ASSERT_TRUE(task.Start());
    ProgressDialog* dialog = MakeDialog(&task);
    test::OneShot act(100, [&] { dialog->Close(); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(task.mCancels, 1);
    EXPECT_TRUE(task.mThreadEndedInCancel);
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// Start fails because CreateAndRunThread reports no resources, so Entry never runs. The dialog can
// end with wxID_OK only through OnStartFailed setting mDone.
TEST(ProgressDialogUi, TaskThatNeverStartedStillEndsTheDialog) {
    class NoStart : public GaugeTask {
    public:
        NoStart() : GaugeTask(0, 100, 0, false) {}

    protected:
        wxThreadError CreateAndRunThread() override { return wxTHREAD_NO_RESOURCE; }
    } task;
    EXPECT_FALSE(task.Start());
    ProgressDialog* dialog = MakeDialog(&task);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// An import-like task: the worker asks about one new category, then ends.
class QuestionTask : public ProgressTask {
public:
    // Requests cancellation and waits, so the worker has ended before mJob and the atomics are
    // destroyed.
    ~QuestionTask() override {
        mJob.RequestCancel();
        WaitForEnd();
    }
    // Fills in the job's category and request kind, then blocks in WaitForGuiAnswer until the GUI
    // thread answers through HandleRequest. The answer is stored for the test, and only then is
    // mDone set.
    ExitCode Entry() override {
        mJob.CategoryName = "Spanish & Co";
        mJob.RequestKind = NewCategoryRequest;
        mAnswer = WaitForGuiAnswer(&mJob, 4);
        mDone = true;
        return 0;
    }
    int GetMinimum() override { return 0; }
    int GetRange() override { return 1000; }
    int GetPosition() override { return 0; }
    bool IsDone() override { return mDone; }
    void Cancel() override {
        mJob.RequestCancel();
        WaitForEnd();
    }
    // Runs on the GUI thread with the dialog as parent, which is why the test expects the question
    // box's parent to be the dialog.
    void HandleRequest(wxWindow* parent) override {
        HandleImportRequest(mJob, parent, &DefaultImportQuestions(), *this);
    }
    void OnStartFailed() override { mDone = true; }

    ImportJob mJob;
    // The 99 stays if no answer was ever stored.
    std::atomic<int> mAnswer{99};
    std::atomic<bool> mDone{false};
};

// One button press and the answer, job status and YesToAll flag it must leave behind.
struct QuestionCase {
    const char* name;
    int button;
    int expectedAnswer;
    int expectedStatus;
    bool expectedYesToAll;
};

class ProgressDialogQuestion : public testing::TestWithParam<QuestionCase> {};

// A real worker thread, a real progress dialog, and a hook that answers only the question box and
// records its parent and text.
TEST_P(ProgressDialogQuestion, BoxIsShownOverTheDialogAndItsAnswerReachesTheWorker) {
    const QuestionCase& c = GetParam();
    wxWindow* parent = nullptr;
    wxString text;
    test::AnswerCategory press(c.button, &parent, &text);
    // In place before the worker can ask: the progress dialog runs for real
    // and only the question is answered by the hook.
    test::ExpectOver<ProgressDialog> hook(__FILE__, __LINE__, "question");
    hook.AddExpectation(press);
    QuestionTask task;
    ASSERT_TRUE(task.Start());
    ProgressDialog* dialog = MakeDialog(&task);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    hook.CheckUnmetExpectations();
    EXPECT_EQ(parent, dialog);
    // The ampersand in the category name appears literally in the question.
    EXPECT_EQ(text, "Category \"Spanish & Co\" does not exist.  Would you like to create it?");
    EXPECT_EQ(task.mAnswer.load(), c.expectedAnswer);
    EXPECT_EQ(task.mJob.GetStatus(), c.expectedStatus);
    EXPECT_EQ(task.mJob.YesToAll, c.expectedYesToAll);
    dialog->Destroy();
    dorvane::test::PumpEvents();
}

// Yes and YesToAll both give answer 0 and leave the import running, and only YesToAll sets the
// job's YesToAll flag. Cancel gives -1 and a cancelled status. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ProgressDialogQuestion,
    testing::Values(
        QuestionCase{"Yes", wxID_YES, 0, kImportRunning, false},
        QuestionCase{"YesToAll", ImportNewCategoryMessageBox::kYesToAllId, 0, kImportRunning, true},
        QuestionCase{"Cancel", wxID_CANCEL, -1, kImportCancelled, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is built but not shown. The return code is set to wxID_NONE first, so the check shows
// that Close itself sets wxID_CANCEL. The box must also contain all three buttons.
TEST(ImportNewCategoryBoxUi, CloseBoxAnswersCancel) {
    ImportNewCategoryMessageBox box("Latin", nullptr);
    EXPECT_EQ(box.GetClassInfo()->GetClassName(), wxString("ImportNewCategoryMessageBox"));
    EXPECT_EQ(box.GetText(), "Category \"Latin\" does not exist.  Would you like to create it?");
    box.SetReturnCode(wxID_NONE);
    box.Close();
    EXPECT_EQ(box.GetReturnCode(), wxID_CANCEL);
    EXPECT_FALSE(box.IsYesToAll());
    for (int id : {int(wxID_YES), int(ImportNewCategoryMessageBox::kYesToAllId), int(wxID_CANCEL)}) {
        EXPECT_NE(box.FindWindow(id), nullptr) << id;
    }
}

// The task is never started, since only the layout is checked. The gauge's bottom edge must lie
// above the Cancel button's top edge.
TEST(ProgressDialogUi, GaugeAboveTheCancelButtonAndQuestionBoxLaidOut) {
    GaugeTask task(0, 100, 40, false);
    ProgressDialog* dialog = MakeDialog(&task);
    test::ExpectControlsLaidOut(dialog, "progress");
    EXPECT_LT(dialog->GetGauge()->GetRect().GetBottom(), dialog->FindWindow(ProgressDialog::kCancelId)->GetRect().GetTop());
    dialog->Destroy();

    ImportNewCategoryMessageBox box("Latin", nullptr);
    test::ExpectControlsLaidOut(&box, "new-category");
}

// A name as long as a file, even one without a blank and of wide letters,
// keeps the question inside the screen: its start is quoted, in lines no
// wider than the box allows.
TEST(ImportNewCategoryBoxUi, ALongNameKeepsTheBoxInsideTheScreen) {
    // Three names: a very long one with no blank, one of wide letters, and one with blanks, a tab
    // and a trailing newline.
    for (const wxString& name : {wxString(wxUniChar('W'), 100000), wxString(wxUniChar(0x6F22), 5000),
                                 "Spanish " + wxString(wxUniChar('x'), 300) + " verbs\t\n"}) {
        ImportNewCategoryMessageBox box(name, nullptr);
        test::ExpectControlsLaidOut(&box, "new-category-long-name");
        // Line breaks take the place of blanks, or cut a word.
        const auto bare = [](wxString text) {
            text.Replace("\n", "");
            text.Replace(" ", "");
            return text;
        };
        const wxString shown = bare(box.GetText());
        // The text must begin with the quoted ShownName form of the name, not the raw name.
        EXPECT_TRUE(shown.StartsWith(bare("Category \"" + ShownName(name) + "\""))) << shown.Left(40).utf8_string();
        EXPECT_TRUE(shown.EndsWith("createit?"));
        for (const wxString& line : wxSplit(box.GetText(), '\n', 0)) {
            // No line may be wider in pixels than kWidestLine scaled for the screen's DPI.
            EXPECT_LE(box.GetTextExtent(line).x, box.FromDIP(ImportNewCategoryMessageBox::kWidestLine));
        }
    }
}

}  // namespace
}  // namespace dorvane
