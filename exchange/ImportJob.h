#pragma once
// The state that an import's worker thread and the GUI thread share, and the
// handshake by which the worker puts a question to the user.
#include <atomic>
#include <cstdint>

#include <wx/string.h>
#include <wx/thread.h>

#include "exchange/FileIdentity.h"
#include "store/FlashCard.h"

class wxWindow;

namespace dorvane {

class ProgressTask;

enum ImportStatus : int {
    kImportRunning = 0,
    kImportDone = 1,
    kImportCancelled = 2,
    kImportFailed = 3,
};

enum ImportRequestKind : int {
    MergeRequest = 0,
    NewCategoryRequest = 1,
};

enum ImportMergePolicy : int {
    kMergeAsk = 0,
    kMergeKeepDatabase = 1,
    kMergeTakeImported = 2,
};

struct ImportJob {
    // 0 running, 1 done, 2 cancelled, 3 failed. Both threads write it, so it
    // only changes through SetStatus/Fail (which never leave "cancelled") and
    // RequestCancel.
    std::atomic<int> Status{kImportRunning};
    std::int32_t DuplicateCount = 0;
    std::int32_t MergedCount = 0;
    std::int32_t InsertedCount = 0;
    wxString Message;
    std::int32_t LineNumber = -1;
    std::atomic<float> Progress{0.0f};  // fraction of the file read, 0 to 1
    // True while the worker waits for another program to let go of the
    // database, for the progress dialog to say so.
    std::atomic<bool> WaitingForDatabase{false};

    wxSemaphore RequestSemaphore{0, 0};  // posted by the worker: a question waits
    wxSemaphore AnswerSemaphore{0, 0};   // posted by the GUI thread: answered

    std::int32_t RequestKind = -1;
    std::int32_t MergePolicy = kMergeTakeImported;
    FlashCard DatabaseCard;
    FlashCard ImportedCard;
    FlashCard MergedCard;
    std::uint32_t ImportedAttributes = 0;
    bool YesToAll = false;
    wxString CategoryName;

    // What the check pass went through, for the import pass to rely on: the
    // file as the check pass read it, and the store's data version before
    // it began (another copy of the program may write in between). The
    // import pass checks the file again itself when either is missing or
    // the store has changed since.
    bool HasCheckedFile = false;
    FileIdentity CheckedFile;
    bool HasCheckedStore = false;
    std::int64_t CheckedDataVersion = 0;

    int GetStatus() const { return Status.load(); }
    bool IsCancelled() const { return GetStatus() == kImportCancelled; }
    // Sets the status unless the user has cancelled; true when it was set.
    bool SetStatus(int status);
    // Status failed with the message and line, unless the user has cancelled.
    void Fail(const wxString& message, int line);
    // The worker saw the cancel: the message "Cancelled" at that line.
    void NoteCancelled(int line);
    // GUI thread: the user cancelled. Also wakes a worker that waits for an
    // answer whose question the poll has not taken yet.
    void RequestCancel();
};

// How a failure is shown: "message\nLine Number: line"; a failure that
// concerns no line of the file (the file cannot be opened, the database
// cannot be read) is the message alone.
wxString FormatImportFailure(const wxString& message, int line);

// Worker side of the question handshake: the question is already written into
// the job. Posts the request and blocks until the GUI thread answers. 0 with
// the answer in the job, or -1 when the import must stop (the job then says
// failed or cancelled).
int WaitForGuiAnswer(ImportJob* job, int line);

// What the GUI shows for the worker's questions (the dialogs live with the
// windows; the worker side needs none).
class ImportQuestions {
public:
    virtual ~ImportQuestions() = default;
    // wxID_YES (yesToAll set when the user chose "Yes to All"), wxID_CANCEL,
    // or any other id for a box that ended otherwise.
    virtual int AskNewCategory(wxWindow* parent, const wxString& name, bool& yesToAll) = 0;
    // wxOK with the merged card and the always mode (0 none, 1 always keep the
    // imported version, 2 always keep the database version), wxCANCEL, or any
    // other result.
    virtual int AskMerge(wxWindow* parent, const FlashCard& database, const FlashCard& imported,
                         FlashCard& merged, int& alwaysMode) = 0;
};

// GUI side of the handshake, run at every poll: when the worker has posted a
// question, asks it through questions (none: the question counts as answered
// unchanged), writes the answer and wakes the worker; a "Cancel" answer
// cancels the task. Whatever the answer, the worker is woken.
void HandleImportRequest(ImportJob& job, wxWindow* parent, ImportQuestions* questions,
                         ProgressTask& task);

}  // namespace dorvane
