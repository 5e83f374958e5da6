// The program users run.
#include "shell/ui/ProgramEntry.h"

int main(int argc, char** argv) { return dorvane::RunDorvane(argc, argv); }
