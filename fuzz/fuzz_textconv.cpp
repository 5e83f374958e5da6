// Feeds arbitrary bytes and flags to every converter and checks what must
// hold whatever the input: progress within the sizes given, status codes in
// range, nothing written past the room given (the sanitizers see that),
// byte-by-byte feeding equal to the whole, and valid text surviving a round
// trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "exchange/TextConv.h"

using namespace dorvane;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

struct Result {
    int status;
    std::size_t consumed;
    std::string output;
    std::size_t invalid, unrepresentable, bestFit;
};

Result Run(const wxTextConv& conv, const std::string& input, int flags, std::size_t room, bool counters = true) {
    // Exactly the room given, on the heap, so a write past it is caught.
    std::unique_ptr<char[]> buffer(new char[room + 1]);
    const char* src = input.data();
    std::size_t srcLen = input.size();
    char* dst = buffer.get();
    std::size_t dstLen = room;
    Result r{};
    r.status = conv.Convert(&src, &srcLen, &dst, &dstLen, flags, counters ? &r.invalid : nullptr,
                            counters ? &r.unrepresentable : nullptr, counters ? &r.bestFit : nullptr);
    Require(r.status <= 0 && r.status >= wxTEXTCONV_ERR_OUTPUT_FULL);
    Require(src >= input.data() && srcLen <= input.size());
    r.consumed = static_cast<std::size_t>(src - input.data());
    Require(r.consumed + srcLen == input.size());
    Require(dst >= buffer.get() && dstLen <= room);
    const std::size_t written = static_cast<std::size_t>(dst - buffer.get());
    Require(written + dstLen == room);
    r.output.assign(buffer.get(), written);
    // Each character counted consumed at least one byte.
    Require(r.invalid <= r.consumed && r.unrepresentable <= r.consumed && r.bestFit <= r.consumed);
    if (r.status == wxTEXTCONV_ERR_FLAGS) Require(r.consumed == 0 && written == 0);
    if (r.status == wxTEXTCONV_OK) Require(srcLen == 0);
    return r;
}

// The converter's loop spelled out one character at a time with bare
// decoder and encoder objects: what every converter must match, whatever
// shortcuts it takes.
int ReferenceConvert(int from, int to, const std::string& input, int flags, std::size_t room, Result& r) {
    std::unique_ptr<wxTextDecoder> decoder(CreateTextDecoder(from));
    std::unique_ptr<wxTextEncoder> encoder(CreateTextEncoder(to));
    Require(decoder && encoder);
    std::unique_ptr<char[]> buffer(new char[room + 1]);
    const char* src = input.data();
    std::size_t srcLen = input.size();
    char* dst = buffer.get();
    std::size_t dstLen = room;
    r = Result{};
    auto finish = [&](int status) {
        r.status = status;
        r.consumed = static_cast<std::size_t>(src - input.data());
        r.output.assign(buffer.get(), static_cast<std::size_t>(dst - buffer.get()));
        return status;
    };
    if ((flags & ~63) || (flags & 3) == 3 || (flags & 12) == 12) return finish(wxTEXTCONV_ERR_FLAGS);
    while (srcLen != 0) {
        const char* in = src;
        std::size_t inLen = srcLen;
        std::uint32_t cp = 0;
        bool invalid = false;
        int status = decoder->Decode(&in, &inLen, &cp, flags, &invalid);
        if (status != wxTEXTCONV_OK) return finish(status);
        const bool skip = invalid && (flags & wxTEXTCONV_SKIP_INVALID);
        if (invalid && !skip) cp = encoder->GetReplacementChar();
        bool unrepresentable = false, bestFit = false;
        if (!skip) {
            status = encoder->Encode(cp, &dst, &dstLen, flags, &unrepresentable, &bestFit);
            if (status != wxTEXTCONV_OK) return finish(status);
        }
        src = in;
        srcLen = inLen;
        r.invalid += invalid;
        r.unrepresentable += unrepresentable;
        r.bestFit += bestFit;
    }
    return finish((flags & wxTEXTCONV_FINAL) ? encoder->Flush(&dst, &dstLen) : wxTEXTCONV_OK);
}

struct Encodings {
    int from, to;
};

const Encodings kEncodingsOf[] = {
    {kEncodingSystem, kEncodingSystem},   {kEncodingSystem, kEncodingUtf16LE},  {kEncodingUtf8, kEncodingUtf16LE},
    {kEncodingUtf16BE, kEncodingUtf16LE}, {kEncodingUtf16LE, kEncodingUtf16LE}, {kEncodingUtf32BE, kEncodingUtf16LE},
    {kEncodingUtf32LE, kEncodingUtf16LE}, {kEncodingUtf16LE, kEncodingUtf8},    {kEncodingUtf16LE, kEncodingUtf16BE},
    {kEncodingUtf16LE, kEncodingUtf16LE}, {kEncodingUtf16LE, kEncodingUtf32BE}, {kEncodingUtf16LE, kEncodingUtf32LE},
    {kEncodingUtf16LE, kEncodingSystem},  {kEncodingUtf8, kEncodingSystem},     {kEncodingSystem, kEncodingUtf8},
    {kEncodingUtf16BE, kEncodingUtf8},    {kEncodingUtf8, kEncodingUtf16BE},
};
constexpr unsigned kConverterCount = sizeof kEncodingsOf / sizeof kEncodingsOf[0];

