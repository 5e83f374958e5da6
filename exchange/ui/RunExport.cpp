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
    auto* dialog = new ProgressDialog(parent, 10030, _("Progress"), wxDefaultPosition,
                                      wxSize(400, 300),
                                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    dialog->SetTitle("Exporting...");
    dialog->SetTask(&thread);
    const int shown = dialog->ShowModal();
    dialog->Destroy();
    // The dialog waits for the worker on both of its ways out; should it have
    // ended any other way, the worker is stopped rather than waited for.
    if (!thread.IsDone()) thread.Cancel();
    thread.WaitForEnd();

    const ExportResult& result = thread.GetResult();
    if (shown == wxID_CANCEL || result.cancel) return kExportCancelled;
    if (result.error) {
        if (!result.errorText.empty()) {
            wxMessageDialog box(parent, result.errorText, "Export Failed", wxOK | wxCENTRE);
            box.ShowModal();
        }
        return kExportFailed;
    }
    wxMessageDialog box(parent, wxString::Format("%i Records Exported", result.position.load()),
                        "Export Complete", wxOK | wxCENTRE);
    box.ShowModal();
    return kExportWritten;
}

}  // namespace dorvane
