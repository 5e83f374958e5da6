#pragma once
// The program's entry, shared by the program users run and the one built
// for the tests that run it, so that both start the same way.
namespace dorvane {

class AppWatcher;

// Makes toolkit assertions go to the error stream, then runs the
// application to its end. A start-up that ended on purpose (an option done,
// help shown, another instance running) leaves the exit status it chose
// instead of the toolkit's failure. The watcher, if any, is told of the
// application's notable moments.
int RunDorvane(int argc, char** argv, AppWatcher* watcher = nullptr);

}  // namespace dorvane
