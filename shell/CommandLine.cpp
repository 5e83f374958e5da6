/*
 * Registers the program's two options on a wxWidgets command-line parser and picks the start
 * action from what was parsed. It writes one-line terminal messages for a refused browse URL or a
 * missing display, and maps outcomes to exit statuses. A start-up status given to
 * SetStartExitStatus is kept in a function-local static until GetStartExitStatus reads it. Reading
 * does not clear it, so every later read returns the same value.
 */
#include "shell/CommandLine.h"

#include <optional>

#include <wx/cmdline.h>

#include "exchange/ImportJob.h"
#include "shell/BrowserCommand.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

// The optional is built on the first call and stays empty until a status is set; setting it again
// replaces the earlier value.
std::optional<int>& StartExitStatus() {
    static std::optional<int> status;
    return status;
}

// A text from outside as one line of a terminal message: cut, with its
// control characters escaped.
wxString OneLineShownName(const wxString& text) {
    wxString shown = ShownName(text);
    // The breaks a box would need; a control character in the text itself
    // is escaped already, so every line feed left is one of them.
    shown.Replace("\n", "");
    return shown;
}

}  // namespace

void AddProgramOptions(wxCmdLineParser& parser) {
    // The wxCMD_LINE_NONE entry ends the table, which is how SetDesc finds where the options stop.
    static const wxCmdLineEntryDesc kOptions[] = {
        {wxCMD_LINE_OPTION, nullptr, kImportOption, "imports the specified file, then exits",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, kBrowseOption, "uses the default browser to open the specified URL",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    parser.SetDesc(kOptions);
}

StartAction ChooseStartAction(const wxCmdLineParser& parser, wxString& value) {
    // Import is checked first, so a line with both options runs only the import and the browse
    // value is never read; value holds the text of whichever option matched.
    if (parser.Found(kImportOption, &value)) return StartAction::Import;
    if (parser.Found(kBrowseOption, &value)) return StartAction::Browse;
    return StartAction::OpenWindow;
}

bool RefuseBrowseUrl(const wxString& url, std::FILE* err) {
    // Only a URL that LooksLikeAnOption is refused; any other URL returns false with nothing
    // written to err.
    if (!LooksLikeAnOption(url)) return false;
    const wxString line = "Dorvane: the URL \"" + OneLineShownName(url) +
                          "\" is not opened: it begins with \"-\", which a browser would take for one of its "
                          "options.\n";
    // Written as UTF-8 whatever the locale.
    std::fputs(line.utf8_str().data(), err);
    return true;
}

void TellNoDisplay(const char* display, std::FILE* err) {
    // A null DISPLAY and an empty one both take the second text; only a non-empty value is quoted.
    const wxString where = display && *display
                               ? "the display \"" + OneLineShownName(wxString::FromUTF8(display)) + "\" cannot be opened"
                               : wxString("no display is set (DISPLAY is empty)");
    const wxString line = "Dorvane: no window can be shown: " + where + ". Dorvane needs a graphical desktop.\n";
    std::fputs(line.utf8_str().data(), err);
}

int ImportExitStatus(bool databaseOpened, int importStatus) {
    // Both conditions must hold: for example, an open database with a job that ended in any status
    // other than kImportDone still exits with 1.
    return databaseOpened && importStatus == kImportDone ? kExitSuccess : kExitFailure;
}

int BrowseExitStatus(bool launched) { return launched ? kExitSuccess : kExitFailure; }

void SetStartExitStatus(int status) { StartExitStatus() = status; }

bool GetStartExitStatus(int& status) {
    // The status argument is left untouched when none was set.
    if (!StartExitStatus()) return false;
    status = *StartExitStatus();
    return true;
}

}  // namespace dorvane
