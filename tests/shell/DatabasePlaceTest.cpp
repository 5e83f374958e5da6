/*
 * Tests where the card database lives and how it is opened: ResolveDatabaseDirectory joins a
 * stored "DatabasePath" with the default folder, GetDatabaseDirectory reads that setting, and
 * OpenDatabaseIn makes any missing folders and FlashCards2.dvx or fills in the text of an error
 * box. The failure tests set up a file where a folder belongs, a folder where the file belongs, a
 * file that is no database, or an exclusive transaction held by a second CardDatabase, and compare
 * the whole error text.
 */
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include "shell/DatabasePlace.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "support/TempHome.h"

using namespace dorvane;

namespace {

struct ResolveCase {
    const char* stored;  // null: no "DatabasePath" at all
    const char* expected;
};

}  // namespace

TEST(DatabasePlace, StoredFolderIsTakenAgainstTheDefaultFolder) {
    const wxString base = "/home/u/.local/share/Dorvane";
    // A missing, empty or "." value gives the base itself. A relative one is joined to the base,
    // with ".." resolved and a trailing slash dropped. An absolute one stands alone.
    const ResolveCase cases[] = {
        {nullptr, "/home/u/.local/share/Dorvane"},
        {"", "/home/u/.local/share/Dorvane"},
        {".", "/home/u/.local/share/Dorvane"},
        {"Cards", "/home/u/.local/share/Dorvane/Cards"},
        {"Cards/", "/home/u/.local/share/Dorvane/Cards"},
        {"../Other/deck", "/home/u/.local/share/Other/deck"},
        {"/srv/cards", "/srv/cards"},
        {"/srv/cards/", "/srv/cards"},
        {"/srv/a b/c", "/srv/a b/c"},
    };
    for (const ResolveCase& c : cases) {
        const wxString stored = c.stored ? c.stored : "";
        EXPECT_EQ(ResolveDatabaseDirectory(c.stored ? &stored : nullptr, base), c.expected)
            << (c.stored ? c.stored : "(none)");
    }
}

TEST(DatabasePlace, DirectoryComesFromTheSettings) {
    // The key is deleted first so that the default folder is seen whatever an earlier test stored,
    // and it is deleted again at the end.
    OpenConfig()->DeleteEntry(kDatabasePathKey);
    EXPECT_EQ(GetDatabaseDirectory(), UserLocalDataDir());
    ASSERT_TRUE(WriteConfigString(kDatabasePathKey, "Deck"));
    EXPECT_EQ(GetDatabaseDirectory(), UserLocalDataDir() + "/Deck");
    // A relative value does not follow the working directory.
    const wxString before = wxGetCwd();
    // Moving into another working directory checks that "Deck" still joins the data folder.
    ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(test::MakeTempDir("cwd"))));
    EXPECT_EQ(GetDatabaseDirectory(), UserLocalDataDir() + "/Deck");
    wxSetWorkingDirectory(before);
    ASSERT_TRUE(WriteConfigString(kDatabasePathKey, "/var/tmp/x"));
    EXPECT_EQ(GetDatabaseDirectory(), "/var/tmp/x");
    OpenConfig()->DeleteEntry(kDatabasePathKey);
}

TEST(DatabasePlace, OpensTheFileMakingEveryMissingFolder) {
    const wxString root = wxString::FromUTF8(test::MakeTempDir("place"));
    const wxString dir = root + "/one/two/three";
    wxString error;
    std::unique_ptr<CardDatabase> database = OpenDatabaseIn(dir, error);
    ASSERT_TRUE(database);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(wxFileExists(dir + "/FlashCards2.dvx"));
    EXPECT_TRUE(database->IsEmpty());
    CategoryList categories;
    EXPECT_EQ(database->ReadAllCategories(categories), 0);

    // A second connection to the same file, as a command-line import makes
    // while the window holds the first.
    std::unique_ptr<CardDatabase> second = OpenDatabaseIn(dir + "/", error);
    // The trailing slash names the same folder, so both connections share one file: a category
    // inserted through the first is read through the second.
    ASSERT_TRUE(second);
    ASSERT_EQ(database->CategoryInsert("Shared"), 0);
    EXPECT_EQ(second->ReadAllCategories(categories), 0);
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_EQ(categories.front().Name, "Shared");
}

