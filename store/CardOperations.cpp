// The operations of the card store that the rest of the program calls: card
// writes and reads, cursors, counts, the card list's ROWID lists and the
// categories. Each is one prepared statement (two for a few) run through a
// Statement.
#include <set>

#include <sqlite3.h>

#include "store/CardDatabase.h"
#include "store/DatabaseTime.h"

namespace dorvane {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// ReadRowIds completes both templates by putting one of the allowed order words in place of %s.
// The category query then has one parameter and the search query five, and all five take the same
// pattern.
const char kRowIdsByCategory[] = "SELECT ROWID from Cards WHERE CategoryId = ? ORDER BY %s;";
const char kSearchRowIds[] =
    "SELECT ROWID FROM Cards WHERE LOWER(Front) LIKE ? OR LOWER(Back) LIKE ? OR LOWER(Author) LIKE ? OR "
    "LOWER(Chapter) LIKE ? OR LOWER(Notes) LIKE ? ORDER BY %s;";

// The only texts that may follow ORDER BY in the card list's queries: the
// order comes from the caller and must never become SQL of its own.
bool IsAllowedOrder(const wxString& order) {
    // The match is exact and case-sensitive, so "front" or "Front DESC" is refused, and ReadRowIds
    // returns -1 without preparing anything.
    return order == "IntroductionOrder" || order == "Front" || order == "Back";
}

// SQLite's LOWER and LIKE fold ASCII letters only; folding the search text
// the same way keeps a non-ASCII capital in it able to match itself.
wxString AsciiLower(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    // Only the 26 code points A to Z move, each by 32: "Verb É" becomes "verb É", and the É stays
    // as it is.
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUint32 c = (*it).GetValue();
        out += (c >= 'A' && c <= 'Z') ? wxUniChar(c + ('a' - 'A')) : *it;
    }
    return out;
}

// The cutoff goes to SQLite as the 64-bit integer that CutoffSeconds returns, not as text.
int BindCutoff(Statement& statement, int n, const wxDateTime& cutoff) {
    return statement.BindInt64(n, CutoffSeconds(cutoff));
}

// Front to Notes and both schedules, in the order shared by insert and update.
int BindCardBody(Statement& s, int& n, const FlashCard& card) {
    // Each Bind returns nonzero on failure, and || stops at the first failure. On success n,
    // passed by reference, points past the body's parameters. Insert binds the CardId at 1 before
    // the body; update binds it after the body, at the slot n then names.
    if (s.BindText(n++, card.Front) || s.BindText(n++, card.Back) || s.BindInt(n++, card.CategoryId) ||
        s.BindText(n++, card.Author) || s.BindText(n++, card.Chapter) ||
        s.BindInt(n++, card.IntroductionOrder) || s.BindInt(n++, card.ForwardX ? 1 : 0) ||
        s.BindInt(n++, card.ReverseX ? 1 : 0) || s.BindText(n++, card.Notes))
        return -1;
    // The review states follow, Forward before Reverse, so the insert and update statements must
    // list their parameters in this same order.
    if (BindReviewState(s, n, card.Forward) || BindReviewState(s, n, card.Reverse)) return -1;
    return 0;
}

// No row counts as a failure, as a failed step does: out keeps its old value and -1 is returned.
int SelectIntFrom(Statement& statement, std::int32_t& out, const wxString& label) {
    if (statement.Step(label) != 0 || statement.IsAtEnd()) return -1;
    out = statement.ColumnInt(0);
    return 0;
}

// Once bound, the card's texts are needed no more.
void ReleaseTexts(FlashCard* card) {
    if (!card) return;
    // Swapping each text with an empty string hands its buffer away, which clear() need not do.
    // The card's other fields are left as they are.
    for (wxString* text : {&card->Front, &card->Back, &card->Author, &card->Chapter, &card->Notes}) {
        wxString none;
        text->swap(none);
    }
}

}  // namespace

// --------------------------------------------------------------- card writes

