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
#include "BenchFiles.h"

using namespace dorvane;

namespace {

constexpr int kCards = 100'000;
constexpr int kCategories = 20;

using bench::FreshPath;
using bench::TempDir;

// One card's values as the file holds them.
struct Row {
    std::string front, back, category, author, chapter, notes, lastReview, rLastReview;
    int order, score, rScore, difficulty, rDifficulty, erc, rErc;
    bool introduced, rIntroduced, forwardX, reverseX;
    double interval, rInterval;
};

Row MakeRow(int i) {
    Row r;
    r.front = "front " + std::to_string(i) + " \xC3\xA4\xC3\xB6\xC3\xBC";
    r.back = "back " + std::to_string(i) + " with a longer answer text";
    r.category = "category " + std::to_string(i % kCategories);
    r.author = "author";
    r.chapter = "chapter " + std::to_string(i / 1000);
    r.notes = i % 3 ? "" : "some notes on the card";
    r.order = i;
    r.introduced = i % 2 == 0;
    r.rIntroduced = i % 3 == 0;
    r.forwardX = false;
    r.reverseX = i % 7 == 0;
    r.lastReview = "2023-11-14 22:13:20Z";
    r.rLastReview = "2023-10-01 08:00:00Z";
    r.score = i % 6;
    r.rScore = (i + 1) % 6;
    r.interval = 86400.0 * (i % 30);
    r.rInterval = 3600.0 * (i % 24);
    r.difficulty = i % 33;
    r.rDifficulty = 16;
    r.erc = i % 5;
    r.rErc = 0;
    return r;
}

// A tab-delimited UTF-8 file of count cards with schedules.
std::string CardFile(int count) {
    const std::string path = TempDir() + "/cards" + std::to_string(count) + ".txt";
    std::ifstream probe(path);
    if (probe.good()) return path;
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF"
        << "Front\tBack\tCategory\tAuthor\tChapter\tIntroductionOrder\tForwardX\tReverseX\tNotes\t"
           "Introduced\tLastReview\tLastScore\tReviewInterval\tDifficulty\tERC\tRIntroduced\tRLastReview\t"
           "RLastScore\tRReviewInterval\tRDifficulty\tRERC\r\n";
    char number[64];
    for (int i = 0; i < count; ++i) {
        const Row r = MakeRow(i);
        out << r.front << '\t' << r.back << '\t' << r.category << '\t' << r.author << '\t' << r.chapter << '\t'
            << r.order << '\t' << (r.forwardX ? "true" : "false") << '\t' << (r.reverseX ? "true" : "false")
            << '\t' << r.notes << '\t' << (r.introduced ? "true" : "false") << '\t' << r.lastReview << '\t'
            << r.score << '\t';
        std::snprintf(number, sizeof number, "%f", r.interval);
        out << number << '\t' << r.difficulty << '\t' << r.erc << '\t' << (r.rIntroduced ? "true" : "false")
            << '\t' << r.rLastReview << '\t' << r.rScore << '\t';
        std::snprintf(number, sizeof number, "%f", r.rInterval);
        out << number << '\t' << r.rDifficulty << '\t' << r.rErc << "\r\n";
    }
    return path;
}

void ImportFile(const std::string& file, const std::string& dbPath) {
    CardDatabase db;
    if (db.Open(wxString::FromUTF8(dbPath)) != 0) std::abort();
    ImportJob job;
    if (CheckAndImportCardFile(wxString::FromUTF8(file), &db, &job, false, true, '\t', nullptr) != 0) {
        std::fprintf(stderr, "import failed: %s at %d\n", job.Message.utf8_str().data(), job.LineNumber);
        std::abort();
    }
}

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
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int c = 0; c < kCategories; ++c) {
            const std::string sql =
                "INSERT INTO Categories (Id,Name) VALUES (" + std::to_string(c) + ",'category " + std::to_string(c) + "')";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db,
                               "INSERT INTO Cards (CardId,Front,Back,CategoryId,Author,Chapter,IntroductionOrder,"
                               "ForwardX,ReverseX,Notes,Introduced,LastReview,LastScore,ReviewInterval,Difficulty,"
                               "NextReview,ERC,RIntroduced,RLastReview,RLastScore,RReviewInterval,RDifficulty,"
                               "RNextReview,RERC) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                               -1, &s, nullptr) != SQLITE_OK)
            std::abort();
        char id[40];
        for (int i = 0; i < kCards; ++i) {
            const Row& r = rows[static_cast<size_t>(i)];
            std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", i, i);
            int n = 1;
            auto text = [&](const std::string& t) { sqlite3_bind_text(s, n++, t.data(), int(t.size()), SQLITE_STATIC); };
            sqlite3_bind_text(s, n++, id, -1, SQLITE_STATIC);
            text(r.front);
            text(r.back);
            sqlite3_bind_int(s, n++, i % kCategories);
            text(r.author);
            text(r.chapter);
            sqlite3_bind_int(s, n++, r.order);
            sqlite3_bind_int(s, n++, r.forwardX);
            sqlite3_bind_int(s, n++, r.reverseX);
            text(r.notes);
            sqlite3_bind_int(s, n++, r.introduced);
            sqlite3_bind_int64(s, n++, 1700000000);
            sqlite3_bind_int(s, n++, r.score);
            sqlite3_bind_double(s, n++, r.interval);
            sqlite3_bind_int(s, n++, r.difficulty);
            sqlite3_bind_int64(s, n++, 1700000000 + static_cast<sqlite3_int64>(r.interval));
            sqlite3_bind_int(s, n++, r.erc);
            sqlite3_bind_int(s, n++, r.rIntroduced);
            sqlite3_bind_int64(s, n++, 1696147200);
            sqlite3_bind_int(s, n++, r.rScore);
            sqlite3_bind_double(s, n++, r.rInterval);
            sqlite3_bind_int(s, n++, r.rDifficulty);
            sqlite3_bind_int64(s, n++, 1696147200 + static_cast<sqlite3_int64>(r.rInterval));
            sqlite3_bind_int(s, n++, r.rErc);
            if (sqlite3_step(s) != SQLITE_DONE) std::abort();
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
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
    wxInitializer init;
    if (!init.IsOk()) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("import peak memory growth: %ld KiB for 10,000 cards, %ld KiB for 100,000 cards\n",
                ImportPeakGrowthKilobytes(10'000), ImportPeakGrowthKilobytes(100'000));
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string dir = TempDir();
    if (dir.rfind("/tmp/dorvane-import-bench-", 0) == 0) std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