TEST(DatabasePlace, FailuresGiveTheTextOfTheirBox) {
    const wxString root = wxString::FromUTF8(test::MakeTempDir("place"));
    // A file where the folder should be.
    ASSERT_TRUE(wxFFile(root + "/blocker", "w").IsOpened());
    wxString error;
    EXPECT_FALSE(OpenDatabaseIn(root + "/blocker/deck", error));
    // The text is the box's line, a newline, then the folder that could not be made.
    EXPECT_EQ(error, "Unable to create application data directory.\n" + root + "/blocker/deck");

    // A folder where the file should be.
    ASSERT_TRUE(wxFileName::Mkdir(root + "/deck/FlashCards2.dvx", 0700, wxPATH_MKDIR_FULL));
    error.clear();
    EXPECT_FALSE(OpenDatabaseIn(root + "/deck", error));
    EXPECT_EQ(error, "Unable to create database file.\n" + root + "/deck/FlashCards2.dvx");

    // Deep folders are cut in the quote; the name at the end stays whole.
    wxString deep = root + "/deck";
    for (int i = 0; i < 4; ++i) deep += "/languages-of-the-world";
    ASSERT_TRUE(wxFileName::Mkdir(deep + "/FlashCards2.dvx", 0700, wxPATH_MKDIR_FULL));
    EXPECT_FALSE(OpenDatabaseIn(deep, error));
    // A long path keeps its first part and its file name, with an ellipsis in place of the folders
    // cut from the middle.
    EXPECT_TRUE(error.StartsWith("Unable to create database file.\n" + root.Left(20))) << error;
    EXPECT_TRUE(error.EndsWith(wxString(wxUniChar(0x2026)) + "/languages-of-the-world/FlashCards2.dvx")) << error;
    // The same holds for a folder that cannot be made: the last folder name stays whole.
    EXPECT_FALSE(OpenDatabaseIn(root + "/blocker" + deep.Mid(root.length()) + "/last-folder-name", error));
    EXPECT_TRUE(error.EndsWith("/languages-of-the-world/last-folder-name")) << error;
    EXPECT_TRUE(error.Contains(wxUniChar(0x2026))) << error;

    // A file that is no database is said to be damaged, and left as it was.
    wxFFile junk(root + "/FlashCards2.dvx", "w");
    ASSERT_TRUE(junk.Write(wxString("not a database at all, just some text\n")));
    junk.Close();
    // The error gets a third line naming the damage, and reading the file back shows its text was
    // not overwritten.
    EXPECT_FALSE(OpenDatabaseIn(root, error));
    EXPECT_EQ(error, "Unable to create database file.\n" + root + "/FlashCards2.dvx\nThe database file is damaged.");
    wxFFile again(root + "/FlashCards2.dvx", "r");
    wxString text;
    again.ReadAll(&text);
    EXPECT_EQ(text, "not a database at all, just some text\n");
}

// The start-up box for a file that another program holds says so (after
// the store's usual wait for the lock).
TEST(DatabasePlace, AFileHeldByAnotherProgramSaysSo) {
    const wxString root = wxString::FromUTF8(test::MakeTempDir("place"));
    wxString error;
    // The first open makes the file. The second CardDatabase then holds an exclusive transaction,
    // so opening fails until that transaction is rolled back and then works again.
    ASSERT_TRUE(OpenDatabaseIn(root, error));
    CardDatabase other;
    ASSERT_EQ(other.Open(root + "/FlashCards2.dvx"), 0);
    ASSERT_EQ(other.ExecuteSql("BEGIN EXCLUSIVE"), 0);
    EXPECT_FALSE(OpenDatabaseIn(root, error));
    EXPECT_EQ(error, "Unable to create database file.\n" + root +
                         "/FlashCards2.dvx\nThe database is in use by another program.");
    ASSERT_EQ(other.ExecuteSql("ROLLBACK"), 0);
    EXPECT_TRUE(OpenDatabaseIn(root, error));
}
