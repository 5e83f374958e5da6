// Imports while another copy of the program uses the same database: what the
// check pass decided must still hold when the import pass writes, a reader
// is not shut out by a long import, and a busy database is named as such.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/CardExport.h"
#include "exchange/CardImport.h"
#include "exchange/ImportJob.h"
#include "exchange/ImportThread.h"
#include "exchange/TextConv.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

using test::ExchangeTest;

const wxString kDuplicate = "Duplicate Card: There is already a card in the database with this front/back pair.";
const wxString kInUse = "The database is in use by another program.";
const wxString kStoredId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class ImportConcurrencyTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        ASSERT_EQ(other.Open(wxString::FromUTF8(dbPath)), 0);
    }

    int CheckPass(const wxString& file, ImportJob& pass) {
        return ImportCardFile(file, &db, &pass, true, false, false, '\t', nullptr, nullptr);
    }
    int ImportPass(const wxString& file, ImportJob& pass) {
        pass.SetStatus(kImportRunning);
        return ImportCardFile(file, &db, &pass, false, false, false, '\t', nullptr, nullptr);
    }
    // The other connection stands for another copy of the program.
    CardDatabase other;
};

// ------------------------------------------- what the check pass decided

// What another copy does between this import's check pass and its import
// pass: it imports cards of its own, or deletes the stored card.
struct Meanwhile {
    const char* otherCopyImports;  // a DVX text, or null
    bool otherCopyDeletesTheStoredCard;
};

struct StaleCase {
    const char* name;
    const char* file;
    Meanwhile meanwhile;
    int expectedResult;
    const char* message;
    int line;
    int cardsAfter;
};

class StaleCheck : public ImportConcurrencyTest, public testing::WithParamInterface<StaleCase> {
protected:
    void AnotherCopyWrites(const Meanwhile& meanwhile) {
        if (meanwhile.otherCopyImports) {
            ImportJob otherJob;
            const wxString file = WriteFile(wxString::FromUTF8(meanwhile.otherCopyImports), "other.txt");
            ASSERT_EQ(CheckAndImportCardFile(file, &other, &otherJob, false, false, '\t', nullptr), 0)
                << otherJob.Message;
        }
        if (meanwhile.otherCopyDeletesTheStoredCard) {
            CardId id;
            ASSERT_EQ(ParseCardId(id, kStoredId), 0);
            ASSERT_EQ(other.DeleteFlashCard(id), 0);
        }
    }
};

