// Program entry: the toolkit runs the application; a start-up that ended on
// purpose (an option done, help shown, another instance running) leaves the
// exit status it chose instead of the toolkit's failure.
#include <wx/app.h>

#include "shell/AssertionLog.h"
#include "shell/CommandLine.h"
#include "shell/ui/DorvaneApp.h"

wxIMPLEMENT_APP_NO_MAIN(dorvane::DorvaneApp);

int main(int argc, char** argv) {
    dorvane::LogToolkitAssertions();
    const int result = wxEntry(argc, argv);
    int status = 0;
    return dorvane::GetStartExitStatus(status) ? status : result;
}
