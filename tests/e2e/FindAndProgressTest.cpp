// Finding cards and looking at the learning progress from the Tools menu's
// shortcuts: the find dialog searches every category, and the progress shows
// what the database file holds, counted here with plain SQL.
#include <sqlite3.h>

#include <functional>
#include <vector>

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "shell/ui/LearningProgress.h"
#include "tests/e2e/ProgramTest.h"

namespace dorvane {
namespace {

using namespace test;

class FindAndProgress : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::unique_ptr<CardDatabase> store = Store();
        ASSERT_EQ(store->CategoryInsert("German"), 0);
        ASSERT_EQ(store->CategoryInsert("French"), 0);
        const auto at = [](std::int64_t seconds) { return wxDateTime(wxLongLong(seconds * 1000)); };
        const struct {
            const char* front;
            const char* back;
            const char* category;
            // Forward, then reverse: 0 new, 1 due, 2 reviewed and not due.
            int forward, reverse;
            bool forwardX, reverseX;
        } cards[] = {
            {"das Haus", "the house", "German", 1, 0, false, false},
            {"die Maus", "the mouse", "German", 2, 1, false, false},
            {"der Hund", "the dog", "German", 0, 2, true, false},
            {"haushoch", "very high", "German", 0, 0, false, true},
            {"die Katze", "the cat", "German", 2, 2, false, false},
            {"la maison", "the house", "French", 1, 1, false, false},
        };
        for (const auto& c : cards) {
            FlashCard card = NewCardIn(*store, c.category, c.front, c.back);
            card.ForwardX = c.forwardX;
            card.ReverseX = c.reverseX;
            for (auto [state, kind] : {std::pair{&card.Forward, c.forward}, std::pair{&card.Reverse, c.reverse}}) {
                if (kind == 0) continue;
                state->Introduced = true;
                state->ReviewInterval = 3600.0f;
                state->LastReview = at(kind == 1 ? kNow - 7200 : kNow - 60);
            }
            ASSERT_EQ(store->InsertFlashCard(card), 0);
        }
        ASSERT_TRUE(WriteConfigString("CurrentCategory", "German"));
    }

    // One number from the database file, by plain SQL with the current
    // category's id for ?1 and now for ?2.
    int Count(const char* where) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(account.DatabaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const std::string sql = std::string("SELECT count(*) FROM Cards WHERE CategoryId = "
                                            "(SELECT Id FROM Categories WHERE Name = 'German') AND ") + where;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        sqlite3_bind_int64(statement, 1, kNow);
        int count = -1;
        if (sqlite3_step(statement) == SQLITE_ROW) count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }
};

TEST_F(FindAndProgress, FindSearchesEveryCategoryAndTheProgressShowsTheFilesCounts) {
    Start();
    std::vector<wxString> found = FoundFronts("HOUSE");
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<wxString>{"das Haus", "la maison"}));

    // Ready: due before now; memorized: introduced, not due; waiting: not
    // introduced; excluded: the direction's flag set.
    const int total = Count("1");
    const int forward[4] = {Count("ForwardX = 0 AND Introduced = 1 AND NextReview < ?1"),
                            Count("ForwardX = 0 AND Introduced = 1 AND NextReview >= ?1"),
                            Count("ForwardX = 0 AND Introduced = 0"), Count("ForwardX <> 0")};
    const int reverse[4] = {Count("ReverseX = 0 AND RIntroduced = 1 AND RNextReview < ?1"),
                            Count("ReverseX = 0 AND RIntroduced = 1 AND RNextReview >= ?1"),
                            Count("ReverseX = 0 AND RIntroduced = 0"), Count("ReverseX <> 0")};
    EXPECT_EQ(total, 5);
    {
        ModalScript script;
        script.Run<LearningProgress>("the learning progress", [&](LearningProgress& dialog) {
            EXPECT_EQ(LabelOf(&dialog, LearningProgress::kTotalId), wxString::Format("%d", total));
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(LabelOf(&dialog, LearningProgress::kForwardIds[i]), wxString::Format("%d", forward[i])) << i;
                EXPECT_EQ(LabelOf(&dialog, LearningProgress::kReverseIds[i]), wxString::Format("%d", reverse[i])) << i;
            }
            PressKey(&dialog, WXK_ESCAPE);
        });
        PressKeyOn(List(), 'P', wxMOD_CONTROL);
    }
}

