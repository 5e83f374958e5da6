/*
 * Builds card rows from an index alone, writes them as a tab-delimited file with a header row, and
 * either imports that file through the store's own import or binds the same rows straight into
 * SQLite. MakeRow is the one source of values: CardFile writes its fields in the header's column
 * order, and PlainInsert binds them column by column, so both paths carry the same cards.
 * ImportFile and PlainInsert end the program with abort when the store or SQLite refuses a step.
 */
#pragma once
// Cards for the import benchmarks: a tab-delimited file of cards with their
// schedules, the store's own import of it, and the plain-SQLite floor that
// inserts the same rows.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "exchange/CardImport.h"
#include "store/CardDatabase.h"
#include "BenchFiles.h"

namespace dorvane::bench {

// MakeRow names row i's category by i % kCategories, and PlainInsert creates Ids 0 to
// kCategories-1 and binds CategoryId i % kCategories, so the two stay in step.
inline constexpr int kCategories = 20;

// One card's values as the file holds them.
struct Row {
    // The r-prefixed fields feed the file's R columns, the others the plain ones.
    std::string front, back, category, author, chapter, notes, lastReview, rLastReview;
    int order, score, rScore, difficulty, rDifficulty, erc, rErc;
    bool introduced, rIntroduced, forwardX, reverseX;
    double interval, rInterval;
};

// Every value depends only on i, so the file and the floor agree. For i = 42: category "category
// 2", chapter "chapter 0", notes present, introduced, rIntroduced and reverseX true, score 0,
// rScore 1, interval 1036800, rInterval 64800, difficulty 9, erc 2.
inline Row MakeRow(int i) {
    Row r;
    r.front = "front " + std::to_string(i) + " \xC3\xA4\xC3\xB6\xC3\xBC";
    r.back = "back " + std::to_string(i) + " with a longer answer text";
    r.category = "category " + std::to_string(i % kCategories);
    r.author = "author";
    r.chapter = "chapter " + std::to_string(i / 1000);
    // Only rows whose index is a multiple of 3 have notes; the rest leave the Notes column empty.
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
inline std::string CardFile(int count) {
    // The file is kept per count: if a file of that name opens, it is returned unchecked, so one
    // run writes it once.
    const std::string path = TempDir() + "/cards" + std::to_string(count) + ".txt";
    std::ifstream probe(path);
    if (probe.good()) return path;
    std::ofstream out(path, std::ios::binary);
    // The prefix, then the header; its columns must stay in the order the row loop below writes
    // them, and every line ends with CR LF.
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
        // %f writes six decimals, e.g. 1036800.000000 for row 42; the largest interval MakeRow
        // gives fits easily in 64 bytes.
        std::snprintf(number, sizeof number, "%f", r.interval);
        out << number << '\t' << r.difficulty << '\t' << r.erc << '\t' << (r.rIntroduced ? "true" : "false")
            << '\t' << r.rLastReview << '\t' << r.rScore << '\t';
        std::snprintf(number, sizeof number, "%f", r.rInterval);
        out << number << '\t' << r.rDifficulty << '\t' << r.rErc << "\r\n";
    }
    return path;
}

inline void ImportFile(const std::string& file, const std::string& dbPath) {
    CardDatabase db;
    // Each call opens its own store at dbPath; a failed Open ends the program, and a failed import
    // prints its message and line before ending it.
    if (db.Open(wxString::FromUTF8(dbPath)) != 0) std::abort();
    ImportJob job;
    if (CheckAndImportCardFile(wxString::FromUTF8(file), &db, &job, false, true, '\t', nullptr) != 0) {
        std::fprintf(stderr, "import failed: %s at %d\n", job.Message.utf8_str().data(), job.LineNumber);
        std::abort();
    }
}

// The floor: the rows, already parsed, bound as UTF-8 and inserted in one
// transaction with SQLite's own settings into db, a file with the store's
// schema and indexes.
inline void PlainInsert(sqlite3* db, const std::vector<Row>& rows) {
    // Categories and cards go in one transaction; only the card steps and the COMMIT are checked,
    // not BEGIN or the category inserts.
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
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& r = rows[static_cast<size_t>(i)];
        // Row i's id is i in 8 and in 12 hex digits, e.g. i = 26 gives
        // 0000001a-0000-4000-8000-00000000001a.
        std::snprintf(id, sizeof id, "%08x-0000-4000-8000-%012x", i, i);
        int n = 1;
        // SQLITE_STATIC means the row's strings and id must outlive the step; n rises once per
        // bind, matching the 24 placeholders in column order.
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
        // LastReview is bound as a fixed integer rather than the row's text; NextReview below adds
        // the interval truncated to whole seconds.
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
        // Reset readies the statement for the next row, whose binds replace every slot.
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

}  // namespace dorvane::bench
