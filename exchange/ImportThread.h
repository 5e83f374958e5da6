#pragma once
// The worker that runs one import's two passes while the progress dialog
// polls it.
#include <atomic>
#include <set>

#include <wx/string.h>

#include "exchange/ImportJob.h"
#include "exchange/ProgressTask.h"

namespace dorvane {

class CardDatabase;

class ImportThread : public ProgressTask {
public:
    ImportThread(const wxString& fileName, CardDatabase* database, bool ask, bool delimited,
                 wxChar delimiter, std::set<wxString>* categoryNames);
    ~ImportThread() override;

    ExitCode Entry() override;
    int GetMinimum() override { return 0; }
    int GetRange() override { return 1000; }
    int GetPosition() override;
    bool IsDone() override { return mDone.load(); }
    // Marks the job cancelled, wakes a worker that waits for an answer and
    // returns once the thread has ended.
    void Cancel() override;
    void HandleRequest(wxWindow* parent) override;
    bool IsWaitingForDatabase() override { return mJob.WaitingForDatabase.load(); }

    // Who shows the questions (not owned); without one a question counts as
    // answered unchanged.
    void SetQuestions(ImportQuestions* questions) { mQuestions = questions; }

    ImportJob& GetJob() { return mJob; }
    const ImportJob& GetJob() const { return mJob; }

protected:
    void OnStartFailed() override;

private:
    bool mAsk;
    bool mDelimited;
    wxChar mDelimiter;
    wxString mFileName;
    CardDatabase* mDatabase;
    std::atomic<bool> mDone{false};
    ImportJob mJob;
    std::set<wxString>* mCategoryNames;
    ImportQuestions* mQuestions = nullptr;
};

}  // namespace dorvane