// The windows a sizer holds, in nested sizers too.
void CollectWindows(wxSizer* sizer, std::vector<wxWindow*>& windows) {
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsWindow()) windows.push_back(item->GetWindow());
        if (item->IsSizer()) CollectWindows(item->GetSizer(), windows);
    }
}

// Calls boxed(box, windows) for each group box of the sizer's tree with the
// windows laid out inside it.
void ForEachBox(wxSizer* sizer, const std::function<void(wxStaticBox*, const std::vector<wxWindow*>&)>& boxed) {
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (!item->IsSizer()) continue;
        if (auto* group = dynamic_cast<wxStaticBoxSizer*>(item->GetSizer())) {
            std::vector<wxWindow*> inside;
            CollectWindows(group, inside);
            boxed(group->GetStaticBox(), inside);
        }
        ForEachBox(item->GetSizer(), boxed);
    }
}

// A category of a million cards, none studied yet: seven-digit counts
// beside the longest labels of both directions. Every label and every count
// is on screen inside its group box, in room for its whole text, and every
// box inside the dialog.
TEST_F(ProgramTest, TheProgressOfAMillionCardsKeepsEveryTextInsideItsBox) {
    constexpr int kCards = 1'000'000;
    {
        std::unique_ptr<CardDatabase> store = Store();
        ASSERT_EQ(store->CategoryInsert("Many"), 0);
    }
    {
        // Written in one statement by SQLite itself: a million writes
        // through the store would take minutes.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(account.DatabaseFile().c_str(), &db), SQLITE_OK);
        const std::string sql = wxString::Format(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
            "INSERT INTO Cards (CardId, Front, Back, CategoryId, Author, Chapter, IntroductionOrder, ForwardX, "
            "ReverseX, Notes, Introduced, LastReview, NextReview, ReviewInterval, Difficulty, LastScore, ERC, "
            "RIntroduced, RLastReview, RNextReview, RReviewInterval, RDifficulty, RLastScore, RERC) "
            "SELECT printf('%%08x-0000-4000-8000-%%012x', i, i), 'card ' || i, 'back', "
            "(SELECT Id FROM Categories WHERE Name = 'Many'), '', '', i, 0, 0, '', "
            "0, %lld, %lld, 5.0, 16, 0, 0, 0, %lld, %lld, 5.0, 16, 0, 0 FROM n",
            kCards, static_cast<long long>(kNow), static_cast<long long>(kNow + 5), static_cast<long long>(kNow),
            static_cast<long long>(kNow + 5)).utf8_string();
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    ASSERT_TRUE(WriteConfigString("CurrentCategory", "Many"));
    Start();
    int boxes = 0;
    wxString waiting;
    {
        ModalScript script;
        script.Run<LearningProgress>("the learning progress", [&](LearningProgress& dialog) {
            waiting = LabelOf(&dialog, LearningProgress::kForwardIds[2]);
            const wxRect client = dialog.GetClientRect();
            ForEachBox(dialog.GetSizer(), [&](wxStaticBox* box, const std::vector<wxWindow*>& inside) {
                ++boxes;
                SCOPED_TRACE(box->GetLabel());
                const wxRect boxRect = box->GetScreenRect();
                EXPECT_TRUE(client.Contains(box->GetRect())) << "the box reaches past the dialog";
                for (wxWindow* window : inside) {
                    auto* text = dynamic_cast<wxStaticText*>(window);
                    if (!text) continue;
                    SCOPED_TRACE(text->GetLabel());
                    EXPECT_TRUE(boxRect.Contains(text->GetScreenRect())) << "it reaches past its box";
                    EXPECT_GE(text->GetSize().x, text->GetTextExtent(text->GetLabel()).x) << "its text is cut";
                }
            });
            PressKey(&dialog, WXK_ESCAPE);
        });
        PressKeyOn(List(), 'P', wxMOD_CONTROL);
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(waiting, wxString::Format("%d", kCards));
}

}  // namespace
}  // namespace dorvane
