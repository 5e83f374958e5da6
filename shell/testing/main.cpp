// The program built for the tests that run it: the program users run, with
// the hook that lets a test watch it.
#include "shell/testing/TestHooks.h"
#include "shell/ui/ProgramEntry.h"

int main(int argc, char** argv) { return dorvane::RunDorvane(argc, argv, dorvane::testhook::InstallTestHooks()); }
