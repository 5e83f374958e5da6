// The card list over 100,000 cards of one category: a reload with the texts
// of its first page, a re-sort by a column click that keeps the selection,
// and a two-letter search over every card. Each has a plain-SQLite baseline
// of the same query in the same run. Needs a display: run with xvfb-run -a.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <wx/frame.h>

#include "bench/BenchFiles.h"
#include "bench/ui/GuiBench.h"
#include "shell/ui/CardList.h"
#include "store/CardDatabase.h"
#include "store/ConfigStore.h"
#include "store/Utf16.h"

using namespace dorvane;

namespace {

constexpr int kCards = 100'000;

// Lower-case words from a fixed generator, so Front and Back orders differ
// from the introduction order and a two-letter text matches some cards.
wxString Word(std::uint32_t& seed, int letters) {
    wxString word;
    for (int i = 0; i < letters; ++i) {
        seed = seed * 1664525u + 1013904223u;
        word += static_cast<char>('a' + (seed >> 24) % 26);
    }
    return word;
}

struct Fixture {
    std::string path;
    CardDatabase db;
    wxFrame* frame = nullptr;
    CardList* list = nullptr;
    sqlite3* raw = nullptr;

    Fixture() {
        path = bench::FreshPath("cardlist");
        if (db.Open(wxString::FromUTF8(path)) != 0 || db.CategoryInsert("Default") != 0) std::abort();
        std::uint32_t seed = 12345;
        {
            CardDatabase::Transaction transaction(db);
            for (int i = 0; i < kCards; ++i) {
                FlashCard card;
                GenerateCardId(card.CardId);
                card.CategoryId = 0;
                card.IntroductionOrder = i;
                card.Front = Word(seed, 6) + " " + Word(seed, 5);
                card.Back = Word(seed, 7) + " " + Word(seed, 8) + " " + Word(seed, 4);
                card.Author = "author";
                card.Chapter = wxString::Format("chapter %d", i / 1000);
                card.Notes = i % 3 ? wxString() : Word(seed, 12);
                if (db.InsertFlashCard(card) != 0) std::abort();
            }
            transaction.Commit();
        }
        WriteConfigString("CurrentCategory", "Default");
        frame = new wxFrame(nullptr, wxID_ANY, "Cards", wxPoint(0, 0), wxSize(800, 600));
        list = new CardList(frame);
        list->SetCategoryMode(true);
        list->SetDatabase(&db);
        frame->Show();
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
        if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    }
};

Fixture& Shared() {
    static Fixture* fixture = new Fixture;
    return *fixture;
}

// Asks the list for every cell of its visible page, as a paint does.
long ReadFirstPage(CardList& list) {
    wxListCtrl* ctrl = list.GetListCtrl();
    const long top = ctrl->GetTopItem();
    const long end = std::min<long>(top + ctrl->GetCountPerPage() + 1, ctrl->GetItemCount());
    long chars = 0;
    for (long row = top; row < end; ++row)
        for (int column = 0; column < 3; ++column) chars += static_cast<long>(ctrl->GetItemText(row, column).length());
    return chars;
}

void BM_ReloadFirstPage(benchmark::State& state) {
    Fixture& f = Shared();
    f.list->GetListCtrl()->EnsureVisible(0);
    for (auto _ : state) {
        f.list->Reload();
        benchmark::DoNotOptimize(ReadFirstPage(*f.list));
    }
    state.counters["rows"] = static_cast<double>(f.list->GetRowCount());
    state.counters["page"] = f.list->GetListCtrl()->GetCountPerPage();
}
BENCHMARK(BM_ReloadFirstPage)->Unit(benchmark::kMillisecond);

// The same with the list laid out and painted, as the user sees it.
void BM_ReloadAndPaint(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        f.list->Reload();
        wxTheApp->ProcessIdle();
        f.list->GetListCtrl()->Update();
    }
}
BENCHMARK(BM_ReloadAndPaint)->Unit(benchmark::kMillisecond);

