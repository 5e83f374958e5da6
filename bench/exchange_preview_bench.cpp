// The previews of the import dialog and the export options, which read only
// what they show: the first card of a 100 MB import file, and the first 16
// cards of a store of 100,000, each next to the same preview of a small file
// or store in the same run. Files whose quote never closes are the case in
// which the delimited format reads to the end of the file: measured for the
// preview and for the delimiter detection the dialog runs on opening, next
// to the parts they are made of (reading the bytes, decoding them, cutting
// the first row into fields).
#include <benchmark/benchmark.h>

#include <string>

#include <wx/init.h>
#include <wx/wfstream.h>

#include "bench/BenchMain.h"
#include "bench/ExchangeBenchFiles.h"
#include "exchange/CardExport.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/ImportPreview.h"
#include "exchange/TextConv.h"
#include "exchange/TextStream.h"
#include "store/CardDatabase.h"

using namespace dorvane;
using bench::OpenQuote;

namespace {

CardDatabase& EmptyStore() { return bench::StoreOf(0); }

wxString Big() { return wxString::FromUTF8(bench::CardFile("big", bench::kBigFileBytes)); }
wxString Small() { return wxString::FromUTF8(bench::CardFile("small", 1000)); }
wxString Open(OpenQuote where) {
    return wxString::FromUTF8(bench::UnclosedQuoteFile(where, bench::kBigFileBytes));
}

void Preview(benchmark::State& state, const wxString& file) {
    for (auto _ : state) {
        ImportPreview preview = PreviewImportFile(file, &EmptyStore(), true, '\t');
        benchmark::DoNotOptimize(preview);
    }
}

void Detect(benchmark::State& state, const wxString& file) {
    for (auto _ : state) {
        ImportPreview preview;
        benchmark::DoNotOptimize(DetectImportDelimiter(file, &EmptyStore(), preview));
    }
}

// ------------------------------------------------------------ import preview

void BM_ImportPreview_SmallFile(benchmark::State& state) { Preview(state, Small()); }
void BM_ImportPreview_100MB(benchmark::State& state) { Preview(state, Big()); }
void BM_ImportDetect_100MB(benchmark::State& state) { Detect(state, Big()); }

void BM_ImportPreview_100MBQuoteOpenInFirstRow(benchmark::State& state) { Preview(state, Open(OpenQuote::InFirstRow)); }
void BM_ImportDetect_100MBQuoteOpenInFirstRow(benchmark::State& state) { Detect(state, Open(OpenQuote::InFirstRow)); }
void BM_ImportPreview_100MBQuoteOpenInBack(benchmark::State& state) { Preview(state, Open(OpenQuote::InBack)); }
void BM_ImportPreview_100MBQuoteOpenInHeader(benchmark::State& state) { Preview(state, Open(OpenQuote::InHeader)); }
void BM_ImportDetect_100MBQuoteOpenInHeader(benchmark::State& state) { Detect(state, Open(OpenQuote::InHeader)); }

// The parts: the bytes alone, decoded into characters, cut into the header
// and the first row's fields.
void BM_Part100MB_ReadBytes(benchmark::State& state) {
    std::string buffer(1 << 16, '\0');
    for (auto _ : state) {
        wxFileInputStream file(Open(OpenQuote::InFirstRow));
        while (file.Read(buffer.data(), buffer.size()).LastRead() > 0) {
        }
    }
}
void BM_Part100MB_Decode(benchmark::State& state) {
    for (auto _ : state) {
        wxFileInputStream file(Open(OpenQuote::InFirstRow));
        dorvane::wxTextInputStream text(file, "\t", InputConverterFor(EncodingFromBom(file)));
        std::size_t count = 0, available = 0;
        while (text.PeekChars(available)) {
            count += available;
            text.SkipChars(available);
        }
        benchmark::DoNotOptimize(count);
    }
}
void BM_Part100MB_DelimitedFields(benchmark::State& state) {
    for (auto _ : state) {
        wxFileInputStream file(Open(OpenQuote::InFirstRow));
        dorvane::wxTextInputStream text(file, "\t", InputConverterFor(EncodingFromBom(file)));
        DelimitedReader reader(&file, &text, '\t');
        benchmark::DoNotOptimize(reader.ReadCard());
    }
}

// ------------------------------------------------------------ export preview

void ExportPreview(benchmark::State& state, int cards, bool delimited) {
    CardDatabase& db = bench::StoreOf(cards);
    wxString text;
    for (auto _ : state) {
        ExportResult result;
        ExportToText(text, &db, true, delimited, '\t', &result);
        benchmark::DoNotOptimize(text);
    }
}

void BM_ExportPreview_16Cards(benchmark::State& state) { ExportPreview(state, 16, false); }
void BM_ExportPreview_100000Cards(benchmark::State& state) { ExportPreview(state, 100'000, false); }
void BM_ExportPreviewDelimited_16Cards(benchmark::State& state) { ExportPreview(state, 16, true); }
void BM_ExportPreviewDelimited_100000Cards(benchmark::State& state) { ExportPreview(state, 100'000, true); }

constexpr auto kMs = benchmark::kMillisecond;
constexpr auto kUs = benchmark::kMicrosecond;
BENCHMARK(BM_ImportPreview_SmallFile)->Unit(kUs);
BENCHMARK(BM_ImportPreview_100MB)->Unit(kUs);
BENCHMARK(BM_ImportDetect_100MB)->Unit(kUs);
BENCHMARK(BM_ImportPreview_100MBQuoteOpenInFirstRow)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_ImportDetect_100MBQuoteOpenInFirstRow)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_ImportPreview_100MBQuoteOpenInBack)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_ImportPreview_100MBQuoteOpenInHeader)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_ImportDetect_100MBQuoteOpenInHeader)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_Part100MB_ReadBytes)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_Part100MB_Decode)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_Part100MB_DelimitedFields)->Unit(kMs)->Iterations(3);
BENCHMARK(BM_ExportPreview_16Cards)->Unit(kUs);
BENCHMARK(BM_ExportPreview_100000Cards)->Unit(kUs);
BENCHMARK(BM_ExportPreviewDelimited_16Cards)->Unit(kUs);
BENCHMARK(BM_ExportPreviewDelimited_100000Cards)->Unit(kUs);

}  // namespace

int main(int argc, char** argv) { return dorvane::bench::RunBenchmarks(argc, argv); }
