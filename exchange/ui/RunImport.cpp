/*
 * Starts an ImportThread that asks its questions through the default dialogs, runs the progress
 * dialog until the thread has ended, then reports the job's final status. On success it shows the
 * counts of inserted, merged and ignored cards with the elapsed time; on failure it shows the
 * job's message with its line number.
 */
#include "exchange/ui/RunImport.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "exchange/ImportThread.h"
#include "exchange/ui/ImportQuestionDialogs.h"
#include "exchange/ui/ProgressDialog.h"
#include "store/Clock.h"
#include "store/TextHelpers.h"

namespace dorvane {

int RunImport(wxWindow* parent, const wxString& fileName, CardDatabase* database, bool ask,
              bool delimited, wxChar delimiter, std::set<wxString>* categoryNames) {
    // Taken before the thread is built, so the time shown includes waiting for the database and
    // for answers to questions.
    const wxDateTime start = Now();
    ImportThread thread(fileName, database, ask, delimited, delimiter, categoryNames);
    thread.SetQuestions(&DefaultImportQuestions());
    // A thread that cannot start ends the job as failed; the dialog then ends
    // at its first poll and the failure is shown below.
    thread.Start();

    const int shown = RunProgressDialog(parent, "Importing...", thread);

    const ImportJob& job = thread.GetJob();
    const int status = job.GetStatus();
    // After a cancel no box is shown and the status is returned as the job left it.
    if (shown == wxID_CANCEL) return status;

    const wxDateTime end = Now();
    const float elapsed = static_cast<float>((end - start).GetSeconds().ToDouble());
    float value = 0.0f;
    int unit = 0;
    ChooseIntervalUnit(elapsed, value, unit);

    if (status == kImportDone) {
        // With no parent, success is returned without a box.
        if (!parent) return status;
        wxMessageDialog box(parent,
                            wxString::Format("%i Records Inserted\n%i Records Merged\n%i Duplicates Ignored\n%.2f %s",
                                             job.InsertedCount, job.MergedCount, job.DuplicateCount,
                                             value, IntervalUnitNames(unit)),
                            "Import Complete", wxOK | wxCENTRE);
        box.ShowModal();
    } else if ((status == kImportRunning || status == kImportFailed) && !job.Message.empty()) {
        wxMessageDialog box(parent, FormatImportFailure(job.Message, job.LineNumber), "Import Failed",
                            wxOK | wxCENTRE);
        box.ShowModal();
    }
    return status;
}

}  // namespace dorvane