TEST_P(StaleCheck, ImportPassLooksAgainWhenAnotherCopyHasWritten) {
    const StaleCase& c = GetParam();
    StoreCard(kStoredId, "stored", "s");

    const wxString file = WriteFile(wxString::FromUTF8(c.file));
    ImportJob pass;
    ASSERT_EQ(CheckPass(file, pass), 0) << pass.Message;
    AnotherCopyWrites(c.meanwhile);
    EXPECT_EQ(ImportPass(file, pass), c.expectedResult) << pass.Message;
    EXPECT_EQ(pass.Message, wxString::FromUTF8(c.message));
    if (c.expectedResult != 0) {
        EXPECT_EQ(pass.GetStatus(), kImportFailed);
        EXPECT_EQ(pass.LineNumber, c.line);
        EXPECT_EQ(pass.InsertedCount + pass.MergedCount + pass.DuplicateCount, 0) << "nothing is written";
    }
    EXPECT_EQ(CardCount(), c.cardsAfter);
    EXPECT_EQ(QueryText("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaleCheck,
    testing::Values(
        // As if the two imports had run one after the other.
        StaleCase{"TwinStoredByAnotherCopy", "Front: a\nBack: 1\n\nFront: b\nBack: 2\n\nFront: c\nBack: 3\n",
                  {"Front: b\nBack: 2\n", false}, -1,
                  "Duplicate Card: There is already a card in the database with this front/back pair.", 4, 2},
        StaleCase{"StoredCardDeletedByAnotherCopy",
                  "Front: new\nBack: n\n\nid: 0f8fad5b-d9cb-469f-a165-70867728950e\nBack: changed\n", {nullptr, true},
                  -1, "New import cards must have a front attribute.", 4, 0},
        // Looked at again, and nothing of this file is stored: twins within
        // the file are both inserted.
        StaleCase{"UnrelatedCardStoredByAnotherCopy", "Front: a\nBack: 1\n\nFront: a\nBack: 1\n",
                  {"Front: x\nBack: y\n", false}, 0, "", -1, 4},
        StaleCase{"NothingWrittenMeanwhile", "Front: a\nBack: 1\n\nFront: a\nBack: 1\n", {nullptr, false}, 0, "",
                  -1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ----------------------------------------------------- other processes

// A child process running body(in, out): it reads the parent's signals from
// in and may write its own to out; what body returns is written last.
class Child {
public:
    explicit Child(const std::function<std::string(int in, int out)>& body) {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        mPid = fork();
        if (mPid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            const std::string out = body(toChild[0], fromChild[1]);
            if (write(fromChild[1], out.data(), out.size()) < 0) _exit(2);
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        mIn = toChild[1];
        mOut = fromChild[0];
    }
    ~Child() {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mIn >= 0) close(mIn);
        if (mOut >= 0) close(mOut);
    }
    bool Started() const { return mPid > 0; }
    void Send(char c) { ASSERT_EQ(write(mIn, &c, 1), 1); }
    // One byte from the child; 0 when none came in time (the time only
    // guards against a hang).
    char Receive() {
        pollfd fd{mOut, POLLIN, 0};
        char c = 0;
        if (poll(&fd, 1, kGuardMs) != 1 || read(mOut, &c, 1) != 1) return 0;
        return c;
    }
    // What the child writes until it ends.
    std::string Finish() {
        std::string out;
        char buffer[256];
        for (;;) {
            pollfd fd{mOut, POLLIN, 0};
            if (poll(&fd, 1, kGuardMs) != 1) break;
            const ssize_t n = read(mOut, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        waitpid(mPid, nullptr, 0);
        mPid = -1;
        return out;
    }

private:
    static constexpr int kGuardMs = 120 * 1000;
    pid_t mPid = -1;
    int mIn = -1;
    int mOut = -1;
};

void WaitForSignal(int in) {
    char c = 0;
    if (read(in, &c, 1) != 1) _exit(3);
}

// Two copies import the same file at once. Whatever the order in which their
// passes meet, the cards are stored once and the second copy is refused.
TEST_F(ImportConcurrencyTest, TwoCopiesImportingOneFileStoreItOnce) {
    constexpr int kCards = 3000;
    std::string text = "Front\tBack\n";
    for (int i = 0; i < kCards; ++i) text += "front " + std::to_string(i) + "\tback\n";
    const std::string path = dir + "/shared.txt";
    test::WriteBytes(path, test::kBomUtf8 + text);
    auto importer = [&](int in, int) {
        WaitForSignal(in);  // both start together
        CardDatabase store;
        if (store.Open(wxString::FromUTF8(dbPath)) != 0) return std::string("open failed");
        ImportJob job;
        const int result = CheckAndImportCardFile(wxString::FromUTF8(path), &store, &job, false, true, '\t', nullptr);
        return std::to_string(result) + "|" + std::to_string(job.InsertedCount) + "|" + job.Message.utf8_string();
    };
    Child first(importer), second(importer);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(second.Started());
    first.Send('g');
    second.Send('g');
    const std::string outcomes[] = {first.Finish(), second.Finish()};
    const std::string stored = "0|" + std::to_string(kCards) + "|";
    const std::string refused = "-1|0|" + kDuplicate.utf8_string();
    EXPECT_TRUE((outcomes[0] == stored && outcomes[1] == refused) || (outcomes[0] == refused && outcomes[1] == stored))
        << outcomes[0] << "\n" << outcomes[1];
    EXPECT_EQ(CardCount(), kCards);
    EXPECT_EQ(QueryInt("SELECT count(DISTINCT Front) FROM Cards"), kCards);
}

// A long import keeps the pages it changes in memory, so another process
// still reads the database as it was before the import, without waiting.
// The import is held halfway by a merge question that the test answers.
TEST_F(ImportConcurrencyTest, ReaderInAnotherProcessIsNotShutOutDuringALongImport) {
    StoreCard(kStoredId, "stored", "old");
    // Many more changed pages than the usual page cache holds come before
    // the question.
    constexpr int kCards = 20000;
    std::string text = "id\tFront\tBack\n";
    for (int i = 0; i < kCards; ++i) text += "\tfront " + std::to_string(i) + "\tback\n";
    text += kStoredId.utf8_string() + "\tstored\tnew\n";
    const std::string path = dir + "/long.txt";
    test::WriteBytes(path, test::kBomUtf8 + text);

    Child importer([&](int in, int out) {
        CardDatabase store;
        if (store.Open(wxString::FromUTF8(dbPath)) != 0) return std::string("open failed");
        ImportJob job;
        job.MergePolicy = kMergeAsk;
        int result = -2;
        std::thread worker([&] {
            result = CheckAndImportCardFile(wxString::FromUTF8(path), &store, &job, false, true, '\t', nullptr);
        });
        job.RequestSemaphore.Wait();  // the question: the import pass is halfway
        if (write(out, "q", 1) != 1) _exit(3);
        WaitForSignal(in);
        job.AnswerSemaphore.Post();
        worker.join();
        return std::to_string(result) + "|" + std::to_string(job.InsertedCount);
    });
    ASSERT_TRUE(importer.Started());
    ASSERT_EQ(importer.Receive(), 'q');

    CardDatabase reader;
    ASSERT_EQ(reader.Open(wxString::FromUTF8(dbPath)), 0);
    ASSERT_EQ(reader.ExecuteSql("PRAGMA busy_timeout=0"), 0);  // shut out shows at once
    std::int32_t count = -1;
    EXPECT_EQ(reader.CountAllCards(count), 0);
    EXPECT_EQ(count, 1) << "the import's cards are not committed yet";
    FlashCardList list;
    EXPECT_EQ(reader.ReadFlashCardsByFrontBack(list, "front 7", "back"), 0);
    EXPECT_TRUE(list.empty());

    importer.Send('a');
    EXPECT_EQ(importer.Finish(), "0|" + std::to_string(kCards));
    EXPECT_EQ(reader.CountAllCards(count), 0);
    EXPECT_EQ(count, kCards + 1);
}

// ---------------------------------------------------- a busy database

// The other copy takes its lock when the check pass asks about a new
// category, so that the pass has read the categories already.
class LockOnQuestion : public ImportQuestions {
public:
    explicit LockOnQuestion(CardDatabase& other) : mOther(other) {}
    int AskNewCategory(wxWindow*, const wxString&, bool&) override {
        EXPECT_EQ(mOther.ExecuteSql("BEGIN EXCLUSIVE"), 0);
        return wxID_YES;
    }
    int AskMerge(wxWindow*, const FlashCard&, const FlashCard&, FlashCard&, int&) override { return wxOK; }

private:
    CardDatabase& mOther;
};

// Failures that a busy database causes say that another program holds it, next
// to the message that the import or export gives for the failure.
TEST_F(ImportConcurrencyTest, BusyDatabaseIsNamedInTheMessages) {
    StoreCard(kStoredId, "stored", "s");
    ASSERT_EQ(db.ExecuteSql("PRAGMA busy_timeout=0"), 0);  // fail at once instead of after the wait

    // The stored categories, read before the first card.
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    EXPECT_EQ(Import(WriteFile("Front: a\nBack: b\n")), -1);
    EXPECT_EQ(job->Message, "The categories cannot be read from the database.\n" + kInUse);
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);

    // A card looked for by its sides, or by its id, in the check pass.
    struct Case {
        const char* name;
        const char* file;
        int line;
    };
    const Case cases[] = {
        {"sides", "Front: a\nBack: b\nCategory: New\n", 1},
        {"id", "id: 0f8fad5b-d9cb-469f-a165-70867728950e\nCategory: New\n\nid: 0f8fad5b-d9cb-469f-a165-70867728950e\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportThread thread(WriteFile(c.file), &db, true, false, '\t', nullptr);
        LockOnQuestion questions(other);
        EXPECT_EQ(test::RunImportThread(thread, questions), kImportFailed);
        EXPECT_EQ(thread.GetJob().Message, "Unknown error.\n" + kInUse);
        EXPECT_EQ(thread.GetJob().LineNumber, c.line);
        ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    }

    // The export reads every card.
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    ExportResult result;
    EXPECT_EQ(ExportToFile(wxString::FromUTF8(dir + "/export.txt"), kEncodingUtf8, &db, false, false, '\t', &result),
              -1);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.errorText, "The cards cannot be read from the database.\n" + kInUse);
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
}

}  // namespace
}  // namespace dorvane
