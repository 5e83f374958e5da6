#pragma once
// The files and stores of the import and export preview benchmarks: card
// files of about 100 MB (well formed, or with a quote that never closes)
// and stores of a given number of cards, made once per run in TempDir().
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <wx/string.h>

#include "bench/BenchFiles.h"
#include "store/CardDatabase.h"

namespace dorvane::bench {

inline constexpr std::size_t kBigFileBytes = 100u << 20;

inline constexpr char kPreviewHeader[] = "\xEF\xBB\xBF" "Front\tBack\tAuthor\tNotes\r\n";

// A tab-delimited UTF-8 card file of about bytes bytes.
inline std::string CardFile(const char* name, std::size_t bytes) {
    const std::string path = TempDir() + "/" + name + ".txt";
    std::ifstream probe(path);
    if (probe.good()) return path;
    std::ofstream out(path, std::ios::binary);
    out << kPreviewHeader;
    std::size_t written = sizeof kPreviewHeader - 1;
    char row[160];
    for (int i = 0; written < bytes; ++i) {
        const int n = std::snprintf(row, sizeof row,
                                    "front %d \xC3\xA4\tback %d with a longer answer\tauthor\tnotes on card %d\r\n", i,
                                    i, i);
        out.write(row, n);
        written += static_cast<std::size_t>(n);
    }
    return path;
}

// Where the quote that never closes opens.
enum class OpenQuote {
    InHeader,    // the header's first field: the header is one name
    InFirstRow,  // the first row's first field: the card has no back
    InBack,      // the first row's Back: a card whose back is the rest of the file
};

// About bytes bytes: the rest of the file after the quote, rows, tabs and
// line ends included, is one field.
inline std::string UnclosedQuoteFile(OpenQuote where, std::size_t bytes) {
    const char* names[] = {"open-header", "open-row", "open-back"};
    const std::string path = TempDir() + "/" + names[static_cast<int>(where)] + ".txt";
    std::ifstream probe(path);
    if (probe.good()) return path;
    std::ofstream out(path, std::ios::binary);
    switch (where) {
    case OpenQuote::InHeader: out << "\xEF\xBB\xBF\""; break;
    case OpenQuote::InFirstRow: out << kPreviewHeader << '"'; break;
    case OpenQuote::InBack: out << kPreviewHeader << "front\t\""; break;
    }
    const std::string row = "front of a card\tits back, with a comma; and more text\r\n";
    for (std::size_t written = 0; written < bytes; written += row.size()) out << row;
    return path;
}

// A store of cards cards in "Default" (made once per count).
inline CardDatabase& StoreOf(int cards) {
    static std::map<int, CardDatabase*> stores;
    CardDatabase*& db = stores[cards];
    if (db) return *db;
    db = new CardDatabase;
    CategoryList categories;
    if (db->Open(wxString::FromUTF8(FreshPath("store"))) != 0 || db->CategoryInsert("Default") != 0 ||
        db->ReadCategoryByName("Default", categories) != 0 || categories.empty())
        std::abort();
    CardDatabase::Transaction transaction(*db);
    for (int i = 0; i < cards; ++i) {
        FlashCard card;
        GenerateCardId(card.CardId);
        card.CategoryId = categories.front().Id;
        card.IntroductionOrder = i;
        card.Front = wxString::Format("front %d", i);
        card.Back = wxString::Format("back %d with a longer answer", i);
        card.Author = "author";
        if (db->InsertFlashCard(card) != 0) std::abort();
    }
    if (transaction.Commit() != 0) std::abort();
    return *db;
}

}  // namespace dorvane::bench
