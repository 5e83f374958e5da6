#pragma once
// Shared pieces of the import and export tests: a fresh store in a temporary
// folder under a fixed clock, card files written byte for byte, and reading
// back what the store holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <wx/string.h>

#include <chrono>
#include <thread>

#include "exchange/CardImport.h"
#include "exchange/ImportJob.h"
#include "exchange/ImportThread.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/Utf16.h"
#include "ByteStrings.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace dorvane::test {

inline constexpr std::int64_t kExchangeNow = 1'700'000'000;  // 2023-11-14 22:13:20 UTC

inline std::string Utf8Bytes(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// The text as UTF-16 code units, in little- or big-endian byte order.
inline std::string Utf16Bytes(const wxString& text, bool bigEndian) {
    return Utf16Bytes(ToUtf16(text), bigEndian);
}

inline const std::string kBomUtf8 = "\xEF\xBB\xBF";
inline const std::string kBomUtf16LE = "\xFF\xFE";
inline const std::string kBomUtf16BE = "\xFE\xFF";

// A card with a fresh id and the fields that the merge question shows.
inline FlashCard MakeCard(const char* front, const char* back, const char* author, int order, bool forwardX,
                          bool reverseX) {
    FlashCard card;
    GenerateCardId(card.CardId);
    card.Front = front;
    card.Back = back;
    card.Author = author;
    card.IntroductionOrder = order;
    card.ForwardX = forwardX;
    card.ReverseX = reverseX;
    return card;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs the import on its worker, putting its questions to questions and
// polling as the progress dialog does; the job's final status.
inline int RunImportThread(ImportThread& thread, ImportQuestions& questions) {
    thread.SetQuestions(&questions);
    if (!thread.Start()) return -1;
    for (int i = 0; i < 60000 && !thread.IsDone(); ++i) {
        thread.HandleRequest(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread.WaitForEnd();
    return thread.GetJob().GetStatus();
}

class ExchangeTest : public testing::Test {
protected:
    void SetUp() override {
        SetNowForTesting(kExchangeNow);
        dir = MakeTempDir("exchange");
        dbPath = dir + "/cards.db";
        ASSERT_EQ(db.Open(wxString::FromUTF8(dbPath)), 0);
    }
    void TearDown() override { SetNowForTesting(std::nullopt); }

    // A UTF-8 card file with a byte-order mark.
    wxString WriteFile(const wxString& text, const std::string& name = "cards.txt") {
        const std::string path = dir + "/" + name;
        WriteBytes(path, kBomUtf8 + Utf8Bytes(text));
        return wxString::FromUTF8(path);
    }

    std::int64_t QueryInt(const wxString& sql) {
        Statement s(&db, db.PrepareCached(sql));
        if (s.Step("test") != 0 || s.IsAtEnd()) return INT64_MIN;
        return s.ColumnInt64(0);
    }
    wxString QueryText(const wxString& sql) {
        Statement s(&db, db.PrepareCached(sql));
        if (s.Step("test") != 0 || s.IsAtEnd()) return "<no row>";
        return s.ColumnText(0);
    }
    std::int64_t CardCount() { return QueryInt("SELECT count(*) FROM Cards"); }

    // Every stored card, by front.
    std::vector<FlashCard> Cards() {
        std::vector<FlashCard> cards;
        std::unique_ptr<Statement> cursor = db.SelectAll();
        while (cursor && cursor->Step("test") == 0 && !cursor->IsAtEnd()) {
            FlashCard card;
            ReadFlashCardRow(*cursor, card);
            cards.push_back(card);
        }
        std::sort(cards.begin(), cards.end(),
                  [](const FlashCard& a, const FlashCard& b) { return a.Front < b.Front; });
        return cards;
    }
    FlashCard CardByFront(const wxString& front) {
        for (const FlashCard& card : Cards()) {
            if (card.Front == front) return card;
        }
        ADD_FAILURE() << "no card " << front.utf8_string();
        return FlashCard();
    }
    // A card stored under the id given as text, in no category.
    void StoreCard(const wxString& id, const wxString& front, const wxString& back) {
        FlashCard card;
        ASSERT_EQ(ParseCardId(card.CardId, id), 0);
        card.Front = front;
        card.Back = back;
        ASSERT_EQ(db.InsertFlashCard(card), 0);
    }
    std::int32_t CategoryId(const wxString& name) {
        CategoryList list;
        db.ReadCategoryByName(name, list);
        return list.empty() ? -1 : list.front().Id;
    }

    // Both passes without questions, as the command line runs them.
    int Import(const wxString& file, bool delimited = false, wxChar delimiter = '\t') {
        job = std::make_unique<ImportJob>();
        return CheckAndImportCardFile(file, &db, job.get(), false, delimited, delimiter, &names);
    }

    std::string dir;
    std::string dbPath;
    CardDatabase db;
    std::unique_ptr<ImportJob> job = std::make_unique<ImportJob>();
    std::set<wxString> names;
};

}  // namespace dorvane::test
