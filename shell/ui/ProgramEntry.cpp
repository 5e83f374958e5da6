#include "shell/ui/ProgramEntry.h"

#include <wx/app.h>
#include <wx/build.h>

#include "shell/AssertionLog.h"
#include "shell/CommandLine.h"
#include "shell/ToolkitStartLog.h"
#include "shell/ui/DorvaneApp.h"

namespace dorvane {

int RunDorvane(int argc, char** argv, AppWatcher* watcher) {
    LogToolkitAssertions();
    // A program built against other toolkit headers than the library's
    // would fail in ways far harder to tell.
    wxApp::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Dorvane");
    LogToolkitStartToStandardError();
    wxApp::SetInstance(new DorvaneApp(watcher));
    const int result = wxEntry(argc, argv);
    int status = 0;
    return GetStartExitStatus(status) ? status : result;
}

}  // namespace dorvane
