// One study step through the main window as a user takes it: with the back
// on show and a score picked, the score key (Enter) from the moment the
// window receives it until the next card's front has been painted; also the
// key that shows the back, which writes nothing and chooses nothing. On
// 100,000 and on 500,000 due cards of one category, and on a category with
// nothing due beside the 500,000. Each runs with the due rows that the study
// model keeps (argument 1) and, as the baseline of the same run, as the
// program did before (argument 0: every choice and count read from the
// store). The keys go through the display (the toolkit's input simulator,
// whose own waits are left out: the clock starts when the key reaches the
// window). Next to them, on the same file, the study model's own step
// (score, write, choose) and the bare choice. Needs a display: run with
// xvfb-run -a.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <wx/uiaction.h>

#include "bench/BenchFiles.h"
#include "bench/StudyBench.h"
#include "bench/ui/GuiBench.h"
#include "shell/DatabasePlace.h"
#include "shell/ui/DorvaneFrame.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "store/ConfigStore.h"
#include "study/StudyModel.h"
#include "study/ui/CardViewer.h"
#include "study/ui/StudyPanel.h"

using namespace dorvane;

namespace {

constexpr std::int64_t kNow = 1'700'000'000;
constexpr int kNotDueCards = 100'000;

using Clock = std::chrono::steady_clock;

// A folder whose database holds `due` forward cards of "Default", all due,
// each with another ratio of elapsed time to interval, and kNotDueCards
// introduced cards of "Later", none due; made once per run.
wxString Folder(int due) {
    static std::map<int, wxString> folders;
    auto found = folders.find(due);
    if (found != folders.end()) return found->second;
    const wxString folder = wxString::FromUTF8(bench::TempDir() + "/due" + std::to_string(due));
    SetNowForTesting(kNow);
    wxString error;
    std::unique_ptr<CardDatabase> db = OpenDatabaseIn(folder, error);
    if (!db || db->CategoryInsert("Default") != 0 || db->CategoryInsert("Later") != 0) std::abort();
    bench::AddDueForwardCards(*db, 0, due, kNow);
    bench::AddNotDueForwardCards(*db, 1, kNotDueCards, kNow);
    return folders[due] = folder;
}

// The main window over a folder's database, studying a category; the study
// view on show and the pointer resting on it, so that the window has the
// keyboard. Destroyed with the benchmark.
struct Program {
    DorvaneFrame* frame = nullptr;
    CardViewer* viewer = nullptr;
    Clock::time_point keyAt;
    Clock::time_point paintedAt;
    wxString paintedText;
    std::uint64_t keys = 0;

    Program(const wxString& folder, const char* category) {
        SetNowForTesting(kNow);
        WriteConfigString(kDatabasePathKey, folder);
        WriteConfigString("CurrentCategory", category);
        frame = bench::ShowUntilFirstIdle<DorvaneFrame>(
            [] { return new DorvaneFrame(nullptr, DorvaneFrame::kWindowId, "Dorvane"); });
        frame->ShowStudyView(true);
        viewer = dynamic_cast<CardViewer*>(frame->GetStudyView()->FindWindow(StudyPanel::kViewerId));
        if (!viewer || !frame->GetStudyView()->HasCardToShow()) std::abort();
        // The first the window hears of a key, before any handler of its own.
        frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            keyAt = Clock::now();
            ++keys;
            event.Skip();
        });
        // The viewer's own painting, timed to its end.
        viewer->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            viewer->OnPaint(event);
            paintedAt = Clock::now();
            paintedText = viewer->GetCardText();
        });
        wxUIActionSimulator().MouseMove(viewer->GetScreenRect().GetPosition() + wxPoint(20, 20));
        bench::Pump();
    }
    ~Program() {
        frame->Destroy();
        bench::Pump();
    }

    // Presses the key and handles events until the viewer has been painted
    // with a text other than before; the time from the key's arrival to the
    // end of that paint, or -1 when it did not come.
    double PressUntilPainted(int key) {
        const wxString before = viewer->GetCardText();
        const std::uint64_t keysBefore = keys;
        wxUIActionSimulator().Char(key);
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(5);
        while (keys == keysBefore || paintedAt < keyAt || paintedText == before) {
            wxTheApp->Yield(true);
            if (Clock::now() > limit) return -1.0;
        }
        return std::chrono::duration<double>(paintedAt - keyAt).count();
    }
};

