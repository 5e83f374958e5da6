#pragma once
// Making a folder with its missing parents when other processes may be
// making the same folders at the same moment (two first starts of a fresh
// account).
#include <wx/string.h>

namespace dorvane {

// Makes dir and every missing parent with the given mode. A folder that
// exists, whoever made it and when, is success; anything else in the way
// (a file, no permission) is failure, with errno telling why. Silent: the
// caller says what went wrong. An empty name makes nothing and succeeds.
bool MakeFolderPath(const wxString& dir, int mode);

}  // namespace dorvane
