// Files that are no card files: anything but a regular file is refused at
// once, and a file that is one long line without a tab gives a short
// message about its start.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "exchange/CardImport.h"
#include "store/TextHelpers.h"
#include "tests/exchange/ExchangeTestSupport.h"

namespace dorvane {
namespace {

class ImportHostileFileTest : public test::ExchangeTest {
protected:
    // Runs the import (or the preview) on a thread of its own. One that has
    // not ended after a while fails the test and is released: cancelled,
    // and a FIFO's reader given a writer that closes at once.
    int ImportWithin(const wxString& file, bool preview, const std::string& fifo) {
        job = std::make_unique<ImportJob>();
        auto run = std::async(std::launch::async, [&] {
            std::vector<CardAttribute> first;
            return preview ? PreviewFirstCard(file, &db, job.get(), true, '\t', &first)
                           : CheckAndImportCardFile(file, &db, job.get(), false, true, '\t', nullptr);
        });
        if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            ADD_FAILURE() << "the import did not end: " << file.utf8_string();
            job->RequestCancel();
            if (!fifo.empty()) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        }
        return run.get();
    }
};

TEST_F(ImportHostileFileTest, OnlyARegularFileIsImported) {
    const std::string fifo = dir + "/no-writer";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir + "/link-to-fifo";
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    const std::string folder = dir + "/folder.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const wxString oddName = "line\nbreak" + wxString(wxUniChar('n'), 150);
    const struct {
        const char* name;
        wxString file;
        wxString shown;  // as the message quotes it
    } cases[] = {
        {"fifo without a writer", fifo, fifo},
        {"link to that fifo", link, link},
        {"endless device", "/dev/zero", "/dev/zero"},
        {"empty device", "/dev/null", "/dev/null"},
        {"folder", folder, folder},
        // The user's own name is quoted whole, escaped and in lines.
        {"missing, odd name", oddName,
         "line\\nbreak" + wxString(wxUniChar('n'), 39) + "\n" + wxString(wxUniChar('n'), 50) + "\n" +
             wxString(wxUniChar('n'), 50) + "\n" + wxString(wxUniChar('n'), 11)},
    };
    for (const auto& c : cases) {
        for (const bool preview : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (preview ? " (preview)" : " (import)"));
            EXPECT_EQ(ImportWithin(c.file, preview, fifo), -1);
            EXPECT_EQ(job->GetStatus(), kImportFailed);
            EXPECT_EQ(job->Message, "The file \"" + c.shown + "\" cannot be opened.");
        }
    }
    EXPECT_EQ(CardCount(), 0);
}

// A binary file, or UTF-16 without its mark, is one line as long as the
// file: its "name" is quoted by its first characters, control characters
// written out, in either format.
TEST_F(ImportHostileFileTest, AFileOfOneLongLineGivesAShortMessage) {
    std::string bytes = "bin\x01" + std::string(1, '\0') + "ary";
    while (bytes.size() < 4 * 1024 * 1024) bytes += "no tab and no line feed \x7F ";
    const std::string path = dir + "/binary.dat";
    test::WriteBytes(path, bytes);
    // Its start, 100 characters as shown: escapes count as they are shown.
    const wxString round = "no tab and no line feed \\x7F ";
    const wxString shown = "bin\\x01\\x00ary" + round + round + "no tab and no line feed \\x7F" + wxUniChar(0x2026);
    EXPECT_EQ(ImportWithin(wxString::FromUTF8(path), false, ""), -1);
    EXPECT_EQ(job->Message, "\"" + shown + "\" is not a valid attribute name.");
    EXPECT_EQ(job->LineNumber, 1);

    job = std::make_unique<ImportJob>();
    EXPECT_EQ(CheckAndImportCardFile(wxString::FromUTF8(path), &db, job.get(), false, false, '\t', nullptr), -1);
    EXPECT_EQ(job->Message, "Line is missing the colon (:) symbol");
    EXPECT_EQ(job->LineNumber, 1);
    EXPECT_EQ(CardCount(), 0);
}

}  // namespace
}  // namespace dorvane
