#pragma once
// The main window as the program builds it, on a database folder of its own
// in the test's temporary home and with no stored settings; the program's
// pictures and user guide are found from the resources folder, as the
// program finds them beside itself.
#include <memory>

#include <wx/filefn.h>

#include "shell/DatabasePlace.h"
#include "shell/ui/DorvaneFrame.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"

namespace dorvane::test {

class FrameFixture : public testing::Test {
protected:
    void SetUp() override {
        mDataDir = wxString::FromUTF8(MakeTempDir("frame"));
        auto config = OpenConfig();
        config->DeleteAll();
        config->Write(kDatabasePathKey, mDataDir);
        config.reset();
        mWorkingDir = wxGetCwd();
        wxSetWorkingDirectory(DORVANE_RESOURCES_DIR);
    }

    void TearDown() override {
        if (mFrame) mFrame->Destroy();
        PumpEvents();
        wxSetWorkingDirectory(mWorkingDir);
    }

    DorvaneFrame* Open() {
        mFrame = new DorvaneFrame(nullptr, DorvaneFrame::kWindowId, "Dorvane");
        mFrame->Show();
        PumpEvents();
        return mFrame;
    }

    // A second connection to the window's file, as another process would
    // hold; also the way to fill the file before the window opens it.
    std::unique_ptr<CardDatabase> OpenSameFile() {
        wxString error;
        std::unique_ptr<CardDatabase> database = OpenDatabaseIn(mDataDir, error);
        EXPECT_TRUE(database) << error;
        return database;
    }

    wxString mDataDir;
    wxString mWorkingDir;
    DorvaneFrame* mFrame = nullptr;
};

}  // namespace dorvane::test