// One step of a plain statement to its end, ROWIDs appended.
void StepRowIds(sqlite3* raw, const char* sql, const std::vector<std::u16string>& texts, int category,
                std::vector<std::int64_t>& rows) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(raw, sql, -1, &stmt, nullptr) != SQLITE_OK) std::abort();
    if (texts.empty()) sqlite3_bind_int(stmt, 1, category);
    for (std::size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text16(stmt, static_cast<int>(i + 1), texts[i].data(), static_cast<int>(texts[i].size() * 2),
                            SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
}

// Baseline: the count, the ROWIDs and one page of card rows in plain SQLite.
void BM_PlainReloadFirstPage(benchmark::State& state) {
    Fixture& f = Shared();
    const int page = f.list->GetListCtrl()->GetCountPerPage() + 1;
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* card = nullptr;
    sqlite3_prepare_v2(f.raw, "SELECT count(*) FROM Cards ", -1, &count, nullptr);
    sqlite3_prepare_v2(f.raw,
                       "SELECT CardId, Front, Back, CategoryId, Author, Chapter, IntroductionOrder, ForwardX, "
                       "ReverseX, Notes, Introduced, LastReview, LastScore, ReviewInterval, Difficulty, ERC, "
                       "RIntroduced, RLastReview, RLastScore, RReviewInterval, RDifficulty, RERC FROM Cards WHERE "
                       "ROWID = ?",
                       -1, &card, nullptr);
    std::vector<std::int64_t> rows;
    for (auto _ : state) {
        sqlite3_step(count);
        rows.clear();
        rows.reserve(static_cast<std::size_t>(sqlite3_column_int(count, 0)));
        sqlite3_reset(count);
        StepRowIds(f.raw, "SELECT ROWID from Cards WHERE CategoryId = ? ORDER BY IntroductionOrder;", {}, 0, rows);
        for (int i = 0; i < page; ++i) {
            sqlite3_bind_int64(card, 1, rows[static_cast<std::size_t>(i)]);
            if (sqlite3_step(card) == SQLITE_ROW)
                for (int c = 0; c < 22; ++c) benchmark::DoNotOptimize(sqlite3_column_text16(card, c));
            sqlite3_reset(card);
        }
    }
    sqlite3_finalize(count);
    sqlite3_finalize(card);
}
BENCHMARK(BM_PlainReloadFirstPage)->Unit(benchmark::kMillisecond);

void ClickColumn(CardList& list, int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, CardList::kListId);
    click.SetEventObject(list.GetListCtrl());
    click.m_col = column;
    list.GetListCtrl()->GetEventHandler()->ProcessEvent(click);
}

// A click on Front (1) or Back (2) from the introduction order, with ten
// rows selected far apart, a range of 40,000 rows (as a shift-click makes)
// or every row; the last selected row is focused.
void BM_ResortKeepingSelection(benchmark::State& state) {
    Fixture& f = Shared();
    const int column = static_cast<int>(state.range(0));
    const long selectedRows = static_cast<long>(state.range(1));
    wxListCtrl* ctrl = f.list->GetListCtrl();
    ClickColumn(*f.list, 0);
    long focused = 0;
    if (selectedRows >= ctrl->GetItemCount()) {
        ctrl->SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        focused = ctrl->GetItemCount() - 1;
    } else {
        const long step = selectedRows <= 10 ? 9973 : 1;
        for (long i = 0; i < selectedRows; ++i)
            ctrl->SetItemState(1000 + i * step, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        focused = 1000 + (selectedRows - 1) * step;
    }
    ctrl->SetItemState(focused, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    const int selected = ctrl->GetSelectedItemCount();
    for (auto _ : state) {
        ClickColumn(*f.list, column);
        state.PauseTiming();
        if (ctrl->GetSelectedItemCount() != selected) state.SkipWithError("selection lost");
        ClickColumn(*f.list, 0);
        state.ResumeTiming();
    }
    ctrl->SetItemState(-1, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    state.counters["selected"] = selected;
}
BENCHMARK(BM_ResortKeepingSelection)
    ->ArgsProduct({{1, 2}, {10, 40'000, kCards}})
    ->ArgNames({"column", "selected"})
    ->Unit(benchmark::kMillisecond);

// Baseline: the same ordered ROWID query in plain SQLite.
void BM_PlainSortedRowIds(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string sql = std::string("SELECT ROWID from Cards WHERE CategoryId = ? ORDER BY ") +
                            (state.range(0) == 1 ? "Front" : "Back") + ";";
    std::vector<std::int64_t> rows;
    for (auto _ : state) {
        rows.clear();
        StepRowIds(f.raw, sql.c_str(), {}, 0, rows);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_PlainSortedRowIds)->Arg(1)->Arg(2)->ArgName("column")->Unit(benchmark::kMillisecond);

// A search list (as in the find dialog) for a two-letter text over every
// card; the two spellings are one query but different texts, so each step
// reloads.
void BM_FindTwoLetters(benchmark::State& state) {
    Fixture& f = Shared();
    CardList* search = new CardList(f.frame);
    search->SetDatabase(&f.db);
    bool upper = false;
    for (auto _ : state) {
        search->SetSearchText(upper ? "QU" : "qu");
        upper = !upper;
        benchmark::DoNotOptimize(ReadFirstPage(*search));
    }
    state.counters["found"] = static_cast<double>(search->GetRowCount());
    search->Destroy();
}
BENCHMARK(BM_FindTwoLetters)->Unit(benchmark::kMillisecond);

void BM_PlainFindTwoLetters(benchmark::State& state) {
    Fixture& f = Shared();
    const std::u16string pattern = u"%qu%";
    std::vector<std::int64_t> rows;
    for (auto _ : state) {
        rows.clear();
        StepRowIds(f.raw,
                   "SELECT ROWID FROM Cards WHERE LOWER(Front) LIKE ? OR LOWER(Back) LIKE ? OR LOWER(Author) LIKE ? "
                   "OR LOWER(Chapter) LIKE ? OR LOWER(Notes) LIKE ? ORDER BY IntroductionOrder;",
                   {pattern, pattern, pattern, pattern, pattern}, 0, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["found"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PlainFindTwoLetters)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunGuiBenchmarks(argc, argv); }