// The score key: the card is written, the next one chosen and its front
// painted. Arguments: due cards, keep.
void FrameScoreKey(benchmark::State& state, const char* category) {
    bench::KeepReadyRowsAsArgued keep(state);
    Program program(Folder(static_cast<int>(state.range(1))), category);
    for (auto _ : state) {
        state.PauseTiming();
        const bool back = program.PressUntilPainted(WXK_RIGHT) >= 0;
        wxUIActionSimulator().Char(WXK_UP);  // score 4
        bench::Pump();
        state.ResumeTiming();
        const double seconds = back ? program.PressUntilPainted(WXK_RETURN) : -1.0;
        if (seconds < 0) {
            state.SkipWithError("the next card was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_FrameScoreKeyToNextCardPainted(benchmark::State& state) { FrameScoreKey(state, "Default"); }
void BM_FrameScoreKeyNothingDue(benchmark::State& state) { FrameScoreKey(state, "Later"); }

// The key that shows the back: no write, no choice, one paint and the count
// on the status line.
void BM_FrameShowBackKeyToPainted(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    Program program(Folder(static_cast<int>(state.range(1))), "Default");
    for (auto _ : state) {
        const double seconds = program.PressUntilPainted(WXK_RIGHT);
        state.PauseTiming();
        const bool front = program.PressUntilPainted(WXK_LEFT) >= 0;
        state.ResumeTiming();
        if (seconds < 0 || !front) {
            state.SkipWithError("the side was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The study model's step on a connection of its own to the same file: show
// the back, score 4, write the card and choose the next one.
void BM_ModelStudyStep(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    WriteConfigString("CurrentCategory", "Default");
    CardDatabase db;
    if (db.Open(Folder(static_cast<int>(state.range(1))) + "/" + kDatabaseFileName) != 0) std::abort();
    StudyModel model(&db);
    for (auto _ : state) {
        model.ShowNextStep();
        model.SetScore(4);
        model.ShowNextStep();
    }
    if (!model.HasCardToShow()) state.SkipWithError("no card on show");
}

// Only the choice of the next card.
void BM_ChooseNextCard(benchmark::State& state) {
    bench::KeepReadyRowsAsArgued keep(state);
    WriteConfigString("CurrentCategory", "Default");
    CardDatabase db;
    if (db.Open(Folder(static_cast<int>(state.range(1))) + "/" + kDatabaseFileName) != 0) std::abort();
    StudyModel model(&db);
    bench::MeasureChooseNextCard(state, model);
}

// Each benchmark with the kept rows and, fewer times where each step reads
// the whole category, as before.
void Register() {
    for (int due : {100'000, 500'000}) {
        for (int keep : {1, 0}) {
            const int steps = keep ? 100 : 10;
            benchmark::RegisterBenchmark("BM_FrameScoreKeyToNextCardPainted", BM_FrameScoreKeyToNextCardPainted)
                ->Args({keep, due})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(steps);
            benchmark::RegisterBenchmark("BM_FrameShowBackKeyToPainted", BM_FrameShowBackKeyToPainted)
                ->Args({keep, due})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(steps);
            benchmark::RegisterBenchmark("BM_ModelStudyStep", BM_ModelStudyStep)
                ->Args({keep, due})->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_ChooseNextCard", BM_ChooseNextCard)
                ->Args({keep, due})->Unit(benchmark::kMillisecond);
        }
    }
    for (int keep : {1, 0})
        benchmark::RegisterBenchmark("BM_FrameScoreKeyNothingDue", BM_FrameScoreKeyNothingDue)
            ->Args({keep, 500'000})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    return bench::RunGuiBenchmarks(argc, argv);
}
