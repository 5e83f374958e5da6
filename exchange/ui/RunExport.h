#pragma once
// Runs one file export on a worker thread behind the progress dialog and
// shows its outcome.
#include <wx/string.h>

class wxWindow;

namespace dorvane {

class CardDatabase;

enum RunExportOutcome : int {
    kExportWritten = 0,
    kExportFailed = -1,
    kExportCancelled = 1,
};

// "%i Records Exported" under "Export Complete" when the file was written;
// the failure's text under "Export Failed" when it was not; nothing after a
// cancel. encoding: kEncodingUtf8, kEncodingUtf16BE, else UTF-16LE.
int RunExport(wxWindow* parent, const wxString& path, int encoding, CardDatabase* database,
              bool includeScheduling, bool delimited, wxChar delimiter);

}  // namespace dorvane
