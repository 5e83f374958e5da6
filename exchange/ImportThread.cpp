/*
 * Runs one import on a worker thread. Entry hands the settings kept at construction and the shared
 * ImportJob to CheckAndImportCardFile. The progress dialog polls the job's progress and the done
 * flag from the GUI thread, and HandleRequest passes the job's pending question to
 * HandleImportRequest there.
 */
#include "exchange/ImportThread.h"

#include <wx/intl.h>

#include "exchange/CardImport.h"

namespace dorvane {

ImportThread::ImportThread(const wxString& fileName, CardDatabase* database, bool ask,
                           bool delimited, wxChar delimiter, std::set<wxString>* categoryNames)
    : mAsk(ask),
      mDelimited(delimited),
      mDelimiter(delimiter),
      mFileName(fileName),
      mDatabase(database),
      mCategoryNames(categoryNames) {}

ImportThread::~ImportThread() {
    // The worker uses this object's data; it must end before the data goes.
    if (WasStarted() && !IsDone()) mJob.RequestCancel();
    WaitForEnd();
}

wxThread::ExitCode ImportThread::Entry() {
    const wxString failure = RunWorkerBody(
        [this] { CheckAndImportCardFile(mFileName, mDatabase, &mJob, mAsk, mDelimited, mDelimiter, mCategoryNames); });
    // An exception that escaped the body becomes the job's failure here. mDone is set only after
    // that, so a poller that sees done also sees the failure.
    if (!failure.empty()) mJob.Fail(failure, -1);
    mDone = true;
    return 0;
}

int ImportThread::GetPosition() {
    // Progress in 0..1 is scaled onto the 0..1000 gauge range; for example, 0.25 reads as 250.
    return static_cast<int>(mJob.Progress.load() * 1000.0f);
}

void ImportThread::Cancel() {
    mJob.RequestCancel();
    WaitForEnd();
}

void ImportThread::HandleRequest(wxWindow* parent) {
    HandleImportRequest(mJob, parent, mQuestions, *this);
}

void ImportThread::OnStartFailed() {
    mJob.Fail(_("The import could not be started."), -1);
    mDone = true;
}

}  // namespace dorvane
