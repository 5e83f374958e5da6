/*
 * Tests the ImportJob status rules and the question handshake between an import worker thread and
 * the thread that polls it. JobTask runs a body given by the test on a ProgressTask thread. That
 * body posts a request kind on the job and blocks in WaitForGuiAnswer, while the test thread, like
 * the progress dialog, calls HandleRequest; HandleRequest asks an ImportQuestions object and hands
 * the answer back to the worker. Cancellation is checked from both sides: a cancelled job keeps
 * that status, and a worker that waits on a question, or asks one after the cancel, gets -1. The
 * tests also cover a thread that cannot start, repeated waits, and the messages RunWorkerBody
 * makes from escaping exceptions.
 */
#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "exchange/ImportJob.h"
#include "exchange/ProgressTask.h"

namespace dorvane {
namespace {

// A task around an ImportJob whose worker body is given by the test.
class JobTask : public ProgressTask {
public:
    explicit JobTask(std::function<void(ImportJob&)> body) : mBody(std::move(body)) {}
    // The destructor cancels and joins before mJob and mBody are destroyed, so a worker that is
    // still running, or blocked on a question, never touches a destroyed job.
    ~JobTask() override {
        mJob.RequestCancel();
        WaitForEnd();
    }
    // This runs on the worker thread. mDone is set only after the body returns, so IsDone is the
    // signal that PollUntilDone stops on.
    ExitCode Entry() override {
        mBody(mJob);
        mDone = true;
        return 0;
    }
    int GetMinimum() override { return 0; }
    int GetRange() override { return 1000; }
    // Progress is a fraction scaled to the 0 to 1000 range that GetMinimum and GetRange report; a
    // Progress of 0.25 gives 250.
    int GetPosition() override { return static_cast<int>(mJob.Progress.load() * 1000); }
    bool IsDone() override { return mDone; }
    // Cancel returns only once the worker has ended, so a test can check IsDone straight after it.
    void Cancel() override {
        mJob.RequestCancel();
        WaitForEnd();
    }
    // This is called from the polling thread. When a request is posted, it asks mQuestions and
    // passes the answer to the waiting worker; when none is posted, it asks nothing.
    void HandleRequest(wxWindow* parent) override {
        HandleImportRequest(mJob, parent, mQuestions, *this);
    }
    // This is the path for a thread that could not be created. The job is failed and marked done,
    // so a caller that polls IsDone still sees an end.
    void OnStartFailed() override {
        mJob.Fail("The import could not be started.", -1);
        mDone = true;
    }

