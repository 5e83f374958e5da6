// A file that changes while it is imported: the import pass trusts only the
// file that the check pass checked, and undoes itself when it finds that the
// file changed under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/CardImport.h"
#include "exchange/ImportThread.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

using test::ExchangeTest;

const wxString kChanged = "The file changed while it was being imported.";
const wxString kStoredId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Writes bytes over the file at offset, in place: the same file, the same
// size, new contents.
void Overwrite(const std::string& path, std::size_t offset, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
    close(fd);
}

void Append(const std::string& path, const std::string& bytes) {
    test::WriteBytes(path, test::ReadBytes(path) + bytes);
}

struct BetweenCase {
    const char* name;
    std::function<void(const std::string& path)> change;
};

class FileChangedBetweenPasses : public ExchangeTest, public testing::WithParamInterface<BetweenCase> {};

TEST_P(FileChangedBetweenPasses, ImportPassFailsBeforeWritingAnything) {
    const wxString file = WriteFile("Front: a\nBack: b\n\nFront: c\nBack: d\n");
    ImportJob pass;
    ASSERT_EQ(ImportCardFile(file, &db, &pass, true, false, false, '\t', nullptr, nullptr), 0);
    GetParam().change(file.utf8_string());
    pass.SetStatus(kImportRunning);
    EXPECT_EQ(ImportCardFile(file, &db, &pass, false, false, false, '\t', nullptr, nullptr), -1);
    EXPECT_EQ(pass.GetStatus(), kImportFailed);
    EXPECT_EQ(pass.Message, kChanged);
    EXPECT_EQ(pass.LineNumber, -1) << "found before anything was read";
    EXPECT_EQ(CardCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangedBetweenPasses,
    testing::Values(
        BetweenCase{"CardAppended", [](const std::string& path) { Append(path, "\nFront: e\nBack: f\n"); }},
        // Even a rewrite that keeps the size and puts the old modification
        // time back shows in the status change time.
        BetweenCase{"RewrittenWithTheSameSizeAndTime",
                    [](const std::string& path) {
                        struct stat before {};
                        ASSERT_EQ(stat(path.c_str(), &before), 0);
                        Overwrite(path, 3, "Front: x");
                        const timespec times[2] = {before.st_atim, before.st_mtim};
                        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
                    }},
        BetweenCase{"ReplacedByAnotherFile",
                    [](const std::string& path) {
                        test::WriteBytes(path + ".new", test::ReadBytes(path));
                        ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Changes the file when the import asks its question: the new-category
// question in the check pass, the merge question in the import pass.
class ChangeOnQuestion : public ImportQuestions {
public:
    explicit ChangeOnQuestion(std::function<void()> change) : mChange(std::move(change)) {}
    int AskNewCategory(wxWindow*, const wxString&, bool&) override {
        mChange();
        return wxID_YES;
    }
    int AskMerge(wxWindow*, const FlashCard&, const FlashCard& imported, FlashCard& merged, int&) override {
        mChange();
        merged = imported;
        return wxOK;
    }

private:
    std::function<void()> mChange;
};

TEST_F(ExchangeTest, FileChangedDuringTheCheckPassIsRefused) {
    const wxString file = WriteFile("Front: a\nBack: b\nCategory: New\n\nFront: c\nBack: d\n");
    ImportThread thread(file, &db, true, false, '\t', nullptr);
    ChangeOnQuestion answers([&] { Append(file.utf8_string(), "\nFront: e\nBack: f\n"); });
    EXPECT_EQ(test::RunImportThread(thread, answers), kImportFailed);
    EXPECT_EQ(thread.GetJob().Message, kChanged);
    EXPECT_GT(thread.GetJob().LineNumber, 0);
    EXPECT_EQ(CardCount(), 0);
}

// The import pass is held by a merge question at its first card while the
// file changes; the cards it wrote before finding out are taken back.
class FileChangedDuringTheImportPass : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        StoreCard(kStoredId, "stored", "old");
    }

    // The file with the stored card first, then count new cards.
    std::string WriteCards(int count) {
        std::string text = "id: " + kStoredId.utf8_string() + "\nBack: changed\n\n";
        for (int i = 0; i < count; ++i) text += "Front: card " + std::to_string(i) + "\nBack: x\n\n";
        path = WriteFile(wxString::FromUTF8(text)).utf8_string();
        return test::ReadBytes(path);
    }

    int Run(std::function<void()> change) {
        ImportThread thread(wxString::FromUTF8(path), &db, true, false, '\t', nullptr);
        thread.GetJob().MergePolicy = kMergeAsk;
        ChangeOnQuestion answers(std::move(change));
        const int status = test::RunImportThread(thread, answers);
        message = thread.GetJob().Message;
        line = thread.GetJob().LineNumber;
        written = thread.GetJob().InsertedCount + thread.GetJob().MergedCount;
        return status;
    }

    std::string path;
    wxString message;
    int line = 0;
    int written = -1;
};

TEST_F(FileChangedDuringTheImportPass, ChangeFoundAtTheEndUndoesThePass) {
    WriteCards(3);
    EXPECT_EQ(Run([&] { Append(path, "\nFront: late\nBack: y\n"); }), kImportFailed);
    EXPECT_EQ(message, kChanged);
    EXPECT_GT(line, 0);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(CardCount(), 1);
    EXPECT_EQ(QueryText("SELECT Back FROM Cards"), "old");
}

// A card that the change breaks, beyond what the pass had read when the
// file changed: the failure is reported at that card's line as a change.
TEST_F(FileChangedDuringTheImportPass, FaultThatTheChangeBroughtIsReportedAsTheChange) {
    // Several blocks of the file: the last cards are read after the change.
    const std::string bytes = WriteCards(6000);
    std::size_t at = bytes.size();
    for (int i = 0; i < 10; ++i) at = bytes.rfind("Back: x", at - 1);
    const int brokenLine = static_cast<int>(std::count(bytes.begin(), bytes.begin() + at, '\n')) + 1;
    EXPECT_EQ(Run([&] { Overwrite(path, at, "Bxck"); }), kImportFailed);
    EXPECT_EQ(message, kChanged);
    EXPECT_EQ(line, brokenLine);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(CardCount(), 1);
}

}  // namespace
}  // namespace dorvane
