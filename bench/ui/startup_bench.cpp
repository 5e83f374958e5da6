// Start-up of the main window until its first idle event, on a database of
// 100,000 cards in one category, next to the same on an empty database and
// to the parts it is made of: opening the file, the notification that loads
// the views, and a bare SQLite run of the list's query. Also on 500,000
// cards all due, where the study view's first choice reads the due rows,
// next to the same start-up as before the rows were kept (argument 0). Then the whole
// program as a user starts it: the program built for tests (the same
// program with the test hook) run as a process until it first idles (it
// notes "ready" through its hook), on the same two
// databases, next to the same program run only to print its usage (process,
// libraries, toolkit and display, no window). Needs a display: run with
// xvfb-run -a from the build folder's bench/ folder or anywhere else.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/splash.h>

#include "bench/BenchFiles.h"
#include "bench/StudyBench.h"
#include "bench/ui/GuiBench.h"
#include "shell/DatabasePlace.h"
#include "shell/ui/DorvaneApp.h"
#include "shell/ui/DorvaneFrame.h"
#include "shell/ui/OpenDatabase.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"

using namespace dorvane;

extern char** environ;

namespace {

constexpr int kCards = 100'000;
constexpr int kDueCards = 500'000;
constexpr std::int64_t kNow = 1'700'000'000;

// Folders holding a full, an empty and a due database, made once.
struct Databases {
    wxString full;
    wxString empty;
    wxString due;

    Databases() {
        full = wxString::FromUTF8(bench::TempDir() + "/full");
        empty = wxString::FromUTF8(bench::TempDir() + "/empty");
        due = wxString::FromUTF8(bench::TempDir() + "/due");
        wxString error;
        std::unique_ptr<CardDatabase> dueDb = OpenDatabaseIn(due, error);
        if (!dueDb || dueDb->CategoryInsert("Default") != 0) std::abort();
        SetNowForTesting(kNow);
        bench::AddDueForwardCards(*dueDb, 0, kDueCards, kNow);
        dueDb.reset();
        std::unique_ptr<CardDatabase> db = OpenDatabaseIn(full, error);
        if (!db || !OpenDatabaseIn(empty, error) || db->CategoryInsert("Default") != 0) std::abort();
        std::uint32_t seed = 777;
        auto word = [&seed](int letters) {
            wxString text;
            for (int i = 0; i < letters; ++i) {
                seed = seed * 1664525u + 1013904223u;
                text += static_cast<char>('a' + (seed >> 24) % 26);
            }
            return text;
        };
        CardDatabase::Transaction transaction(*db);
        for (int i = 0; i < kCards; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            card.CategoryId = 0;
            card.IntroductionOrder = i;
            card.Front = word(6) + " " + word(5);
            card.Back = word(7) + " " + word(8);
            if (db->InsertFlashCard(card) != 0) std::abort();
        }
        if (transaction.Commit() != 0) std::abort();
    }
};

const Databases& Shared() {
    static const Databases* databases = new Databases;
    return *databases;
}

void UseFolder(const wxString& folder) {
    WriteConfigString(kDatabasePathKey, folder);
    WriteConfigString("CurrentCategory", "Default");
    // Every start is a first start: no stored geometry or column widths.
    OpenConfig()->DeleteEntry("DorvaneFramePosition");
}

// From the constructor to the first idle event of the shown window.
void StartUp(benchmark::State& state, const wxString& folder) {
    UseFolder(folder);
    for (auto _ : state) {
        DorvaneFrame* frame = bench::ShowUntilFirstIdle<DorvaneFrame>(
            [] { return new DorvaneFrame(nullptr, DorvaneFrame::kWindowId, "Dorvane"); });
        state.PauseTiming();
        if (!frame->GetDatabase()) state.SkipWithError("no database");
        frame->Destroy();
        bench::Pump();
        state.ResumeTiming();
    }
}

void BM_StartUp100k(benchmark::State& state) { StartUp(state, Shared().full); }
void BM_StartUpEmpty(benchmark::State& state) { StartUp(state, Shared().empty); }
void BM_StartUp500kDue(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    StartUp(state, Shared().due);
}

// The part that opens the file and prepares every statement.
void BM_OpenDatabase100k(benchmark::State& state) {
    UseFolder(Shared().full);
    for (auto _ : state) {
        std::unique_ptr<CardDatabase> db = OpenDatabase();
        benchmark::DoNotOptimize(db.get());
    }
}

// The start-up's notification on a standing window: the caption and the
// card list reload (the list reads 100,000 ROWIDs).
void BM_Notify100k(benchmark::State& state) {
    UseFolder(Shared().full);
    auto* frame = new DorvaneFrame(nullptr, DorvaneFrame::kWindowId, "Dorvane");
    frame->Show();
    bench::Pump();
    for (auto _ : state) {
        frame->GetDatabase()->NotifyObservers();
    }
    frame->Destroy();
    bench::Pump();
}

// Baseline: the list's query in bare SQLite, on a connection of its own.
void BM_BareRowIdQuery100k(benchmark::State& state) {
    const std::string path = (Shared().full + "/" + kDatabaseFileName).ToStdString();
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT ROWID FROM Cards WHERE CategoryId = ?1 ORDER BY IntroductionOrder", -1, &stmt,
                       nullptr);
    std::vector<std::int64_t> rows;
    for (auto _ : state) {
        rows.clear();
        sqlite3_bind_int(stmt, 1, 0);
        while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(stmt, 0));
        sqlite3_reset(stmt);
    }
    if (rows.size() != kCards) state.SkipWithError("wrong row count");
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
}