    ImportJob& Job() { return mJob; }
    // It must be set before a poll takes a request. It may stay null in tests whose worker never
    // posts a question.
    ImportQuestions* mQuestions = nullptr;
    // Atomic because the worker thread writes it and the polling thread reads it.
    std::atomic<bool> mDone{false};

private:
    ImportJob mJob;
    std::function<void(ImportJob&)> mBody;
};

// Thread creation reports no resources, so Start takes its failure path without ever running the
// body.
class TaskThatCannotStart : public JobTask {
public:
    using JobTask::JobTask;

protected:
    wxThreadError CreateAndRunThread() override { return wxTHREAD_NO_RESOURCE; }
};

// Answers from a script, remembering what it was asked.
class ScriptedQuestions : public ImportQuestions {
public:
    int answer = wxID_YES;
    bool yesToAll = false;
    // This counts both kinds of question, so one shared counter shows whether any question was
    // asked.
    int asked = 0;
    wxString lastName;
    int AskNewCategory(wxWindow*, const wxString& name, bool& toAll) override {
        ++asked;
        lastName = name;
        toAll = yesToAll;
        return answer;
    }
    // It returns the imported card with Notes replaced and sets alwaysMode to 2. The merge
    // handshake test expects this mode to turn MergePolicy from kMergeAsk into kMergeKeepDatabase.
    int AskMerge(wxWindow*, const FlashCard&, const FlashCard& imported, FlashCard& merged,
                 int& alwaysMode) override {
        ++asked;
        merged = imported;
        merged.Notes = "merged";
        alwaysMode = 2;
        return answer;
    }
};

// Polls like the progress dialog until the task is done (bounded).
bool PollUntilDone(JobTask& task) {
    // At most 5000 polls, 1 ms apart, so a worker that never finishes makes this return false
    // instead of hanging the test.
    for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
        task.HandleRequest(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!task.IsDone()) return false;
    // The thread is joined once it is done, so the test reads the job only after the worker has
    // fully ended.
    task.WaitForEnd();
    return true;
}

// Done may go back to Running. Once the job is cancelled, SetStatus refuses every status, and Fail
// changes neither the status nor the message.
TEST(ImportJobStatus, CancelledIsNeverLeft) {
    ImportJob job;
    EXPECT_EQ(job.GetStatus(), kImportRunning);
    EXPECT_TRUE(job.SetStatus(kImportDone));
    EXPECT_TRUE(job.SetStatus(kImportRunning));
    job.RequestCancel();
    for (int status : {kImportRunning, kImportDone, kImportFailed}) {
        EXPECT_FALSE(job.SetStatus(status));
        EXPECT_EQ(job.GetStatus(), kImportCancelled);
    }
    job.Fail("disk full", 4);
    EXPECT_EQ(job.GetStatus(), kImportCancelled);
    EXPECT_TRUE(job.Message.empty());
}

TEST(ImportJobStatus, FailRecordsMessageAndLine) {
    ImportJob job;
    job.Fail("Line is missing the colon (:) symbol", 7);
    EXPECT_EQ(job.GetStatus(), kImportFailed);
    EXPECT_EQ(job.Message, "Line is missing the colon (:) symbol");
    EXPECT_EQ(job.LineNumber, 7);
}

struct NewCategoryCase {
    const char* name;
    int answer;
    bool yesToAll;
    int expectedResult;
    int expectedStatus;
    bool expectedYesToAll;
};

class NewCategoryHandshake : public testing::TestWithParam<NewCategoryCase> {};

TEST_P(NewCategoryHandshake, AnswerReachesTheWorker) {
    const NewCategoryCase& c = GetParam();
    std::atomic<int> result{99};
    JobTask task([&](ImportJob& job) {
        job.CategoryName = "Spanish";
        job.RequestKind = NewCategoryRequest;
        // This blocks until the polling thread answers. The 12 is the line that is recorded if the
        // answer cancels the import.
        result = WaitForGuiAnswer(&job, 12);
    });
    ScriptedQuestions questions;
    questions.answer = c.answer;
    questions.yesToAll = c.yesToAll;
    task.mQuestions = &questions;
    ASSERT_TRUE(task.Start());
    ASSERT_TRUE(PollUntilDone(task));
    EXPECT_EQ(questions.asked, 1);
    EXPECT_EQ(questions.lastName, "Spanish");
    EXPECT_EQ(result.load(), c.expectedResult);
    EXPECT_EQ(task.Job().GetStatus(), c.expectedStatus);
    EXPECT_EQ(task.Job().YesToAll, c.expectedYesToAll);
    if (c.expectedStatus == kImportCancelled) {
        EXPECT_EQ(task.Job().Message, "Cancelled");
        EXPECT_EQ(task.Job().LineNumber, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NewCategoryHandshake,
    testing::Values(NewCategoryCase{"Yes", wxID_YES, false, 0, kImportRunning, false},
                    NewCategoryCase{"YesToAll", wxID_YES, true, 0, kImportRunning, true},
                    NewCategoryCase{"Cancel", wxID_CANCEL, false, -1, kImportCancelled, false},
                    NewCategoryCase{"OtherResult", wxID_NONE, false, 0, kImportRunning, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImportHandshake, MergeAnswerSetsCardAndPolicy) {
    std::atomic<int> result{99};
    JobTask task([&](ImportJob& job) {
        job.RequestKind = MergeRequest;
        job.ImportedCard.Front = "f";
        result = WaitForGuiAnswer(&job, 3);
    });
    ScriptedQuestions questions;
    questions.answer = wxOK;
    task.mQuestions = &questions;
    task.Job().MergePolicy = kMergeAsk;
    ASSERT_TRUE(task.Start());
    ASSERT_TRUE(PollUntilDone(task));
    // wxOK gives 0. The merged card is the imported one, so Front "f" is kept beside the Notes
    // that the script put in.
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(task.Job().MergedCard.Notes, "merged");
    EXPECT_EQ(task.Job().MergedCard.Front, "f");
    EXPECT_EQ(task.Job().MergePolicy, kMergeKeepDatabase);
}

TEST(ImportHandshake, PollWithoutRequestAsksNothing) {
    std::atomic<bool> release{false};
    // The body posts nothing and only spins. Twenty polls during that time must not reach the
    // questions object, and release then lets the body end.
    JobTask task([&](ImportJob&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ScriptedQuestions questions;
    task.mQuestions = &questions;
    ASSERT_TRUE(task.Start());
    for (int i = 0; i < 20; ++i) task.HandleRequest(nullptr);
    EXPECT_EQ(questions.asked, 0);
    release = true;
    ASSERT_TRUE(PollUntilDone(task));
}

// The worker has posted its question, the poll has not taken it, and the user
// cancels: the worker must wake and end, and Cancel must return.
TEST(ImportHandshake, CancelBeforeThePollTookTheQuestionEndsTheWorker) {
    std::atomic<bool> posted{false};
    std::atomic<int> result{99};
    JobTask task([&](ImportJob& job) {
        job.RequestKind = NewCategoryRequest;
        job.CategoryName = "x";
        posted = true;
        result = WaitForGuiAnswer(&job, 5);
    });
    ASSERT_TRUE(task.Start());
    while (!posted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The sleep lets the worker enter its wait. If Cancel still comes first, the question returns
    // at once, as QuestionAfterCancelDoesNotBlock shows, so the expectations hold either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let it block
    task.Cancel();
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(result.load(), -1);
    EXPECT_EQ(task.Job().GetStatus(), kImportCancelled);
    EXPECT_EQ(task.Job().Message, "Cancelled");
    EXPECT_EQ(task.Job().LineNumber, 5);
}

// A cancel that comes before the worker even asked: its later question
// returns at once as cancelled instead of blocking.
TEST(ImportHandshake, QuestionAfterCancelDoesNotBlock) {
    ImportJob job;
    job.RequestCancel();
    job.RequestKind = NewCategoryRequest;
    EXPECT_EQ(WaitForGuiAnswer(&job, 9), -1);
    EXPECT_EQ(job.GetStatus(), kImportCancelled);
    EXPECT_EQ(job.LineNumber, 9);
}

TEST(ProgressTaskStart, ThreadThatCannotStartEndsTheTaskAsFailed) {
    // The body fails the test if it is ever run, which proves that a failed start never reaches
    // Entry.
    TaskThatCannotStart task([](ImportJob&) { FAIL() << "must not run"; });
    EXPECT_FALSE(task.Start());
    EXPECT_FALSE(task.WasStarted());
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(task.Job().GetStatus(), kImportFailed);
    EXPECT_FALSE(task.Job().Message.empty());
    // WaitForEnd and Cancel on a task whose thread never started must both return at once.
    task.WaitForEnd();  // nothing to wait for; must return
    task.Cancel();
}

TEST(ProgressTaskStart, WaitingTwiceAndWaitingUnstartedAreSafe) {
    JobTask unstarted([](ImportJob&) {});
    unstarted.WaitForEnd();
    EXPECT_FALSE(unstarted.WasStarted());

    std::atomic<int> runs{0};
    JobTask task([&](ImportJob& job) {
        ++runs;
        job.Progress = 0.25f;
    });
    ASSERT_TRUE(task.Start());
    task.WaitForEnd();
    task.WaitForEnd();
    EXPECT_EQ(runs.load(), 1);
    EXPECT_TRUE(task.IsDone());
    // The body set Progress to 0.25, and 0.25 × 1000 gives 250.
    EXPECT_EQ(task.GetPosition(), 250);
}

// An exception that escapes a worker's body must not end its thread
// unnoticed: it becomes the failure's message.
TEST(RunWorkerBody, AnExceptionBecomesTheFailuresMessage) {
    // An empty message means nothing escaped. std::bad_alloc has its own message, and any other
    // std::exception, or a thrown non-exception value, gets the same generic text, so the
    // length_error's own "too long" is never shown.
    const struct {
        const char* name;
        std::function<void()> body;
        const char* message;
    } cases[] = {
        {"nothing thrown", [] {}, ""},
        {"out of memory", [] { throw std::bad_alloc(); }, "There is not enough memory."},
        {"standard exception", [] { throw std::length_error("too long"); }, "Unknown error."},
        {"anything else", [] { throw 7; }, "Unknown error."},
    };
    for (const auto& c : cases) EXPECT_EQ(RunWorkerBody(c.body), c.message) << c.name;
}

}  // namespace
}  // namespace dorvane
