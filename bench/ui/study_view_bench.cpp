// The study view: laying out a 10,000-character card side in the 36 pt card
// font at 600 pixels, against the plain line-by-line loop that measures the
// whole rest of the text for every line; and one study step through the
// panel (score, write, choose the next card, paint it) on a category of
// 100,000 due cards, next to the bare choice of the next card on the same
// store. Needs a display: run with xvfb-run -a.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "bench/BenchFiles.h"
#include "bench/StudyBench.h"
#include "bench/ui/GuiBench.h"
#include "store/CardDatabase.h"
#include "store/Clock.h"
#include "study/StudyModel.h"
#include "study/ui/CardViewer.h"
#include "study/ui/StudyPanel.h"
#include "tests/support/ReferenceWrap.h"

using namespace dorvane;

namespace {

constexpr int kWrapWidth = 600;
constexpr std::size_t kSideLength = 10'000;
constexpr int kCards = 100'000;
constexpr std::int64_t kNow = 1'700'000'000;

wxFont CardFont() { return wxFont(36, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL); }

// Words of 3 to 12 lower-case letters from a fixed generator, one blank
// apart.
wxString CardSide(std::size_t length) {
    std::uint32_t seed = 2024;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    wxString text;
    while (text.length() < length) {
        const unsigned letters = 3 + next() % 10;
        for (unsigned i = 0; i < letters; ++i) text += static_cast<char>('a' + next() % 26);
        text += ' ';
    }
    return text.Left(length);
}

struct ViewerFixture {
    wxFrame* frame = nullptr;
    CardViewer* viewer = nullptr;
    wxString text = CardSide(kSideLength);

    ViewerFixture() {
        frame = bench::ShowUntilFirstIdle<wxFrame>([this] {
            auto* made = new wxFrame(nullptr, wxID_ANY, "Viewer", wxDefaultPosition, wxSize(700, 500));
            viewer = new CardViewer(made, wxID_ANY);
            viewer->SetFont(CardFont());
            return made;
        });
    }
};

ViewerFixture& Viewer() {
    static ViewerFixture fixture;
    return fixture;
}

void BM_WrapPlainLoop(benchmark::State& state) {
    ViewerFixture& fixture = Viewer();
    wxClientDC dc(fixture.viewer);
    dc.SetFont(CardFont());
    DcTextMeasure measure(dc);
    WrappedText wrapped;
    for (auto _ : state) test::ReferenceWrapText(measure, kWrapWidth, fixture.text, wrapped);
    state.counters["lines"] = static_cast<double>(wrapped.Lines.size());
}
BENCHMARK(BM_WrapPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WrapCardViewer(benchmark::State& state) {
    ViewerFixture& fixture = Viewer();
    wxClientDC dc(fixture.viewer);
    dc.SetFont(CardFont());
    for (auto _ : state) fixture.viewer->WrapText(dc, kWrapWidth, fixture.text);
    // The same lines as the plain loop, or the figure means nothing.
    DcTextMeasure measure(dc);
    WrappedText expected;
    test::ReferenceWrapText(measure, kWrapWidth, fixture.text, expected);
    if (fixture.viewer->GetWrappedText().Lines != expected.Lines) state.SkipWithError("lines differ");
    state.counters["lines"] = static_cast<double>(expected.Lines.size());
}
BENCHMARK(BM_WrapCardViewer)->Unit(benchmark::kMillisecond);



// 100,000 cards of one category, all due forward, each with a different
// ratio of elapsed time to interval.
struct StudyFixture {
    std::string path = bench::FreshPath("study");
    CardDatabase db;
    wxFrame* frame = nullptr;
    StudyPanel* panel = nullptr;

    StudyFixture() {
        SetNowForTesting(kNow);
        if (db.Open(wxString::FromUTF8(path)) != 0 || db.CategoryInsert("Default") != 0) std::abort();
        bench::AddDueForwardCards(db, 0, kCards, kNow);
        frame = bench::ShowUntilFirstIdle<wxFrame>([this] {
            auto* made = new wxFrame(nullptr, wxID_ANY, "Study", wxDefaultPosition, wxSize(800, 600));
            panel = new StudyPanel(made);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(panel, 1, wxEXPAND);
            made->SetSizer(sizer);
            return made;
        });
        panel->SetDatabase(&db);
        panel->SetFrontColour(wxColour(0, 0, 255));
        panel->SetBackColour(wxColour(0, 128, 0));
        panel->SetScoringStyle("list");
        db.NotifyObservers();
        panel->UpdateView();
        bench::Pump();
    }
};

StudyFixture& Study() {
    static StudyFixture fixture;
    return fixture;
}

void BM_ChooseNextCard(benchmark::State& state) {
    StudyModel model(&Study().db);
    bench::MeasureChooseNextCard(state, model);
}
BENCHMARK(BM_ChooseNextCard)->Unit(benchmark::kMillisecond);

// Show the back, pick 4, then score: the card is written, the next one
// chosen and its front painted.
void BM_PanelStudyStep(benchmark::State& state) {
    StudyPanel* panel = Study().panel;
    for (auto _ : state) {
        panel->Next();
        panel->ChangeScore(1);
        panel->Next();
    }
    if (!panel->HasCardToShow()) state.SkipWithError("no card on show");
}
BENCHMARK(BM_PanelStudyStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunGuiBenchmarks(argc, argv, [] {
        Viewer();
        Study();
    });
}
