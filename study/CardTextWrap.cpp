#include "study/CardTextWrap.h"

#include <algorithm>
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
// measuring every P(n) would. Where a guess was wrong, exact measurements
// walk on from it.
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
            PlaceLine();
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

    std::size_t NextBreak(std::size_t n) const {
        for (++n; n < Length(); ++n)
            if (IsBreak(n)) return n;
        return Length();
    }
    std::size_t PreviousBreak(std::size_t n) const {
        while (n > 1)
            if (IsBreak(--n)) return n;
        return 0;
    }

    // Places the next line. The guesses name the first n whose P(n) looks
    // too wide and the word break before it; exact measurements confirm
    // them, or walk from there to the true place, costing one measurement
    // for each break (or a few for each character) that a guess was off.
    // Without guesses the search starts at n = 1.
    void PlaceLine() {
        std::size_t tooWide = 1;
        std::size_t lastBreak = 0;
        if (mHaveGuess) {
            if (Guess(Whole()) <= mWidth && ExtentOf(Whole()).Width <= mWidth) return FinalLine(Whole());
            GuessFirstTooWide(tooWide, lastBreak);
        }
        if (lastBreak == 0) return CutBefore(FindFirstTooWide(tooWide > 0 ? tooWide : Length()));

        // Walk the breaks until P(fits) fits and P(next) does not.
        std::size_t fits = lastBreak;
        std::size_t next = NextBreak(fits);
        for (;;) {
            if (Exceeds(next)) {
                if (fits == 0 || !Exceeds(fits)) break;
                next = fits;
                fits = PreviousBreak(fits);
            } else if (next == Length()) {
                return CutBefore(0);
            } else {
                fits = next;
                next = NextBreak(next);
            }
        }
        if (fits > 0) return CutLine(fits);
        // A long word: no break comes before the too wide P(next).
        CutBefore(FindFirstTooWide(tooWide > 0 && tooWide <= next ? tooWide : next));
    }

    // From the guesses: the first n whose P(n) looks too wide (0 for none)
    // and the last break before it. P(n) is kept up to date as n grows, so a
    // long run of blanks is walked once.
    void GuessFirstTooWide(std::size_t& tooWide, std::size_t& lastBreak) const {
        tooWide = 0;
        lastBreak = 0;
        std::size_t first = mStart;
        while (first < mEnd && IsTrimSpace(mText[first])) ++first;
        std::size_t last = first;
        for (std::size_t n = 1, end = mStart; n <= Length(); ++n) {
            for (const std::size_t to = mStart + std::min(n + 1, Length()); end < to; ++end)
                if (end >= first && !IsTrimSpace(mText[end])) last = end + 1;
            if (Guess({first, last}) > mWidth) {
                tooWide = n;
                return;
            }
            if (IsBreak(n)) lastBreak = n;
        }
    }

    // The line that the first too wide P(n) makes: up to the last break
    // before it, else one character short of it (at least one); when no
    // P(n) is too wide, all of S if it fits, else S trimmed.
    void CutBefore(std::size_t tooWide) {
        if (tooWide == 0) return FinalLine(ExtentOf(Whole()).Width <= mWidth ? Whole() : WholeTrimmed());
        const std::size_t lastBreak = PreviousBreak(tooWide);
        CutLine(lastBreak > 0 ? lastBreak : std::max<std::size_t>(tooWide - 1, 1));
    }

    // The first n whose P(n) is too wide, 0 for none, searched outward from
    // a hint in steps that double.
    std::size_t FindFirstTooWide(std::size_t hint) {
        hint = std::clamp<std::size_t>(hint, 1, Length());
        if (Exceeds(hint)) {
            std::size_t tooWide = hint;
            for (std::size_t step = 1;; step *= 2) {
                const std::size_t below = tooWide > step ? tooWide - step : 0;
                if (below == 0 || !Exceeds(below)) return FirstTooWide(below, tooWide);
                tooWide = below;
            }
        }
        std::size_t fits = hint;
        for (std::size_t step = 1;; step *= 2) {
            if (fits == Length()) return 0;
            const std::size_t above = std::min(fits + step, Length());
            if (Exceeds(above)) return FirstTooWide(fits, above);
            fits = above;
        }
    }

    // The first n in (fits, tooWide] whose P(n) is too wide, given that
    // P(tooWide) is and P(fits) is not (or fits is 0).
    std::size_t FirstTooWide(std::size_t fits, std::size_t tooWide) {
        while (tooWide - fits > 1) {
            const std::size_t middle = fits + (tooWide - fits) / 2;
            if (Exceeds(middle)) tooWide = middle;
            else fits = middle;
        }
        return tooWide;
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