int CardDatabase::RunWrite(Statement& statement, const wxString& label) {
    // SQLite builds a row of very long texts in memory several times over;
    // meanwhile the pages it writes go to the file instead of filling a
    // raised page cache as well.
    int cacheSize = 0;
    // The cache is lowered only for a statement holding long text, and only when its present size
    // in KiB exceeds -kUsualCacheSize. For example, cache_size -65536 gives 65536 KiB through
    // CacheKiB. If any of these calls fails, shrink stays false and nothing is restored
    // afterwards.
    const bool shrink = statement.HoldsLongText() && GetPageCacheSize(cacheSize) == 0 &&
                        CacheKiB(cacheSize) > -kUsualCacheSize && SetPageCacheSize(kUsualCacheSize) == 0;
    // Any nonzero Step result becomes -1, so callers see only 0 or -1.
    const int result = statement.Step(label) == 0 ? 0 : -1;
    if (shrink) {
        // The step's failure is read before the cache is set back and noted again afterwards, so
        // the restore cannot replace it as the last recorded outcome.
        const StoreFailure failure = GetLastFailure();
        SetPageCacheSize(cacheSize);
        NoteStoreFailure(this, failure);
    }
    return result;
}

// Binds the CardId as parameter 1 and the body from 2. release is the moved-from card for the
// rvalue overloads and null for the const ones, so a const card passed in is never emptied.
int CardDatabase::InsertCard(const FlashCard& card, FlashCard* release) {
    Guard lock(mMutex);
    Statement s(this, mpInsertFlashCardStmt);
    int n = 1;
    if (s.BindCardId(n++, card.CardId) || BindCardBody(s, n, card)) return -1;
    // Texts are dropped only after every bind has succeeded; an early return leaves the moved-from
    // card whole.
    ReleaseTexts(release);
    return RunWrite(s, "InsertFlashCard");
}

int CardDatabase::UpdateCard(const FlashCard& card, FlashCard* release) {
    Guard lock(mMutex);
    Statement s(this, mpUpdateFlashCardStmt);
    int n = 1;
    // The body fills parameters 1 onward and the CardId takes the next slot, the reverse of
    // InsertCard's layout.
    if (BindCardBody(s, n, card) || s.BindCardId(n, card.CardId)) return -1;
    ReleaseTexts(release);
    return RunWrite(s, "UpdateFlashCard");
}

int CardDatabase::InsertFlashCard(const FlashCard& card) { return InsertCard(card, nullptr); }

int CardDatabase::InsertFlashCard(FlashCard&& card) { return InsertCard(card, &card); }

int CardDatabase::UpdateFlashCard(const FlashCard& card) { return UpdateCard(card, nullptr); }

int CardDatabase::UpdateFlashCard(FlashCard&& card) { return UpdateCard(card, &card); }

int CardDatabase::CardDeleteByRowId(std::int64_t rowId) {
    Guard lock(mMutex);
    Statement s(this, mpCardDeleteByRowIdStmt);
    if (s.BindInt64(1, rowId)) return -1;
    return RunWrite(s, "CardDeleteByRowId");
}

int CardDatabase::DeleteFlashCard(const CardId& id) {
    Guard lock(mMutex);
    Statement s(this, mpDeleteFlashCardStmt);
    if (s.BindCardId(1, id)) return -1;
    return RunWrite(s, wxString::Format("Delete CardId: %s", FormatCardId(id)));
}

int CardDatabase::DeleteAllFlashCards() {
    Guard lock(mMutex);
    Statement s(this, mpDeleteAllFlashCardsStmt);
    return RunWrite(s, "DeleteAllFlashCards");
}

int CardDatabase::UpdateFlashCardCategory(std::int32_t oldId, std::int32_t newId) {
    Guard lock(mMutex);
    Statement s(this, mpUpdateFlashCardCategoryStmt);
    // Parameter 1 gets newId and parameter 2 gets oldId; CategoryInsert calls this with -1 as
    // newId to move cards that carry a reused id.
    if (s.BindInt(1, newId) || s.BindInt(2, oldId)) return -1;
    return RunWrite(s, "UpdateFlashCardCategory");
}

// ---------------------------------------------------------------- card reads

int CardDatabase::ReadFlashCardRowsBindInt(sqlite3_stmt* handle, std::int32_t value, FlashCardList& list, bool all,
                                           const wxString& label) {
    // Shared by the lookups that take one integer as parameter 1, mostly a category. The all flag
    // is passed straight to ReadFlashCardRows.
    Guard lock(mMutex);
    Statement s(this, handle);
    if (s.BindInt(1, value)) return -1;
    return ReadFlashCardRows(s, list, all, label);
}

