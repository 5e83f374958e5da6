/*
 * Checks the card export end to end. ExportToFile turns the store's cards into DVX blocks of
 * "Name: value" lines, or into delimited rows under a header, in UTF-8 or in UTF-16 of either byte
 * order; each file opens with a byte order mark and uses CRLF line ends. The ExportTest fixture
 * adds a target path and a fresh ExportResult per export to ExchangeTest's store and folder; the
 * tests read or set that result's error, errorText, position, range and cancel fields. Expected
 * files are built as LF text by ExpectedDvx or ExpectedDelimited and turned into bytes by Encoded.
 * Further tests cover the ExportThread worker, the ExportToText preview, and failures, cancels,
 * permissions and links, checking that the old target stays and that no other file is left in the
 * folder.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include "exchange/CardAttributes.h"
#include "exchange/CardExport.h"
#include "exchange/TextConv.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

using test::ExchangeTest;

// Fixed ids, so the expected text can spell out each card's id line.
const wxString kIdA = "0f8fad5b-d9cb-469f-a165-70867728950e";
const wxString kIdB = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

class ExportTest : public ExchangeTest {
protected:
    // The base fixture sets dir and opens db first. The target lies in that same folder, so
    // OtherFiles sees any file the export leaves beside it.
    void SetUp() override {
        ExchangeTest::SetUp();
        target = dir + "/export.txt";
    }

    // Card A in "Default"; card B in "Latin" with a second part on its front.
    void StoreTwoCards() {
        // The categories go in first, so that CategoryId can find their ids for the cards below.
        ASSERT_EQ(db.CategoryInsert("Default"), 0);
        ASSERT_EQ(db.CategoryInsert("Latin"), 0);
        FlashCard a;
        ASSERT_EQ(ParseCardId(a.CardId, kIdA), 0);
        a.Front = "What is it?";
        a.Back = "This\nand that";
        a.CategoryId = CategoryId("Default");
        ASSERT_EQ(db.InsertFlashCard(a), 0);
        FlashCard b;
        ASSERT_EQ(ParseCardId(b.CardId, kIdB), 0);
        // The part in the bracket pair, on its own line, is the card's second part. Both forms
        // write it out as Front2.
        b.Front = wxString::FromUTF8("Paris\n\u3010capital\u3011");
        b.Back = "France";
        b.Author = "me";
        b.CategoryId = CategoryId("Latin");
        // Only B's forward side gets a review state of its own; every other side keeps the fresh
        // rows of kNewSchedule. The interval's fraction appears in the file as 86400.500000.
        b.Forward.Introduced = true;
        b.Forward.LastScore = 4;
        b.Forward.ReviewInterval = 86400.5f;
        b.Forward.Difficulty = 20;
        b.Forward.ERC = 3;
        ASSERT_EQ(db.InsertFlashCard(b), 0);
    }

    // Each call makes a new ExportResult, so error, position and range start clean. This helper
    // takes delimited before schedules, while ExportToFile takes them the other way round.
    int Export(int encoding, bool delimited, bool schedules, wxChar delimiter = '\t') {
        result = std::make_unique<ExportResult>();
        return ExportToFile(wxString::FromUTF8(target), encoding, &db, schedules, delimited, delimiter,
                            result.get());
    }

    // Files in the folder besides the database: no temporary file may stay.
    std::vector<wxString> OtherFiles() {
        // Lists every file, hidden ones too, except the store and the companion files whose names
        // start with "cards.db-".
        std::vector<wxString> files;
        wxDir folder(wxString::FromUTF8(dir));
        wxString name;
        for (bool more = folder.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = folder.GetNext(&name)) {
            if (name != "cards.db" && !name.StartsWith("cards.db-")) files.push_back(name);
        }
        return files;
    }

    std::string target;
    // Created up front, so a test may read result before its first export.
    std::unique_ptr<ExportResult> result = std::make_unique<ExportResult>();
};

// The six rows of a side whose review state was never set, each ending in LF. ExpectedDvx uses
// them for both of card A's sides and for B's reverse side; ExpectedDelimited spells the same
// values as fresh.
const char* const kNewSchedule =
    "Introduced: false\nLastReview: 2023-11-14 22:13:20Z\nLastScore: 0\nReviewInterval: 5.000000\n"
    "Difficulty: 16\nERC: 0\n";

// The six rows of a new review state, each name after prefix.
wxString NewScheduleRows(const wxString& prefix) {
    // BeforeLast drops the final line feed, so wxSplit yields the six rows without an empty
    // seventh. The prefix "R" turns them into the reverse side's names, such as RIntroduced.
    wxString rows;
    for (const wxString& line : wxSplit(wxString(kNewSchedule).BeforeLast('\n'), '\n')) {
        rows += prefix + line + "\n";
    }
    return rows;
}

// Each card is a block closed by a blank line. A side of several lines repeats its name once per
// line, as "Back: This" then "Back: and that". Card A's Default category and every empty field get
// no line, and B's second part becomes Front2. With schedules, the forward rows come before the R
// rows.
wxString ExpectedDvx(bool schedules) {
    wxString text = "id: " + kIdA + "\nFront: What is it?\nBack: This\nBack: and that\n"
                    "IntroductionOrder: 0\nForwardX: false\nReverseX: false\n";
    if (schedules) text += NewScheduleRows("") + NewScheduleRows("R");
    text += "\n";
    text += "id: " + kIdB + "\nFront: Paris\nFront2: capital\nBack: France\nCategory: Latin\nAuthor: me\n"
            "IntroductionOrder: 0\nForwardX: false\nReverseX: false\n";
    if (schedules) {
        text += "Introduced: true\nLastReview: 2023-11-14 22:13:20Z\nLastScore: 4\n"
                "ReviewInterval: 86400.500000\nDifficulty: 20\nERC: 3\n" + NewScheduleRows("R");
    }
    text += "\n";
    return text;
}

wxString ExpectedDelimited(bool schedules) {
    // The header holds Front2 and Back2 because card B has a second part. Without schedules it
    // ends at Notes.
    wxString header = "id\tFront\tFront2\tBack\tBack2\tCategory\tAuthor\tChapter\tIntroductionOrder\t"
                      "ForwardX\tReverseX\tNotes";
    // A line break inside a field is written as a backslash followed by n. Every empty column
    // stays, and the empty Notes column leaves the row ending in a tab.
    wxString a = kIdA + "\tWhat is it?\t\tThis\\nand that\t\t\t\t\t0\tfalse\tfalse\t";
    wxString b = kIdB + "\tParis\tcapital\tFrance\t\tLatin\tme\t\t0\tfalse\tfalse\t";
    if (schedules) {
        header += "\tIntroduced\tLastReview\tLastScore\tReviewInterval\tDifficulty\tERC"
                  "\tRIntroduced\tRLastReview\tRLastScore\tRReviewInterval\tRDifficulty\tRERC";
        const wxString fresh = "false\t2023-11-14 22:13:20Z\t0\t5.000000\t16\t0";
        a += "\t" + fresh + "\t" + fresh;
        // B's own forward state comes first, then the fresh reverse state.
        b += "\ttrue\t2023-11-14 22:13:20Z\t4\t86400.500000\t20\t3\t" + fresh;
    }
    return header + "\n" + a + "\n" + b + "\n";
}

// Line ends become CRLF before encoding, and the mark is put once in front. Any encoding that is
// neither UTF-8 nor UTF-16BE takes the UTF-16LE branch.
std::string Encoded(const wxString& text, int encoding) {
    wxString crlf = text;
    crlf.Replace("\n", "\r\n");
    switch (encoding) {
    case kEncodingUtf8: return test::kBomUtf8 + test::Utf8Bytes(crlf);
    case kEncodingUtf16BE: return test::kBomUtf16BE + test::Utf16Bytes(crlf, true);
    default: return test::kBomUtf16LE + test::Utf16Bytes(crlf, false);
    }
}

struct BytesCase {
    // The lambda passed to INSTANTIATE_TEST_SUITE_P turns this into the instance's test name.
    const char* name;
    int encoding;
    bool delimited;
    bool schedules;
};

class ExportBytes : public ExportTest, public testing::WithParamInterface<BytesCase> {};

TEST_P(ExportBytes, FileHoldsMarkColumnsAndCrLfLineEnds) {
    const BytesCase& c = GetParam();
    StoreTwoCards();
    ASSERT_EQ(Export(c.encoding, c.delimited, c.schedules), 0) << result->errorText;
    EXPECT_FALSE(result->error);
    const wxString expected = c.delimited ? ExpectedDelimited(c.schedules) : ExpectedDvx(c.schedules);
    const std::string bytes = test::ReadBytes(target);
    EXPECT_EQ(bytes, Encoded(expected, c.encoding)) << "expected text:\n" << expected.utf8_string();
    // Both counters end at the number of cards, here 2.
    EXPECT_EQ(result->position.load(), 2);
    EXPECT_EQ(result->range.load(), 2);
    // Only the target remains, so nothing the export wrote on the way is left in the folder.
    EXPECT_EQ(OtherFiles(), std::vector<wxString>{"export.txt"});
}

// Each form and each encoding appear at least once, with and without schedules.
INSTANTIATE_TEST_SUITE_P(
    Forms, ExportBytes,
    testing::Values(BytesCase{"DvxUtf16LE", kEncodingUtf16LE, false, false},
                    BytesCase{"DvxUtf16BESchedules", kEncodingUtf16BE, false, true},
                    BytesCase{"DvxUtf8Schedules", kEncodingUtf8, false, true},
                    BytesCase{"DelimitedUtf16LESchedules", kEncodingUtf16LE, true, true},
                    BytesCase{"DelimitedUtf16BE", kEncodingUtf16BE, true, false},
                    BytesCase{"DelimitedUtf8", kEncodingUtf8, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, SecondPartColumnsOnlyWhenSomeCardHasOne) {
    // The lowercase "default" is a category under its own name. Unlike the fixture's Default, it
    // is written out, as the DVX check at the end shows.
    ASSERT_EQ(db.CategoryInsert("default"), 0);
    FlashCard card;
    ASSERT_EQ(ParseCardId(card.CardId, kIdA), 0);
    card.Front = "x, \"y\"";
    // An empty second part is no second part: only the main text is written.
    card.Back = wxString::FromUTF8("b\n\u3010\u3011");
    card.CategoryId = CategoryId("default");
    ASSERT_EQ(db.InsertFlashCard(card), 0);
    FlashCard orphan;
    ASSERT_EQ(ParseCardId(orphan.CardId, kIdB), 0);
    orphan.Front = "o";
    orphan.Back = "p";
    orphan.CategoryId = 99;  // names no category
    orphan.IntroductionOrder = 5;
    ASSERT_EQ(db.InsertFlashCard(orphan), 0);

    // The empty bracket pair still brings in the Front2 and Back2 columns, with Back2 left empty.
    // With a comma as delimiter, the front holding a comma and quotes is quoted, and each inner
    // quote is doubled. The orphan's unknown category gives an empty Category column, and its
    // order 5 is kept.
    ASSERT_EQ(Export(kEncodingUtf8, true, false, ','), 0);
    EXPECT_EQ(test::ReadBytes(target),
              test::kBomUtf8 +
                  "id,Front,Front2,Back,Back2,Category,Author,Chapter,IntroductionOrder,ForwardX,ReverseX,Notes\r\n" +
                  test::Utf8Bytes(kIdA) + ",\"x, \"\"y\"\"\",,b,,default,,,0,false,false,\r\n" +
                  test::Utf8Bytes(kIdB) + ",o,,p,,,,,5,false,false,\r\n");

    // A copy of the card with a plain back. After this update no card holds a bracket pair, so the
    // header must lose both second-part columns.
    ASSERT_EQ(db.UpdateFlashCard([&] {
                  FlashCard plain = card;
                  plain.Back = "b";
                  return plain;
              }()),
              0);
    ASSERT_EQ(Export(kEncodingUtf8, true, false, ','), 0);
    const std::string bytes = test::ReadBytes(target);
    // Only the header line is compared, up to the first CRLF.
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
              test::kBomUtf8 + "id,Front,Back,Category,Author,Chapter,IntroductionOrder,ForwardX,ReverseX,Notes");

    // The same store as DVX: the lowercase category gets its line, and no Front2 line is written.
    ASSERT_EQ(Export(kEncodingUtf8, false, false), 0);
    const std::string dvx = test::ReadBytes(target);
    EXPECT_NE(dvx.find("Category: default\r\n"), std::string::npos);
    EXPECT_EQ(dvx.find("Front2"), std::string::npos);
}

TEST_F(ExportTest, EmptyStoreGivesMarkAndHeaderOnly) {
    // With no cards, the DVX file is the mark alone and the range is 0.
    ASSERT_EQ(Export(kEncodingUtf16LE, false, true), 0);
    EXPECT_EQ(test::ReadBytes(target), test::kBomUtf16LE);
    EXPECT_EQ(result->range.load(), 0);
    // A delimited file always gets its header, here without Front2 and Back2.
    ASSERT_EQ(Export(kEncodingUtf8, true, false), 0);
    EXPECT_EQ(test::ReadBytes(target),
              test::kBomUtf8 + "id\tFront\tBack\tCategory\tAuthor\tChapter\tIntroductionOrder\tForwardX\tReverseX\tNotes\r\n");
}

// The same fields as BytesCase; the name becomes the instance's name.
struct RoundTripCase {
    const char* name;
    int encoding;
    bool delimited;
    bool schedules;
};

class ExportRoundTrip : public ExportTest, public testing::WithParamInterface<RoundTripCase> {};

TEST_P(ExportRoundTrip, ExportedFileImportsBackAsDuplicates) {
    const RoundTripCase& c = GetParam();
    StoreTwoCards();
    FlashCard third;
    // A generated id, and text with a tab, quotes, a comma, a backslash and a line break, the
    // characters the delimited form must quote or escape. It also sets a chapter, notes, the
    // reverse flag, an order and a reverse interval.
    GenerateCardId(third.CardId);
    third.Front = "tab\tand \"quote\", comma";
    third.Back = "back\\slash\nline";
    third.Chapter = "ch";
    third.Notes = "n";
    third.ReverseX = true;
    third.IntroductionOrder = 12;
    third.CategoryId = CategoryId("Latin");
    third.Reverse.ReviewInterval = 0.25f;
    ASSERT_EQ(db.InsertFlashCard(third), 0);
    // A snapshot taken before the export, compared card by card after the import.
    const std::vector<FlashCard> before = Cards();

    // The comma delimiter goes to both forms, and Import reads the file back with the same one.
    ASSERT_EQ(Export(c.encoding, c.delimited, c.schedules, ','), 0);
    ASSERT_EQ(Import(wxString::FromUTF8(target), c.delimited, ','), 0) << job->Message << " " << job->LineNumber;
    // All three cards come back as duplicates: their ids are stored and nothing read back differs,
    // so nothing is inserted or merged.
    EXPECT_EQ(job->DuplicateCount, 3);
    EXPECT_EQ(job->InsertedCount, 0);
    EXPECT_EQ(job->MergedCount, 0);
    const std::vector<FlashCard> after = Cards();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_TRUE(FlashCardEquals(after[i], before[i])) << after[i].Front.utf8_string();
        EXPECT_EQ(after[i].CategoryId, before[i].CategoryId);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportRoundTrip,
    testing::Values(RoundTripCase{"Dvx", kEncodingUtf16LE, false, false},
                    RoundTripCase{"DvxSchedules", kEncodingUtf8, false, true},
                    RoundTripCase{"Delimited", kEncodingUtf16BE, true, false},
                    RoundTripCase{"DelimitedSchedules", kEncodingUtf8, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------------------- failures

// The temporary file beside the target must not need a longer name than
// the target itself: a name at the folder's limit is still written.
TEST_F(ExportTest, TargetWithTheLongestNameIsWritten) {
    StoreTwoCards();
    // 251 characters plus ".txt" make 255, the common longest file name on Linux file systems.
    const std::string name = std::string(251, 'n') + ".txt";
    target = dir + "/" + name;
    ASSERT_EQ(Export(kEncodingUtf8, true, false), 0) << result->errorText;
    EXPECT_EQ(test::ReadBytes(target), Encoded(ExpectedDelimited(false), kEncodingUtf8));
    // Only the long-named target remains beside the store.
    EXPECT_EQ(OtherFiles(), std::vector<wxString>{wxString::FromUTF8(name)});
}

// The message quotes the user's path with the file's name whole, however
// deep its folders.
TEST_F(ExportTest, TargetThatCannotBeCreatedIsReported) {
    StoreTwoCards();
    std::string deep = dir + "/missing";
    // Four missing levels below "missing".
    for (int i = 0; i < 4; ++i) deep += "/a-folder-that-is-not-there";
    // A missing parent; a deep missing path, to show the message keeps the file's whole name; and
    // the folder itself, a path that exists but is no file, for which any message will do.
    const struct {
        std::string path;
        const char* ending;  // of the message; null for any
    } cases[] = {
        {dir + "/missing/export.txt", "/missing/export.txt\" cannot be created."},
        {deep + "/my-export-of-the-spanish-cards.txt", "/my-export-of-the-spanish-cards.txt\" cannot be created."},
        {dir, nullptr},
    };
    for (const auto& c : cases) {
        ExportResult r;
        // Schedules on, DVX, tab: the arguments in ExportToFile's own order.
        EXPECT_EQ(ExportToFile(wxString::FromUTF8(c.path), kEncodingUtf8, &db, true, false, '\t', &r), -1);
        EXPECT_TRUE(r.error) << c.path;
        EXPECT_FALSE(r.errorText.empty());
        if (c.ending) {
            EXPECT_TRUE(r.errorText.EndsWith(c.ending)) << r.errorText;
        }
    }
    // The export creates no folder on the way, not even the first missing one.
    EXPECT_FALSE(wxDirExists(wxString::FromUTF8(dir + "/missing")));
}

// Replacing a file keeps what the user set on it: its permissions, and a
// link stays a link to the file that receives the export.
TEST_F(ExportTest, ReplacedFileKeepsItsPermissionsAndLinksStayLinks) {
    StoreTwoCards();
    const std::string expected = Encoded(ExpectedDvx(false), kEncodingUtf8);
    test::WriteBytes(target, "old contents");
    // A mode the export must carry over to the file it writes in place of this one.
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    ASSERT_EQ(Export(kEncodingUtf8, false, false), 0) << result->errorText;
    struct stat info{};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(test::ReadBytes(target), expected);

    const std::string real = dir + "/real.txt";
    test::WriteBytes(real, "old contents");
    ASSERT_EQ(unlink(target.c_str()), 0);
    // The link is relative and names real.txt in the same folder.
    ASSERT_EQ(symlink("real.txt", target.c_str()), 0);
    ASSERT_EQ(Export(kEncodingUtf8, false, false), 0) << result->errorText;
    ASSERT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
    EXPECT_EQ(test::ReadBytes(real), expected);
    std::vector<wxString> files = OtherFiles();
    // The order in which wxDir lists files is not fixed, so the names are sorted before the
    // comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<wxString>{"export.txt", "real.txt"}));
}

// The folder would let the export put a new file in place of the old one,
// but the old file is not the user's to write: it stays as it is. As root
// (where every file is writable) the check runs as an ordinary user.
TEST_F(ExportTest, FileTheUserMayNotWriteIsNotReplaced) {
    // mkdtemp fills in the X's, giving a folder no other test shares.
    char pattern[] = "/tmp/dorvane-readonly-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    // The folder is open to everyone, so another user may still create and rename files in it.
    // Only the file's own mode says it may not be written.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const std::string locked = folder + "/locked.txt";
    test::WriteBytes(locked, "old contents");
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);

    // 0: refused with a message and the file untouched; 1: replaced; 2: set-up failed.
    auto exportOverLockedFile = [&]() -> int {
        // A store of its own in the same folder, so the lambda needs nothing from the fixture and
        // works the same way in a child process.
        CardDatabase store;
        if (store.Open(wxString::FromUTF8(folder + "/cards.db")) != 0 || store.CategoryInsert("Default") != 0)
            return 2;
        FlashCard card;
        card.Front = "f";
        card.Back = "b";
        GenerateCardId(card.CardId);
        if (store.InsertFlashCard(card) != 0) return 2;
        ExportResult r;
        const int status = ExportToFile(wxString::FromUTF8(locked), kEncodingUtf8, &store, false, false, '\t', &r);
        // A success, a missing error flag or an empty message counts as replaced.
        if (status == 0 || !r.error || r.errorText.empty()) return 1;
        return test::ReadBytes(locked) == "old contents" ? 0 : 1;
    };
    int outcome;
    // Without root, the file's 0444 mode already denies writing, so the check runs in this
    // process.
    if (geteuid() != 0) {
        outcome = exportOverLockedFile();
    } else {
        // As root, the check runs in a forked child that changes its group and user ids, so the
        // test process keeps its own. The outcome comes back as the child's exit status.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first: once the user id has been dropped, setgid is no longer
            // allowed. _exit leaves without running the test framework's teardown in the child.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            _exit(exportOverLockedFile());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
    }
    EXPECT_EQ(outcome, 0) << (outcome == 1 ? "the locked file was replaced" : "set-up failed");
    // Checked again from the test process, whatever the child reported.
    EXPECT_EQ(test::ReadBytes(locked), "old contents");
    std::error_code ec;
    // The error_code form keeps a failed cleanup from throwing.
    std::filesystem::remove_all(folder, ec);
}

TEST_F(ExportTest, FailedReadLeavesNoFileAndTheOldTargetUntouched) {
    StoreTwoCards();
    test::WriteBytes(target, "old contents");
    // Without the Cards table every read fails, in either form.
    ASSERT_EQ(db.ExecuteSql("DROP TABLE Cards"), 0);
    for (bool delimited : {false, true}) {
        EXPECT_EQ(Export(kEncodingUtf8, delimited, true), -1);
        EXPECT_TRUE(result->error);
        EXPECT_FALSE(result->errorText.empty());
        EXPECT_EQ(test::ReadBytes(target), "old contents");
        EXPECT_EQ(OtherFiles(), std::vector<wxString>{"export.txt"});
    }
    // Without a store at all.
    ExportResult r;
    // A null store is refused with -1 and the error flag set.
    EXPECT_EQ(ExportToFile(wxString::FromUTF8(target), kEncodingUtf8, nullptr, true, false, '\t', &r), -1);
    EXPECT_TRUE(r.error);
}

TEST_F(ExportTest, FailedWriteIsReportedAndLeavesNoFile) {
    {
        // One transaction covers all 2000 inserts and commits once.
        CardDatabase::Transaction batch(db);
        for (int i = 0; i < 2000; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            card.Front = wxString::Format("front %d with some text to fill the file", i);
            card.Back = "back";
            ASSERT_EQ(db.InsertFlashCard(card), 0);
        }
        ASSERT_EQ(batch.Commit(), 0);
    }
    test::WriteBytes(target, "old contents");
    // Files may not grow beyond 16 KiB now: writes past that fail as on a
    // full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // process.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 16 * 1024;
    // 2000 cards with schedules in UTF-16 come to far more than 16 KiB, so the export must hit the
    // limit.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int status = Export(kEncodingUtf16LE, false, true);
    // The limit and the handler are restored before any check, so a failed expectation cannot
    // leave the process limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(result->error);
    EXPECT_TRUE(result->errorText.Contains("export.txt")) << result->errorText;
    EXPECT_EQ(test::ReadBytes(target), "old contents");
    EXPECT_EQ(OtherFiles(), std::vector<wxString>{"export.txt"});
}

TEST_F(ExportTest, CancelledExportStopsAndLeavesNoFile) {
    StoreTwoCards();
    test::WriteBytes(target, "old contents");
    for (bool delimited : {false, true}) {
        ExportResult r;
        // Cancel is set before the call, so the export stops before its first card.
        r.cancel = true;
        EXPECT_EQ(ExportToFile(wxString::FromUTF8(target), kEncodingUtf8, &db, true, delimited, '\t', &r), -1);
        // A cancel is no error: the error flag stays false even though the call returns -1.
        EXPECT_FALSE(r.error);
        EXPECT_EQ(r.position.load(), 0);
        EXPECT_EQ(test::ReadBytes(target), "old contents");
    }
    EXPECT_EQ(OtherFiles(), std::vector<wxString>{"export.txt"});
}

TEST_F(ExportTest, CancelFromTheGuiStopsTheWorkerAtTheNextCard) {
    // Enough cards that the worker is still writing when the cancel comes.
    constexpr int kCards = 30000;
    {
        CardDatabase::Transaction batch(db);
        for (int i = 0; i < kCards; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            card.Front = wxString::Format("front %d", i);
            card.Back = "back";
            ASSERT_EQ(db.InsertFlashCard(card), 0);
        }
        ASSERT_EQ(batch.Commit(), 0);
    }
    ExportThread thread(wxString::FromUTF8(target), kEncodingUtf8, &db, true, false, '\t');
    ASSERT_TRUE(thread.Start());
    while (thread.GetPosition() < 10 && !thread.IsDone()) std::this_thread::yield();
    thread.Cancel();
    // Cancel returns only once the worker has stopped, so IsDone holds right after it.
    EXPECT_TRUE(thread.IsDone());
    EXPECT_TRUE(thread.GetResult().cancel);
    EXPECT_FALSE(thread.GetResult().error);
    EXPECT_LT(thread.GetPosition(), kCards);
    // The range holds the full count while the position stays below it.
    EXPECT_EQ(thread.GetRange(), kCards);
    // The target did not exist before, and the cancelled export does not create it.
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(target)));
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(ExportTest, WorkerWritesTheFileAndReportsDone) {
    StoreTwoCards();
    ExportThread thread(wxString::FromUTF8(target), kEncodingUtf16BE, &db, false, false, '\t');
    // Before Start, the range is 1 and the position 0, not the card count.
    EXPECT_EQ(thread.GetRange(), 1);
    EXPECT_EQ(thread.GetPosition(), 0);
    ASSERT_TRUE(thread.Start());
    thread.WaitForEnd();
    EXPECT_TRUE(thread.IsDone());
    EXPECT_FALSE(thread.GetResult().error);
    EXPECT_EQ(thread.GetPosition(), 2);
    EXPECT_EQ(test::ReadBytes(target), Encoded(ExpectedDvx(false), kEncodingUtf16BE));
}

// ------------------------------------------------------------------ preview

TEST_F(ExportTest, PreviewShowsTheFirstSixteenCardsWithLineFeeds) {
    ASSERT_EQ(db.CategoryInsert("Default"), 0);
    {
        CardDatabase::Transaction batch(db);
        for (int i = 0; i < 20; ++i) {
            FlashCard card;
            GenerateCardId(card.CardId);
            card.Front = wxString::Format("f%02d", i);
            card.Back = "b";
            card.IntroductionOrder = 100 - i;  // the preview goes by introduction order
            card.CategoryId = 0;
            ASSERT_EQ(db.InsertFlashCard(card), 0);
        }
        // The 20th card in the store's order has a second part: outside the
        // first 16 it does not add the columns.
        FlashCard last;
        GenerateCardId(last.CardId);
        last.Front = wxString::FromUTF8("x\n\u3010y\u3011");
        last.Back = "b";
        last.IntroductionOrder = 0;
        last.CategoryId = 0;
        ASSERT_EQ(db.InsertFlashCard(last), 0);
        ASSERT_EQ(batch.Commit(), 0);
    }
    wxString text;
    ExportResult r;
    // After the store come schedules and then delimited, as in ExportToFile: no schedules,
    // delimited form.
    ASSERT_EQ(ExportToText(text, &db, false, true, '\t', &r), 0);
    // The preview is plain LF text with no byte order mark.
    EXPECT_FALSE(text.Contains("\r"));
    EXPECT_FALSE(text.StartsWith(wxString(wxUniChar(0xFEFF))));
    // BeforeLast drops the final line feed: the header and 16 rows make 17 lines.
    const wxArrayString lines = wxSplit(text.BeforeLast('\n'), '\n', 0);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "id\tFront\tBack\tCategory\tAuthor\tChapter\tIntroductionOrder\tForwardX\tReverseX\tNotes");
    // The lowest introduction order first: the card with the second part,
    // written whole because the columns were not chosen.
    EXPECT_TRUE(lines[1].Contains(wxString::FromUTF8("x\\n\u3010y\u3011"))) << lines[1];
    // f19 has order 81, the lowest of the twenty, so it comes right after the order-0 card.
    EXPECT_TRUE(lines[2].Contains("\tf19\t")) << lines[2];

    ASSERT_EQ(ExportToText(text, &db, true, false, '\t', &r), 0);
    EXPECT_EQ(text.Freq('\n'), 16u * 19u + 1u);  // 18 rows and a blank line per card, one Front2
    EXPECT_TRUE(text.StartsWith("id: ")) << text.Left(80);
    EXPECT_TRUE(text.Contains("RERC: 0\n\n"));
}


// The export lets the store's page cache grow while it reads and gives the
// store back with the limit it had, whether it finished or was cancelled.
TEST_F(ExportTest, StorePageCacheLimitIsPutBackAfterTheExport) {
    StoreTwoCards();
    // A limit the export must hand back unchanged after each of the four runs below.
    ASSERT_EQ(db.SetPageCacheSize(-500), 0);
    for (bool cancel : {false, true}) {
        for (bool delimited : {false, true}) {
            SCOPED_TRACE(std::string(cancel ? "cancelled " : "") + (delimited ? "delimited" : "DVX"));
            ExportResult r;
            r.cancel = cancel;
            EXPECT_EQ(ExportToFile(wxString::FromUTF8(target), kEncodingUtf8, &db, true, delimited, '\t', &r),
                      cancel ? -1 : 0);
            int size = 0;
            ASSERT_EQ(db.GetPageCacheSize(size), 0);
            EXPECT_EQ(size, -500);
        }
    }
}

// The first pass of a delimited export reads each id as the second would, so
// an unreadable row fails it before the header is written.
TEST_F(ExportTest, UnreadableRowFailsTheDelimitedExportBeforeAnythingIsWritten) {
    StoreTwoCards();
    // Inserted with raw SQL, this row holds a CardId that ParseCardId cannot read.
    ASSERT_EQ(db.ExecuteSql("INSERT INTO Cards (CardId, Front, Back, CategoryId, IntroductionOrder, ForwardX, "
                            "ReverseX, Introduced, RIntroduced) VALUES ('not-an-id', 'bad', 'b', 0, 2, 0, 0, 0, 0)"),
              0);
    wxString text = "old";
    ExportResult r;
    // The preview's return value is not checked; only the error flag is.
    ExportToText(text, &db, true, true, '\t', &r);
    EXPECT_TRUE(r.error);
    // The text that held "old" is emptied: the failure comes before the header is written.
    EXPECT_TRUE(text.empty()) << text;
    test::WriteBytes(target, "old contents");
    EXPECT_EQ(Export(kEncodingUtf8, true, true), -1);
    EXPECT_EQ(test::ReadBytes(target), "old contents");
}

}  // namespace
}  // namespace dorvane