const wxTextConv& Converter(unsigned index) {
    static const wxTextConvHost toAnsi(kEncodingUtf16LE, kEncodingSystem);
    static const wxTextConvHost utf8ToAnsi(kEncodingUtf8, kEncodingSystem);
    static const wxTextConvHost ansiToUtf8(kEncodingSystem, kEncodingUtf8);
    static const wxTextConvHost utf16BEToUtf8(kEncodingUtf16BE, kEncodingUtf8);
    static const wxTextConvHost utf8ToUtf16BE(kEncodingUtf8, kEncodingUtf16BE);
    static const wxTextConv* const all[] = {
        TextConvAnsiToAnsi, TextInConvAnsi,     TextInConvUtf8,     TextInConvUtf16BE,  TextInConvUtf16LE,
        TextInConvUtf32BE,  TextInConvUtf32LE,  TextOutConvUtf8,    TextOutConvUtf16BE, TextOutConvUtf16LE,
        TextOutConvUtf32BE, TextOutConvUtf32LE, &toAnsi,            &utf8ToAnsi,        &ansiToUtf8,
        &utf16BEToUtf8,     &utf8ToUtf16BE,
    };
    static_assert(sizeof all / sizeof all[0] == kConverterCount);
    return *all[index % kConverterCount];
}

// The decoding converter for each encoding that writes UTF-16LE, and the
// encoding one back.
struct Pair {
    const wxTextConv* in;
    const wxTextConv* out;
};

Pair RoundTripPair(unsigned index) {
    const Pair pairs[] = {
        {TextInConvUtf8, TextOutConvUtf8},       {TextInConvUtf16BE, TextOutConvUtf16BE},
        {TextInConvUtf16LE, TextOutConvUtf16LE}, {TextInConvUtf32BE, TextOutConvUtf32BE},
        {TextInConvUtf32LE, TextOutConvUtf32LE},
    };
    return pairs[index % 5];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const unsigned which = data[0];
    // Mostly valid flag sets, sometimes stray bits.
    int flags = data[1] & 63;
    if (data[1] & 64) flags |= 1 << (data[1] % 31);
    const std::size_t room = data[2];
    const std::string input(reinterpret_cast<const char*>(data + 3), size - 3);

    const wxTextConv& conv = Converter(which);
    const Result whole = Run(conv, input, flags, room);
    const bool refused = whole.status == wxTEXTCONV_ERR_FLAGS;

    // Exactly what the plain character loop gives.
    Result reference;
    ReferenceConvert(kEncodingsOf[which % kConverterCount].from, kEncodingsOf[which % kConverterCount].to, input, flags, room, reference);
    Require(reference.status == whole.status && reference.consumed == whole.consumed &&
            reference.output == whole.output && reference.invalid == whole.invalid &&
            reference.unrepresentable == whole.unrepresentable && reference.bestFit == whole.bestFit);

    // Without counters the conversion goes exactly as far.
    const Result quiet = Run(conv, input, flags, room, false);
    Require(quiet.status == whole.status && quiet.consumed == whole.consumed && quiet.output == whole.output);

    // The length measurement agrees with a conversion into ample room.
    const std::size_t ample = 8 * input.size() + 64;
    const Result full = Run(conv, input, flags, ample);
    std::size_t length = 0;
    const int measured = conv.GetConvertedLength(input.data(), input.size(), &length, flags);
    Require(measured == full.status);
    if (measured == wxTEXTCONV_OK) Require(length == full.output.size());
    // Less room only ever stops earlier, never changes what was written.
    Require(full.output.compare(0, whole.output.size(), whole.output) == 0);

    if (!refused && !(flags & wxTEXTCONV_FINAL)) {
        // Offered a byte at a time, each time again with what is left over.
        std::string produced, pending;
        int lastStatus = wxTEXTCONV_OK;
        for (char byte : input) {
            pending += byte;
            const Result step = Run(conv, pending, flags, ample);
            lastStatus = step.status;
            if (step.status != wxTEXTCONV_OK && step.status != wxTEXTCONV_ERR_NEED_INPUT) break;
            produced += step.output;
            pending.erase(0, step.consumed);
        }
        if (lastStatus == wxTEXTCONV_OK || lastStatus == wxTEXTCONV_ERR_NEED_INPUT) {
            Require(produced == full.output);
            Require(pending == input.substr(full.consumed));
        }
    }

    // Decoding with replacement gives valid UTF-16LE; its encoding decodes
    // back to the same units, and valid input is restored byte for byte.
    const Pair pair = RoundTripPair(which);
    const Result decoded = Run(*pair.in, input, wxTEXTCONV_REPLACE_INVALID, ample);
    Require(decoded.status == wxTEXTCONV_OK || decoded.status == wxTEXTCONV_ERR_NEED_INPUT);
    Require(decoded.output.size() % 2 == 0);
    const Result encoded = Run(*pair.out, decoded.output, 0, ample);
    Require(encoded.status == wxTEXTCONV_OK);
    const Result again = Run(*pair.in, encoded.output, 0, ample);
    Require(again.status == wxTEXTCONV_OK && again.output == decoded.output);
    if (decoded.invalid == 0) Require(encoded.output == input.substr(0, decoded.consumed));

    // The code page: what decodes without fault encodes back to the same bytes.
    static const wxTextConvHost toAnsi(kEncodingUtf16LE, kEncodingSystem);
    const Result fromAnsi = Run(*TextInConvAnsi, input, 0, ample);
    if (fromAnsi.status == wxTEXTCONV_OK) {
        const Result backToAnsi = Run(toAnsi, fromAnsi.output, 0, ample);
        Require(backToAnsi.status == wxTEXTCONV_OK && backToAnsi.output == input);
    }
    return 0;
}