// The splash step of the start-up: the picture loaded from beside the
// program, its window made as the start-up makes it and painted once.
void BM_Splash(benchmark::State& state) {
    const wxString picture = wxFileName(wxString::FromUTF8(DORVANE_PROGRAM)).GetPath() + "/splash.png";
    for (auto _ : state) {
        wxBitmap bitmap;
        if (!bitmap.LoadFile(picture, wxBITMAP_TYPE_PNG)) {
            state.SkipWithError("no splash.png beside the program");
            break;
        }
        auto* splash = new wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                                          DorvaneApp::kSplashMilliseconds, nullptr, -1, wxDefaultPosition,
                                          wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
        wxTheApp->Yield();
        state.PauseTiming();
        splash->Destroy();
        bench::Pump();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartUp100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartUpEmpty)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartUp500kDue)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenDatabase100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Notify100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRowIdQuery100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Splash)->Unit(benchmark::kMillisecond);

// The program built for tests, started as a user starts it, with its events
// noted in a file of the run's own and every other output dropped.
class Program {
public:
    explicit Program(const std::vector<std::string>& args) {
        std::vector<std::string> words{DORVANE_PROGRAM};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::remove(EventFile().c_str());
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&mPid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) mPid = -1;
        posix_spawn_file_actions_destroy(&quiet);
    }

    bool Started() const { return mPid > 0; }

    // Waits (polling finely) until the program notes that it first idled;
    // false when it ended before.
    bool WaitUntilReady() const {
        for (;;) {
            std::ifstream events(EventFile());
            std::string line;
            while (std::getline(events, line))
                if (line == "ready") return true;
            if (waitpid(mPid, nullptr, WNOHANG) == mPid) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    int WaitUntilEnded() {
        int status = 0;
        waitpid(mPid, &status, 0);
        mPid = -1;
        return status;
    }

    void Kill() {
        if (mPid <= 0) return;
        kill(mPid, SIGTERM);
        WaitUntilEnded();
    }

    static const std::string& EventFile() {
        static const std::string file = bench::TempDir() + "/events";
        return file;
    }

private:
    pid_t mPid = -1;
};

using Clock = std::chrono::steady_clock;

// From starting the process to its first idle event; the program is ended
// (outside the timing) before the next start.
void ProgramStartUp(benchmark::State& state, const wxString& folder) {
    UseFolder(folder);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Program program({});
        if (!program.Started() || !program.WaitUntilReady()) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        program.Kill();
    }
}

void BM_ProgramStartUp100k(benchmark::State& state) { ProgramStartUp(state, Shared().full); }
void BM_ProgramStartUp500kDue(benchmark::State& state) { ProgramStartUp(state, Shared().due); }
void BM_ProgramStartUpEmpty(benchmark::State& state) { ProgramStartUp(state, Shared().empty); }

// Baseline: the program started only to print its usage and end.
void BM_ProgramUsageOnly(benchmark::State& state) {
    for (auto _ : state) {
        Program program({"--help"});
        if (!program.Started() || program.WaitUntilEnded() != 0) state.SkipWithError("--help failed");
    }
}

BENCHMARK(BM_ProgramStartUp100k)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ProgramStartUpEmpty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ProgramStartUp500kDue)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ProgramUsageOnly)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // The programs started here look for their running instance in a
    // runtime folder of the run's own, never the user's.
    const std::string runtime = bench::TempDir() + "/runtime";
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("DORVANE_TEST_EVENTS", Program::EventFile().c_str(), 1);
    return bench::RunGuiBenchmarks(argc, argv, [] { Shared(); });
}
