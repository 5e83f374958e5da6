#pragma once
// The application: names the program to the settings, handles the command
// line, keeps one instance per user, picks the folder the program's files
// are found in, shows the splash and opens the main window.
#include <memory>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/snglinst.h>
#include <wx/weakref.h>

class wxSplashScreen;
class wxTopLevelWindow;

namespace dorvane {

class InstanceServer;

class DorvaneApp : public wxApp {
public:
    static constexpr int kSplashMilliseconds = 2500;

    DorvaneApp();
    ~DorvaneApp() override;

    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool OnCmdLineError(wxCmdLineParser& parser) override;

    // Brings the main window to the front, restored when minimised; before
    // the window exists it does nothing.
    void RaiseMainWindow();
    wxFrame* GetMainWindow() const { return mMainWindow.get(); }

private:
    // True when another instance runs; it has then been asked to raise its
    // window.
    bool HandOverToRunningInstance();
    void ChooseWorkingDirectory(wxString& splashPath);
    // The splash, or null when there is none to show.
    wxSplashScreen* ShowSplash(const wxString& splashPath);

    wxWeakRef<wxFrame> mMainWindow;
    std::unique_ptr<InstanceServer> mInstanceServer;
    std::unique_ptr<wxSingleInstanceChecker> mInstanceChecker;
};

// The splash goes when the window closes: a window closed during the
// splash's time leaves nothing behind on the screen, and the program ends at
// once instead of when the splash's time runs out. A null splash is ignored.
void CloseSplashWithWindow(wxSplashScreen* splash, wxTopLevelWindow* window);

}  // namespace dorvane

wxDECLARE_APP(dorvane::DorvaneApp);
