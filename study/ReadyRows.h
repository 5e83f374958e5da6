#pragma once
// The current category's due rows, kept in memory for the choice of the next
// card and the count of cards ready for review: for each studied direction
// the row id, stored next review, last review and interval of every
// introduced, not excluded card due before the latest cutoff asked for, in
// the order in which the store's ready cursors walk them.
//
// The rows follow the store: they are read again in full when another
// connection has committed (another copy of the program), when this
// connection has changed rows (the card editor, a delete, an import, any
// write but the study model's own score), and when the category or the
// directions change; a later cutoff only reads the rows it adds; the study
// model's own score write reads back the one card it wrote.
#include <cstddef>
#include <cstdint>

#include "store/FlashCard.h"
#include "store/ScheduleRows.h"

namespace dorvane {

class CardDatabase;

class ReadyRows {
public:
    // Makes the rows those of the category and directions (bit 1 forward,
    // bit 2 reverse) as the store holds them now, covering every row due
    // before the cutoff (stored seconds). -1 when the store fails; the rows
    // are let go then.
    int Update(CardDatabase& db, std::int32_t category, int directions, std::int64_t before);
    // True when the rows held are those the store holds now for the category
    // and directions (no reading needed but perhaps for a later cutoff).
    bool IsCurrent(CardDatabase& db, std::int32_t category, int directions) const;
    // Update for rows that are current: only the rows of a later cutoff are
    // read. False, and nothing read, when they are not current (or not
    // exact).
    bool CoverIfCurrent(CardDatabase& db, std::int32_t category, int directions, std::int64_t before);
    // False when a due row's next review is stored as a fraction: the rows
    // cannot tell its order among the others, and the caller asks the store
    // itself. The rows are not kept then.
    bool IsExact() const { return mWhole; }

    // A direction's rows in the ready cursor's order, due before the latest
    // cutoff that Update covered: the caller stops at its own cutoff.
    const ScheduleColumns& Rows(bool reverse) const { return reverse ? mReverse : mForward; }
    // The rows of the direction due before the cutoff, which Update covered.
    std::int32_t CountBefore(bool reverse, std::int64_t before) const;

    // The choice took the row at this place of the direction's rows: the
    // card scored next is most likely that one.
    void NoteChosen(bool reverse, std::size_t at) { mChosen = {reverse, at}; }

    // This connection has written one card (the study model's score), and
    // the store's change count before the write was changesBefore: when that
    // write was the only change since the rows were read, the card's rows
    // are read again instead of everything at the next Update.
    void NoteOwnWrite(CardDatabase& db, const CardId& id, std::int64_t changesBefore);

    // Lets go of the rows and their memory.
    void Release();
    // The memory the rows hold.
    std::size_t MemoryBytes() const;

private:
    ScheduleColumns& RowsOf(bool reverse) { return reverse ? mReverse : mForward; }
    int ReadAll(CardDatabase& db, std::int32_t category, int directions, std::int64_t before);
    // Reads the rows due from the covered cutoff on to this one.
    int Extend(CardDatabase& db, std::int64_t before);
    // Lets go of the rows but stays as read, so that the caller asks the
    // store until the store changes.
    void DropInexact();

    ScheduleColumns mForward;
    ScheduleColumns mReverse;
    bool mLoaded = false;
    bool mWhole = true;
    std::int32_t mCategory = -1;
    int mDirections = 0;
    // Every due row with a stored next review before this is held.
    std::int64_t mBefore = 0;
    // The store's change marks when the rows were read: other connections'
    // commits and this connection's own changes.
    std::int64_t mDataVersion = 0;
    std::int64_t mChanges = 0;
    struct Place {
        bool reverse = false;
        std::size_t at = 0;
    } mChosen;
};

}  // namespace dorvane
