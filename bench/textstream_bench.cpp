// Reading and writing a large text file through the text streams, with a
// baseline in the same run that reads the same bytes in blocks and decodes
// them with a plain loop (no converter objects, no streams).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wfstream.h>

#include "exchange/TextStream.h"

// Inside the namespace: the toolkit's own text streams of the same names are
// declared by its headers too.
namespace dorvane {
namespace {

constexpr int kLines = 600000;  // about 30 MB of UTF-8

// Card-like rows: mostly ASCII with some accented letters, CJK and emoji.
wxString SampleLine(int i) {
    wxString line = wxString::Format("Front: What is item %d? ", i);
    line += wxString::FromUTF8("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC ");
    // Every seventh line (i = 0, 7, 14, …) gets one more appended piece, so the lines are not all
    // alike.
    if (i % 7 == 0) line += wxString::FromUTF8("\xF0\x9F\x98\x80");
    return line;
}

// Builds both sample files once, with the same lines in each encoding. The sizes are read back
// from disk after writing, and the destructor deletes the files.
struct Files {
    std::string utf8, utf16;
    std::size_t utf8Size = 0, utf16Size = 0;
    Files() {
        // CreateTempFileName makes an empty file to reserve a unique name. That file is removed,
        // and only the two suffixed names derived from it are written.
        const std::string base = wxFileName::CreateTempFileName("dorvane-bench").ToStdString();
        std::remove(base.c_str());
        utf8 = base + ".utf8";
        utf16 = base + ".utf16";
        Write(utf8, kEncodingUtf8);
        Write(utf16, kEncodingUtf16LE);
        // The sizes are measured on disk, so they include the byte-order mark and line endings.
        // They feed the bytes-per-second figure.
        utf8Size = wxFileName::GetSize(utf8).GetValue();
        utf16Size = wxFileName::GetSize(utf16).GetValue();
    }
    ~Files() {
        std::remove(utf8.c_str());
        std::remove(utf16.c_str());
    }
    static void Write(const std::string& path, int encoding) {
        wxFileOutputStream file(path);
        wxTextOutputStream out(file, kLineEndNative, OutputConverterFor(encoding));
        // The mark goes first so that readers can choose their converter with EncodingFromBom.
        WriteByteOrderMark(out);
        for (int i = 0; i < kLines; ++i) out << SampleLine(i) << endl;
    }
};

// This static is built on first call. main calls it before any benchmark runs, so writing the
// files is never timed.
const Files& TheFiles() {
    static const Files files;
    return files;
}

const std::string& PathFor(int encoding) {
    // Any encoding other than kEncodingUtf8 maps to the UTF-16 file.
    return encoding == kEncodingUtf8 ? TheFiles().utf8 : TheFiles().utf16;
}

void ReadChars(benchmark::State& state) {
    const int encoding = static_cast<int>(state.range(0));
    for (auto _ : state) {
        wxFileInputStream file(PathFor(encoding));
        // The converter comes from the file's own leading mark, not from the benchmark argument.
        wxTextInputStream text(file, "", InputConverterFor(EncodingFromBom(file)));
        std::uint64_t sum = 0;
        for (wxChar c = text.NextChar(); c != kEndOfText; c = text.NextChar()) sum += c;
        benchmark::DoNotOptimize(sum);
    }
}

void ReadLines(benchmark::State& state) {
    const int encoding = static_cast<int>(state.range(0));
    for (auto _ : state) {
        wxFileInputStream file(PathFor(encoding));
        wxTextInputStream text(file, "", InputConverterFor(EncodingFromBom(file)));
        std::size_t total = 0;
        while (!text.Eof()) total += text.ReadLine().length();
        benchmark::DoNotOptimize(total);
    }
}

// Baseline: the same bytes in 64 KiB blocks, decoded by a plain loop that
// trusts its input (well-formed, as the file is).
void BaselineDecode(benchmark::State& state) {
    const int encoding = static_cast<int>(state.range(0));
    // The four spare bytes hold the leftover of a character cut at a block's end. That is at most
    // three bytes, so kept plus 64 KiB always fits.
    std::vector<unsigned char> block(64 * 1024 + 4);
    for (auto _ : state) {
        wxFileInputStream file(PathFor(encoding));
        std::uint64_t sum = 0;
        std::size_t kept = 0;
        for (;;) {
            file.Read(block.data() + kept, 64 * 1024);
            const std::size_t got = file.LastRead();
            if (got == 0) break;
            const std::size_t end = kept + got;
            std::size_t i = 0;
            if (encoding == kEncodingUtf8) {
                while (i < end) {
                    const unsigned b = block[i];
                    // The lead byte alone sets the length: below 0x80 one byte, below 0xE0 two,
                    // below 0xF0 three, else four. Continuation bytes are never tested, which is
                    // why the input is assumed well formed.
                    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                    // A sequence cut by the end of the data is left for the next block.
                    if (i + n > end) break;
                    // The lead-byte mask keeps 5, 4 or 3 bits for n = 2, 3 or 4 (0x1F, 0x0F,
                    // 0x07).
                    std::uint32_t cp = n == 1 ? b : b & (0xFF >> (n + 1));
                    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (block[i + k] & 0x3F);
                    sum += cp;
                    i += n;
                }
            } else {
                while (i + 2 <= end) {
                    // Each unit is little-endian, low byte first.
                    std::uint32_t u = block[i] | (block[i + 1] << 8);
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        if (i + 4 > end) break;
                        const std::uint32_t low = block[i + 2] | (block[i + 3] << 8);
                        // For example, u = 0xD801 and low = 0xDC02 give 0x10000 + (1 << 10) + 2 =
                        // 0x10402.
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                        i += 2;
                    }
                    sum += u;
                    i += 2;
                }
            }
            // The unconsumed tail moves to the front, and the next Read appends after it. When
            // Read returns nothing, the loop ends and any tail is dropped.
            kept = end - i;
            for (std::size_t k = 0; k < kept; ++k) block[k] = block[i + k];
        }
        benchmark::DoNotOptimize(sum);
    }
}

void WriteLines(benchmark::State& state) {
    const int encoding = static_cast<int>(state.range(0));
    std::vector<wxString> lines;
    // The lines are built before timing, so only formatting and writing are measured.
    for (int i = 0; i < kLines; ++i) lines.push_back(SampleLine(i));
    // Writes go to a separate .out file, so the input files stay intact; it is deleted after the
    // last iteration.
    const std::string path = PathFor(encoding) + ".out";
    for (auto _ : state) {
        wxFileOutputStream file(path);
        wxTextOutputStream out(file, kLineEndNative, OutputConverterFor(encoding));
        WriteByteOrderMark(out);
        for (const wxString& line : lines) out << line << endl;
        // Flushing inside the loop keeps buffered output within the timed iteration.
        out.Flush();
    }
    std::remove(path.c_str());
}

void Sizes(benchmark::State& state, std::size_t bytes) {
    // Bytes are counted as iterations times the file size for that encoding. For example, 3
    // iterations over a 30 MB file record 90 MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Register() {
    struct Entry {
        const char* name;
        void (*run)(benchmark::State&);
    };
    const Entry entries[] = {{"ReadChars", ReadChars}, {"ReadLines", ReadLines},
                             {"BaselineDecode", BaselineDecode}, {"WriteLines", WriteLines}};
    for (const Entry& e : entries)
        for (int encoding : {kEncodingUtf8, kEncodingUtf16LE}) {
            const std::string name = std::string(e.name) + (encoding == kEncodingUtf8 ? "/UTF-8" : "/UTF-16LE");
            // Each entry runs once per encoding. Arg passes the encoding as state.range(0), and
            // the wrapper records bytes after the function returns.
            benchmark::RegisterBenchmark(name.c_str(), [run = e.run, encoding](benchmark::State& state) {
                run(state);
                Sizes(state, encoding == kEncodingUtf8 ? TheFiles().utf8Size : TheFiles().utf16Size);
            })->Arg(encoding)->Unit(benchmark::kMillisecond);
        }
}

}  // namespace
}  // namespace dorvane

int main(int argc, char** argv) {
    // The toolkit must be initialised before any wx stream or string is used.
    wxInitializer init;
    benchmark::Initialize(&argc, argv);
    dorvane::Register();
    // The sample files are made here, after registration and before any timed run.
    dorvane::TheFiles();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