int CardDatabase::ReadFlashCardByRowId(FlashCardList& list, std::int64_t rowId) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardByRowIdStmt);
    if (s.BindInt64(1, rowId)) return -1;
    return ReadFlashCardRows(s, list, true, "ReadFlashCardByRowId");
}

int CardDatabase::ReadFlashCardById(FlashCardList& list, const CardId& id) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardByIdStmt);
    if (s.BindCardId(1, id)) return -1;
    return ReadFlashCardRows(s, list, true, "ReadFlashCardById");
}

int CardDatabase::ReadFlashCardsByFrontBack(FlashCardList& list, const wxString& front, const wxString& back) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardsByFrontBackStmt);
    if (s.BindText(1, front) || s.BindText(2, back)) return -1;
    return ReadFlashCardRows(s, list, true, "ReadFlashCardsByFrontBack");
}

// Works like the const overload, except that both search texts are emptied once bound. A failed
// bind returns before either text is touched.
int CardDatabase::ReadFlashCardsByFrontBack(FlashCardList& list, wxString&& front, wxString&& back) {
    Guard lock(mMutex);
    Statement s(this, mpReadFlashCardsByFrontBackStmt);
    if (s.BindText(1, front) || s.BindText(2, back)) return -1;
    for (wxString* text : {&front, &back}) {
        wxString none;
        text->swap(none);
    }
    return ReadFlashCardRows(s, list, true, "ReadFlashCardsByFrontBack");
}

int CardDatabase::ReadNewCardForward(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadNewCardForwardStmt, category, list, false, "ReadNewCardForward");
}

int CardDatabase::ReadNewCardReverse(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadNewCardReverseStmt, category, list, false, "ReadNewCardReverse");
}

int CardDatabase::ReadEarlyReviewCardForward(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadEarlyReviewCardForwardStmt, category, list, false,
                                    "ReadEarlyReviewCardForward");
}

int CardDatabase::ReadEarlyReviewCardReverse(std::int32_t category, FlashCardList& list) {
    return ReadFlashCardRowsBindInt(mpReadEarlyReviewCardReverseStmt, category, list, false,
                                    "ReadEarlyReviewCardReverse");
}

// Runs the forward and reverse maximum queries and keeps the larger ERC from the first row of
// each, never going below 0. Forward 3 and reverse 5 give 5; forward -1 with no reverse row gives
// 0.
int CardDatabase::SelectMaxErc(std::int32_t& out, std::int32_t category) {
    Guard lock(mMutex);
    FlashCardList forward, reverse;
    if (ReadFlashCardRowsBindInt(mpSelectMaxErcForwardStmt, category, forward, false, "SelectMaxErc") ||
        ReadFlashCardRowsBindInt(mpSelectMaxErcReverseStmt, category, reverse, false, "SelectMaxErc"))
        return -1;
    std::int32_t value = 0;
    if (!forward.empty() && forward.front().Forward.ERC >= 0) value = forward.front().Forward.ERC;
    if (!reverse.empty() && reverse.front().Reverse.ERC >= value) value = reverse.front().Reverse.ERC;
    out = value;
    return 0;
}

// ------------------------------------------------------------------- cursors

std::unique_ptr<Statement> CardDatabase::Cursor(sqlite3_stmt* handle) {
    // With no connection, no Statement is made and nullptr comes back. Otherwise the caller owns
    // the returned Statement and steps it as a cursor.
    Guard lock(mMutex);
    if (!mpDb) return nullptr;
    return std::make_unique<Statement>(this, handle);
}

std::unique_ptr<Statement> CardDatabase::CursorBindIntTime(sqlite3_stmt* handle, std::int32_t category,
                                                           const wxDateTime& cutoff) {
    // Cursor takes mMutex again inside this lock, which works because the mutex is recursive.
    Guard lock(mMutex);
    auto s = Cursor(handle);
    // The category is parameter 1 and the cutoff seconds parameter 2. A failed bind drops the
    // half-bound Statement and returns nullptr, the same result as having no connection.
    if (!s || s->BindInt(1, category) || BindCutoff(*s, 2, cutoff)) return nullptr;
    return s;
}

std::unique_ptr<Statement> CardDatabase::SelectAll() { return Cursor(mpSelectAllStmt); }

