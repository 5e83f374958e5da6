#pragma once
// The frame of a benchmark program that opens windows: a toolkit
// application around the benchmark run, and a window shown until the
// toolkit first has nothing left to do.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/window.h>

#include "bench/BenchFiles.h"
#include "store/ConfigStore.h"

namespace dorvane::bench {

// Makes a window, shows it and handles events until its first idle event;
// returns the window, which the caller destroys.
template <class Window>
Window* ShowUntilFirstIdle(const std::function<Window*()>& make) {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    Window* window = make();
    window->Show();
    // The handler stays bound after this returns: it may touch the loop only
    // until its first call.
    auto idle = std::make_shared<bool>(false);
    window->Bind(wxEVT_IDLE, [&loop, idle](wxIdleEvent& event) {
        event.Skip();
        if (*idle) return;
        *idle = true;
        loop.ScheduleExit();
    });
    loop.Run();
    return window;
}

inline void Pump() {
    for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
}

// The whole program: settings in a temporary folder, the toolkit started
// under the program's names, prepare() (shared fixtures made before any
// timing), then every benchmark named on the command line.
inline int RunGuiBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
    KeepSettingsInTempDir();
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return 2;
    wxTheApp->SetAppName(kAppName);
    wxTheApp->SetVendorName(kVendorName);
    wxTheApp->CallOnInit();
    if (prepare) prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    // The databases made for the run are large.
    RemoveTempDir();
    return 0;
}

}  // namespace dorvane::bench
