#include "shell/CommandLine.h"

#include <optional>

#include <wx/cmdline.h>

#include "exchange/ImportJob.h"

namespace dorvane {
namespace {

std::optional<int>& StartExitStatus() {
    static std::optional<int> status;
    return status;
}

}  // namespace

void AddProgramOptions(wxCmdLineParser& parser) {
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
    if (parser.Found(kImportOption, &value)) return StartAction::Import;
    if (parser.Found(kBrowseOption, &value)) return StartAction::Browse;
    return StartAction::OpenWindow;
}

int ImportExitStatus(bool databaseOpened, int importStatus) {
    return databaseOpened && importStatus == kImportDone ? kExitSuccess : kExitFailure;
}

int BrowseExitStatus(bool launched) { return launched ? kExitSuccess : kExitFailure; }

void SetStartExitStatus(int status) { StartExitStatus() = status; }

bool GetStartExitStatus(int& status) {
    if (!StartExitStatus()) return false;
    status = *StartExitStatus();
    return true;
}

}  // namespace dorvane
