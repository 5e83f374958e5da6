/*
 * Keeps the due rows in step with the store. Update compares the category, the directions and the
 * store's two change marks with those saved at the last full read; any difference reads everything
 * again, otherwise only the rows of a later cutoff are added. NoteOwnWrite patches the one card
 * after this connection's own score write. DropInexact empties the rows but leaves them marked as
 * read, so that inexact rows are not read again until the store changes.
 */
#include "study/ReadyRows.h"

#include <algorithm>

#include "store/CardDatabase.h"
#include "study/StudyModel.h"

namespace dorvane {
namespace {

bool Studies(int directions, bool reverse) {
    return (directions & (reverse ? kReverseDirectionBit : kForwardDirectionBit)) != 0;
}

// The store's change marks now; false when the store cannot tell.
bool ReadMarks(CardDatabase& db, std::int64_t& version, std::int64_t& changes) {
    return db.GetDataVersion(version) == 0 && db.GetTotalChanges(changes) == 0;
}

}  // namespace

bool ReadyRows::IsCurrent(CardDatabase& db, std::int32_t category, int directions) const {
    std::int64_t version = 0;
    std::int64_t changes = 0;
    return mLoaded && category == mCategory && directions == mDirections && ReadMarks(db, version, changes) &&
           version == mDataVersion && changes == mChanges;
}

int ReadyRows::Update(CardDatabase& db, std::int32_t category, int directions, std::int64_t before) {
    if (!IsCurrent(db, category, directions)) return ReadAll(db, category, directions, before);
    return Extend(db, before);
}

bool ReadyRows::CoverIfCurrent(CardDatabase& db, std::int32_t category, int directions, std::int64_t before) {
    // True only when the rows are current, the extension succeeded and the rows stayed exact; a
    // failed Extend has already released them.
    return IsCurrent(db, category, directions) && Extend(db, before) == 0 && mWhole;
}

int ReadyRows::Extend(CardDatabase& db, std::int64_t before) {
    // Inexact rows have nothing to extend, and a cutoff at or below the covered one needs no read.
    if (!mWhole || before <= mBefore) return 0;
    for (bool reverse : {false, true}) {
        if (!Studies(mDirections, reverse)) continue;
        bool whole = true;
        if (AppendDueScheduleRows(db, reverse, mCategory, mBefore, before, RowsOf(reverse), whole) != 0) {
            Release();
            return -1;
        }
        if (!whole) {
            DropInexact();
            return 0;
        }
    }
    // The covered cutoff moves only once every studied direction was appended in full.
    mBefore = before;
    return 0;
}

int ReadyRows::ReadAll(CardDatabase& db, std::int32_t category, int directions, std::int64_t before) {
    // The old rows go first, so that the old and the new are never held
    // together. The marks are read before the rows: a commit that lands
    // while they are read shows as a change at the next Update.
    Release();
    if (!ReadMarks(db, mDataVersion, mChanges)) return -1;
    mCategory = category;
    mDirections = directions;
    mBefore = before;
    mLoaded = true;
    for (bool reverse : {false, true}) {
        if (!Studies(directions, reverse)) continue;
        bool whole = true;
        if (ReadDueScheduleRows(db, reverse, category, before, RowsOf(reverse), whole) != 0) {
            Release();
            return -1;
        }
        if (!whole) {
            DropInexact();
            return 0;
        }
    }
    return 0;
}

void ReadyRows::DropInexact() {
    mForward.Release();
    mReverse.Release();
    mWhole = false;
}

std::int32_t ReadyRows::CountBefore(bool reverse, std::int64_t before) const {
    return static_cast<std::int32_t>(Rows(reverse).CountBefore(before));
}

void ReadyRows::NoteOwnWrite(CardDatabase& db, const CardId& id, std::int64_t changesBefore) {
    // The write must have been the only change: with mChanges and changesBefore both 40, the count
    // read now must be 41.
    std::int64_t changes = 0;
    // Any other change since the rows were read is left to the next Update,
    // which reads them all again.
    if (!mLoaded || !mWhole || changesBefore != mChanges || db.GetTotalChanges(changes) != 0 ||
        changes != changesBefore + 1)
        return;
    for (bool reverse : {false, true}) {
        if (!Studies(mDirections, reverse)) continue;
        ScheduleRow row;
        bool found = false, due = false, whole = true;
        if (ReadCardScheduleRow(db, reverse, id, mCategory, mBefore, row, found, due, whole) != 0 || !whole) {
            // A failed or inexact read marks the rows unloaded, so the next Update reads them all
            // again.
            mLoaded = false;
            return;
        }
        if (!found) continue;
        ScheduleColumns& rows = RowsOf(reverse);
        // The chosen row's place is passed to Find when the chosen row belongs to this direction,
        // and Slots() when it does not.
        const std::size_t old = rows.Find(row.RowId, mChosen.reverse == reverse ? mChosen.at : rows.Slots());
        if (old < rows.Slots()) rows.Erase(old);
        if (due) rows.Insert(row);
    }
    // Taking on the new count lets IsCurrent match the store again without a full read.
    mChanges = changes;
}

void ReadyRows::Release() {
    DropInexact();
    mLoaded = false;
    // mWhole is set back to true so that the next full read can hold rows again.
    mWhole = true;
}

std::size_t ReadyRows::MemoryBytes() const { return mForward.Bytes() + mReverse.Bytes(); }

}  // namespace dorvane
