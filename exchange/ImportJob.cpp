/*
 * Carries out an import job's status changes and both sides of the question handshake. The worker
 * writes a question into the job, posts RequestSemaphore and waits on AnswerSemaphore. The GUI
 * poll takes the request with TryWait, asks it, writes the answer and posts AnswerSemaphore.
 * "Cancelled" is sticky through SetStatus, while NoteCancelled and RequestCancel store it
 * directly.
 */
#include "exchange/ImportJob.h"

#include <wx/defs.h>

#include "exchange/ProgressTask.h"

namespace dorvane {

bool ImportJob::SetStatus(int status) {
    int current = Status.load();
    // compare_exchange_weak reloads current when it fails, so a cancel stored by the GUI meanwhile
    // ends the loop with false; spurious failures simply retry.
    while (current != kImportCancelled) {
        if (Status.compare_exchange_weak(current, status)) return true;
    }
    return false;
}

void ImportJob::Fail(const wxString& message, int line) {
    // After a cancel, the cancel's message and line stay.
    if (!SetStatus(kImportFailed)) return;
    Message = message;
    LineNumber = line;
}

void ImportJob::NoteCancelled(int line) {
    Status.store(kImportCancelled);
    Message = "Cancelled";
    LineNumber = line;
}

void ImportJob::RequestCancel() {
    Status.store(kImportCancelled);
    // A surplus post is harmless: the worker checks the status after every
    // answer and stops.
    AnswerSemaphore.Post();
}

wxString FormatImportFailure(const wxString& message, int line) {
    // ("Bad row", 12) gives "Bad row\nLine Number: 12"; ("x", 0) gives "x".
    if (line <= 0) return message;
    // Joined, not formatted: the message is put in as it stands.
    return message + wxString::Format("\nLine Number: %i", line);
}

int WaitForGuiAnswer(ImportJob* job, int line) {
    if (job->RequestSemaphore.Post() != wxSEMA_NO_ERROR) {
        job->Fail("Unexpected Error (semaphore post returned error)", line);
        return -1;
    }
    if (job->AnswerSemaphore.Wait() != wxSEMA_NO_ERROR) {
        job->Fail("Unexpected Error (semaphore wait returned error)", line);
        return -1;
    }
    // RequestCancel also posts AnswerSemaphore, so a woken worker may hold no answer.
    if (job->IsCancelled()) {
        job->NoteCancelled(line);
        return -1;
    }
    return 0;
}

void HandleImportRequest(ImportJob& job, wxWindow* parent, ImportQuestions* questions,
                         ProgressTask& task) {
    // TryWait keeps the poll from blocking; with no question pending it returns at once.
    if (job.RequestSemaphore.TryWait() != wxSEMA_NO_ERROR) return;
    bool cancel = false;
    if (questions && job.RequestKind == NewCategoryRequest) {
        bool yesToAll = false;
        const int answer = questions->AskNewCategory(parent, job.CategoryName, yesToAll);
        if (answer == wxID_CANCEL) {
            cancel = true;
        } else if (answer == wxID_YES && yesToAll) {
            job.YesToAll = true;
        }
    } else if (questions && job.RequestKind == MergeRequest) {
        // The dialog edits a copy of the imported card; MergedCard changes only on wxOK.
        FlashCard merged = job.ImportedCard;
        int alwaysMode = 0;
        const int answer = questions->AskMerge(parent, job.DatabaseCard, job.ImportedCard, merged,
                                               alwaysMode);
        if (answer == wxCANCEL) {
            cancel = true;
        } else if (answer == wxOK) {
            job.MergedCard = merged;
            // Mode 0 leaves the policy as it was.
            if (alwaysMode == 1) job.MergePolicy = kMergeTakeImported;
            if (alwaysMode == 2) job.MergePolicy = kMergeKeepDatabase;
        }
    }
    if (cancel) {
        // Stored before the post, so the woken worker's IsCancelled check sees it.
        job.Status.store(kImportCancelled);
        job.AnswerSemaphore.Post();
        task.Cancel();
        return;
    }
    job.AnswerSemaphore.Post();
}

}  // namespace dorvane
