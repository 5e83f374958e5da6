#pragma once
// Lets the tests that run the built program watch it; only the program
// built for them holds it.
//
// When the environment variable DORVANE_TEST_EVENTS names a file, notable
// moments are appended to it one line each ("ready" once the main window
// first idles, "raise" for each raise request of a second start), every
// message box is written down as "modal <caption>|<message>" and answered
// with OK instead of waiting for a user, and any other modal dialog is
// noted as "dialog <title>" and runs as usual.
//
// When DORVANE_TEST_ASSERTION is set, one of the toolkit's own checks fails
// once the main window first idles, before "ready" is noted: what the
// program does with a toolkit assertion can be seen through its real start.
//
// Without either variable the program runs as the one users run.
#include "shell/ui/DorvaneApp.h"

namespace dorvane::testhook {

// Reads the variables; call once, before the application runs. The watcher
// lives to the end of the process.
AppWatcher* InstallTestHooks();

}  // namespace dorvane::testhook
