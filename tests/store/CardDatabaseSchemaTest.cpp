// The database file as other copies of the program see it: schema, text
// encoding, and what opening refuses.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "store/CardDatabase.h"
#include "tests/store/StoreTestSupport.h"

using namespace dorvane;
using namespace dorvane::test;

namespace {

// Wraps text in single quotes for the shell; each embedded quote becomes the four characters '\''
// which end the quoted run, add an escaped quote and reopen it, so it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// Runs SQL through the sqlite3 command-line program, which must be there.
std::string RunSqliteShell(const std::string& dbPath, const std::string& sql) {
    // Both the path and the SQL are quoted so spaces, quotes and non-ASCII bytes reach sqlite3
    // unchanged; 2>&1 folds error messages into the returned text, where a failing comparison
    // shows them.
    const std::string command = "sqlite3 -batch " + ShellQuote(dbPath) + " " + ShellQuote(sql) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run the sqlite3 program";
        return {};
    }
    std::string out;
    char buffer[4096];
    std::size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    // pclose gives the program's exit status; a nonzero status is recorded as a failure, but the
    // output is still returned so the caller's own comparison runs too.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << "sqlite3 failed (is the sqlite3 program installed?): " << out;
    return out;
}

// The exact text SQLite keeps in sqlite_master, padding spaces included; the schema checks compare
// it character by character, so any change of spacing in the store's CREATE statement makes them
// fail.
const char kCardsSql[] =
    "CREATE TABLE Cards(CardId               TEXT PRIMARY KEY,Front                TEXT,Back                 "
    "TEXT,CategoryId           INTEGER,Author               TEXT,Chapter              TEXT,IntroductionOrder    "
    "INTEGER,ForwardX             INTEGER,ReverseX             INTEGER,Notes                TEXT,FrontAudio      "
    "     BLOB,BackAudio            BLOB,FrontImage           BLOB,BackImage            BLOB,Introduced          "
    " INTEGER,LastReview           INTEGER,NextReview           INTEGER,ReviewInterval       REAL,Difficulty     "
    "      INTEGER,LastScore            INTEGER,ERC                  INTEGER,RIntroduced          INTEGER,"
    "RLastReview          INTEGER,RNextReview          INTEGER,RReviewInterval      REAL,RDifficulty          "
    "INTEGER,RLastScore           INTEGER,RERC                 INTEGER)";

// Autoindexes have no SQL, so ifnull turns their NULL into '-'; ordering by rowid lists the
// objects in the order they were created.
const char kMasterQuery[] =
    "SELECT type || '|' || name || '|' || tbl_name || '|' || ifnull(sql, '-') FROM sqlite_master ORDER BY rowid;";

std::string ExpectedMaster() {
    std::string out;
    // SQLite makes sqlite_autoindex_Cards_1 for the TEXT primary key and
    // sqlite_autoindex_Categories_1 for the UNIQUE Name, each right after its table; an INTEGER
    // PRIMARY KEY is the rowid itself and gets no index.
    out += std::string("table|Cards|Cards|") + kCardsSql + "\n";
    out += "index|sqlite_autoindex_Cards_1|Cards|-\n";
    out += "table|Categories|Categories|CREATE TABLE Categories(Id       INTEGER PRIMARY KEY,Name     NAME    "
           "UNIQUE)\n";
    out += "index|sqlite_autoindex_Categories_1|Categories|-\n";
    const char* indexes[][2] = {
        {"CategoryId_ForwardX_Introduced_NextReview", "CategoryId,ForwardX,Introduced,NextReview"},
        {"CategoryId_ForwardX_Introduced_ERC_NextReview", "CategoryId,ForwardX,Introduced,ERC,NextReview"},
        {"CategoryId_ForwardX_Introduced_IntroductionOrder", "CategoryId,ForwardX,Introduced,IntroductionOrder"},
        {"CategoryId_ReverseX_RIntroduced_RNextReview", "CategoryId,ReverseX,RIntroduced,RNextReview"},
        {"CategoryId_ReverseX_RIntroduced_RERC_RNextReview", "CategoryId,ReverseX,RIntroduced,RERC,RNextReview"},
        {"CategoryId_ReverseX_RIntroduced_IntroductionOrder", "CategoryId,ReverseX,RIntroduced,IntroductionOrder"},
        {"Front_Back", "Front,Back"},
        {"CategoryId_IntroductionOrder", "CategoryId,IntroductionOrder"},
    };
    // Each pair gives an index's name suffix and its column list; the eight indexes follow the two
    // tables in exactly this order.
    for (auto& index : indexes)
        out += std::string("index|Cards_") + index[0] + "|Cards|CREATE INDEX Cards_" + index[0] + " ON Cards (" +
               index[1] + ")\n";
    return out;
}

