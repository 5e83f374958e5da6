// Statements over the store's cache: time encoding, text, in-use marks,
// unreadable rows, and a store whose connection is gone.
#include <gtest/gtest.h>

#include <climits>

#include "store/CardDatabase.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// wxDateTime built from a wxLongLong counts milliseconds since 1970, so the cases can give exact
// millisecond inputs.
wxDateTime Millis(std::int64_t ms) { return wxDateTime(wxLongLong(ms)); }

}  // namespace

TEST_F(StoreTest, BindTimeStoresWholeSecondsWithinTheStoredRange) {
    struct Case {
        const char* name;
        std::int64_t ms;
        std::int64_t stored;
    };
    // Each case pairs the milliseconds bound with the integer SQLite gives back. Non-negative
    // times are truncated to whole seconds (999 ms gives 0, 2147483646.999 s gives 2147483646).
    // Any time before 1970, at or past 2147483647 s, or invalid comes back as -1.
    const Case cases[] = {
        {"1970 plus 999 ms", 999, 0},
        {"one ms before 1970", -1, -1},
        {"long before 1970", -86'400'000'000LL, -1},
        {"exactly 1970", 0, 0},
        {"2147483646 s", 2'147'483'646'000LL, 2'147'483'646},
        {"2147483646.999 s", 2'147'483'646'999LL, 2'147'483'646},
        {"2147483647 s", 2'147'483'647'000LL, -1},
        {"year 2200", 7'258'118'400'000LL, -1},
        {"invalid time", INT64_MIN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "SELECT ?" echoes the bound value, so column 0 shows exactly what BindTime wrote. Each
        // iteration's Statement ends its use of the cached handle at scope end, so the next
        // iteration can take the same handle again.
        Statement s(&db, db.PrepareCached("SELECT ?"));
        const wxDateTime time = c.ms == INT64_MIN ? wxDateTime() : Millis(c.ms);
        ASSERT_EQ(s.BindTime(1, time), 0);
        ASSERT_EQ(s.Step("time"), 0);
        EXPECT_EQ(s.ColumnInt64(0), c.stored);
    }
}

TEST_F(StoreTest, ColumnTimeReadsTheLow32BitsAsSignedSeconds) {
    struct Case {
        std::int64_t stored;
        std::int64_t ms;
    };
    // Only the low 32 bits count, read as a signed second count and then scaled to milliseconds.
    // 4294967295 is -1, giving -1000 ms; 4294967301 keeps 5, giving 5000 ms; 2147483648 becomes
    // -2147483648 s.
    const Case cases[] = {
        {-1, -1000},
        {1000, 1'000'000},
        {0, 0},
        {2'147'483'646, 2'147'483'646'000LL},
        {4'294'967'295LL, -1000},           // all 32 bits set
        {4'294'967'296LL + 5, 5000},        // high bits dropped
        {2'147'483'648LL, -2'147'483'648'000LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Statement s(&db, db.PrepareCached("SELECT ?"));
        ASSERT_EQ(s.BindInt64(1, c.stored), 0);
        ASSERT_EQ(s.Step("time"), 0);
        wxDateTime time;
        EXPECT_EQ(s.ColumnTime(0, time), 0);
        EXPECT_EQ(time.GetValue().GetValue(), c.ms);
    }
}

TEST_F(StoreTest, StoredLastReviewOfMinusOneReadsAsOneSecondBefore1970) {
    FlashCard card = MakeCard("old");
    // 5,000,000 ms before 1970 falls outside the stored range, so it is written as -1 and read
    // back as -1000 ms. The reverse time, 1000 s after 1970, survives unchanged.
    card.Forward.LastReview = Millis(-5'000'000);
    card.Reverse.LastReview = Millis(1'000'000);
    Insert(card);
    const FlashCard back = ReadBack(card.CardId);
    EXPECT_EQ(back.Forward.LastReview.GetValue().GetValue(), -1000);
    EXPECT_EQ(back.Reverse.LastReview.GetValue().GetValue(), 1'000'000);
}

TEST_F(StoreTest, NextReviewPast2038IsClampedNotMadeDue) {
    FlashCard card = MakeCard("far");
    card.Forward.Introduced = card.Reverse.Introduced = true;
    // Forward's next review is 2,000,000,000 + 300,000,000 = 2.3e9 s, above the 32-bit range. Both
    // it and the reverse one are stored as 2147483646, the top of that range.
    card.Forward.LastReview = Seconds(2'000'000'000);
    card.Forward.ReviewInterval = 3.0e8f;  // next review in 2042
    card.Reverse.LastReview = Seconds(kFixedNow);
    card.Reverse.ReviewInterval = 3.0e38f;  // far beyond any 32-bit second count
    Insert(card);
    EXPECT_EQ(QueryInt("SELECT NextReview FROM Cards"), 2'147'483'646);
    EXPECT_EQ(QueryInt("SELECT RNextReview FROM Cards"), 2'147'483'646);
    // LastReview itself keeps the stored range's rules.
    EXPECT_EQ(QueryInt("SELECT LastReview FROM Cards"), 2'000'000'000);

    // The clamped next reviews keep both cards out of every ready set at kFixedNow. The count and
    // cursor queries below check this.
    std::int32_t n = -1;
    ASSERT_EQ(db.SelectReadyCountForward(n, 0, Seconds(kFixedNow)), 0);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(db.SelectReadyCountReverse(n, 0, Seconds(kFixedNow)), 0);
    EXPECT_EQ(n, 0);
    auto cursor = db.SelectReadySortByNextReview(0, Seconds(kFixedNow));
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->Step("SelectReadySortByNextReview"), 0);
    EXPECT_TRUE(cursor->IsAtEnd());
}

TEST_F(StoreTest, CutoffPast2038StillFindsCardsDueBeforeIt) {
    FlashCard soon = MakeCard("soon");
    soon.Forward.Introduced = soon.Reverse.Introduced = true;
    Insert(soon);
    FlashCard far = MakeCard("far");
    far.Forward.Introduced = far.Reverse.Introduced = true;
    far.Forward.ReviewInterval = far.Reverse.ReviewInterval = 1.0e10f;
    Insert(far);
    // Both cutoffs lie at or past the 32-bit range. The far card, clamped to 2147483646, still
    // counts as due before them, so both cards are found in each direction.
    for (std::int64_t cutoff : {std::int64_t{2'147'483'647}, std::int64_t{4'000'000'000}}) {
        SCOPED_TRACE(cutoff);
        std::int32_t n = -1;
        ASSERT_EQ(db.SelectReadyCountForward(n, 0, Seconds(cutoff)), 0);
        EXPECT_EQ(n, 2);
        ASSERT_EQ(db.SelectReadyCountReverse(n, 0, Seconds(cutoff)), 0);
        EXPECT_EQ(n, 2);
    }
    std::int32_t n = -1;
    // A cutoff before 1970 finds neither card.
    ASSERT_EQ(db.SelectReadyCountForward(n, 0, Seconds(-100)), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(StoreTest, TextRoundTripsThroughSqliteAsUtf16) {
    struct Case {
        const char* name;
        std::wstring points;
    };
    // The lone surrogate cannot survive as text and is expected back as U+FFFD. The long case
    // holds 2^20 two-byte characters plus a pair.
    const Case cases[] = {
        {"empty", L""},
        {"umlaut", L"\u00e4\u00f6\u00fc"},
        {"outside the basic plane", L"a\U0001F600b\U00020000"},
        {"nul inside", std::wstring(L"a\0b", 3)},
        {"lone surrogate", std::wstring(1, wchar_t(0xD800))},
        // Long enough that the statement lets go of it after use.
        {"long", std::wstring(1 << 20, L'\u00e9') + L"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString text(c.points.data(), c.points.size());
        // Casting the bound text to a blob and halving its byte length counts UTF-16 code units.
        // This shows the text is bound as UTF-16.
        Statement s(&db, db.PrepareCached("SELECT ?, length(CAST(? AS BLOB)) / 2"));
        ASSERT_EQ(s.BindText(1, text), 0);
        ASSERT_EQ(s.BindText(2, text), 0);
        ASSERT_EQ(s.Step("text"), 0);
        const wxString back = s.ColumnText(0);
        if (c.points.size() == 1 && c.points[0] == 0xD800) {
            EXPECT_EQ(back.length(), 1u);
            EXPECT_EQ(back[0].GetValue(), 0xFFFDu);
        } else {
            EXPECT_EQ(back.length(), text.length());
            EXPECT_TRUE(back == text);
        }
        // Two bytes per UTF-16 unit: a pair counts as two units.
        const std::int64_t units = s.ColumnInt64(1);
        std::int64_t expectedUnits = 0;
        // Where wchar_t is 16 bits, a pair is already two elements and none passes 0xFFFF, so this
        // count agrees on either width.
        for (wchar_t w : c.points) expectedUnits += w > 0xFFFF ? 2 : 1;
        EXPECT_EQ(units, expectedUnits);
    }
}

TEST_F(StoreTest, NullColumnsReadAsEmptyAndZero) {
    Statement s(&db, db.PrepareCached("SELECT NULL, NULL, NULL"));
    ASSERT_EQ(s.Step("null"), 0);
    EXPECT_TRUE(s.ColumnText(0).empty());
    EXPECT_EQ(s.ColumnInt(1), 0);
    EXPECT_EQ(s.ColumnDouble(2), 0.0);
    // id is filled with a generated value first, so that "left unchanged" can be told apart from
    // "reset".
    CardId id;
    GenerateCardId(id);
    const CardId before = id;
    EXPECT_EQ(s.ColumnCardId(0, id), -1);
    EXPECT_TRUE(CardIdEquals(id, before));
}

// A Statement marks its handle in use for as long as it lives. A second Statement over a marked
// handle gets no handle, and its binds and steps return -1.
TEST_F(StoreTest, StatementOverAHandleInUseCannotBindOrStep) {
    sqlite3_stmt* handle = db.PrepareCached("SELECT ? + 1");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(db.PrepareCached("SELECT ? + 1"), handle);  // cached by its exact text
    {
        Statement first(&db, handle);
        ASSERT_EQ(first.BindInt(1, 41), 0);
        {
            Statement second(&db, handle);
            EXPECT_FALSE(second.HasHandle());
            EXPECT_EQ(second.BindInt(1, 1), -1);
            EXPECT_EQ(second.Step("second"), -1);
        }
        // The second's end did not release the first's mark or its bindings.
        EXPECT_EQ(db.MarkStatementInUse(handle, true), -1);
        ASSERT_EQ(first.Step("first"), 0);
        EXPECT_EQ(first.ColumnInt(0), 42);
    }
    // Once first is gone its mark is cleared, so clearing it again returns -1.
    EXPECT_EQ(db.MarkStatementInUse(handle, false), -1);  // already released
    Statement third(&db, handle);
    EXPECT_TRUE(third.HasHandle());
    // Bindings outlive a statement's use: the last value is still bound.
    ASSERT_EQ(third.Step("third"), 0);
    EXPECT_EQ(third.ColumnInt(0), 42);
}

// The live cursor holds SelectAll's cached handle. A second SelectAll gets a cursor without a
// handle, whose Step fails, while queries on other handles still run.
TEST_F(StoreTest, HeldCursorMakesTheSameQueryFailUntilReleased) {
    Insert(MakeCard("a"));
    auto cursor = db.SelectAll();
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->Step("SelectAll"), 0);
    auto nested = db.SelectAll();
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->Step("SelectAll"), -1);
    // Other queries are unaffected.
    std::int32_t n = -1;
    EXPECT_EQ(db.CountAllCards(n), 0);
    // Dropping the failed cursor must not clear the live cursor's mark or its current row.
    nested.reset();
    FlashCard card;
    EXPECT_EQ(ReadFlashCardRow(*cursor, card), 0);
    EXPECT_TRUE(card.Front == "a");
    cursor.reset();
    auto again = db.SelectAll();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Step("SelectAll"), 0);
    EXPECT_FALSE(again->IsAtEnd());
}

TEST_F(StoreTest, RowWithAnUnreadableIdFailsEveryQueryThatReadsIt) {
    FlashCard good = Insert(MakeCard("good", "b", 0, 1));
    ASSERT_EQ(db.ExecuteSql("INSERT INTO Cards (CardId, Front, Back, CategoryId, IntroductionOrder, ForwardX, "
                            "ReverseX, Introduced, RIntroduced) VALUES ('not-a-uuid', 'bad', 'b', 0, 2, 0, 0, 0, 0)"),
              0);
    // The raw insert gives this row a CardId that ColumnCardId rejects, so any read that reaches
    // it fails.
    const std::int64_t badRow = QueryInt("SELECT ROWID FROM Cards WHERE Front='bad'");

    FlashCardList list;
    EXPECT_EQ(db.ReadFlashCardByRowId(list, badRow), -1);
    EXPECT_EQ(db.ReadFlashCardsByFrontBack(list, "bad", "b"), -1);
    // Rows before the bad one stay in the list.
    ASSERT_EQ(db.ExecuteSql("UPDATE Cards SET Back='same' WHERE CategoryId=0"), 0);
    EXPECT_EQ(db.ReadFlashCardsByFrontBack(list, "good", "same"), 0);
    ASSERT_EQ(db.ExecuteSql("UPDATE Cards SET Front='same'"), 0);
    // With every Front 'same', the query reaches the bad row and fails. The good row may have been
    // added before that.
    EXPECT_EQ(db.ReadFlashCardsByFrontBack(list, "same", "same"), -1);
    EXPECT_LE(list.size(), 1u);
    // The first new card is the good one; with it introduced, the bad one.
    EXPECT_EQ(db.ReadNewCardForward(0, list), 0);
    good.Forward.Introduced = true;
    // Front and Back are set to what the table now holds, so the update changes only Introduced.
    good.Front = good.Back = "same";
    ASSERT_EQ(db.UpdateFlashCard(good), 0);
    // With good introduced, the next new card in order is the bad one.
    EXPECT_EQ(db.ReadNewCardForward(0, list), -1);

    auto cursor = db.SelectAllSortByCategoryAndIntroductionOrder();
    ASSERT_TRUE(cursor);
    FlashCard card;
    ASSERT_EQ(cursor->Step("SelectAllSortByCategoryAndIntroductionOrder"), 0);
    EXPECT_EQ(ReadFlashCardRow(*cursor, card), 0);
    // The second row in category and introduction order is the bad one. Reading it fails and must
    // leave the card as it was.
    ASSERT_EQ(cursor->Step("SelectAllSortByCategoryAndIntroductionOrder"), 0);
    FlashCard untouched = MakeCard("untouched");
    const FlashCard before = untouched;
    EXPECT_EQ(ReadFlashCardRow(*cursor, untouched), -1);
    EXPECT_TRUE(FlashCardEquals(untouched, before));
}

TEST_F(StoreTest, ExecuteSqlAndErrorText) {
    // ExecuteSql returns -1 on failure and keeps SQLite's message for GetLastErrorText. Unlike a
    // failed prepare or CreateIndex, it leaves the store open.
    EXPECT_EQ(db.ExecuteSql("UPDATE Cards SET ERC=0,RERC=0"), 0);
    EXPECT_EQ(db.ExecuteSql("UPDATE NoSuchTable SET x=1"), -1);
    EXPECT_TRUE(db.GetLastErrorText().Contains("NoSuchTable")) << db.GetLastErrorText();
    // A failed statement run this way leaves the store open.
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.CategoryInsert("x"), 0);
}

// The column list is turned into the index name, "Author, Chapter" becoming Cards_Author_Chapter.
// The stored SQL keeps the list as given.
TEST_F(StoreTest, CreateIndexNamesTheIndexAfterItsColumns) {
    ASSERT_EQ(db.CreateIndex("Author, Chapter"), 0);
    EXPECT_EQ(QueryInt("SELECT count(*) FROM sqlite_master WHERE name='Cards_Author_Chapter' AND "
                       "sql='CREATE INDEX Cards_Author_Chapter ON Cards (Author, Chapter)'"),
              1);
    // A second index of that name fails and closes the store.
    EXPECT_EQ(db.CreateIndex("Author,Chapter"), -1);
    EXPECT_FALSE(db.IsOpen());
}

// -------------------------------------------------------- a closed store

namespace {

// Every operation of a closed store, with what must come back.
void ExpectEveryOperationFails(CardDatabase& db) {
    // The outputs start as markers (a one-card list, ROWID 9, a count of 123). Checks on out and
    // rowIds show that failing calls leave them untouched.
    FlashCard card = MakeCard("x");
    FlashCardList cards{FlashCard()};
    CategoryList categories;
    std::vector<std::int64_t> rowIds{9};
    std::int32_t out = 123;
    const wxDateTime now = Seconds(kFixedNow);
    EXPECT_EQ(db.InsertFlashCard(card), -1);
    EXPECT_EQ(db.UpdateFlashCard(card), -1);
    EXPECT_EQ(db.CardDeleteByRowId(1), -1);
    EXPECT_EQ(db.DeleteFlashCard(card.CardId), -1);
    EXPECT_EQ(db.DeleteAllFlashCards(), -1);
    EXPECT_EQ(db.UpdateFlashCardCategory(1, 2), -1);
    EXPECT_EQ(db.ReadFlashCardByRowId(cards, 1), -1);
    EXPECT_EQ(db.ReadFlashCardById(cards, card.CardId), -1);
    EXPECT_EQ(db.ReadFlashCardsByFrontBack(cards, "a", "b"), -1);
    EXPECT_EQ(db.ReadNewCardForward(0, cards), -1);
    EXPECT_EQ(db.ReadNewCardReverse(0, cards), -1);
    EXPECT_EQ(db.ReadEarlyReviewCardForward(0, cards), -1);
    EXPECT_EQ(db.ReadEarlyReviewCardReverse(0, cards), -1);
    EXPECT_EQ(db.SelectMaxErc(out, 0), -1);
    EXPECT_EQ(db.SelectAll(), nullptr);
    EXPECT_EQ(db.SelectAllSortByCategoryAndIntroductionOrder(), nullptr);
    EXPECT_EQ(db.SelectReadySortByNextReview(0, now), nullptr);
    EXPECT_EQ(db.SelectRReadySortByRNextReview(0, now), nullptr);
    EXPECT_EQ(db.SelectCardIdCount(out, card.CardId), -1);
    EXPECT_EQ(db.SelectCategoryIdCount(out, 0), -1);
    EXPECT_EQ(db.SelectReadyCountForward(out, 0, now), -1);
    EXPECT_EQ(db.SelectReadyCountReverse(out, 0, now), -1);
    EXPECT_EQ(db.CountIntroducedForward(out, 0), -1);
    EXPECT_EQ(db.CountIntroducedReverse(out, 0), -1);
    EXPECT_EQ(db.CountIncludedForward(out, 0), -1);
    EXPECT_EQ(db.CountIncludedReverse(out, 0), -1);
    EXPECT_EQ(db.CountAllCards(out), -1);
    EXPECT_EQ(db.SelectMaxIntroductionOrder(out, 0), -1);
    EXPECT_EQ(out, 123);
    // With no connection the store reports empty.
    EXPECT_TRUE(db.IsEmpty());
    EXPECT_EQ(db.ReadRowIdsByCategory(rowIds, 0, "Front"), -1);
    EXPECT_EQ(db.SearchRowIds(rowIds, "a", "Front"), -1);
    EXPECT_EQ(rowIds, std::vector<std::int64_t>{9});
    EXPECT_EQ(db.ReadAllCategories(categories), -1);
    EXPECT_EQ(db.ReadCategoryById(0, categories), -1);
    EXPECT_EQ(db.ReadCategoryByName("a", categories), -1);
    EXPECT_EQ(db.CategoryInsert("a"), -1);
    EXPECT_EQ(db.UpdateCategory(CategoryRecord{0, "a"}), -1);
    EXPECT_EQ(db.DeleteCategory(0), -1);
    EXPECT_EQ(db.PrepareCached("SELECT 1"), nullptr);
    EXPECT_EQ(db.ExecuteSql("SELECT 1"), -1);
    EXPECT_EQ(db.CreateIndex("Front"), -1);
    // A closed store keeps no error text.
    EXPECT_TRUE(db.GetLastErrorText().empty());
    EXPECT_EQ(db.BeginTransaction(), -1);
    // A Transaction over a closed store never becomes active, and its Commit returns -1.
    CardDatabase::Transaction transaction(db);
    EXPECT_FALSE(transaction.IsActive());
    EXPECT_EQ(transaction.Commit(), -1);
}

}  // namespace

TEST(ClosedStore, NeverOpenedStoreFailsEverything) {
    CardDatabase db;
    EXPECT_FALSE(db.IsOpen());
    ExpectEveryOperationFails(db);
}

// A failed prepare closes the store and ends every statement it prepared. Objects already holding
// those handles must then fail on use and be destroyed without touching them.
TEST_F(StoreTest, FailedPrepareClosesTheStoreSafely) {
    Insert(MakeCard("a"));
    Insert(MakeCard("b"));
    // A cursor and a plain statement live across the failure.
    auto cursor = db.SelectAll();
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->Step("SelectAll"), 0);
    auto held = std::make_unique<Statement>(&db, db.PrepareCached("SELECT 1"));
    ASSERT_TRUE(held->HasHandle());

    EXPECT_EQ(db.PrepareCached("SELECT nothing FROM nowhere"), nullptr);
    EXPECT_FALSE(db.IsOpen());

    // What was held no longer reaches a finalized statement.
    EXPECT_FALSE(cursor->HasHandle());
    EXPECT_EQ(cursor->Step("SelectAll"), -1);
    FlashCard card;
    EXPECT_EQ(ReadFlashCardRow(*cursor, card), -1);
    EXPECT_EQ(held->BindInt(1, 1), -1);
    cursor.reset();
    held.reset();

    ExpectEveryOperationFails(db);
}

TEST_F(StoreTest, FailedRowIdQueryClosesTheStoreSafely) {
    // A run-time query that cannot be prepared: the table it needs is gone.
    ASSERT_EQ(db.ExecuteSql("DROP TABLE Cards"), 0);
    std::vector<std::int64_t> rowIds;
    EXPECT_EQ(db.ReadRowIdsByCategory(rowIds, 0, "Front"), -1);
    EXPECT_FALSE(db.IsOpen());
    ExpectEveryOperationFails(db);
}

TEST_F(StoreTest, ColumnCardIdAcceptsOnlyTheIdForms) {
    struct Case {
        const char* name;
        const char* sql;  // the value as an SQL expression
        bool accepted;
    };
    // The full-width case is 36 characters, the length of a valid id, so it fails on its
    // characters and not its length. Accepted forms come back lower case without braces.
    const Case cases[] = {
        {"lower case", "'0123abcd-4567-89ab-cdef-0123456789ab'", true},
        {"upper case in braces", "'{0123ABCD-4567-89AB-CDEF-0123456789AB}'", true},
        {"one digit short", "'0123abcd-4567-89ab-cdef-0123456789a'", false},
        {"one digit long", "'0123abcd-4567-89ab-cdef-0123456789abc'", false},
        {"too long with braces", "'{0123abcd-4567-89ab-cdef-0123456789ab}x'", false},
        {"full-width digit", "'0123abcd-4567-89ab-cdef-0123456789a' || char(65297)", false},
        {"supplementary character", "'0123abcd-4567-89ab-cdef-01234567' || char(128512) || '9'", false},
        {"number", "12345", false},
        {"empty", "''", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Statement s(&db, db.PrepareCached(std::string("SELECT ") + c.sql));
        ASSERT_EQ(s.Step("id"), 0);
        CardId id;
        GenerateCardId(id);
        const CardId before = id;
        EXPECT_EQ(s.ColumnCardId(0, id), c.accepted ? 0 : -1);
        if (c.accepted) {
            EXPECT_EQ(FormatCardId(id), "0123abcd-4567-89ab-cdef-0123456789ab");
        } else {
            EXPECT_TRUE(CardIdEquals(id, before));
        }
    }
}

// The export reads every row into one card: nothing of a longer earlier row
// may stay in the texts of a shorter later one.
TEST_F(StoreTest, RowReadIntoAReusedCardReplacesEveryField) {
    // The first card's texts are longer than the second's and most fields are set. Reading both
    // rows into one reused card shows every field of the second replaces the first's.
    FlashCard first = MakeCard(wxString(wxS('f'), 600), wxString(wxS('b'), 300), 0, 1);
    first.Author = "an author";
    first.Notes = wxString::FromUTF8("notes \xF0\x9F\x98\x80 with a pair");
    first.ForwardX = true;
    first.Forward.Introduced = true;
    first.Reverse.ERC = 7;
    first = Insert(first);
    FlashCard second = Insert(MakeCard("s", "t", 0, 2));

    auto cursor = db.SelectAllSortByCategoryAndIntroductionOrder();
    ASSERT_TRUE(cursor);
    FlashCard card;
    for (const FlashCard* expected : {&first, &second}) {
        ASSERT_EQ(cursor->Step("SelectAllSortByCategoryAndIntroductionOrder"), 0);
        ASSERT_FALSE(cursor->IsAtEnd());
        ASSERT_EQ(ReadFlashCardRow(*cursor, card), 0);
        EXPECT_TRUE(FlashCardEquals(card, *expected)) << card.Front.length();
    }
}

TEST_F(StoreTest, LargerPageCacheRaisesTheLimitOnlyWhileItLives) {
    int pageSize = 0;
    {
        // The page size is read so a page-counted limit holding 8192 KiB can be worked out; with
        // 4096-byte pages that is 2048.
        Statement s(&db, db.PrepareCached("PRAGMA page_size"));
        ASSERT_EQ(s.Step("page size"), 0);
        pageSize = s.ColumnInt(0);
    }
    ASSERT_GT(pageSize, 0);
    struct Case {
        const char* name;
        int before;  // the limit as the store holds it
        int kib;     // asked for
        int during;
    };
    // A negative limit is in KiB and a positive one in pages. The asked size is raised to only
    // when the current limit holds less: -2000 becomes -8192, 10 pages becomes -8192, and -20000
    // stays. Asking 0 changes nothing.
    const Case cases[] = {
        {"smaller limit in KiB is raised", -2000, 8192, -8192},
        {"larger limit in KiB is kept", -20000, 8192, -20000},
        {"smaller limit in pages is raised", 10, 8192, -8192},
        {"limit in pages that holds enough is kept", 8192 * 1024 / pageSize, 8192, 8192 * 1024 / pageSize},
        {"nothing asked", -2000, 0, -2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(db.SetPageCacheSize(c.before), 0);
        int size = 0;
        {
            // The raised limit holds only while cache lives; the check after the scope expects
            // before to be back.
            const CardDatabase::LargerPageCache cache(db, c.kib);
            ASSERT_EQ(db.GetPageCacheSize(size), 0);
            EXPECT_EQ(size, c.during);
        }
        ASSERT_EQ(db.GetPageCacheSize(size), 0);
        EXPECT_EQ(size, c.before);
    }
}

// A card with a very long text is written with SQLite's usual cache; the
// raised limit is back once it is written.
TEST_F(StoreTest, LongCardIsWrittenWithoutChangingTheRaisedLimit) {
    const CardDatabase::LargerPageCache cache(db, 8192);
    // The text is 2 << 20 = 2097152 characters, and the limit must read -8192 again once the write
    // returns.
    ASSERT_EQ(db.InsertFlashCard(MakeCard(wxString(L'z', 2 << 20))), 0);
    int size = 0;
    ASSERT_EQ(db.GetPageCacheSize(size), 0);
    EXPECT_EQ(size, -8192);
    EXPECT_EQ(QueryInt("SELECT length(Front) FROM Cards"), 2 << 20);
}

TEST(ClosedStore, PageCacheCallsFailWithoutHarm) {
    CardDatabase db;
    // On a closed store the page cache calls return -1 and leave size as it was. Building and
    // destroying a LargerPageCache must also work there.
    int size = 7;
    EXPECT_EQ(db.GetPageCacheSize(size), -1);
    EXPECT_EQ(size, 7);
    EXPECT_EQ(db.SetPageCacheSize(-1000), -1);
    const CardDatabase::LargerPageCache cache(db, 1024);
}
