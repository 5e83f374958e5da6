#include "exchange/CardExport.h"

#include <iterator>
#include <map>
#include <memory>

#include <unistd.h>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "exchange/CardAttributes.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/DvxFormat.h"
#include "exchange/FileReplacement.h"
#include "exchange/TextStream.h"
#include "store/CardDatabase.h"
#include "store/CurrentCategory.h"
#include "store/StoreFailure.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

int ReadFailed(CardDatabase* database, ExportResult* result) {
    result->error = true;
    result->errorText = StoreFailureText(database, _("The cards cannot be read from the database."));
    return -1;
}

int WriteRefused(ExportResult* result) {
    result->error = true;
    result->errorText = _("A card cannot be written in this format.");
    return -1;
}

// Only a side that ends with the closing mark can hold a second part; the
// check spares every other side a copy.
bool MayHoldSecondPart(const wxString& side) {
    return !side.empty() && static_cast<wxUniChar::value_type>(side.wc_str()[side.length() - 1]) == kSecondPartClose;
}

bool SplitIfSecondPart(const wxString& side, wxString& first, wxString& second) {
    return MayHoldSecondPart(side) && SplitCardSideText(side, first, second);
}

bool HoldsSecondPart(const wxString& side) {
    wxString first, second;
    return SplitIfSecondPart(side, first, second);
}

// Steps a cursor to its next card: 1 with a card, 0 at the end, -1 on a
// failure of the store.
int NextCard(Statement* cursor, const wxString& label, FlashCard& card) {
    if (!cursor) return -1;
    if (cursor->Step(label) != 0) return -1;
    if (cursor->IsAtEnd()) return 0;
    // The row sets every field of the card, so the card is reused as it is.
    return ReadFlashCardRow(*cursor, card) == 0 ? 1 : -1;
}

// The attribute names, made once: building them from narrow texts for every
// card would convert each through the locale.
struct ExportNames {
    wxString id = kAttrId, front = kAttrFront, front2 = kAttrFront2, back = kAttrBack, back2 = kAttrBack2,
             category = kAttrCategory, author = kAttrAuthor, chapter = kAttrChapter,
             introductionOrder = kAttrIntroductionOrder, forwardX = kAttrForwardX, reverseX = kAttrReverseX,
             notes = kAttrNotes, reversePrefix = kReversePrefix;
    wxString trueText = FormatAttributeBool(true), falseText = FormatAttributeBool(false);
    wxString forwardState[6] = {kAttrIntroduced, kAttrLastReview, kAttrLastScore,
                                kAttrReviewInterval, kAttrDifficulty, kAttrERC};
    wxString reverseState[6];
    ExportNames() {
        for (int i = 0; i < 6; ++i) reverseState[i] = reversePrefix + forwardState[i];
    }
};

const ExportNames& Names() {
    static const ExportNames names;
    return names;
}

constexpr int kExportPageCacheKiB = 64 * 1024;

bool Reached(int maxCards, const ExportResult* result) {
    return maxCards != -1 && result->position.load() >= maxCards;
}

}  // namespace

void SplitSideText(const wxString& side, wxString& first, wxString& second) {
    if (!SplitCardSideText(side, first, second)) first = side;
}

namespace {

// Texts reused from card to card, so formatting a value allocates nothing.
struct ValueTexts {
    wxString state[6];
    wxString id, order;
};

int WriteReviewStateWith(CardAttributeWriter* writer, const ReviewState& state, const wxString& prefix,
                         ValueTexts& texts) {
    const ExportNames& names = Names();
    const bool reverse = prefix == names.reversePrefix;
    const wxString* stateNames = reverse ? names.reverseState : names.forwardState;
    wxString* values = texts.state;
    values[0] = state.Introduced ? names.trueText : names.falseText;
    FormatDateTimeTo(state.LastReview, values[1]);
    FormatAttributeIntTo(state.LastScore, values[2]);
    FormatAttributeSecondsTo(state.ReviewInterval, values[3]);
    FormatAttributeIntTo(state.Difficulty, values[4]);
    FormatAttributeIntTo(state.ERC, values[5]);
    for (int i = 0; i < 6; ++i) {
        const int written = reverse || prefix.empty() ? writer->WriteAttribute(stateNames[i], values[i])
                                                      : writer->WriteAttribute(prefix + names.forwardState[i], values[i]);
        if (written < 0) return -1;
    }
    return 0;
}

}  // namespace

