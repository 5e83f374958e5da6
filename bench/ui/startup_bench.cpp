// Start-up of the main window until its first idle event, on a database of
// 100,000 cards in one category, next to the same on an empty database and
// to the parts it is made of: opening the file, the notification that loads
// the views, and a bare SQLite run of the list's query. Needs a display:
// run with xvfb-run -a.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <wx/filename.h>

#include "bench/BenchFiles.h"
#include "bench/ui/GuiBench.h"
#include "shell/DatabasePlace.h"
#include "shell/ui/DorvaneFrame.h"
#include "shell/ui/OpenDatabase.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"

using namespace dorvane;

namespace {

constexpr int kCards = 100'000;

// Folders holding a full and an empty database, made once.
struct Databases {
    wxString full;
    wxString empty;

    Databases() {
        full = wxString::FromUTF8(bench::TempDir() + "/full");
        empty = wxString::FromUTF8(bench::TempDir() + "/empty");
        wxString error;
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

BENCHMARK(BM_StartUp100k)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartUpEmpty)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenDatabase100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Notify100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRowIdQuery100k)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv, [] { Shared(); });
}
