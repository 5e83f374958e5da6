// The import dialog and the export options as the main window opens them,
// until their first idle event: the import dialog on a 100 MB card file and
// on 100 MB files whose quote never closes, next to the same on a small
// file; the export options on a store of 100,000 cards next to one of 16,
// and one change of its format (a new preview). Needs a display: run with
// xvfb-run -a.
#include <benchmark/benchmark.h>

#include <string>

#include <wx/choice.h>

#include "bench/ExchangeBenchFiles.h"
#include "bench/ui/GuiBench.h"
#include "exchange/ExchangeChoices.h"
#include "exchange/ui/ExportOptionsDialog.h"
#include "exchange/ui/ImportDialog.h"
#include "store/CardDatabase.h"

using namespace dorvane;
using bench::OpenQuote;

namespace {

CardDatabase& EmptyStore() { return bench::StoreOf(0); }

void OpenImport(benchmark::State& state, const std::string& file) {
    const wxString name = wxString::FromUTF8(file);
    for (auto _ : state) {
        ImportDialog* dialog = bench::ShowUntilFirstIdle<ImportDialog>([&] {
            auto* made = new ImportDialog(nullptr);
            made->SetFileName(name);
            made->SetDatabase(&EmptyStore());
            made->AutoDetectDelimiter();
            return made;
        });
        state.PauseTiming();
        dialog->Destroy();
        bench::Pump();
        state.ResumeTiming();
    }
}

void BM_OpenImportDialog_SmallFile(benchmark::State& state) { OpenImport(state, bench::CardFile("small", 1000)); }
void BM_OpenImportDialog_100MB(benchmark::State& state) {
    OpenImport(state, bench::CardFile("big", bench::kBigFileBytes));
}
void BM_OpenImportDialog_100MBQuoteOpenInFirstRow(benchmark::State& state) {
    OpenImport(state, bench::UnclosedQuoteFile(OpenQuote::InFirstRow, bench::kBigFileBytes));
}
void BM_OpenImportDialog_100MBQuoteOpenInBack(benchmark::State& state) {
    OpenImport(state, bench::UnclosedQuoteFile(OpenQuote::InBack, bench::kBigFileBytes));
}
void BM_OpenImportDialog_100MBQuoteOpenInHeader(benchmark::State& state) {
    OpenImport(state, bench::UnclosedQuoteFile(OpenQuote::InHeader, bench::kBigFileBytes));
}

void OpenExport(benchmark::State& state, int cards) {
    CardDatabase& db = bench::StoreOf(cards);
    for (auto _ : state) {
        ExportOptionsDialog* dialog = bench::ShowUntilFirstIdle<ExportOptionsDialog>([&] {
            auto* made = new ExportOptionsDialog(nullptr);
            made->SetPreviewDatabase(&db);
            return made;
        });
        state.PauseTiming();
        dialog->Destroy();
        bench::Pump();
        state.ResumeTiming();
    }
}

// The user picks the other format: the delimiter row shows or hides and
// the preview is made again.
void ChangeExportFormat(benchmark::State& state, int cards) {
    CardDatabase& db = bench::StoreOf(cards);
    auto* dialog = new ExportOptionsDialog(nullptr);
    dialog->SetPreviewDatabase(&db);
    dialog->Show();
    bench::Pump();
    auto* format = wxDynamicCast(dialog->FindWindow(ExportOptionsDialog::kFormatChoiceId), wxChoice);
    int row = kFormatDvx;
    for (auto _ : state) {
        row = row == kFormatDvx ? kFormatDelimited : kFormatDvx;
        format->SetSelection(row);
        wxCommandEvent picked(wxEVT_CHOICE, format->GetId());
        picked.SetEventObject(format);
        picked.SetInt(row);
        format->GetEventHandler()->ProcessEvent(picked);
        bench::Pump();
    }
    dialog->Destroy();
    bench::Pump();
}

void BM_OpenExportOptions_16Cards(benchmark::State& state) { OpenExport(state, 16); }
void BM_OpenExportOptions_100000Cards(benchmark::State& state) { OpenExport(state, 100'000); }
void BM_ChangeExportFormat_16Cards(benchmark::State& state) { ChangeExportFormat(state, 16); }
void BM_ChangeExportFormat_100000Cards(benchmark::State& state) { ChangeExportFormat(state, 100'000); }

constexpr auto kMs = benchmark::kMillisecond;
BENCHMARK(BM_OpenImportDialog_SmallFile)->Unit(kMs);
BENCHMARK(BM_OpenImportDialog_100MB)->Unit(kMs);
BENCHMARK(BM_OpenImportDialog_100MBQuoteOpenInFirstRow)->Unit(kMs)->Iterations(2);
BENCHMARK(BM_OpenImportDialog_100MBQuoteOpenInBack)->Unit(kMs)->Iterations(2);
BENCHMARK(BM_OpenImportDialog_100MBQuoteOpenInHeader)->Unit(kMs)->Iterations(2);
BENCHMARK(BM_OpenExportOptions_16Cards)->Unit(kMs);
BENCHMARK(BM_OpenExportOptions_100000Cards)->Unit(kMs);
BENCHMARK(BM_ChangeExportFormat_16Cards)->Unit(kMs);
BENCHMARK(BM_ChangeExportFormat_100000Cards)->Unit(kMs);

}  // namespace

int main(int argc, char** argv) {
    const int result = bench::RunGuiBenchmarks(argc, argv, [] {
        bench::StoreOf(0);
        bench::StoreOf(16);
        bench::StoreOf(100'000);
    });
    bench::RemoveTempDir();
    return result;
}