int WriteReviewState(CardAttributeWriter* writer, const ReviewState& state, const wxString& prefix) {
    ValueTexts texts;
    return WriteReviewStateWith(writer, state, prefix, texts);
}

int ExportCards(wxTextOutputStream& stream, CardDatabase* database, bool includeScheduling,
                bool delimited, wxChar delimiter, int maxCards, ExportResult* result) {
    std::int32_t count = 0;
    if (!database || database->CountAllCards(count) != 0) return ReadFailed(database, result);
    result->range = count;

    CategoryList categoryList;
    if (database->ReadAllCategories(categoryList) != 0) return ReadFailed(database, result);
    // The sorted read visits the table's pages out of their order; with the
    // usual small cache a page would be read again for every category.
    const CardDatabase::LargerPageCache cache(*database, kExportPageCacheKiB);
    std::map<std::int32_t, wxString> categories;
    for (const CategoryRecord& category : categoryList) categories.emplace(category.Id, category.Name);

    bool splitSides = false;
    std::unique_ptr<CardAttributeWriter> writer;
    if (delimited) {
        // First pass: a second part anywhere adds the Front2 and Back2 columns.
        {
            std::unique_ptr<Statement> cursor = database->SelectAll();
            const wxString label = wxS("SelectAll");
            CardId id;
            wxString front, back;
            while (!Reached(maxCards, result)) {
                if (result->cancel) return -1;
                // Only the sides matter here, and only until one holds a
                // second part; the id is still read, so that a row the
                // second pass could not read fails the export before any
                // of it is written.
                if (!cursor || cursor->Step(label) != 0) return ReadFailed(database, result);
                if (cursor->IsAtEnd()) break;
                if (cursor->ColumnCardId(0, id) != 0) return ReadFailed(database, result);
                if (!splitSides) {
                    cursor->ColumnTextTo(1, front);
                    cursor->ColumnTextTo(2, back);
                    splitSides = HoldsSecondPart(front) || HoldsSecondPart(back);
                }
                ++result->position;
            }
        }
        auto columns = std::make_unique<DelimitedWriter>(&stream, delimiter);
        const ExportNames& n = Names();
        std::vector<wxString> names = {n.id, n.front};
        if (splitSides) names.push_back(n.front2);
        names.push_back(n.back);
        if (splitSides) names.push_back(n.back2);
        for (const wxString* name : {&n.category, &n.author, &n.chapter, &n.introductionOrder, &n.forwardX,
                                     &n.reverseX, &n.notes}) {
            names.push_back(*name);
        }
        if (includeScheduling) {
            names.insert(names.end(), std::begin(n.forwardState), std::end(n.forwardState));
            names.insert(names.end(), std::begin(n.reverseState), std::end(n.reverseState));
        }
        for (const wxString& name : names) {
            if (columns->AddColumn(name) != 0) return WriteRefused(result);
        }
        columns->EndHeader();
        writer = std::move(columns);
    } else {
        writer = std::make_unique<DvxFormatWriter>(&stream);
        splitSides = true;
    }

    result->position = 0;
    std::unique_ptr<Statement> cursor = database->SelectAllSortByCategoryAndIntroductionOrder();
    const wxString label = wxS("SelectAllSortByCategoryAndIntroductionOrder");
    const wxString defaultName = DefaultCategoryName();
    const ExportNames& n = Names();
    FlashCard card;
    wxString splitFront, front2, splitBack, back2;
    ValueTexts texts;
    while (!Reached(maxCards, result)) {
        if (result->cancel) return -1;
        // A failed write has silenced the stream; stop reading cards for it.
        if (!stream.IsOk()) break;
        const int next = NextCard(cursor.get(), label, card);
        if (next < 0) return ReadFailed(database, result);
        if (next == 0) break;

        // Most sides hold no second part: they are written as they are, not
        // copied.
        const wxString* front = &card.Front;
        const wxString* back = &card.Back;
        front2.clear();
        back2.clear();
        if (splitSides && SplitIfSecondPart(card.Front, splitFront, front2)) front = &splitFront;
        if (splitSides && SplitIfSecondPart(card.Back, splitBack, back2)) back = &splitBack;
        auto write = [&](const wxString& name, const wxString& value) {
            return writer->WriteAttribute(name, value) >= 0;
        };
        bool ok = (FormatCardIdTo(card.CardId, texts.id), write(n.id, texts.id)) && write(n.front, *front) &&
                  (!splitSides || front2.empty() || write(n.front2, front2)) && write(n.back, *back) &&
                  (!splitSides || back2.empty() || write(n.back2, back2));
        auto category = categories.find(card.CategoryId);
        if (ok && category != categories.end() && category->second != defaultName) {
            ok = write(n.category, category->second);
        }
        ok = ok && write(n.author, card.Author) && write(n.chapter, card.Chapter) &&
             (FormatAttributeIntTo(card.IntroductionOrder, texts.order), write(n.introductionOrder, texts.order)) &&
             write(n.forwardX, card.ForwardX ? n.trueText : n.falseText) &&
             write(n.reverseX, card.ReverseX ? n.trueText : n.falseText) && write(n.notes, card.Notes);
        if (ok && includeScheduling) {
            ok = WriteReviewStateWith(writer.get(), card.Forward, wxString(), texts) == 0 &&
                 WriteReviewStateWith(writer.get(), card.Reverse, n.reversePrefix, texts) == 0;
        }
        if (!ok) return WriteRefused(result);
        writer->EndCard();
        ++result->position;
    }
    return 0;
}

