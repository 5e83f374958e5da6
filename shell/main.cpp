// Program entry. The main window comes with the application shell; until
// then the program starts, says so and stops.
#include <cstdio>

#include <wx/app.h>

#include "store/ConfigStore.h"

class DorvaneApp : public wxApp {
public:
    bool OnInit() override {
        SetVendorName(dorvane::kVendorName);
        SetAppName(dorvane::kAppName);
        std::fputs("Dorvane: the main window is not part of this build yet.\n", stdout);
        return true;
    }
    int OnRun() override { return 0; }
};

wxIMPLEMENT_APP(DorvaneApp);
