// Imports at their limits, each next to a floor measured in the same run:
// - how long a reader in another process waits during an import of 800,000
//   cards, against the same rows inserted by plain SQLite in one
//   transaction with its own settings;
// - how soon a 14 MB file of one card with a million attributes is refused,
//   against reading the same file's lines alone;
// - the peak memory of importing a card whose side is 100 MB of text (DVX
//   and delimited), against plain SQLite inserting that side alone.
// The waits and the peaks are reported as counters (ms, MB); the import runs
// in a child process so that each starts from the same footprint.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>
#include <wx/init.h>
#include <wx/wfstream.h>

#include "exchange/CardImport.h"
#include "exchange/TextStream.h"
#include "store/CardDatabase.h"
#include "BenchCards.h"
#include "BenchFiles.h"
#include "BenchMain.h"

using namespace dorvane;
using namespace dorvane::bench;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ------------------------------------------------------ a reader's wait

constexpr int kLongImportCards = 800'000;

struct Waits {
    double longest = 0;  // ms
    double total = 0;    // ms spent in reads that waited more than 50 ms
    int reads = 0;
};

// Runs write in a child process on a fresh database with the store's schema
// while this process reads from it over and over, each read waiting for the
// lock as long as it takes.
Waits ReaderWaitsDuring(const std::function<void(const std::string& path)>& write) {
    const std::string path = FreshPath("locked");
    {
        CardDatabase schema;
        if (schema.Open(wxString::FromUTF8(path)) != 0) std::abort();
    }
    const pid_t child = fork();
    if (child == 0) {
        write(path);
        _exit(0);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_busy_timeout(db, 600'000);
    Waits waits;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        const auto start = Clock::now();
        if (sqlite3_exec(db, "SELECT count(*) FROM Categories", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
        const double waited = Milliseconds(Clock::now() - start);
        waits.longest = std::max(waits.longest, waited);
        if (waited > 50) waits.total += waited;
        ++waits.reads;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sqlite3_close(db);
    return waits;
}

void Report(benchmark::State& state, const Waits& waits) {
    state.counters["longest_wait_ms"] = waits.longest;
    state.counters["waiting_ms"] = waits.total;
    state.counters["reads"] = waits.reads;
}

void BM_ReaderDuringImport(benchmark::State& state) {
    const std::string file = CardFile(kLongImportCards);
    for (auto _ : state) Report(state, ReaderWaitsDuring([&](const std::string& path) { ImportFile(file, path); }));
}

void BM_ReaderDuringPlainInsertBaseline(benchmark::State& state) {
    std::vector<Row> rows;
    rows.reserve(kLongImportCards);
    for (int i = 0; i < kLongImportCards; ++i) rows.push_back(MakeRow(i));
    for (auto _ : state) {
        Report(state, ReaderWaitsDuring([&](const std::string& path) {
                   sqlite3* db = nullptr;
                   if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
                   PlainInsert(db, rows);
                   sqlite3_close(db);
               }));
    }
}

// ------------------------------------------ a card of a million attributes

constexpr int kAttributes = 1'000'000;

const std::string& MillionAttributeFile() {
    static const std::string path = [] {
        const std::string p = TempDir() + "/million.txt";
        std::ofstream out(p, std::ios::binary);
        out << "\xEF\xBB\xBF";
        for (int i = 0; i < kAttributes; ++i) out << "n" << i << ": " << i << "\n";
        return p;
    }();
    return path;
}

void BM_MillionAttributeCardRefused(benchmark::State& state) {
    const wxString file = wxString::FromUTF8(MillionAttributeFile());
    CardDatabase db;
    if (db.Open(wxString::FromUTF8(FreshPath("million"))) != 0) std::abort();
    for (auto _ : state) {
        ImportJob job;
        if (CheckAndImportCardFile(file, &db, &job, false, false, '\t', nullptr) != -1 || job.LineNumber != 1)
            std::abort();
    }
}

void BM_MillionAttributeLinesBaseline(benchmark::State& state) {
    for (auto _ : state) {
        wxFileInputStream bytes(wxString::FromUTF8(MillionAttributeFile()));
        dorvane::wxTextInputStream text(bytes, "\t", InputConverterFor(EncodingFromBom(bytes)));
        wxString line;
        int lines = 0;
        while (text.ReadLine(line)) ++lines;
        if (lines != kAttributes) std::abort();
    }
}

// --------------------------------------------------- a side of 100 MB

constexpr std::size_t kSideBytes = 100'000'000;

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// Growth of the peak resident size in a child process running work, in MB.
double PeakGrowthMegabytes(const std::function<void()>& work) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const long before = PeakKilobytes();
        work();
        const long growth = PeakKilobytes() - before;
        if (write(fds[1], &growth, sizeof growth) != sizeof growth) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    long growth = -1;
    if (read(fds[0], &growth, sizeof growth) != sizeof growth) std::abort();
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return static_cast<double>(growth) / 1000.0;
}

std::string LongSideFile(bool delimited) {
    const std::string path = TempDir() + (delimited ? "/long-side.tsv" : "/long-side.txt");
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF" << (delimited ? "Front\tBack\n" : "Front: ");
    const std::string block(1 << 20, 'x');
    for (std::size_t written = 0; written < kSideBytes; written += block.size())
        out.write(block.data(), static_cast<std::streamsize>(std::min(block.size(), kSideBytes - written)));
    out << (delimited ? "\tb\n" : "\nBack: b\n");
    return path;
}

void ReportPeak(benchmark::State& state, double megabytes) {
    state.counters["peak_MB"] = megabytes;
    state.counters["times_the_side"] = megabytes * 1e6 / static_cast<double>(kSideBytes);
}

void LongSideImport(benchmark::State& state, bool delimited) {
    const std::string file = LongSideFile(delimited);
    for (auto _ : state) {
        ReportPeak(state, PeakGrowthMegabytes([&] {
                       CardDatabase db;
                       if (db.Open(wxString::FromUTF8(FreshPath("side"))) != 0) std::abort();
                       ImportJob job;
                       if (CheckAndImportCardFile(wxString::FromUTF8(file), &db, &job, false, delimited, '\t',
                                                  nullptr) != 0)
                           std::abort();
                   }));
    }
}

void BM_LongSideImportDvx(benchmark::State& state) { LongSideImport(state, false); }
void BM_LongSideImportDelimited(benchmark::State& state) { LongSideImport(state, true); }

// The floor: SQLite alone inserting the side, handed over as UTF-16 without
// a copy, into a table of the store's schema (its Front,Back index holds the
// side a second time).
void BM_LongSidePlainInsertBaseline(benchmark::State& state) {
    for (auto _ : state) {
        ReportPeak(state, PeakGrowthMegabytes([] {
                       const std::string path = FreshPath("plainside");
                       {
                           CardDatabase schema;
                           if (schema.Open(wxString::FromUTF8(path)) != 0) std::abort();
                       }
                       sqlite3* db = nullptr;
                       if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
                       sqlite3_stmt* s = nullptr;
                       if (sqlite3_prepare_v2(db, "INSERT INTO Cards (CardId,Front,Back) VALUES ('x',?,'b')", -1, &s,
                                              nullptr) != SQLITE_OK)
                           std::abort();
                       auto* side = static_cast<char16_t*>(sqlite3_malloc64(kSideBytes * 2));
                       std::fill(side, side + kSideBytes, u'x');
                       sqlite3_bind_text64(s, 1, reinterpret_cast<const char*>(side), kSideBytes * 2, sqlite3_free,
                                           SQLITE_UTF16);
                       if (sqlite3_step(s) != SQLITE_DONE) std::abort();
                       sqlite3_finalize(s);
                       sqlite3_close(db);
                   }));
    }
}

BENCHMARK(BM_ReaderDuringImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReaderDuringPlainInsertBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MillionAttributeCardRefused)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MillionAttributeLinesBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LongSideImportDvx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongSideImportDelimited)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LongSidePlainInsertBaseline)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return dorvane::bench::RunBenchmarks(argc, argv); }