std::unique_ptr<Statement> CardDatabase::SelectAllSortByCategoryAndIntroductionOrder() {
    return Cursor(mpSelectAllSortByCategoryAndIntroductionOrderStmt);
}

std::unique_ptr<Statement> CardDatabase::SelectReadySortByNextReview(std::int32_t category,
                                                                     const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectReadySortByNextReviewStmt, category, cutoff);
}

std::unique_ptr<Statement> CardDatabase::SelectRReadySortByRNextReview(std::int32_t category,
                                                                       const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectRReadySortByRNextReviewStmt, category, cutoff);
}

std::unique_ptr<Statement> CardDatabase::SelectReadyScheduleSortByNextReview(std::int32_t category,
                                                                             const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectReadyScheduleSortByNextReviewStmt, category, cutoff);
}

std::unique_ptr<Statement> CardDatabase::SelectRReadyScheduleSortByRNextReview(std::int32_t category,
                                                                               const wxDateTime& cutoff) {
    return CursorBindIntTime(mpSelectRReadyScheduleSortByRNextReviewStmt, category, cutoff);
}

// -------------------------------------------------------------------- counts

int CardDatabase::SelectInt(sqlite3_stmt* handle, std::int32_t& out, const wxString& label) {
    Guard lock(mMutex);
    Statement s(this, handle);
    return SelectIntFrom(s, out, label);
}

int CardDatabase::SelectIntBindInt(sqlite3_stmt* handle, std::int32_t& out, std::int32_t value,
                                   const wxString& label) {
    Guard lock(mMutex);
    Statement s(this, handle);
    if (s.BindInt(1, value)) return -1;
    return SelectIntFrom(s, out, label);
}

int CardDatabase::SelectCardIdCount(std::int32_t& out, const CardId& id) {
    Guard lock(mMutex);
    Statement s(this, mpSelectCardIdCountStmt);
    if (s.BindCardId(1, id)) return -1;
    return SelectIntFrom(s, out, "SelectCardIdCount");
}

int CardDatabase::SelectCategoryIdCount(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpSelectCategoryIdCountStmt, out, category, "mpSelectCategoryIdCountStmt");
}

int CardDatabase::SelectReadyCountForward(std::int32_t& out, std::int32_t category, const wxDateTime& cutoff) {
    Guard lock(mMutex);
    Statement s(this, mpSelectReadyCountForwardStmt);
    if (s.BindInt(1, category) || BindCutoff(s, 2, cutoff)) return -1;
    return SelectIntFrom(s, out, "SelectReadyCountForward");
}

int CardDatabase::SelectReadyCountReverse(std::int32_t& out, std::int32_t category, const wxDateTime& cutoff) {
    Guard lock(mMutex);
    Statement s(this, mpSelectReadyCountReverseStmt);
    if (s.BindInt(1, category) || BindCutoff(s, 2, cutoff)) return -1;
    return SelectIntFrom(s, out, "SelectReadyCountReverse");
}

