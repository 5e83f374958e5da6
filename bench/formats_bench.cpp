// Reading and writing 100,000 cards as DVX rows and as delimited rows, in
// UTF-8 and UTF-16LE, against a baseline that only reads the same file and
// decodes its bytes with a plain hand-written decoder.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/init.h>
#include <wx/wfstream.h>

#include "exchange/CardAttributes.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/DvxFormat.h"
#include "exchange/TextStream.h"

using namespace dorvane;

namespace {

// FORMATS_BENCH_CARDS sets another number, e.g. for a run under a profiler.
int kCards = 100000;

using Attributes = std::vector<std::pair<wxString, wxString>>;

// Made by main with mkdtemp; it holds the four input files and written.txt and is removed after
// the run.
std::filesystem::path g_folder;
// The kCards cards built once by MakeCards, each a list of attribute name and value pairs in
// writing order.
std::vector<Attributes> g_cards;
std::vector<wxString> g_columns;

// Cards like an export with schedules writes them: short and longer texts,
// some of several lines, quotes, delimiters and letters beyond ASCII.
void MakeCards() {
    // The word pool mixes quotes, a comma, a tab, a backslash and text beyond ASCII, one character
    // beyond 16 bits so UTF-16 needs a surrogate pair.
    const wchar_t* const words[] = {L"der", L"Haus", L"caf\u00e9", L"\u20ac", L"quick", L"\"quoted\"",
                                    L"a,b", L"tab\there", L"\u65e5\u672c", L"\U0001F600", L"back\\slash",
                                    L"word", L"longer-word", L"x"};
    const size_t wordCount = std::size(words);
    // A fixed seed and a linear congruential step give every run the same cards; the low 8 bits
    // are dropped from each value.
    unsigned seed = 12345;
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
    auto text = [&](int count) {
        wxString out;
        for (int i = 0; i < count; ++i) {
            // About one gap in nine is a line feed, so some texts span several lines.
            if (i > 0) out += (next() % 9 == 0) ? L"\n" : L" ";
            out += words[next() % wordCount];
        }
        return out;
    };
    g_cards.reserve(kCards);
    for (int i = 0; i < kCards; ++i) {
        Attributes card;
        // For i = 26 the id is 0000001a-0000-4000-8000-0000000000b6, the second part being i * 7.
        card.emplace_back(kAttrId, wxString::Format("%08x-0000-4000-8000-%012x", i, i * 7));
        card.emplace_back(kAttrFront, text(3 + next() % 6));
        card.emplace_back(kAttrBack, text(4 + next() % 10));
        // Card 0 and every third card after it have an empty category; the others get Spanish.
        card.emplace_back(kAttrCategory, i % 3 ? "Spanish" : "");
        card.emplace_back(kAttrAuthor, text(1));
        card.emplace_back(kAttrChapter, FormatAttributeInt(i / 50));
        card.emplace_back(kAttrIntroductionOrder, FormatAttributeInt(i));
        card.emplace_back(kAttrForwardX, FormatAttributeBool(i % 7 == 0));
        card.emplace_back(kAttrReverseX, FormatAttributeBool(false));
        card.emplace_back(kAttrNotes, i % 4 ? wxString() : text(6));
        // The six schedule attributes are written twice, plain and R-prefixed, so each card has 10
        // + 2 * 6 = 22 attributes.
        for (const char* prefix : {"", "R"}) {
            const wxString p = prefix;
            card.emplace_back(p + kAttrIntroduced, FormatAttributeBool(true));
            card.emplace_back(p + kAttrLastReview, "2024-03-01 12:34:56Z");
            card.emplace_back(p + kAttrLastScore, FormatAttributeInt(static_cast<int>(next() % 6)));
            card.emplace_back(p + kAttrReviewInterval, FormatAttributeSeconds(static_cast<float>(next() % 1000000)));
            card.emplace_back(p + kAttrDifficulty, FormatAttributeInt(16));
            card.emplace_back(p + kAttrERC, FormatAttributeInt(0));
        }
        // The columns in the order in which the export writes the attributes.
        if (g_columns.empty())
            for (const auto& attribute : card) g_columns.push_back(attribute.first);
        g_cards.push_back(std::move(card));
    }
}

// Any encoding other than UTF-8 gets the utf16le suffix, e.g. g_folder/delimited-utf16le.txt.
std::string FilePath(bool delimited, int encoding) {
    return (g_folder / (std::string(delimited ? "delimited" : "dvx") + (encoding == kEncodingUtf8 ? "-utf8" : "-utf16le") +
                        ".txt"))
        .string();
}

// Overwrites path. The delimited writer gets g_columns as its header before any card; DVX writes
// each card's pairs with no header. The final Flush pushes the converted text out before the
// streams close.
void WriteFile(const std::string& path, bool delimited, int encoding) {
    wxFileOutputStream file(path);
    dorvane::wxTextOutputStream text(file, kLineEndNative, OutputConverterFor(encoding));
    WriteByteOrderMark(text);
    if (delimited) {
        DelimitedWriter writer(&text, '\t');
        for (const wxString& column : g_columns) writer.AddColumn(column);
        writer.EndHeader();
        for (const Attributes& card : g_cards) {
            for (const auto& [name, value] : card) writer.WriteAttribute(name, value);
            writer.EndCard();
        }
    } else {
        DvxFormatWriter writer(&text);
        for (const Attributes& card : g_cards) {
            for (const auto& [name, value] : card) writer.WriteAttribute(name, value);
            writer.EndCard();
        }
    }
    text.Flush();
}

// The encoding is taken from the file's start. The attribute total is returned so the read cannot
// be optimised away, and any card count other than kCards aborts, so a lost or split card cannot
// pass unnoticed.
long long ReadFile(const std::string& path, bool delimited) {
    wxFileInputStream file(path);
    const int encoding = EncodingFromBom(file);
    dorvane::wxTextInputStream text(file, "\t", InputConverterFor(encoding));
    std::unique_ptr<CardAttributeReader> reader;
    if (delimited) reader = std::make_unique<DelimitedReader>(&file, &text, '\t');
    else reader = std::make_unique<DvxFormatReader>(&file, &text, false);
    long long attributes = 0;
    int cards = 0;
    while (reader->ReadCard()) {
        attributes += reader->GetAttributeCount();
        ++cards;
    }
    if (cards != kCards) {
        std::fprintf(stderr, "%s: read %d cards\n", path.c_str(), cards);
        std::abort();
    }
    return attributes;
}

// The baseline: the same bytes read in blocks and decoded to code points by
// a plain loop, counting line feeds so the work is not optimised away.
long long DecodeFile(const std::string& path, int encoding) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> block(1 << 16);
    std::u32string decoded;
    decoded.reserve(block.size());
    long long lines = 0;
    size_t carry = 0;
    for (;;) {
        // New bytes land after the carry, the undecoded tail of the previous block, so a character
        // split across blocks is completed.
        const size_t got = std::fread(block.data() + carry, 1, block.size() - carry, file);
        const size_t have = carry + got;
        if (have == 0) break;
        decoded.clear();
        size_t i = 0;
        if (encoding == kEncodingUtf8) {
            while (i < have) {
                const unsigned char b = block[i];
                // Length comes from the lead byte alone; e.g. a lead byte 0xE2 means three bytes,
                // keeping its low 4 bits and then 6 from each following byte.
                const size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                // A sequence that runs past the bytes in hand stops this pass and is carried.
                if (i + length > have) break;
                char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
                for (size_t k = 1; k < length; ++k) c = (c << 6) | (block[i + k] & 0x3F);
                decoded.push_back(c);
                i += length;
            }
        } else {
            while (i + 1 < have) {
                // Units are little-endian. A high unit with its pair, e.g. 0xD83D then 0xDE00,
                // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                char32_t c = block[i] | (block[i + 1] << 8);
                if (c >= 0xD800 && c < 0xDC00) {
                    // With fewer than four bytes left, the pair waits for the next block.
                    if (i + 3 >= have) break;
                    const char32_t low = block[i + 2] | (block[i + 3] << 8);
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
                decoded.push_back(c);
                i += 2;
            }
        }
        for (const char32_t c : decoded) lines += c == U'\n';
        carry = have - i;
        // The tail moves to the front of the block; once fread returns nothing, that last pass
        // over the carry ends the loop.
        std::copy(block.begin() + static_cast<long>(i), block.begin() + static_cast<long>(have), block.begin());
        if (got == 0) break;
    }
    std::fclose(file);
    return lines;
}

// The size is read after the loop, so for BM_Write it is that of the last file written.
void SetBytes(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_Read(benchmark::State& state, bool delimited, int encoding) {
    const std::string path = FilePath(delimited, encoding);
    for (auto _ : state) benchmark::DoNotOptimize(ReadFile(path, delimited));
    SetBytes(state, path);
}

void BM_Baseline(benchmark::State& state, bool delimited, int encoding) {
    const std::string path = FilePath(delimited, encoding);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeFile(path, encoding));
    SetBytes(state, path);
}

void BM_Write(benchmark::State& state, bool delimited, int encoding) {
    // Every iteration overwrites the same written.txt, so the writes do not pile up files.
    const std::string path = (g_folder / "written.txt").string();
    for (auto _ : state) WriteFile(path, delimited, encoding);
    SetBytes(state, path);
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer init;
    benchmark::Initialize(&argc, argv);
    // Read after Initialize; a value below 1 or not a number becomes 1.
    if (const char* cards = std::getenv("FORMATS_BENCH_CARDS")) kCards = std::max(1, std::atoi(cards));
    char pattern[] = "/tmp/dorvane-formats-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    g_folder = pattern;
    // The cards and all four files exist before registration, so the timed reads only read.
    MakeCards();
    // Two formats times two encodings times three benchmarks register twelve in all.
    for (const bool delimited : {false, true}) {
        for (const int encoding : {int(kEncodingUtf8), int(kEncodingUtf16LE)}) {
            WriteFile(FilePath(delimited, encoding), delimited, encoding);
            const std::string name = std::string(delimited ? "Delimited" : "Dvx") +
                                     (encoding == kEncodingUtf8 ? "/Utf8" : "/Utf16LE");
            benchmark::RegisterBenchmark(("Baseline" + name).c_str(), BM_Baseline, delimited, encoding)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Read" + name).c_str(), BM_Read, delimited, encoding)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Write" + name).c_str(), BM_Write, delimited, encoding)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_folder);
    return 0;
}
