// One study step through the main window as a user takes it, on a category
// of 100,000 due cards: with the back on show and a score picked, the score
// key (Enter) from the moment the window receives it until the next card's
// front has been painted; also the key that shows the back, which writes
// nothing. The keys go through the display (the toolkit's input simulator,
// whose own waits are left out: the clock starts when the key reaches the
// window). Next to them, on the same file in the same run, the study
// model's own step (score, write, choose the next card) and the bare choice
// of the next card. Needs a display: run with xvfb-run -a.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>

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

constexpr int kCards = 100'000;
constexpr std::int64_t kNow = 1'700'000'000;

using Clock = std::chrono::steady_clock;

// The main window over a database of kCards forward cards of one category,
// all due, each with another ratio of elapsed time to interval; the study
// view on show and the pointer resting on it, so that the window has the
// keyboard.
struct Program {
    wxString folder = wxString::FromUTF8(bench::TempDir() + "/due");
    DorvaneFrame* frame = nullptr;
    CardViewer* viewer = nullptr;
    Clock::time_point keyAt;
    Clock::time_point paintedAt;
    wxString paintedText;
    std::uint64_t keys = 0;
    std::uint64_t paints = 0;

    Program() {
        SetNowForTesting(kNow);
        wxString error;
        std::unique_ptr<CardDatabase> db = OpenDatabaseIn(folder, error);
        if (!db || db->CategoryInsert("Default") != 0) std::abort();
        bench::AddDueForwardCards(*db, 0, kCards, kNow);
        db.reset();

        WriteConfigString(kDatabasePathKey, folder);
        WriteConfigString("CurrentCategory", "Default");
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
            ++paints;
        });
        wxUIActionSimulator().MouseMove(viewer->GetScreenRect().GetPosition() + wxPoint(20, 20));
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

Program& Shared() {
    static Program* program = new Program;
    return *program;
}

// The score key: the card is written, the next one chosen and its front
// painted.
void BM_FrameScoreKeyToNextCardPainted(benchmark::State& state) {
    Program& program = Shared();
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
BENCHMARK(BM_FrameScoreKeyToNextCardPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// The key that shows the back: no write, no choice, one paint.
void BM_FrameShowBackKeyToPainted(benchmark::State& state) {
    Program& program = Shared();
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
BENCHMARK(BM_FrameShowBackKeyToPainted)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

// Baseline: the study model's step on a connection of its own to the same
// file: show the back, score 4, write the card and choose the next one.
void BM_ModelStudyStep(benchmark::State& state) {
    std::unique_ptr<CardDatabase> db = std::make_unique<CardDatabase>();
    if (db->Open(Shared().folder + "/" + kDatabaseFileName) != 0) std::abort();
    StudyModel model(db.get());
    for (auto _ : state) {
        model.ShowNextStep();
        model.SetScore(4);
        model.ShowNextStep();
    }
    if (!model.HasCardToShow()) state.SkipWithError("no card on show");
}
BENCHMARK(BM_ModelStudyStep)->Unit(benchmark::kMillisecond);

// Baseline: only the choice of the next card.
void BM_ChooseNextCard(benchmark::State& state) {
    std::unique_ptr<CardDatabase> db = std::make_unique<CardDatabase>();
    if (db->Open(Shared().folder + "/" + kDatabaseFileName) != 0) std::abort();
    StudyModel model(db.get());
    bench::MeasureChooseNextCard(state, model);
}
BENCHMARK(BM_ChooseNextCard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv, [] { Shared(); });
}