int CardDatabase::CountIntroducedForward(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIntroducedForwardStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountIntroducedReverse(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIntroducedReverseStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountIncludedForward(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIncludedForwardStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountIncludedReverse(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpCountIncludedReverseStmt, out, category, "SelectIntBindInt");
}

int CardDatabase::CountAllCards(std::int32_t& out) { return SelectInt(mpCountAllCardsStmt, out, "SelectInt"); }

int CardDatabase::SelectMaxIntroductionOrder(std::int32_t& out, std::int32_t category) {
    return SelectIntBindInt(mpSelectMaxIntroductionOrderStmt, out, category, "SelectIntBindInt");
}

bool CardDatabase::IsEmpty() {
    std::int32_t count = 0;
    // A failed count is treated as empty, just like a count of zero, so callers cannot tell the
    // two apart from this result.
    return CountAllCards(count) != 0 || count == 0;
}

// -------------------------------------------------------------- ROWID lists

int CardDatabase::ReadRowIds(const std::string& sqlFormat, std::vector<std::int64_t>& rowIds,
                             const wxString* text, std::int32_t category, const wxString& order) {
    Guard lock(mMutex);
    // The order is checked before any SQL is built, so only the three fixed words ever reach the
    // statement text.
    if (!IsAllowedOrder(order) || !mpDb) return -1;
    wxString sql = wxString::FromUTF8(sqlFormat);
    // Replace changes every %s, and each template holds exactly one. With three possible orders,
    // each template yields at most three SQL texts for PrepareCached.
    sql.Replace("%s", order);
    Statement s(this, PrepareCached(sql));
    if (text) {
        // "Verb" becomes the pattern "%verb%", which is bound to all five LIKE parameters, so a
        // match in any of Front, Back, Author, Chapter or Notes returns the row.
        const wxString pattern = "%" + AsciiLower(*text) + "%";
        for (int n = 1; n <= 5; ++n)
            if (s.BindText(n, pattern)) return -1;
        return ReadInt64Rows(s, rowIds, "SearchRowIds");
    }
    // Without a search text, the category is the only parameter. The category argument is unused
    // on the search path, where SearchRowIds passes 0.
    if (s.BindInt(1, category)) return -1;
    return ReadInt64Rows(s, rowIds, "ReadRowIdsByCategory");
}

int CardDatabase::ReadRowIdsByCategory(std::vector<std::int64_t>& rowIds, std::int32_t category,
                                       const wxString& order) {
    return ReadRowIds(kRowIdsByCategory, rowIds, nullptr, category, order);
}

int CardDatabase::SearchRowIds(std::vector<std::int64_t>& rowIds, const wxString& text, const wxString& order) {
    return ReadRowIds(kSearchRowIds, rowIds, &text, 0, order);
}

// ---------------------------------------------------------------- categories

int CardDatabase::ReadAllCategories(CategoryList& list) {
    Guard lock(mMutex);
    Statement s(this, mpReadAllCategoriesStmt);
    return ReadCategoryRows(s, list, true, "ReadCategoryRows");
}

int CardDatabase::ReadCategoryById(std::int32_t id, CategoryList& list) {
    Guard lock(mMutex);
    Statement s(this, mpReadCategoryByIdStmt);
    if (s.BindInt(1, id)) return -1;
    return ReadCategoryRows(s, list, true, "ReadCategoryRows");
}

int CardDatabase::ReadCategoryByName(const wxString& name, CategoryList& list) {
    Guard lock(mMutex);
    Statement s(this, mpReadCategoryByNameStmt);
    if (s.BindText(1, name)) return -1;
    return ReadCategoryRows(s, list, true, "ReadCategoryRows");
}

// Returns the smallest id from 0 upward that no category uses: ids 0, 1 and 3 give 2, and no
// categories at all give 0. Negative ids never block it.
int CardDatabase::FindFreeCategoryId(std::int32_t& id) {
    Guard lock(mMutex);
    CategoryList categories;
    if (ReadAllCategories(categories) != 0) return -1;
    std::set<std::int32_t> used;
    for (const CategoryRecord& record : categories) used.insert(record.Id);
    std::int32_t free = 0;
    while (used.count(free)) ++free;
    id = free;
    return 0;
}

int CardDatabase::CategoryInsert(const wxString& name) {
    Guard lock(mMutex);
    std::int32_t id = 0;
    if (FindFreeCategoryId(id) != 0) return -1;
    // Cards left over from a deleted category with this id must not join the
    // new one.
    if (UpdateFlashCardCategory(id, -1) != 0) return -1;
    // Since the search starts at 0, -1 is never handed out as a new id, so the moved cards stay
    // out of any category this function makes.
    Statement s(this, mpCategoryInsertStmt);
    if (s.BindInt(1, id) || s.BindText(2, name)) return -1;
    return RunWrite(s, "CategoryInsert");
}

int CardDatabase::UpdateCategory(const CategoryRecord& record) {
    Guard lock(mMutex);
    Statement s(this, mpUpdateCategoryStmt);
    if (s.BindText(1, record.Name) || s.BindInt(2, record.Id)) return -1;
    return RunWrite(s, "UpdateCategory");
}

int CardDatabase::DeleteCategory(std::int32_t id) {
    Guard lock(mMutex);
    std::int32_t count = 0;
    // A category still referenced by a card is kept: a count above 0, or a failed count, returns
    // -1 before the delete runs.
    if (SelectCategoryIdCount(count, id) != 0 || count > 0) return -1;
    Statement s(this, mpDeleteCategoryStmt);
    if (s.BindInt(1, id)) return -1;
    return RunWrite(s, wxString::Format("Delete Category: %i", id));
}

}  // namespace dorvane