class SchemaTest : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test before its body when the shell cannot find the sqlite3
        // program.
        ASSERT_EQ(std::system("command -v sqlite3 >/dev/null 2>&1"), 0)
            << "the sqlite3 command-line program is missing (setup.sh installs it)";
        dir = MakeTempDir("schema");
        path = dir + "/cards.db";
    }
    std::string dir, path;
};

}  // namespace

TEST_F(SchemaTest, NewFileGetsExactlyTheTablesAndIndexes) {
    {
        // The block ends the store's life before the sqlite3 program reads the file.
        CardDatabase db;
        ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
    }
    EXPECT_EQ(RunSqliteShell(path, kMasterQuery), ExpectedMaster());
    EXPECT_EQ(RunSqliteShell(path, "PRAGMA encoding;"), "UTF-16le\n");
}

TEST_F(SchemaTest, OpeningAgainCreatesNothing) {
    {
        CardDatabase db;
        ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
        ASSERT_EQ(db.CategoryInsert("Default"), 0);
    }
    // schema_version changes with every schema change, so an equal value after the second open
    // shows that no table or index was created again.
    const std::string version = RunSqliteShell(path, "PRAGMA schema_version;");
    {
        CardDatabase db;
        ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
        CategoryList list;
        ASSERT_EQ(db.ReadAllCategories(list), 0);
        EXPECT_EQ(list.size(), 1u);
    }
    EXPECT_EQ(RunSqliteShell(path, "PRAGMA schema_version;"), version);
    EXPECT_EQ(RunSqliteShell(path, kMasterQuery), ExpectedMaster());
}

TEST_F(SchemaTest, PathWithNonAsciiLettersIsKept) {
    // The UTF-8 bytes given to wxString::FromUTF8 must reach the file system unchanged: stat with
    // the same bytes must find the file, and its two tables show the schema was written there.
    const std::string special = dir + "/K\xC3\xA4rtchen \xF0\x9F\x98\x80.db";
    {
        CardDatabase db;
        ASSERT_EQ(db.Open(wxString::FromUTF8(special)), 0);
    }
    struct stat info;
    EXPECT_EQ(stat(special.c_str(), &info), 0);
    EXPECT_EQ(RunSqliteShell(special, "SELECT count(*) FROM sqlite_master WHERE type='table';"), "2\n");
}

