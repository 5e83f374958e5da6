// Import and export of 100,000 cards with their schedules against plain
// SQLite: the import of a tab-delimited UTF-8 file (check pass and import
// pass) against inserting the same rows in one transaction, and the exports
// (DVX UTF-16LE, delimited UTF-8) against one SELECT of every row. Before the
// timed runs, the peak memory of an import of 10,000 and of 100,000 cards is
// measured in child processes: streaming keeps it flat.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <wx/init.h>

#include "exchange/CardExport.h"
#include "exchange/CardImport.h"
#include "exchange/TextConv.h"
#include "store/CardDatabase.h"
#include "BenchCards.h"
#include "BenchFiles.h"
#include "BenchMain.h"

using namespace dorvane;

namespace {

constexpr int kCards = 100'000;

using bench::CardFile;
using bench::FreshPath;
using bench::ImportFile;
using bench::MakeRow;
using bench::PlainInsert;
using bench::Row;
using bench::TempDir;

// ------------------------------------------------------------------ import

void BM_Import(benchmark::State& state) {
    const std::string file = CardFile(kCards);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = FreshPath("import");
        state.ResumeTiming();
        ImportFile(file, path);
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

// The floor: the same rows, already parsed, bound as UTF-8 and inserted in
// one transaction into a fresh file with the store's schema and indexes.
void BM_PlainInsertBaseline(benchmark::State& state) {
    std::vector<Row> rows;
    rows.reserve(kCards);
    for (int i = 0; i < kCards; ++i) rows.push_back(MakeRow(i));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = FreshPath("plain");
        {
            CardDatabase schema;
            if (schema.Open(wxString::FromUTF8(path)) != 0) std::abort();
        }
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
        state.ResumeTiming();
        PlainInsert(db, rows);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

// ------------------------------------------------------------------ export

const std::string& FilledPath() {
    static const std::string path = [] {
        const std::string p = FreshPath("filled");
        ImportFile(CardFile(kCards), p);
        return p;
    }();
    return path;
}

void ExportBench(benchmark::State& state, int encoding, bool delimited) {
    CardDatabase db;
    if (db.Open(wxString::FromUTF8(FilledPath())) != 0) std::abort();
    const wxString target = wxString::FromUTF8(TempDir() + "/export.txt");
    for (auto _ : state) {
        ExportResult result;
        if (ExportToFile(target, encoding, &db, true, delimited, '\t', &result) != 0) std::abort();
        if (result.position.load() != kCards) std::abort();
    }
    state.SetItemsProcessed(state.iterations() * kCards);
}

void BM_ExportDvxUtf16LE(benchmark::State& state) { ExportBench(state, kEncodingUtf16LE, false); }
void BM_ExportDelimitedUtf8(benchmark::State& state) { ExportBench(state, kEncodingUtf8, true); }

// The floor: one SELECT of every row and column that the export reads.
void BM_PlainSelectBaseline(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open(FilledPath().c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT CardId, Front, Back, CategoryId, Author, Chapter, IntroductionOrder, ForwardX, "
                           "ReverseX, Notes, Introduced, LastReview, LastScore, ReviewInterval, Difficulty, ERC, "
                           "RIntroduced, RLastReview, RLastScore, RReviewInterval, RDifficulty, RERC FROM Cards",
                           -1, &s, nullptr) != SQLITE_OK)
        std::abort();
    for (auto _ : state) {
        std::size_t read = 0, bytes = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int n = 0; n < 22; ++n) {
                if (sqlite3_column_type(s, n) == SQLITE_TEXT) {
                    benchmark::DoNotOptimize(sqlite3_column_text16(s, n));
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes16(s, n));
                } else {
                    benchmark::DoNotOptimize(sqlite3_column_int64(s, n));
                }
            }
            ++read;
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(bytes);
        if (read != kCards) std::abort();
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kCards);
}

BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainInsertBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportDvxUtf16LE)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportDelimitedUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSelectBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

// ------------------------------------------------------------------ memory

long StatusKilobytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    }
    return -1;
}

// Growth of the peak resident size over an import of count cards, measured
// in a child process so that each import starts from the same footprint.
long ImportPeakGrowthKilobytes(int count) {
    const std::string file = CardFile(count);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const long before = StatusKilobytes("VmRSS:");
        ImportFile(file, FreshPath("memory"));
        const long growth = StatusKilobytes("VmHWM:") - before;
        if (write(pipeFds[1], &growth, sizeof growth) != sizeof growth) _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    long growth = -1;
    if (read(pipeFds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    close(pipeFds[0]);
    waitpid(child, nullptr, 0);
    return growth;
}

}  // namespace

int main(int argc, char** argv) {
    return dorvane::bench::RunBenchmarks(argc, argv, [] {
        std::printf("import peak memory growth: %ld KiB for 10,000 cards, %ld KiB for 100,000 cards\n",
                    ImportPeakGrowthKilobytes(10'000), ImportPeakGrowthKilobytes(100'000));
        std::fflush(stdout);
    });
}
