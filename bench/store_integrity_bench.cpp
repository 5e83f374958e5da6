// The check that keeps an import out of a damaged file, on a store of
// 500,000 cards: the store's integrity check against SQLite's own quick
// check run plainly, and a small import into that store (which runs the
// check once) against inserting the same cards plainly. The import of all
// 500,000 cards that fills the store is timed too, for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "exchange/CardImport.h"
#include "store/CardDatabase.h"
#include "BenchCards.h"
#include "BenchFiles.h"
#include "BenchMain.h"

using namespace dorvane;

namespace {

constexpr int kCards = 500'000;
constexpr int kNewCards = 10;

using bench::FreshPath;
using bench::TempDir;

const std::string& FilledPath() {
    static const std::string path = [] {
        const std::string p = FreshPath("filled");
        const std::string file = bench::CardFile(kCards);
        const auto start = std::chrono::steady_clock::now();
        bench::ImportFile(file, p);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("filling the store: import of %d cards %.1f s\n", kCards, took.count());
        return p;
    }();
    return path;
}

// A few cards that the store does not hold yet.
const std::string& NewCardsFile() {
    static const std::string path = [] {
        const std::string p = TempDir() + "/new.txt";
        std::ofstream out(p, std::ios::binary);
        out << "\xEF\xBB\xBF" << "Front\tBack\r\n";
        for (int i = 0; i < kNewCards; ++i) out << "new front " << i << "\tnew back " << i << "\r\n";
        return p;
    }();
    return path;
}

void BM_CheckIntegrity(benchmark::State& state) {
    CardDatabase db;
    if (db.Open(wxString::FromUTF8(FilledPath())) != 0) std::abort();
    for (auto _ : state) {
        if (db.CheckIntegrity() != 0) std::abort();
    }
}

// The floor: SQLite's own quick check on a connection of its own.
void BM_PlainQuickCheckBaseline(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open(FilledPath().c_str(), &db) != SQLITE_OK) std::abort();
    for (auto _ : state) {
        if (sqlite3_exec(db, "PRAGMA quick_check(1)", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    sqlite3_close(db);
}

// A copy of the filled store for each run, made outside the timing.
std::string FilledCopy() {
    const std::string copy = FreshPath("copy");
    std::filesystem::copy_file(FilledPath(), copy);
    return copy;
}

void BM_SmallImportInto500k(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string copy = FilledCopy();
        state.ResumeTiming();
        bench::ImportFile(NewCardsFile(), copy);
        state.PauseTiming();
        std::filesystem::remove(copy);
        state.ResumeTiming();
    }
}

// The floor: the same cards inserted plainly in one transaction.
void BM_PlainSmallInsertBaseline(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const std::string copy = FilledCopy();
        sqlite3* db = nullptr;
        if (sqlite3_open(copy.c_str(), &db) != SQLITE_OK) std::abort();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kNewCards; ++i) {
            const std::string sql = "INSERT INTO Cards (CardId,Front,Back,CategoryId) VALUES ('00000000-0000-4000-8000-" +
                                    std::to_string(100000000000 + i) + "','new front " + std::to_string(i) +
                                    "','new back " + std::to_string(i) + "',0)";
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        state.PauseTiming();
        sqlite3_close(db);
        std::filesystem::remove(copy);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CheckIntegrity)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainQuickCheckBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SmallImportInto500k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainSmallInsertBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepSettingsInTempDir();
    return bench::RunBenchmarks(argc, argv, [] { FilledPath(); });
}