TEST_F(SchemaTest, FilesThatDoNotFitAreRefused) {
    struct Case {
        const char* name;
        std::string sql;  // run by the sqlite3 program to make the file
    };
    std::string lacking = kCardsSql;
    // Cuts the text at its only ",RERC" and closes the parenthesis, so Cards lacks just its last
    // column.
    lacking.replace(lacking.find(",RERC"), std::string::npos, ")");
    const Case cases[] = {
        {"Cards lacks a column",
         lacking + "; CREATE TABLE Categories(Id INTEGER PRIMARY KEY,Name NAME UNIQUE);"},
        {"no Categories", std::string(kCardsSql) + ";"},
        {"Categories lacks Name", std::string(kCardsSql) + "; CREATE TABLE Categories(Id INTEGER PRIMARY KEY);"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir + "/refused" + std::to_string(i++) + ".db";
        RunSqliteShell(file, c.sql);
        CardDatabase db;
        // Each misfit file must be refused with -1 and leave the store closed; later calls then
        // fail with -1 or nullptr and leave their output alone, as n keeping 77 shows.
        EXPECT_EQ(db.Open(wxString::FromUTF8(file)), -1);
        EXPECT_FALSE(db.IsOpen());
        std::int32_t n = 77;
        EXPECT_EQ(db.CountAllCards(n), -1);
        EXPECT_EQ(n, 77);
        EXPECT_EQ(db.InsertFlashCard(MakeCard("x")), -1);
        EXPECT_EQ(db.SelectAll(), nullptr);
    }
}

TEST_F(SchemaTest, FilesThatCannotBeOpenedAreRefused) {
    const std::string garbage = dir + "/garbage.db";
    std::ofstream(garbage) << "this is not a database file, just some text that is long enough to matter\n";
    const std::string missingFolder = dir + "/no/such/folder/cards.db";
    // Three ways to fail: a file that is not a database, a path whose folder does not exist, and a
    // path naming the directory itself.
    for (const std::string& file : {garbage, missingFolder, dir}) {
        SCOPED_TRACE(file);
        CardDatabase db;
        EXPECT_EQ(db.Open(wxString::FromUTF8(file)), -1);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.CategoryInsert("x"), -1);
    }
}

TEST_F(SchemaTest, AStoreOpensOnlyOnce) {
    CardDatabase db;
    ASSERT_EQ(db.Open(wxString::FromUTF8(path)), 0);
    // A second Open on an open store fails and keeps the first file open and usable.
    EXPECT_EQ(db.Open(wxString::FromUTF8(dir + "/other.db")), -1);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.CategoryInsert("still works"), 0);
}

TEST_F(SchemaTest, SchemaThatCannotBeCompletedLeavesTheFileUntouched) {
    // A table with an index's name makes the seventh index fail.
    RunSqliteShell(path, "CREATE TABLE Cards_Front_Back(x);");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        CardDatabase db;
        // Open fails at the clashing index, and afterwards sqlite_master must hold only the
        // clashing table, so schema creation is undone as a whole; the second attempt shows that a
        // failed attempt leaves nothing a new one would trip over.
        EXPECT_EQ(db.Open(wxString::FromUTF8(path)), -1);
        EXPECT_FALSE(db.IsOpen());
        // No half-made schema that a later open would take as complete.
        EXPECT_EQ(RunSqliteShell(path, "SELECT group_concat(name) FROM sqlite_master;"), "Cards_Front_Back\n");
    }
}

TEST_F(SchemaTest, TwoConnectionsMakingTheSameNewFileBothOpen) {
    // Two processes of the program started at once on a file that does not
    // exist yet: the second waits for the first to make the schema, then
    // takes it as it is.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string file = dir + "/race" + std::to_string(round) + ".db";
        // Both stores and both results live outside the threads; the results start at 1 so a
        // thread that never stored its result cannot pass as success.
        CardDatabase first, second;
        int firstResult = 1, secondResult = 1;
        std::atomic<bool> go{false};
        std::thread a([&] {
            while (!go) std::this_thread::yield();
            firstResult = first.Open(wxString::FromUTF8(file));
        });
        std::thread b([&] {
            while (!go) std::this_thread::yield();
            secondResult = second.Open(wxString::FromUTF8(file));
        });
        go = true;
        a.join();
        b.join();
        EXPECT_EQ(firstResult, 0);
        EXPECT_EQ(secondResult, 0);
        // A category written through the first connection must be read through the second, so both
        // opened the same file with the same schema.
        EXPECT_EQ(first.CategoryInsert("from the first"), 0);
        CategoryList list;
        EXPECT_EQ(second.ReadAllCategories(list), 0);
        EXPECT_EQ(list.size(), 1u);
    }
    // The first round's file must hold exactly the usual schema, so no object was made twice or
    // left out.
    EXPECT_EQ(RunSqliteShell(dir + "/race0.db", kMasterQuery), ExpectedMaster());
}