int ExportToFile(const wxString& path, int encoding, CardDatabase* database, bool includeScheduling,
                 bool delimited, wxChar delimiter, ExportResult* result) {
    // Failures are told through the result, not the toolkit's log.
    wxLogNull noLog;
    const wxString cannotWrite = wxString::Format(_("The file \"%s\" cannot be written."), ShownPath(path));
    // The new file is written aside and takes the old one's place only when
    // complete: a failed, cancelled or killed export leaves the old file as
    // it was and nothing else behind.
    FileReplacement replacement(path);
    // Putting a new file in place of an old one needs only the folder's
    // permission; the user must also be allowed to write the old file.
    if (wxFileExists(replacement.GetTarget()) && access(replacement.GetTarget().fn_str(), W_OK) != 0) {
        result->error = true;
        result->errorText = cannotWrite;
        return -1;
    }
    if (!replacement.Create()) {
        result->error = true;
        result->errorText = wxString::Format(_("The file \"%s\" cannot be created."), ShownPath(path));
        return -1;
    }
    int status = 0;
    bool written = false;
    {
        wxFileOutputStream bytes(replacement.GetFile());
        wxTextOutputStream text(bytes, kLineEndNative, OutputConverterFor(encoding));
        WriteByteOrderMark(text);
        status = ExportCards(text, database, includeScheduling, delimited, delimiter, -1, result);
        written = text.Flush() && bytes.IsOk();
    }
    if (status == 0 && !(written && replacement.Commit())) {
        result->error = true;
        result->errorText = cannotWrite;
        status = -1;
    }
    return status;
}

int ExportToText(wxString& out, CardDatabase* database, bool includeScheduling, bool delimited,
                 wxChar delimiter, ExportResult* result) {
    wxMemoryOutputStream memory;
    {
        wxTextOutputStream text(memory, kLineEndNative, TextOutConvUtf16LE);
        ExportCards(text, database, includeScheduling, delimited, delimiter, kExportPreviewCards, result);
        text.Flush();
    }
    const size_t size = memory.GetSize();
    out.clear();
    if (size == 0) return 0;
    out.reserve(size);
    wxMemoryInputStream input(memory);
    wxTextInputStream text(input, wxString(), TextInConvUtf16LE);
    while (!text.Eof()) {
        out += text.ReadLine();
        out += '\n';
    }
    return 0;
}

ExportThread::ExportThread(const wxString& path, int encoding, CardDatabase* database,
                           bool includeScheduling, bool delimited, wxChar delimiter)
    : mPath(path),
      mEncoding(encoding),
      mDatabase(database),
      mIncludeScheduling(includeScheduling),
      mDelimited(delimited),
      mDelimiter(delimiter) {}

ExportThread::~ExportThread() {
    if (WasStarted() && !IsDone()) mResult.cancel = true;
    WaitForEnd();
}

wxThread::ExitCode ExportThread::Entry() {
    const wxString failure = RunWorkerBody(
        [this] { ExportToFile(mPath, mEncoding, mDatabase, mIncludeScheduling, mDelimited, mDelimiter, &mResult); });
    if (!failure.empty()) {
        mResult.error = true;
        mResult.errorText = failure;
    }
    mDone = true;
    return 0;
}

void ExportThread::Cancel() {
    mResult.cancel = true;
    WaitForEnd();
}

void ExportThread::OnStartFailed() {
    mResult.error = true;
    mResult.errorText = _("The export could not be started.");
    mDone = true;
}

}  // namespace dorvane
