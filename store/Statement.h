#pragma once
// The Statement wrapper through which every query of the card store is
// bound, stepped and read, and the binding and reading of whole rows.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "store/FlashCard.h"

struct sqlite3_mutex;
struct sqlite3_stmt;

namespace dorvane {

class CardDatabase;
struct ScheduleColumns;

// A prepared statement in use, made for one use and deleted by whoever holds
// it last. While one lives, a second Statement over the same prepared
// statement gets no handle and fails every bind and step, so a nested use of
// a query fails instead of disturbing the first.
class Statement {
public:
    Statement(CardDatabase* database, sqlite3_stmt* handle);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // 0 on a row or at the end (see IsAtEnd), -1 on failure. The label names
    // the operation for debugging and has no other effect.
    int Step(const wxString& label);
    bool IsAtEnd() const { return mAtEnd; }

    // Parameters count from 1; each gives 0, or -1 when refused.
    int BindText(int n, const wxString& text);
    int BindInt(int n, std::int32_t value);
    int BindInt64(int n, std::int64_t value);
    int BindDouble(int n, double value);
    int BindCardId(int n, const CardId& id);
    // Whole seconds since 1970; a time before 1970, or of 2147483647 seconds
    // or more, is stored as -1.
    int BindTime(int n, const wxDateTime& time);

    // Columns count from 0; a NULL reads as empty text or 0.
    wxString ColumnText(int n);
    // The same into text, whose room is reused.
    void ColumnTextTo(int n, wxString& text);
    std::int32_t ColumnInt(int n);
    std::int64_t ColumnInt64(int n);
    double ColumnDouble(int n);
    // -1 when the column text is no card id (the id is left as it was).
    int ColumnCardId(int n, CardId& id);
    // The low 32 bits as signed seconds: a stored -1 reads as one second
    // before 1970. Always 0.
    int ColumnTime(int n, wxDateTime& time);

    // True while the statement holds a live prepared statement.
    bool HasHandle();
    // True when a long text is bound to it.
    bool HoldsLongText() const { return mLongTextBound; }
    CardDatabase* GetDatabase() const { return mpDatabase; }

    // Holds the store's lock for a sequence of calls (a step and the reads of
    // its row, for instance); an empty lock when there is no store.
    std::unique_lock<std::recursive_mutex> Lock() const;

private:
    friend int ReadReviewState(Statement& statement, int& n, ReviewState& state);
    friend int ReadFlashCardRow(Statement& statement, FlashCard& card);
    friend int ReadScheduleRows(Statement& statement, ScheduleColumns& rows, bool& whole);

    // SQLite's own mutex of the statement's connection, held while it lives:
    // SQLite takes it in every call, and the calls made meanwhile only
    // re-enter it.
    class ConnectionHold {
    public:
        explicit ConnectionHold(sqlite3_stmt* handle);
        ~ConnectionHold();
        ConnectionHold(const ConnectionHold&) = delete;
        ConnectionHold& operator=(const ConnectionHold&) = delete;

    private:
        sqlite3_mutex* mMutex;
    };

    bool Usable() const;
    // Notes a failure that SQLite did not report and gives -1.
    int Refused();
    // Column reads for a caller that holds the lock and has checked Usable.
    void RawTextTo(int n, wxString& text);
    int RawCardId(int n, CardId& id);
    void RawReviewState(int& n, ReviewState& state);

    CardDatabase* mpDatabase;
    sqlite3_stmt* mpStmt;
    bool mAtEnd = false;
    std::uint64_t mGeneration = 0;
    // A long text is bound: its copy is let go with the statement instead of
    // staying until the parameter is bound again.
    bool mLongTextBound = false;
};

// Row binding and reading over a Statement. BindReviewState binds seven
// parameters from n on (Introduced, LastReview, LastScore, ReviewInterval,
// Difficulty, NextReview, ERC) and advances n; ReadReviewState reads six
// columns (Introduced, LastReview, LastScore, ReviewInterval, Difficulty,
// ERC) and advances n.
int BindReviewState(Statement& statement, int& n, const ReviewState& state);
int ReadReviewState(Statement& statement, int& n, ReviewState& state);
// The 22 columns of the card select list; -1 (and nothing read) when the
// CardId column is no card id.
int ReadFlashCardRow(Statement& statement, FlashCard& card);
int ReadCategoryRow(Statement& statement, CategoryRecord& record);
// Empty the list, then step and append each row (only the first when all is
// false). A failed step or row read gives -1; rows read before it stay.
int ReadFlashCardRows(Statement& statement, FlashCardList& list, bool all,
                      const wxString& label = "ReadFlashCardRows");
int ReadCategoryRows(Statement& statement, CategoryList& list, bool all,
                     const wxString& label = "ReadCategoryRows");
// Appends column 0 of every row; the vector is not emptied first.
int ReadInt64Rows(Statement& statement, std::vector<std::int64_t>& values,
                  const wxString& label = "ReadInt64Rows");

}  // namespace dorvane
