#pragma once
// Where the toolkit's messages go while it starts. The application object
// is made before the toolkit starts, so without this the toolkit would take
// a message box for them, which cannot be made when it found no display:
// GTK then ends the program by a signal without saying why.
#include <vector>

#include <wx/log.h>

namespace dorvane {

class ToolkitStartLog : public wxLog {
public:
    // Writes what it kept to the standard error stream, one line each, unless
    // told to drop it. The toolkit deletes its log target once it has started
    // (or failed to), and the next message then finds the usual target.
    ~ToolkitStartLog() override;

    // The start failed and the program says why in its own words.
    void Drop() { mLines.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    std::vector<wxString> mLines;
};

// Makes a ToolkitStartLog the log target; call before the application
// object is made.
void LogToolkitStartToStandardError();

// The start log, when it is still the log target, drops what it kept.
void DropToolkitStartMessages();

}  // namespace dorvane
