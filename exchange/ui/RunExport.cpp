/*
 * Runs one export on an ExportThread behind the modal progress dialog, which returns only after
 * the thread has ended, then reads the thread's result and turns it into an outcome code and at
 * most one message box.
 */
#include "exchange/ui/RunExport.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "exchange/CardExport.h"
#include "exchange/ui/ProgressDialog.h"

namespace dorvane {

int RunExport(wxWindow* parent, const wxString& path, int encoding, CardDatabase* database,
              bool includeScheduling, bool delimited, wxChar delimiter) {
    ExportThread thread(path, encoding, database, includeScheduling, delimited, delimiter);
    // A thread that cannot start ends the export as failed at once.
    thread.Start();
    const int shown = RunProgressDialog(parent, "Exporting...", thread);

    const ExportResult& result = thread.GetResult();
    // A cancel from the dialog and a cancel recorded in the result both end here without a box.
    if (shown == wxID_CANCEL || result.cancel) return kExportCancelled;
    if (result.error) {
        // A failure without text still returns kExportFailed, only silently.
        if (!result.errorText.empty()) {
            wxMessageDialog box(parent, result.errorText, "Export Failed", wxOK | wxCENTRE);
            box.ShowModal();
        }
        return kExportFailed;
    }
    // The count is the result's position, read after the thread has ended.
    wxMessageDialog box(parent, wxString::Format("%i Records Exported", result.position.load()),
                        "Export Complete", wxOK | wxCENTRE);
    box.ShowModal();
    return kExportWritten;
}

}  // namespace dorvane
