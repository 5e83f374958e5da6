#include "study/CardTextWrap.h"

#include <cwctype>
#include <string_view>
#include <utility>

#include "store/NumberText.h"
#include "store/TextHelpers.h"

namespace dorvane {

bool IsBreakSpace(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

namespace {

// The white space that trimming drops (as Trimmed does).
bool IsTrimSpace(wchar_t c) { return IsRuntimeSpace(c); }

// Breaks one piece (text between line feeds) into lines. The text still to
// place, S, is the range [mStart, mEnd) of the piece; P(n) is the first
// n + 1 characters of S (all of S when shorter) without white space at either
// end, and a line ends where the first P(n) wider than the field says.
//
// The guesses name the n to look at; exact measurements of P at the two
// sides of the decision confirm it. Since a text is never narrower than a
// part of it, "P(b) fits and P(u) does not" fixes the decision as firmly as
// measuring every P(n) would. Where a guess was wrong, the first P(n) that
// is too wide is searched with exact measurements alone.
class PieceBreaker {
public:
    PieceBreaker(TextMeasure& measure, int width, const wxString& piece, WrappedText& out)
        : mMeasure(measure), mWidth(width), mPiece(piece), mText(WideView(piece)), mOut(out) {
        mEnd = mText.size();
        measure.EstimatePrefixWidths(piece, mGuess);
        mHaveGuess = mGuess.size() == mText.size();
    }

    void Run() {
        while (mStart < mEnd) {
            mMeasured.clear();
            if (!PlaceLineFromGuess()) PlaceLineExactly();
        }
    }

private:
    using Range = std::pair<std::size_t, std::size_t>;  // [first, last) in the piece

    std::size_t Length() const { return mEnd - mStart; }

    Range Prefix(std::size_t n) const {
        const std::size_t end = mStart + std::min(n + 1, Length());
        std::size_t first = mStart;
        while (first < end && IsTrimSpace(mText[first])) ++first;
        std::size_t last = end;
        while (last > first && IsTrimSpace(mText[last - 1])) --last;
        return {first, last};
    }

    // A recorded break at n: S[n] is white space and S[n - 1] is not.
    bool IsBreak(std::size_t n) const {
        return n > 0 && n < Length() && IsBreakSpace(mText[mStart + n]) && !IsBreakSpace(mText[mStart + n - 1]);
    }

    TextExtent ExtentOf(const Range& range) {
        for (const auto& [known, extent] : mMeasured)
            if (known == range) return extent;
        const TextExtent extent = mMeasure.Measure(mPiece.Mid(range.first, range.second - range.first));
        mMeasured.emplace_back(range, extent);
        return extent;
    }

    bool Exceeds(std::size_t n) { return ExtentOf(Prefix(n)).Width > mWidth; }

    int Guess(const Range& range) const {
        if (range.second <= range.first) return 0;
        return mGuess[range.second - 1] - (range.first > 0 ? mGuess[range.first - 1] : 0);
    }

    // Ends the piece with one last line.
    void FinalLine(const Range& range) {
        AddLine(range);
        mStart = mEnd;
    }

    // A line of the first k characters of S; the rest is trimmed at both ends.
    void CutLine(std::size_t k) {
        AddLine({mStart, mStart + k});
        mStart += k;
        while (mStart < mEnd && IsTrimSpace(mText[mStart])) ++mStart;
        while (mEnd > mStart && IsTrimSpace(mText[mEnd - 1])) --mEnd;
    }

    void AddLine(const Range& range) {
        const TextExtent extent = ExtentOf(range);
        mOut.Lines.push_back(mPiece.Mid(range.first, range.second - range.first));
        mOut.LineWidths.push_back(extent.Width);
        mOut.LineHeight = extent.Height;
    }

    Range Whole() const { return {mStart, mEnd}; }
    Range WholeTrimmed() const { return Prefix(Length()); }

    // False when the guesses could not be confirmed; nothing is placed then.
    bool PlaceLineFromGuess() {
        if (!mHaveGuess) return false;
        if (Guess(Whole()) <= mWidth) {
            if (ExtentOf(Whole()).Width > mWidth) return false;
            FinalLine(Whole());
            return true;
        }
        // The first n whose P(n) looks too wide, and the last break before it.
        // P(n) is kept up to date as n grows, so a long run of blanks is
        // walked once.
        std::size_t tooWide = 0;
        std::size_t lastBreak = 0;
        std::size_t first = mStart;
        while (first < mEnd && IsTrimSpace(mText[first])) ++first;
        std::size_t last = first;
        for (std::size_t n = 1, end = mStart; n <= Length(); ++n) {
            for (const std::size_t to = mStart + std::min(n + 1, Length()); end < to; ++end)
                if (end >= first && !IsTrimSpace(mText[end])) last = end + 1;
            if (Guess({first, last}) > mWidth) {
                tooWide = n;
                break;
            }
            if (IsBreak(n)) lastBreak = n;
        }
        if (tooWide == 0) {
            // Only white space looks too wide.
            if (Exceeds(Length()) || ExtentOf(Whole()).Width <= mWidth) return false;
            FinalLine(WholeTrimmed());
            return true;
        }
        if (lastBreak > 0) {
            std::size_t nextBreak = lastBreak + 1;
            while (nextBreak < Length() && !IsBreak(nextBreak)) ++nextBreak;
            if (!Exceeds(nextBreak) || Exceeds(lastBreak)) return false;
            CutLine(lastBreak);
            return true;
        }
        if (!Exceeds(tooWide) || (tooWide > 1 && Exceeds(tooWide - 1))) return false;
        CutLine(std::max<std::size_t>(tooWide - 1, 1));
        return true;
    }

    void PlaceLineExactly() {
        // The first too wide P(n): double n until one is, then halve the gap.
        std::size_t fits = 0;
        std::size_t tooWide = 0;
        for (std::size_t n = 1;; n = std::min(2 * n, Length())) {
            if (Exceeds(n)) {
                tooWide = n;
                break;
            }
            fits = n;
            if (n == Length()) break;
        }
        if (tooWide == 0) {
            if (ExtentOf(Whole()).Width <= mWidth) FinalLine(Whole());
            else FinalLine(WholeTrimmed());
            return;
        }
        while (tooWide - fits > 1) {
            const std::size_t middle = fits + (tooWide - fits) / 2;
            if (Exceeds(middle)) tooWide = middle;
            else fits = middle;
        }
        for (std::size_t n = tooWide - 1; n >= 1; --n)
            if (IsBreak(n)) return CutLine(n);
        CutLine(std::max<std::size_t>(tooWide - 1, 1));
    }

    TextMeasure& mMeasure;
    const int mWidth;
    const wxString& mPiece;
    const std::wstring_view mText;
    WrappedText& mOut;
    std::vector<int> mGuess;
    bool mHaveGuess = false;
    std::size_t mStart = 0;
    std::size_t mEnd = 0;
    // What this line has measured: P(n) for neighbouring n is often the same.
    std::vector<std::pair<Range, TextExtent>> mMeasured;
};

}  // namespace

void WrapCardText(TextMeasure& measure, int width, const wxString& text, WrappedText& out) {
    out.Lines.clear();
    out.LineWidths.clear();
    out.LineHeight = 0;
    const wxString trimmed = Trimmed(text);
    for (const wxString& piece : SplitString(trimmed, "\n")) PieceBreaker(measure, width, piece, out).Run();
}

std::vector<LinePosition> PlaceLines(const WrappedText& text, int left, int top, int width, int height) {
    std::vector<LinePosition> positions;
    const int blockHeight = text.LineHeight * static_cast<int>(text.Lines.size());
    int y = blockHeight < height ? top + (height - blockHeight) / 2 : top;
    for (int lineWidth : text.LineWidths) {
        const int x = lineWidth < width ? left + (width - lineWidth) / 2 : left;
        positions.push_back({x, y});
        y += text.LineHeight;
    }
    return positions;
}

}  // namespace dorvane
