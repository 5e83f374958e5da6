/*
 * Checks the card import. ImportCardFile reads DVX blocks or delimited rows, mostly through the
 * ExchangeTest fixture's Import helper, in a check pass that must leave the store untouched and an
 * import pass that inserts new cards, merges changed ones and counts duplicates. An ImportJob
 * carries the status, message, line number and counters. An ImportThread runs the passes on a
 * worker and puts new-category and merge questions to an ImportQuestions object that the test
 * thread answers. The tests cover refusal messages and their lines, store failures, long sides,
 * ids, introduction order numbering, categories, UTF-16 input, questions, merge policy and cancels
 * at several points.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "exchange/CardAttributes.h"
#include "exchange/CardImport.h"
#include "exchange/ImportThread.h"
#include "exchange/TextStream.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

using test::ExchangeTest;

// The same fixed ids as the export tests, so files can name a card that is stored and one that is
// not.
const wxString kId1 = "0f8fad5b-d9cb-469f-a165-70867728950e";
const wxString kId2 = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// ------------------------------------------------------------------ refusals

struct RefusalCase {
    // The name becomes the instance's test name.
    const char* name;
    const char* file;  // a valid card first, then the faulty one
    const char* message;
    // The 1-based line of the refusal; the delimited cases count rows, with the header as row 1.
    int line;
    // The delimited form and its delimiter are used only by the Delimited instances.
    bool delimited = false;
    wxChar delimiter = '\t';
};

class ImportRefusal : public ExchangeTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ImportRefusal, FailsWithItsMessageAndLineAndWritesNothing) {
    const RefusalCase& c = GetParam();
    // A stored card for the duplicate case; nothing else is stored.
    FlashCard stored;
    stored.Front = "stored front";
    stored.Back = "stored back";
    GenerateCardId(stored.CardId);
    ASSERT_EQ(db.InsertFlashCard(stored), 0);

    EXPECT_EQ(Import(WriteFile(wxString::FromUTF8(c.file)), c.delimited, c.delimiter), -1);
    EXPECT_EQ(job->GetStatus(), kImportFailed);
    EXPECT_EQ(job->Message, wxString::FromUTF8(c.message));
    EXPECT_EQ(job->LineNumber, c.line);
    EXPECT_EQ(CardCount(), 1) << "the check pass must leave the store untouched";
    EXPECT_EQ(QueryInt("SELECT count(*) FROM Categories"), 0);
    // All three counters stay 0, so the refusal came before any card was counted.
    EXPECT_EQ(job->InsertedCount + job->MergedCount + job->DuplicateCount, 0);
}

// Names match in any case, so "front" repeats Front. Q is another name for Front, A for Back and
// CardID for id, and a repeat counts even when it is not on the next line. A bad or repeated name
// or value is reported at its own line; a missing side at the card's first line, after any blank
// or comment lines. An id that is not stored makes a new card, which needs both sides.
INSTANTIATE_TEST_SUITE_P(
    Dvx, ImportRefusal,
    testing::Values(
        RefusalCase{"UnknownName", "Front: a\nBack: b\n\nFront: c\nGrade: 3\n",
                    "\"Grade\" is not a valid attribute name.", 5},
        RefusalCase{"SameAttributeTwoNames", "Front: a\nBack: b\n\nFront: c\nBack: d\nQ: e\n",
                    "This card attribute has already been specified.  Individual cards must be separated by a blank line.", 6},
        RefusalCase{"SameNameOtherCase", "Front: a\nBack: b\n\nFront: c\nfront: d\nBack: e\n",
                    "This card attribute has already been specified.  Individual cards must be separated by a blank line.", 5},
        RefusalCase{"RepeatedNotConsecutive", "Front: a\nBack: b\n\nFront: c\nBack: d\nFront: e\n",
                    "This card attribute has already been specified.  Individual cards must be separated by a blank line.", 6},
        RefusalCase{"IdNotFirst", "Front: a\nBack: b\n\nFront: c\nid: 0f8fad5b-d9cb-469f-a165-70867728950e\n",
                    "\"id\" must be specified before any other attributes.", 5},
        RefusalCase{"BadId", "Front: a\nBack: b\n\nCardID: 0f8fad5b\nFront: c\n",
                    "\"CardID\" must be followed by a valid UUID (Universally Unique Identifier).", 4},
        RefusalCase{"EmptyFront", "Front: a\nBack: b\n\nFront:\nBack: d\n",
                    "Every card must have a front attribute.", 4},
        RefusalCase{"EmptyBack", "Front: a\nBack: b\n\nFront: c\nA:\n",
                    "Every card must have an back attribute.", 5},
        RefusalCase{"IntroductionOrder", "Front: a\nBack: b\n\nFront: c\nBack: d\nIntroductionOrder: 1.5\n",
                    "\"IntroductionOrder\" must be followed by a whole number", 6},
        RefusalCase{"ForwardX", "Front: a\nBack: b\n\nFront: c\nBack: d\nForwardX: yes\n",
                    "\"ForwardX\" must be followed by either \"true\" or \"false\"", 6},
        RefusalCase{"RIntroduced", "Front: a\nBack: b\n\nFront: c\nBack: d\nrintroduced: 1\n",
                    "\"rintroduced\" must be followed by either \"true\" or \"false\"", 6},
        RefusalCase{"LastReview", "Front: a\nBack: b\n\nFront: c\nBack: d\nLastReview: 2023-02-30 00:00:00Z\n",
                    "\"LastReview\" must be followed by a valid date in the Universal Sortable Date/Time Pattern (see documentation).", 6},
        RefusalCase{"LastScore", "Front: a\nBack: b\n\nFront: c\nBack: d\nRLastScore: 6\n",
                    "\"RLastScore\" must be followed by whole number between 0 and 5", 6},
        RefusalCase{"ReviewInterval", "Front: a\nBack: b\n\nFront: c\nBack: d\nReviewInterval: -0.5\n",
                    "\"ReviewInterval\" must be followed by a valid number of seconds.", 6},
        RefusalCase{"Difficulty", "Front: a\nBack: b\n\nFront: c\nBack: d\nDifficulty: 33\n",
                    "\"Difficulty\" must be followed by whole number between 0 and 32", 6},
        RefusalCase{"Erc", "Front: a\nBack: b\n\nFront: c\nBack: d\nRERC: 2147483648\n",
                    "\"RERC\" must be followed by whole number between 0 and 2147483647", 6},
        RefusalCase{"NewCardWithoutFront", "Front: a\nBack: b\n\n\n\nBack: d\nAuthor: x\n",
                    "New import cards must have a front attribute.", 6},
        RefusalCase{"NewCardWithoutBack", "Front: a\nBack: b\n\n# comment\nAuthor: x\nFront: c\n",
                    "New import cards must have an back attribute.", 5},
        RefusalCase{"UnknownIdNeedsBothSides", "Front: a\nBack: b\n\nid: 7c9e6679-7425-40de-944b-e07fc1f90ae7\nFront: c\n",
                    "New import cards must have an back attribute.", 4},
        RefusalCase{"MissingColon", "Front: a\nBack: b\n\nFront: c\nBack d\n",
                    "Line is missing the colon (:) symbol", 5},
        RefusalCase{"DuplicateOfStoredCard", "Front: a\nBack: b\n\nFront: stored front\nBack: stored back\n",
                    "Duplicate Card: There is already a card in the database with this front/back pair.", 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The header names the columns. The TwoColumnsOneAttribute case, two header names for one
// attribute, is reported at row 2, the first data row. Escapes such as \n and \r\n are undone
// before the sides are checked, so a side of escaped line breaks and spaces is blank. So is a
// front whose main text is blank before its second part.
INSTANTIATE_TEST_SUITE_P(
    Delimited, ImportRefusal,
    testing::Values(
        RefusalCase{"UnknownHeaderColumn", "Front\tBack\tGrade\na\tb\t1\n",
                    "\"Grade\" is not a valid attribute name.", 1, true},
        RefusalCase{"TwoColumnsOneAttribute", "Front\tQ\tBack\na\tb\tc\n",
                    "This card attribute has already been specified.  Individual cards must be separated by a blank line.", 2, true},
        // A quoted field over two lines is one row: the bad value is on row
        // 3 though on line 4.
        RefusalCase{"RowsNotLines", "Front,Back,LastScore\n\"a\nstill a\",b,1\nc,d,9\n",
                    "\"LastScore\" must be followed by whole number between 0 and 5", 3, true, ','},
        // Skipped empty lines still count as rows.
        RefusalCase{"EmptyLinesCountAsRows", "Front;Back\na;b\n\nc;\n",
                    "Every card must have an back attribute.", 4, true, ';'},
        RefusalCase{"DuplicateOfStoredCard", "Front\tBack\na\tb\nstored front\tstored back\n",
                    "Duplicate Card: There is already a card in the database with this front/back pair.", 3, true},
        // Sides that are blank once the escapes are undone: no format could
        // read them back.
        RefusalCase{"FrontBlankAfterEscapes", "Front\tBack\na\tb\n\\n\tb\n",
                    "Every card must have a front attribute.", 3, true},
        RefusalCase{"BackBlankAfterEscapes", "Front\tBack\na\tb\nc\t\\r\\n \\n\n",
                    "Every card must have an back attribute.", 3, true},
        RefusalCase{"BlankBeforeTheSecondPart", "Front\tBack\na\tb\n\\n\u3010x\u3011\tb\n",
                    "Every card must have a front attribute.", 3, true},
        RefusalCase{"BlankFrontWithFront2", "Front\tFront2\tBack\na\t\tb\n\\n\tx\tb\n",
                    "Every card must have a front attribute.", 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, FileThatCannotBeOpenedFailsWithAMessage) {
    // A missing file and a path that is a folder: in both cases the message quotes the path.
    for (const wxString& path : {wxString::FromUTF8(dir + "/missing.txt"), wxString::FromUTF8(dir)}) {
        EXPECT_EQ(Import(path), -1) << path;
        EXPECT_EQ(job->GetStatus(), kImportFailed);
        EXPECT_TRUE(job->Message.Contains(path)) << job->Message;
    }
}

TEST_F(ExchangeTest, CategoryListThatCannotBeReadFailsWithAMessage) {
    const wxString file = WriteFile("Front: a\nBack: b\n");
    // Without the Categories table the import fails before any card is written.
    ASSERT_EQ(db.ExecuteSql("DROP TABLE Categories"), 0);
    EXPECT_EQ(Import(file), -1);
    EXPECT_EQ(job->GetStatus(), kImportFailed);
    EXPECT_FALSE(job->Message.empty());
    EXPECT_EQ(CardCount(), 0);
}

// An insert or update that the store refuses ends the import as failed at
// that card; what was written before it stays written.
TEST_F(ExchangeTest, RefusedWritesFailTheImportAtTheirCard) {
    ASSERT_EQ(db.ExecuteSql("CREATE TRIGGER no_boom BEFORE INSERT ON Cards WHEN NEW.Front = 'boom' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    EXPECT_EQ(Import(WriteFile("Front: a\nBack: b\n\nFront: boom\nBack: x\n\nFront: c\nBack: d\n")), -1);
    EXPECT_EQ(job->GetStatus(), kImportFailed);
    EXPECT_EQ(job->LineNumber, 4);
    EXPECT_FALSE(job->Message.empty());
    // The first card stays written; the third is never reached.
    EXPECT_EQ(CardCount(), 1);
    EXPECT_EQ(job->InsertedCount, 1);

    ASSERT_EQ(db.ExecuteSql("CREATE TRIGGER no_change BEFORE UPDATE ON Cards "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              0);
    const FlashCard a = CardByFront("a");
    EXPECT_EQ(Import(WriteFile("id: " + FormatCardId(a.CardId) + "\nBack: changed\n")), -1);
    EXPECT_EQ(job->GetStatus(), kImportFailed);
    EXPECT_EQ(job->LineNumber, 1);
    EXPECT_EQ(CardByFront("a").Back, "b");
}

TEST_F(ExchangeTest, BusyStoreFailsTheImportPassInsteadOfWritingUnguarded) {
    // The fixture's own open transaction stands for another writer's.
    ASSERT_EQ(db.BeginTransaction(), 0);  // someone else's transaction is open
    EXPECT_EQ(Import(WriteFile("Front: a\nBack: b\n")), -1);
    EXPECT_EQ(job->GetStatus(), kImportFailed);
    EXPECT_FALSE(job->Message.empty());
    ASSERT_EQ(db.RollbackTransaction(), 0);
    // After the rollback nothing from the import remains.
    EXPECT_EQ(CardCount(), 0);
}

// A card of very many attributes is refused as a small one is, at its first
// name that is no attribute.
TEST_F(ExchangeTest, CardOfManyAttributesIsRefusedAtItsFirstUnknownName) {
    std::string text = "Front: f\nBack: b\n";
    for (int i = 0; i < 100000; ++i) text += "a" + std::to_string(i) + ": x\n";
    EXPECT_EQ(Import(WriteFile(wxString::FromUTF8(text))), -1);
    EXPECT_EQ(job->Message, "\"a0\" is not a valid attribute name.");
    EXPECT_EQ(job->LineNumber, 3);
}

// A cancel stops the reading of a long card, not only the start of the next.
TEST_F(ExchangeTest, CancelStopsTheReadingOfALongCard) {
    std::string text;
    // One card of 200000 Notes lines: no blank line ever ends it.
    for (int i = 0; i < 200000; ++i) text += "Notes: line " + std::to_string(i) + "\n";
    const wxString file = WriteFile(wxString::FromUTF8(text));
    // The fourth argument picks the check pass alone (true) or the import (false); both must stop
    // early.
    for (const bool checkOnly : {true, false}) {
        ImportJob cancelled;
        cancelled.RequestCancel();
        EXPECT_EQ(ImportCardFile(file, &db, &cancelled, checkOnly, false, false, '\t', nullptr, nullptr), -1);
        EXPECT_EQ(cancelled.GetStatus(), kImportCancelled);
        EXPECT_EQ(cancelled.Message, "Cancelled");
        // A line number below the file's last line shows that the reading stopped inside the card.
        EXPECT_LT(cancelled.LineNumber, 200000) << "the card was not read through";
    }
    EXPECT_EQ(CardCount(), 0);
}

struct LongSideCase {
    const char* name;
    std::string file;
    bool delimited;
    wxString front;
    wxString back;
};

std::vector<LongSideCase> LongSideCases() {
    // A side of 2000000 characters on one line, and a back of 3000 lines of 700 characters plus
    // their index.
    const std::string line(2'000'000, 'x');
    std::string rows, escaped;
    wxString joined, unescaped;
    for (int i = 0; i < 3000; ++i) {
        const std::string piece = std::string(700, 'y') + std::to_string(i);
        rows += "Back: " + piece + "\n";
        joined += (i ? "\n" : "") + wxString(piece);
        escaped += (i ? "\\n" : "") + piece;
        unescaped += (i ? "\n" : "") + wxString(piece);
    }
    return {
        {"DvxOneLine", "Front:   " + line + "  \n" + rows, false, wxString(line), joined},
        {"DvxSecondPart", "Front: " + line + "\nFront2: two\nBack: b\n", false,
         wxString(line) + wxString::FromUTF8("\n\u3010two\u3011"), "b"},
        {"DelimitedEscapes", "Front\tBack\n  " + line + "\t " + escaped + " \n", true, wxString(line), unescaped},
    };
}

class ImportLongSide : public ExchangeTest, public testing::WithParamInterface<LongSideCase> {};

// Long sides go through the readers and the store without being cut or
// changed on the way.
TEST_P(ImportLongSide, IsStoredWhole) {
    const LongSideCase& c = GetParam();
    ASSERT_EQ(Import(WriteFile(wxString::FromUTF8(c.file)), c.delimited), 0) << job->Message;
    const std::vector<FlashCard> cards = Cards();
    ASSERT_EQ(cards.size(), 1u);
    // The lengths are compared first, and the strings only through EXPECT_TRUE, so a failure
    // reports sizes instead of printing megabytes of text.
    EXPECT_EQ(cards[0].Front.length(), c.front.length());
    EXPECT_TRUE(cards[0].Front == c.front);
    EXPECT_EQ(cards[0].Back.length(), c.back.length());
    EXPECT_TRUE(cards[0].Back == c.back);
}

INSTANTIATE_TEST_SUITE_P(Sides, ImportLongSide, testing::ValuesIn(LongSideCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------- what is written

TEST_F(ExchangeTest, EmptyAndCommentOnlyFilesImportNothing) {
    // An empty file, comments only, and blank lines only: each import is done, with no card.
    for (const char* text : {"", "# only\n#comments\n", "\n\n\n"}) {
        EXPECT_EQ(Import(WriteFile(text)), 0) << text;
        EXPECT_EQ(job->GetStatus(), kImportDone);
    }
    // An empty delimited file, without even a header, is done as well.
    EXPECT_EQ(Import(WriteFile(""), true), 0);
    EXPECT_EQ(job->GetStatus(), kImportDone);
    EXPECT_EQ(CardCount(), 0);
}

TEST_F(ExchangeTest, CardFieldsAndSchedulesAreStored) {
    // Q and A name the sides, and back2 matches Back2 in any case. The two Notes lines are joined
    // with a line feed, "TRUE" reads as true, and Active sets the forward side's Introduced.
    const wxString file = WriteFile(
        "Q: capital\nFront2: of France\nA: Paris\nback2: city\nAuthor: me\nChapter: 3\nNotes: n1\n"
        "Notes: n2\nForwardX: TRUE\nReverseX: false\nActive: true\nLastReview: 2020-01-02 03:04:05Z\n"
        "LastScore: 4\nReviewInterval: 86400.5\nDifficulty: 20\nERC: 7\nRIntroduced: false\n"
        "RLastScore: 1\nRDifficulty: 0\nRERC: 0\nIntroductionOrder: -5\n");
    ASSERT_EQ(Import(file), 0) << job->Message;
    ASSERT_EQ(CardCount(), 1);
    const FlashCard card = Cards().front();
    EXPECT_EQ(card.Front, wxString::FromUTF8("capital\n\u3010of France\u3011"));
    EXPECT_EQ(card.Back, wxString::FromUTF8("Paris\n\u3010city\u3011"));
    EXPECT_EQ(card.Author, "me");
    EXPECT_EQ(card.Chapter, "3");
    EXPECT_EQ(card.Notes, "n1\nn2");
    EXPECT_TRUE(card.ForwardX);
    EXPECT_FALSE(card.ReverseX);
    EXPECT_EQ(card.IntroductionOrder, -5);
    EXPECT_TRUE(card.Forward.Introduced);
    EXPECT_EQ(card.Forward.LastReview.GetValue().GetValue(), 1577934245000LL);
    EXPECT_EQ(card.Forward.LastScore, 4);
    EXPECT_FLOAT_EQ(card.Forward.ReviewInterval, 86400.5f);
    EXPECT_EQ(card.Forward.Difficulty, 20);
    EXPECT_EQ(card.Forward.ERC, 7);
    EXPECT_FALSE(card.Reverse.Introduced);
    // The reverse side got no LastReview, so it takes the fixture's kExchangeNow, in milliseconds.
    EXPECT_EQ(card.Reverse.LastReview.GetValue().GetValue(), test::kExchangeNow * 1000);
    EXPECT_EQ(card.Reverse.LastScore, 1);
    EXPECT_EQ(card.Reverse.Difficulty, 0);
    // No Category line: the card goes to Default, which the import creates and adds to names.
    EXPECT_EQ(card.CategoryId, CategoryId("Default"));
    EXPECT_FALSE(IsNullCardId(card.CardId));
    EXPECT_EQ(job->InsertedCount, 1);
    EXPECT_EQ(names, std::set<wxString>{"Default"});
}

TEST_F(ExchangeTest, IdsDecideBetweenInsertUpdateDuplicateAndMerge) {
    CardId id1, id2;
    ASSERT_EQ(ParseCardId(id1, kId1), 0);
    ASSERT_EQ(ParseCardId(id2, kId2), 0);
    FlashCard stored;
    AssignCardId(stored.CardId, id1);
    stored.Front = "f";
    stored.Back = "b";
    stored.Author = "au";
    stored.Notes = "old notes";
    ASSERT_EQ(db.CategoryInsert("Default"), 0);
    stored.CategoryId = CategoryId("Default");
    ASSERT_EQ(db.InsertFlashCard(stored), 0);

    struct Step {
        const char* name;
        wxString file;
        int inserted, merged, duplicates;
        const char* back;
        const char* author;
        const char* notes;
    };
    // A file that differs only in its notes counts as a duplicate and leaves the notes as stored.
    // A different author counts as a merge, yet the stored author stays. A different back is
    // merged, and the file's notes come along.
    const Step steps[] = {
        {"same card", "{" + kId1 + "}\nFront: f\nBack: b\n", 0, 0, 1, "b", "au", "old notes"},
        {"only notes differ", "id: " + kId1 + "\nNotes: new notes\n", 0, 0, 1, "b", "au", "old notes"},
        {"only author differs", "id: " + kId1 + "\nAuthor: other\n", 0, 1, 0, "b", "au", "old notes"},
        {"back differs", "id: " + kId1 + "\nBack: new back\nNotes: new notes\n", 0, 1, 0, "new back", "au", "new notes"},
    };
    for (const Step& step : steps) {
        const wxString text = step.file;
        // The braced form gets its "id: " prefix here, so the braces reach the reader as the id's
        // value.
        ASSERT_EQ(Import(WriteFile(text.StartsWith("{") ? "id: " + text : text)), 0)
            << step.name << ": " << job->Message;
        EXPECT_EQ(job->InsertedCount, step.inserted) << step.name;
        EXPECT_EQ(job->MergedCount, step.merged) << step.name;
        EXPECT_EQ(job->DuplicateCount, step.duplicates) << step.name;
        const FlashCard now = CardByFront("f");
        EXPECT_EQ(now.Back, step.back) << step.name;
        EXPECT_EQ(now.Author, step.author) << step.name;
        EXPECT_EQ(now.Notes, step.notes) << step.name;
        EXPECT_EQ(CardCount(), 1) << step.name;
    }

    // An id that is not stored is inserted under that id.
    ASSERT_EQ(Import(WriteFile("id: " + kId2 + "\nFront: g\nBack: h\n")), 0) << job->Message;
    EXPECT_EQ(job->InsertedCount, 1);
    EXPECT_TRUE(CardIdEquals(CardByFront("g").CardId, id2));
}

TEST_F(ExchangeTest, StoredCardWithoutCategoryInTheFileMovesToDefault) {
    ASSERT_EQ(db.CategoryInsert("Latin"), 0);
    FlashCard stored;
    ASSERT_EQ(ParseCardId(stored.CardId, kId1), 0);
    stored.Front = "f";
    stored.Back = "b";
    stored.CategoryId = CategoryId("Latin");
    ASSERT_EQ(db.InsertFlashCard(stored), 0);
    // The merged card has no Category line, so it moves from Latin to Default.
    ASSERT_EQ(Import(WriteFile("id: " + kId1 + "\nBack: changed\n")), 0) << job->Message;
    EXPECT_EQ(CardByFront("f").CategoryId, CategoryId("Default"));
    EXPECT_EQ(job->MergedCount, 1);
}

TEST_F(ExchangeTest, AllZeroIdCountsAsNoId) {
    ASSERT_EQ(Import(WriteFile("id: 00000000-0000-0000-0000-000000000000\nFront: a\nBack: b\n\n"
                               "id: {00000000-0000-0000-0000-000000000000}\nFront: c\nBack: d\n\n"
                               "id:\nFront: e\nBack: f\n")),
              0)
        << job->Message;
    // An all-zero id in either form, and an empty id, each insert a card with an id of its own.
    EXPECT_EQ(job->InsertedCount, 3);
    for (const FlashCard& card : Cards()) EXPECT_FALSE(IsNullCardId(card.CardId)) << card.Front;
    // A second file naming the zero id again is no update of those cards.
    ASSERT_EQ(Import(WriteFile("id: 00000000-0000-0000-0000-000000000000\nFront: x\nBack: y\n")), 0);
    EXPECT_EQ(job->InsertedCount, 1);
    EXPECT_EQ(CardCount(), 4);
}

TEST_F(ExchangeTest, TwinsWithinOneFileAreBothInserted) {
    // The second card is not refused as a duplicate of the first one in the same file.
    ASSERT_EQ(Import(WriteFile("Front: a\nBack: b\n\nFront: a\nBack: b\n")), 0) << job->Message;
    EXPECT_EQ(job->InsertedCount, 2);
    EXPECT_EQ(CardCount(), 2);
}

struct OrderCase {
    const char* name;
    // -1 leaves Spanish without any card before the import.
    int storedHighest;  // -1: the category holds no card
    // One entry per Spanish card in the file, each an IntroductionOrder value or "" for none.
    std::vector<const char*> orders;  // "" gives none
    std::vector<int> expected;
};

class ImportIntroductionOrder : public ExchangeTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(ImportIntroductionOrder, NewCardsAreNumberedPerCategory) {
    const OrderCase& c = GetParam();
    ASSERT_EQ(db.CategoryInsert("Spanish"), 0);
    if (c.storedHighest >= 0) {
        FlashCard stored;
        GenerateCardId(stored.CardId);
        stored.Front = "stored";
        stored.Back = "s";
        stored.CategoryId = CategoryId("Spanish");
        stored.IntroductionOrder = c.storedHighest;
        ASSERT_EQ(db.InsertFlashCard(stored), 0);
    }
    wxString text;
    for (size_t i = 0; i < c.orders.size(); ++i) {
        // Between Spanish cards come Default cards without an order; they must be numbered 0, 1, 2
        // as if Spanish did not exist.
        text += wxString::Format("Front: card%zu\nBack: x\nCategory: Spanish\n", i);
        if (*c.orders[i]) text += wxString::Format("IntroductionOrder: %s\n", c.orders[i]);
        // The other category's numbering must not mix in.
        text += wxString::Format("\nFront: other%zu\nBack: y\n\n", i);
    }
    ASSERT_EQ(Import(WriteFile(text)), 0) << job->Message;
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(CardByFront(wxString::Format("card%zu", i)).IntroductionOrder, c.expected[i]) << i;
        EXPECT_EQ(CardByFront(wxString::Format("other%zu", i)).IntroductionOrder, int(i)) << i;
    }
}

// New cards continue after the highest stored order, or from 0 when the category is empty. A given
// order higher than the next one moves the numbering past it (20, then 21). A lower one is kept as
// given and does not change the next (8, 3, 9).
INSTANTIATE_TEST_SUITE_P(
    Orders, ImportIntroductionOrder,
    testing::Values(OrderCase{"AfterStoredSeven", 7, {"", "", ""}, {8, 9, 10}},
                    OrderCase{"EmptyCategory", -1, {"", "", ""}, {0, 1, 2}},
                    OrderCase{"GivenOrderRaisesTheNext", 7, {"", "20", ""}, {8, 20, 21}},
                    OrderCase{"GivenOrderFirst", 7, {"20", ""}, {20, 21}},
                    OrderCase{"LowerGivenOrderKeepsTheNext", 7, {"", "3", ""}, {8, 3, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, CategoriesAreMatchedExactlyAndCreatedWithoutAskingOnTheCommandLine) {
    ASSERT_EQ(db.CategoryInsert("Spanish"), 0);
    // "spanish" differs from the stored "Spanish" only in case and becomes a category of its own.
    // "c:" names the category, and an empty value means Default.
    ASSERT_EQ(Import(WriteFile("Front: a\nBack: b\nCategory: spanish\n\nFront: c\nBack: d\nc: Spanish\n\n"
                               "Front: e\nBack: f\nCategory:\n")),
              0)
        << job->Message;
    EXPECT_NE(CategoryId("spanish"), CategoryId("Spanish"));
    EXPECT_EQ(CardByFront("a").CategoryId, CategoryId("spanish"));
    EXPECT_EQ(CardByFront("c").CategoryId, CategoryId("Spanish"));
    EXPECT_EQ(CardByFront("e").CategoryId, CategoryId("Default"));
    EXPECT_EQ(names, (std::set<wxString>{"Default", "Spanish", "spanish"}));
}

// The Name column stores "007" as the number 7; a second import of the same
// category must find it instead of failing to create it again.
TEST_F(ExchangeTest, CategoryStoredAsANumberIsFoundAgain) {
    const wxString file = WriteFile("Front: a\nBack: b\nCategory: 007\n");
    ASSERT_EQ(Import(file), 0) << job->Message;
    const wxString second = WriteFile("Front: c\nBack: d\nCategory: 007\n", "second.txt");
    ASSERT_EQ(Import(second), 0) << job->Message;
    EXPECT_EQ(QueryInt("SELECT count(*) FROM Categories"), 1);
    EXPECT_EQ(CardByFront("a").CategoryId, CardByFront("c").CategoryId);
    // -1 would mean that the second lookup found no category.
    EXPECT_NE(CardByFront("c").CategoryId, -1);
}

TEST_F(ExchangeTest, PreviewReturnsTheFirstCardAsRead) {
    std::vector<CardAttribute> attributes;
    ImportJob preview;
    ASSERT_EQ(PreviewFirstCard(WriteFile("# c\nFront: a\nFront2: b\nBack: c\n\nGrade: 1\n"), &db, &preview,
                               false, '\t', &attributes),
              0);
    ASSERT_EQ(attributes.size(), 3u);
    EXPECT_EQ(attributes[1].Name, "Front2");
    EXPECT_EQ(attributes[1].Value, "b");
    EXPECT_EQ(attributes[1].LineNumber, 3);
    // The job stays running: the preview ends no job, and it created no category.
    EXPECT_EQ(preview.GetStatus(), kImportRunning);
    EXPECT_EQ(QueryInt("SELECT count(*) FROM Categories"), 0);

    attributes.assign(1, CardAttribute("keep", "me", 1));
    ImportJob empty;
    // An empty file ends the job as done and leaves the caller's list as it was.
    EXPECT_EQ(PreviewFirstCard(WriteFile(""), &db, &empty, false, '\t', &attributes), 0);
    EXPECT_EQ(empty.GetStatus(), kImportDone);
    EXPECT_EQ(attributes.size(), 1u);

    ImportJob failed;
    // A delimited file whose first row has no Back fails at row 2.
    EXPECT_EQ(PreviewFirstCard(WriteFile("Front\tAuthor\nx\ty\n"), &db, &failed, true, '\t', &attributes), -1);
    EXPECT_EQ(failed.Message, "New import cards must have an back attribute.");
    EXPECT_EQ(failed.LineNumber, 2);
}

TEST_F(ExchangeTest, Utf16FilesAreReadByTheirByteOrderMark) {
    // The emoji takes two UTF-16 units, which the reader must join back into one character.
    const wxString text = wxString::FromUTF8("Front: \u00e9t\u00e9 \U0001F600\nBack: summer\n");
    for (bool bigEndian : {false, true}) {
        const std::string path = dir + (bigEndian ? "/be.txt" : "/le.txt");
        test::WriteBytes(path, (bigEndian ? test::kBomUtf16BE : test::kBomUtf16LE) +
                                   test::Utf16Bytes(text, bigEndian));
        ASSERT_EQ(Import(wxString::FromUTF8(path)), bigEndian ? -1 : 0) << job->Message;
    }
    // The second file holds the same card: a duplicate of the first.
    EXPECT_EQ(job->Message, "Duplicate Card: There is already a card in the database with this front/back pair.");
    // The stored front is the one read from the little-endian file.
    EXPECT_EQ(Cards().front().Front, wxString::FromUTF8("\u00e9t\u00e9 \U0001F600"));
}

// ------------------------------------------------------ questions and cancel

class ScriptedAnswers : public ImportQuestions {
public:
    // Answers go to the questions in the order they are asked; once the list runs out, each
    // question gets wxID_YES.
    std::vector<int> answers;  // wxID_YES, wxID_CANCEL, or -2 for "Yes to All"
    std::vector<wxString> asked;
    int AskNewCategory(wxWindow*, const wxString& name, bool& yesToAll) override {
        asked.push_back(name);
        const int answer = asked.size() <= answers.size() ? answers[asked.size() - 1] : wxID_YES;
        // -2 stands for "Yes to All": the caller sees wxID_YES and yesToAll set.
        yesToAll = answer == -2;
        return answer == -2 ? wxID_YES : answer;
    }
    int AskMerge(wxWindow*, const FlashCard&, const FlashCard&, FlashCard&, int&) override {
        // The merge question is never put by the import, so reaching this fails the test.
        ADD_FAILURE() << "the merge question is never put";
        return wxOK;
    }
};

struct QuestionCase {
    const char* name;
    std::vector<int> answers;
    // The category names asked about, in order.
    std::vector<const char*> expectedAsked;
    int expectedStatus;
    int expectedCards;
};

class ImportQuestion : public ExchangeTest, public testing::WithParamInterface<QuestionCase> {};

TEST_P(ImportQuestion, NewCategoriesAreAskedAboutOnceInTheCheckPass) {
    const QuestionCase& c = GetParam();
    ASSERT_EQ(db.CategoryInsert("Known"), 0);
    // Spanish is named twice but asked about once, and Known is stored already. Card 4 has no
    // Category line and no question is put, yet Default is created for it. Latin is the second
    // question.
    const wxString file = WriteFile(
        "Front: 1\nBack: x\nCategory: Spanish\n\nFront: 2\nBack: x\nCategory: Spanish\n\n"
        "Front: 3\nBack: x\nCategory: Known\n\nFront: 4\nBack: x\n\nFront: 5\nBack: x\nCategory: Latin\n");
    std::set<wxString> categoryNames;
    // The thread fills categoryNames with the categories the cards end up in.
    ImportThread thread(file, &db, true, false, '\t', &categoryNames);
    ScriptedAnswers answers;
    answers.answers = c.answers;
    EXPECT_EQ(test::RunImportThread(thread, answers), c.expectedStatus);
    std::vector<wxString> expectedAsked(c.expectedAsked.begin(), c.expectedAsked.end());
    EXPECT_EQ(answers.asked, expectedAsked);
    EXPECT_EQ(CardCount(), c.expectedCards);
    if (c.expectedCards > 0) {
        EXPECT_EQ(CardByFront("1").CategoryId, CategoryId("Spanish"));
        EXPECT_EQ(CardByFront("2").CategoryId, CategoryId("Spanish"));
        EXPECT_EQ(CardByFront("4").CategoryId, CategoryId("Default"));
        EXPECT_EQ(CardByFront("5").CategoryId, CategoryId("Latin"));
        EXPECT_EQ(categoryNames, (std::set<wxString>{"Default", "Known", "Latin", "Spanish"}));
    } else {
        // On a cancel only Known, which was stored before, remains.
        EXPECT_EQ(QueryInt("SELECT count(*) FROM Categories"), 1);
        EXPECT_EQ(thread.GetJob().Message, "Cancelled");
    }
}

// Yes to All ends the questions after Spanish. A cancel at either question writes no card at all.
INSTANTIATE_TEST_SUITE_P(
    Answers, ImportQuestion,
    testing::Values(QuestionCase{"Yes", {wxID_YES, wxID_YES}, {"Spanish", "Latin"}, kImportDone, 5},
                    QuestionCase{"YesToAll", {-2}, {"Spanish"}, kImportDone, 5},
                    QuestionCase{"CancelFirst", {wxID_CANCEL}, {"Spanish"}, kImportCancelled, 0},
                    QuestionCase{"CancelSecond", {wxID_YES, wxID_CANCEL}, {"Spanish", "Latin"},
                                 kImportCancelled, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, EmptyCategoryValueAsksAboutDefault) {
    const wxString file = WriteFile("Front: 1\nBack: x\nCategory:\n");
    ImportThread thread(file, &db, true, false, '\t', nullptr);
    ScriptedAnswers answers;
    EXPECT_EQ(test::RunImportThread(thread, answers), kImportDone);
    // An empty Category value asks about Default by name, unlike a card with no Category line.
    EXPECT_EQ(answers.asked, std::vector<wxString>{"Default"});
}

std::string ManyCards(int count) {
    // A delimited file with a header; the cards alternate between the categories Odd and Even.
    std::string text = "Front\tBack\tCategory\n";
    for (int i = 0; i < count; ++i) {
        text += "front " + std::to_string(i) + "\tback\t" + (i % 2 ? "Odd" : "Even") + "\n";
    }
    return text;
}

// A cancel in the middle of the import pass keeps exactly the cards written
// before it, in a sound database.
TEST_F(ExchangeTest, CancelHalfwayKeepsTheCardsWrittenBeforeIt) {
    constexpr int kCards = 20000;
    const std::string path = dir + "/many.txt";
    test::WriteBytes(path, test::kBomUtf8 + ManyCards(kCards));
    ImportJob cancelJob;
    std::atomic<bool> stop{false};
    // The watcher sees the cards through the store (which serialises the two
    // threads), not through the job's counters, which only the worker may
    // touch while it runs.
    std::thread watcher([&] {
        std::int32_t written = 0;
        // CountAllCards returns 0 on success, so the loop waits until a count succeeds and shows
        // at least 50 cards. stop ends the loop if the import finishes first.
        while (!stop && (db.CountAllCards(written) != 0 || written < 50))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        cancelJob.RequestCancel();
    });
    const int result = ImportCardFile(wxString::FromUTF8(path), &db, &cancelJob, false, false, true, '\t',
                                      nullptr, nullptr);
    stop = true;
    watcher.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(cancelJob.GetStatus(), kImportCancelled);
    EXPECT_EQ(cancelJob.Message, "Cancelled");
    // At least the 50 cards the watcher saw were written before the cancel, and fewer than all.
    EXPECT_GE(cancelJob.InsertedCount, 50);
    EXPECT_LT(cancelJob.InsertedCount, kCards);
    // The store holds exactly the cards counted as inserted, and SQLite's integrity check passes.
    EXPECT_EQ(CardCount(), cancelJob.InsertedCount);
    EXPECT_EQ(QueryText("PRAGMA integrity_check"), "ok");
    // Nothing is left open: the store takes a new transaction.
    EXPECT_EQ(db.BeginTransaction(), 0);
    EXPECT_EQ(db.RollbackTransaction(), 0);
}

TEST_F(ExchangeTest, CancelBetweenThePassesWritesNothing) {
    const wxString file = WriteFile("Front: a\nBack: b\nCategory: New\n");
    ImportThread thread(file, &db, true, false, '\t', nullptr);
    // "Cancel" on the question: the import pass never starts.
    ScriptedAnswers answers;
    answers.answers = {wxID_CANCEL};
    EXPECT_EQ(test::RunImportThread(thread, answers), kImportCancelled);
    EXPECT_EQ(CardCount(), 0);
    // A job cancelled right at the end of the check pass stays cancelled.
    ImportJob late;
    // The check pass alone succeeds; the cancel comes just after it.
    ASSERT_EQ(ImportCardFile(file, &db, &late, true, false, false, '\t', nullptr, nullptr), 0);
    late.RequestCancel();
    // SetStatus refuses to set running over a cancel, so the import pass cannot start.
    EXPECT_FALSE(late.SetStatus(kImportRunning));
    EXPECT_EQ(late.GetStatus(), kImportCancelled);
}

TEST_F(ExchangeTest, ProgressReachesTheEndAndTheThreadReportsIt) {
    const std::string path = dir + "/some.txt";
    test::WriteBytes(path, test::kBomUtf8 + ManyCards(200));
    ImportThread thread(wxString::FromUTF8(path), &db, false, true, '\t', nullptr);
    ScriptedAnswers answers;
    EXPECT_EQ(test::RunImportThread(thread, answers), kImportDone);
    // The position ends at the range, and the range starts at 0.
    EXPECT_EQ(thread.GetPosition(), thread.GetRange());
    EXPECT_EQ(thread.GetMinimum(), 0);
    EXPECT_EQ(thread.GetJob().InsertedCount, 200);
    EXPECT_EQ(CardCount(), 200);
}

}  // namespace
}  // namespace dorvane

namespace dorvane {
namespace {

// The merge question is never put by the program (every job takes the
// file's version), but a job asked to put it does so with both versions and
// the attributes the file gave, and writes nothing for that card.
class MergeAnswers : public ImportQuestions {
public:
    // Counts the merge questions and keeps both versions, and the job's attribute mask, as they
    // were when asked.
    int asked = 0;
    FlashCard database, imported;
    std::uint32_t attributes = 0;
    const ImportJob* job = nullptr;
    int AskNewCategory(wxWindow*, const wxString&, bool&) override { return wxID_YES; }
    int AskMerge(wxWindow*, const FlashCard& db, const FlashCard& file, FlashCard& merged, int& always) override {
        ++asked;
        database = db;
        imported = file;
        // Read while the question is open, before the import goes on.
        attributes = job->ImportedAttributes;
        // The answer is the file's version, with always set to 0 and wxOK returned.
        merged = file;
        always = 0;
        return wxOK;
    }
};

struct PolicyCase {
    const char* name;
    int policy;
    int expectedQuestions;
    const char* expectedBack;
};

class ImportMergePolicy : public ExchangeTest, public testing::WithParamInterface<PolicyCase> {};

TEST_P(ImportMergePolicy, ChangedStoredCardFollowsThePolicy) {
    const PolicyCase& c = GetParam();
    FlashCard stored;
    ASSERT_EQ(ParseCardId(stored.CardId, kId1), 0);
    stored.Front = "f";
    stored.Back = "b";
    ASSERT_EQ(db.InsertFlashCard(stored), 0);
    ImportThread thread(WriteFile("id: " + kId1 + "\nBack: changed\n"), &db, true, false, '\t', nullptr);
    // The policy is set on the job before Start, so the worker reads it from the first card on.
    thread.GetJob().MergePolicy = c.policy;
    MergeAnswers answers;
    answers.job = &thread.GetJob();
    thread.SetQuestions(&answers);
    ASSERT_TRUE(thread.Start());
    // HandleRequest answers any pending question on this thread, polling every millisecond for up
    // to 20000 rounds.
    for (int i = 0; i < 20000 && !thread.IsDone(); ++i) {
        thread.HandleRequest(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread.WaitForEnd();
    EXPECT_EQ(thread.GetJob().GetStatus(), kImportDone) << thread.GetJob().Message;
    // The card counts as merged under every policy; only the stored back differs.
    EXPECT_EQ(thread.GetJob().MergedCount, 1);
    EXPECT_EQ(answers.asked, c.expectedQuestions);
    if (answers.asked) {
        EXPECT_EQ(answers.database.Back, "b");
        EXPECT_EQ(answers.imported.Back, "changed");
        // The mask holds just id and Back, the attributes the file gave.
        EXPECT_EQ(answers.attributes, std::uint32_t(kMaskId | kMaskBack));
    }
    EXPECT_EQ(CardByFront("f").Back, c.expectedBack);
}

// Only kMergeAsk puts the question. The Ask answer leaves the stored back, as does KeepDatabase;
// TakeImported writes the file's back.
INSTANTIATE_TEST_SUITE_P(Policies, ImportMergePolicy,
                         testing::Values(PolicyCase{"Ask", kMergeAsk, 1, "b"},
                                         PolicyCase{"KeepDatabase", kMergeKeepDatabase, 0, "b"},
                                         PolicyCase{"TakeImported", kMergeTakeImported, 0, "changed"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorvane

namespace dorvane {
namespace {

// Failures of the store while cards are read or categories made, each with
// its message and the line of the card (or of its id).
struct StoreFailureCase {
    const char* name;
    // Run on the store before the import.
    const char* sql;  // breaks the store
    const char* file;
    const char* message;
    int line;
};

class ImportStoreFailure : public ExchangeTest, public testing::WithParamInterface<StoreFailureCase> {};

TEST_P(ImportStoreFailure, EndsTheImportWithItsMessage) {
    const StoreFailureCase& c = GetParam();
    ASSERT_EQ(db.ExecuteSql(c.sql), 0);
    EXPECT_EQ(Import(WriteFile(c.file)), -1);
    EXPECT_EQ(job->GetStatus(), kImportFailed);
    EXPECT_EQ(job->Message, c.message);
    EXPECT_EQ(job->LineNumber, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Store, ImportStoreFailure,
    testing::Values(
        StoreFailureCase{"ReadById", "DROP TABLE Cards", "# first\nid: 0f8fad5b-d9cb-469f-a165-70867728950e\n",
                         "Unknown error.", 2},
        StoreFailureCase{"ReadByFrontAndBack", "DROP TABLE Cards", "\nFront: a\nBack: b\n", "Unknown error.", 2},
        StoreFailureCase{"CategoryCreate",
                         "CREATE TRIGGER no_category BEFORE INSERT ON Categories BEGIN SELECT RAISE(ABORT, 'no'); END",
                         "Front: a\nBack: b\n\nFront: c\nBack: d\nCategory: New\n", "Category create failed. (1)", 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dorvane
