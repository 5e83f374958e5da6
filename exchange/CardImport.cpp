#include "exchange/CardImport.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "exchange/CardAttributes.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/FileIdentity.h"
#include "exchange/TextStream.h"
#include "store/CardDatabase.h"
#include "store/CurrentCategory.h"
#include "store/StoreFailure.h"
#include "store/TextHelpers.h"

namespace dorvane {
namespace {

// The texts of one pass, looked up once.
struct PassMessages {
    wxString unknownError = _("Unknown error.");
    wxString repeated =
        _("This card attribute has already been specified.  Individual cards must be separated by a blank line.");
    wxString idNotFirst = _("\"%s\" must be specified before any other attributes.");
    wxString newNeedsFront = _("New import cards must have a front attribute.");
    wxString newNeedsBack = _("New import cards must have an back attribute.");
    wxString duplicate =
        _("Duplicate Card: There is already a card in the database with this front/back pair.");
    wxString missingColon = _("Line is missing the colon (:) symbol");
    wxString createFailed1 = _("Category create failed. (1)");
    wxString createFailed2 = _("Category create failed. (2)");
    wxString createFailed3 = _("Category create failed. (3)");
    wxString cannotOpen = _("The file \"%s\" cannot be opened.");
    wxString cannotReadCategories = _("The categories cannot be read from the database.");
    wxString cannotBegin = _("The database cannot be written.");
    wxString cannotSave = _("The imported cards cannot be saved in the database.");
    wxString cannotRead = _("The file cannot be read to its end.");
    wxString insertFailed = _("The card cannot be added to the database.");
    wxString updateFailed = _("The card cannot be updated in the database.");
    wxString fileChanged = _("The file changed while it was being imported.");
};

// While the import pass writes, the pages it changes stay in memory up to
// this much, so that the pass reaches its commit before it must lock other
// copies of the program out of the file (readers are shut out only from the
// moment changed pages go to the file).
constexpr int kImportPageCacheKiB = 512 * 1024;
// How long the import pass waits for another copy of the program that is
// writing to the same file: long enough for another large import to end;
// the user may cancel meanwhile.
constexpr auto kWriteLockPatience = std::chrono::minutes(10);

// True until kWriteLockPatience has passed from now.
std::function<bool()> PatienceFromNow() {
    const auto start = std::chrono::steady_clock::now();
    return [start] { return std::chrono::steady_clock::now() - start < kWriteLockPatience; };
}

// keepWaiting, which the store asks only while another program holds the
// database, telling the job meanwhile that the pass waits, so that the
// progress dialog says why nothing moves. The caller clears the note once
// the wait is over.
std::function<bool()> NotedWait(ImportJob* job, std::function<bool()> keepWaiting) {
    return [job, keepWaiting = std::move(keepWaiting)] {
        const bool waits = keepWaiting();
        job->WaitingForDatabase = waits;
        return waits;
    };
}

// The file of one pass with its streams and reader.
struct PassInput {
    std::unique_ptr<wxFileInputStream> file;
    std::unique_ptr<wxTextInputStream> text;
    std::unique_ptr<CardAttributeReader> reader;
    float length = 0.0f;
    bool identified = false;
    FileIdentity identity;  // as the pass opened it

    // True when the open file is no longer as it was when it was opened.
    bool Changed() const {
        FileIdentity now;
        return identified && (!ReadFileIdentity(file->GetFile()->fd(), now) || !(now == identity));
    }
};

class ImportPass {
public:
    enum class Kind {
        Preview,  // the first card as read, nothing written
        Check,    // the check pass: notes what it checked in the job
        Recheck,  // the check again, within the import pass's transaction
        Import,   // the import pass
    };

    ImportPass(CardDatabase* database, ImportJob* job, Kind kind, bool ask, std::set<wxString>* names,
               std::vector<CardAttribute>* preview)
        : mDatabase(database), mJob(job), mKind(kind), mCheckOnly(kind != Kind::Import), mAsk(ask),
          mNames(names), mPreview(preview) {}

    int Run(const wxString& fileName, bool delimited, wxChar delimiter);

private:
    // The state of one card while it is read and written.
    struct CardState {
        FlashCard card;
        AttributeTexts texts;
        std::uint32_t mask = 0;
        bool hasStored = false;
        FlashCard stored;
        wxString categoryName;
        int line = -1;
        int frontLine = -1;
        int backLine = -1;
    };

    int Fail(const wxString& message, int line) {
        mJob->Fail(message, line);
        return -1;
    }
    // A fault of the file, or a card that the store refuses: what the check
    // pass exists to find. In the import pass it undoes the whole pass.
    int Refuse(const wxString& message, int line) {
        mRefused = true;
        return Fail(message, line);
    }
    // A failure of the store, in the words that say when another program
    // holds the database.
    int StoreFailed(const wxString& message, int line) {
        return Fail(StoreFailureText(mDatabase, message), line);
    }
    // The same for a failure noted before later calls on the store.
    int StoreFailed(StoreFailure failure, const wxString& message, int line) {
        return Fail(StoreFailureText(mDatabase, failure, message), line);
    }
    int OpenInput(const wxString& fileName, bool delimited, wxChar delimiter, PassInput& in);
    int LoadCategories();
    std::uint32_t LookupBit(std::size_t position, const wxString& name);
    wxString* TextTarget(std::uint32_t bit, CardState& state);
    int ReadAttributes(CardAttributeReader& reader, CardState& state);
    int ResolveCategory(CardState& state);
    int FindStoredCategory(const wxString& name, std::optional<std::int32_t>& id);
    int CheckSides(CardState& state);
    int CheckCard(CardState& state);
    int WriteCard(CardState& state, CardAttributeReader& reader);
    int ProcessCards(PassInput& in);
    bool StoreChangedSinceCheck();
    int ImportInTransaction(const wxString& fileName, bool delimited, wxChar delimiter, PassInput& in);

    CardDatabase* mDatabase;
    ImportJob* mJob;
    Kind mKind;
    bool mCheckOnly;
    bool mAsk;
    std::set<wxString>* mNames;
    std::vector<CardAttribute>* mPreview;
    bool mRefused = false;
    PassMessages mText;
    std::map<wxString, std::int32_t> mCategories;
    std::map<std::int32_t, std::int32_t> mNextOrder;
    // The mask bit of the name last seen at each attribute position: cards of
    // one file name their attributes alike, so the lookup is mostly skipped.
    std::vector<std::pair<wxString, std::uint32_t>> mBitCache;
};

std::uint32_t ImportPass::LookupBit(std::size_t position, const wxString& name) {
    if (position < mBitCache.size() && mBitCache[position].first == name) return mBitCache[position].second;
    bool isReviewState = false, isReverse = false;
    int field = 0;
    std::uint32_t bit = 0;
    if (!LookupImportAttribute(AsciiLower(name), isReviewState, isReverse, field, bit)) return 0;
    if (position >= mBitCache.size()) mBitCache.resize(position + 1);
    mBitCache[position] = {name, bit};
    return bit;
}

int ImportPass::LoadCategories() {
    CategoryList categories;
    if (mDatabase->ReadAllCategories(categories) != 0) return -1;
    for (const CategoryRecord& category : categories) mCategories.emplace(category.Name, category.Id);
    return 0;
}

// A name that is not in the map may still be stored under another spelling of
// the same value: the Name column's affinity stores "007" as the number 7,
// which reads back as "7". SQL equality applies the same conversion, so the
// store finds it by the name as written.
int ImportPass::FindStoredCategory(const wxString& name, std::optional<std::int32_t>& id) {
    CategoryList found;
    if (mDatabase->ReadCategoryByName(name, found) != 0) return -1;
    if (!found.empty()) id = found.front().Id;
    return 0;
}

// Where a text attribute's value goes. The value is taken from the reader,
// not copied: the reader fills the attribute afresh for the next card, and
// a very long side is then never held twice.
wxString* ImportPass::TextTarget(std::uint32_t bit, CardState& state) {
    switch (bit) {
        case kMaskFront: return &state.card.Front;
        case kMaskFront2: return &state.texts.Front2;
        case kMaskBack: return &state.card.Back;
        case kMaskBack2: return &state.texts.Back2;
        case kMaskAuthor: return &state.card.Author;
        case kMaskCategory: return &state.texts.Category;
        case kMaskChapter: return &state.card.Chapter;
        case kMaskNotes: return &state.card.Notes;
        default: return nullptr;
    }
}

int ImportPass::ReadAttributes(CardAttributeReader& reader, CardState& state) {
    const int count = reader.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        CardAttribute* attribute = reader.GetAttribute(i);
        mJob->LineNumber = attribute->LineNumber;
        const int line = attribute->LineNumber;
        const std::uint32_t bit = LookupBit(static_cast<std::size_t>(i), attribute->Name);
        if (bit == 0) return Refuse(UnknownAttributeMessage(attribute->Name), line);
        if (state.mask & bit) return Refuse(mText.repeated, line);
        if (bit == kMaskId && state.mask != 0) {
            return Refuse(wxString::Format(mText.idNotFirst, ShownName(attribute->Name)), line);
        }
        state.mask |= bit;
        if (bit == kMaskFront) state.frontLine = line;
        if (bit == kMaskBack) state.backLine = line;
        if (bit == kMaskId) {
            CardId id;
            if (!attribute->Value.empty() && ParseCardIdValue(attribute->Value, id) != 0) {
                return Refuse(AttributeRefusalMessage(bit, attribute->Name), line);
            }
            // An empty id, and the all-zero id that no stored card can have,
            // both mean "no id".
            if (IsNullCardId(id)) {
                state.mask &= ~static_cast<std::uint32_t>(kMaskId);
                continue;
            }
            FlashCardList stored;
            if (mDatabase->ReadFlashCardById(stored, id) != 0) return StoreFailed(mText.unknownError, line);
            if (!stored.empty()) {
                state.hasStored = true;
                state.stored = stored.front();
                state.card = stored.front();
            } else {
                AssignCardId(state.card.CardId, id);
            }
            continue;
        }
        // The preview hands the attributes back as read, so it copies.
        if (wxString* target = mPreview ? nullptr : TextTarget(bit, state)) {
            if ((bit == kMaskFront || bit == kMaskBack) && attribute->Value.empty()) {
                return Refuse(AttributeRefusalMessage(bit, attribute->Name), line);
            }
            target->swap(attribute->Value);
            continue;
        }
        if (ParseAttributeValue(bit, attribute->Value, state.card, state.texts) != 0) {
            return Refuse(AttributeRefusalMessage(bit, attribute->Name), line);
        }
    }
    return 0;
}

int ImportPass::ResolveCategory(CardState& state) {
    const wxString& name = state.categoryName;
    auto known = mCategories.find(name);
    if (known != mCategories.end()) {
        state.card.CategoryId = known->second;
        return 0;
    }
    std::optional<std::int32_t> storedId;
    if (FindStoredCategory(name, storedId) != 0) return StoreFailed(mText.cannotReadCategories, state.line);
    if (storedId) {
        mCategories.emplace(name, *storedId);
        state.card.CategoryId = *storedId;
        return 0;
    }
    if (mCheckOnly) {
        if (mAsk && !mJob->YesToAll && (state.mask & kMaskCategory)) {
            mJob->CategoryName = name;
            mJob->RequestKind = NewCategoryRequest;
            if (WaitForGuiAnswer(mJob, state.line) != 0) return -1;
        }
        // Asked about (or created without asking) at most once per run.
        mCategories.emplace(name, -1);
        state.card.CategoryId = -1;
        return 0;
    }
    if (mDatabase->CategoryInsert(name) != 0) {
        // Another spelling of a stored name (see FindStoredCategory) makes
        // the insert fail on the unique name; take the stored one then.
        const StoreFailure insertFailure = mDatabase->GetLastFailure();
        if (FindStoredCategory(name, storedId) != 0) return StoreFailed(mText.createFailed1, state.line);
        if (!storedId) return StoreFailed(insertFailure, mText.createFailed1, state.line);
        mCategories.emplace(name, *storedId);
        state.card.CategoryId = *storedId;
        return 0;
    }
    CategoryList created;
    if (mDatabase->ReadCategoryByName(name, created) != 0) return StoreFailed(mText.createFailed2, state.line);
    if (created.empty()) return Fail(mText.createFailed3, state.line);
    mCategories.emplace(name, created.front().Id);
    state.card.CategoryId = created.front().Id;
    return 0;
}

// Both sides as the card will be written: a new card needs both, and a side
// whose main part is blank is refused, as an empty one is, because neither
// format could read it back.
int ImportPass::CheckSides(CardState& state) {
    if (!state.hasStored) {
        if (!(state.mask & kMaskFront)) return Refuse(mText.newNeedsFront, state.line);
        if (!(state.mask & kMaskBack)) return Refuse(mText.newNeedsBack, state.line);
    }
    JoinCardSideTextInPlace(state.card.Front, state.texts.Front2);
    JoinCardSideTextInPlace(state.card.Back, state.texts.Back2);
    if ((state.mask & kMaskFront) && IsMainPartBlank(state.card.Front)) {
        return Refuse(AttributeRefusalMessage(kMaskFront, wxString()), state.frontLine);
    }
    if ((state.mask & kMaskBack) && IsMainPartBlank(state.card.Back)) {
        return Refuse(AttributeRefusalMessage(kMaskBack, wxString()), state.backLine);
    }
    return 0;
}

int ImportPass::CheckCard(CardState& state) {
    if (state.mask & kMaskId) return 0;
    FlashCardList twins;
    // The check pass needs the card no more: its sides go once they are bound.
    if (mDatabase->ReadFlashCardsByFrontBack(twins, std::move(state.card.Front), std::move(state.card.Back)) != 0) {
        return StoreFailed(mText.unknownError, state.line);
    }
    if (!twins.empty()) return Refuse(mText.duplicate, state.line);
    return 0;
}

int ImportPass::WriteCard(CardState& state, CardAttributeReader& reader) {
    FlashCard& card = state.card;
    const bool gaveOrder = (state.mask & kMaskIntroductionOrder) != 0;
    if (gaveOrder) {
        auto next = mNextOrder.find(card.CategoryId);
        if (next != mNextOrder.end() && next->second <= card.IntroductionOrder) {
            // Saturates: an order of the largest value leaves no room above it.
            next->second = card.IntroductionOrder == INT32_MAX ? INT32_MAX : card.IntroductionOrder + 1;
        }
    }
    if (!state.hasStored) {
        if (!(state.mask & kMaskId)) GenerateCardId(card.CardId);
        if (!gaveOrder) {
            auto next = mNextOrder.find(card.CategoryId);
            if (next != mNextOrder.end()) {
                card.IntroductionOrder = next->second;
                if (next->second < INT32_MAX) ++next->second;
            } else {
                std::int32_t highest = 0;
                if (mDatabase->SelectMaxIntroductionOrder(highest, card.CategoryId) != 0) {
                    card.IntroductionOrder = 0;
                } else {
                    card.IntroductionOrder = highest == INT32_MAX ? INT32_MAX : highest + 1;
                }
                mNextOrder[card.CategoryId] =
                    card.IntroductionOrder == INT32_MAX ? INT32_MAX : card.IntroductionOrder + 1;
            }
        }
        // The card is not needed once written: its texts go as soon as
        // they are bound.
        if (mDatabase->InsertFlashCard(std::move(card)) != 0) return StoreFailed(mText.insertFailed, state.line);
        ++mJob->InsertedCount;
        return 0;
    }
    if (FlashCardEquals(card, state.stored)) {
        ++mJob->DuplicateCount;
        return 0;
    }
    if (card.Front == state.stored.Front && card.Back == state.stored.Back) {
        ++mJob->MergedCount;
        return 0;
    }
    switch (mJob->MergePolicy) {
    case kMergeTakeImported:
        if (mDatabase->UpdateFlashCard(std::move(card)) != 0) return StoreFailed(mText.updateFailed, state.line);
        break;
    case kMergeKeepDatabase:
        break;
    default:
        mJob->RequestKind = MergeRequest;
        mJob->DatabaseCard = state.stored;
        mJob->ImportedCard = card;
        mJob->ImportedAttributes = state.mask;
        if (WaitForGuiAnswer(mJob, reader.GetLineNumber()) != 0) return -1;
        break;
    }
    ++mJob->MergedCount;
    return 0;
}

int ImportPass::ProcessCards(PassInput& in) {
    CardAttributeReader& reader = *in.reader;
    while (reader.ReadCard()) {
        if (mJob->IsCancelled()) {
            mJob->NoteCancelled(reader.GetLineNumber());
            return -1;
        }
        if (in.length > 0) {
            mJob->Progress = std::min(1.0f, static_cast<float>(in.file->TellI()) / in.length);
        }
        if (reader.GetAttributeCount() == 0) continue;

        CardState state;
        state.line = reader.GetAttribute(0)->LineNumber;
        state.categoryName = DefaultCategoryName();
        if (ReadAttributes(reader, state) != 0) return -1;
        mJob->LineNumber = state.line;
        if (!state.texts.Category.empty()) state.categoryName = state.texts.Category;
        if (ResolveCategory(state) != 0) return -1;
        if (mNames) mNames->insert(state.categoryName);
        if (CheckSides(state) != 0) return -1;
        if (mPreview) {
            mPreview->clear();
            for (int i = 0; i < reader.GetAttributeCount(); ++i) mPreview->push_back(*reader.GetAttribute(i));
            return 0;
        }
        if (mCheckOnly) {
            if (CheckCard(state) != 0) return -1;
        } else if (WriteCard(state, reader) != 0) {
            return -1;
        }
    }
    // A cancel stops the reading also within a long card.
    if (mJob->IsCancelled()) {
        mJob->NoteCancelled(reader.GetLineNumber());
        return -1;
    }
    switch (reader.GetError()) {
    case kReaderMissingSeparator: return Refuse(mText.missingColon, reader.GetLineNumber());
    case kReaderRepeatedAttribute: return Refuse(mText.repeated, reader.GetLineNumber());
    default: break;
    }
    // A read error ends the reader like the end of the file; it must not
    // pass for a complete file.
    if (!in.text->IsOk()) return Refuse(mText.cannotRead, reader.GetLineNumber());
    if (!mJob->SetStatus(kImportDone)) {
        // The user cancelled after the last card was read.
        mJob->NoteCancelled(reader.GetLineNumber());
        return -1;
    }
    mJob->Progress = 1.0f;
    return 0;
}

int ImportPass::OpenInput(const wxString& fileName, bool delimited, wxChar delimiter, PassInput& in) {
    // The file is read twice: only a regular file reads the same again, and
    // nothing else (a FIFO, a device, a folder) may block or run on for ever.
    const int fd = OpenRegularFile(fileName);
    if (fd < 0) return Fail(wxString::Format(mText.cannotOpen, ShownPath(fileName)), -1);
    in.file = std::make_unique<wxFileInputStream>(fd);
    if (!in.file->IsOk()) return Fail(wxString::Format(mText.cannotOpen, ShownPath(fileName)), -1);
    in.identified = ReadFileIdentity(in.file->GetFile()->fd(), in.identity);
    switch (mKind) {
        case Kind::Check:
            mJob->HasCheckedFile = in.identified;
            mJob->CheckedFile = in.identity;
            break;
        case Kind::Recheck:
        case Kind::Import:
            // Found before anything is read: no line to name.
            if (mJob->HasCheckedFile && (!in.identified || !(in.identity == mJob->CheckedFile))) {
                return Refuse(mText.fileChanged, -1);
            }
            break;
        case Kind::Preview: break;
    }
    if (LoadCategories() != 0) return StoreFailed(mText.cannotReadCategories, -1);
    in.length = static_cast<float>(in.file->GetLength());
    wxTextConv* converter = InputConverterFor(EncodingFromBom(*in.file));
    in.text = std::make_unique<wxTextInputStream>(*in.file, "\t", converter);
    ImportJob* job = mJob;
    in.text->SetStopCheck([job] { return job->IsCancelled(); });

    if (delimited) {
        auto columns = std::make_unique<DelimitedReader>(in.file.get(), in.text.get(), delimiter);
        for (int i = 0; i < columns->GetColumnCount(); ++i) {
            const wxString name = columns->GetColumnName(i);
            bool isReviewState = false, isReverse = false;
            int field = 0;
            std::uint32_t bit = 0;
            if (!LookupImportAttribute(AsciiLower(name), isReviewState, isReverse, field, bit)) {
                return Refuse(UnknownAttributeMessage(name), columns->GetLineNumber());
            }
        }
        in.reader = std::move(columns);
    } else {
        in.reader = std::make_unique<DvxFormatReader>(in.file.get(), in.text.get(), false);
    }
    return 0;
}

// The decisions of the check pass stand only for the store it read: when
// another copy of the program has written since, or nothing tells what the
// check pass saw, the file is checked again under the write lock.
bool ImportPass::StoreChangedSinceCheck() {
    std::int64_t version = 0;
    return !mJob->HasCheckedStore || !mJob->HasCheckedFile || mDatabase->GetDataVersion(version) != 0 ||
           version != mJob->CheckedDataVersion;
}

int ImportPass::ImportInTransaction(const wxString& fileName, bool delimited, wxChar delimiter, PassInput& in) {
    // The whole pass is one transaction. A refusal undoes it; a failure of
    // the store or a cancel keeps the cards written before it.
    const auto waiting = PatienceFromNow();
    CardDatabase::Transaction transaction(
        *mDatabase, NotedWait(mJob, [&] { return !mJob->IsCancelled() && waiting(); }));
    mJob->WaitingForDatabase = false;
    if (!transaction.IsActive()) {
        if (mJob->IsCancelled()) {
            mJob->NoteCancelled(in.reader->GetLineNumber());
            return -1;
        }
        return StoreFailed(mText.cannotBegin, -1);
    }
    const CardDatabase::LargerPageCache cache(*mDatabase, kImportPageCacheKiB);
    if (StoreChangedSinceCheck()) {
        // Nothing is written yet: a refusal here leaves the store as it was.
        ImportPass recheck(mDatabase, mJob, Kind::Recheck, false, nullptr, nullptr);
        if (recheck.Run(fileName, delimited, delimiter) != 0) return -1;
        if (!mJob->SetStatus(kImportRunning)) {
            mJob->NoteCancelled(in.reader->GetLineNumber());
            return -1;
        }
        mJob->Progress = 0.0f;
    }
    int result = ProcessCards(in);
    if (result == 0 && in.Changed()) result = Refuse(mText.fileChanged, in.reader->GetLineNumber());
    // A file found damaged meanwhile (by this pass or by any other reader of
    // the store) keeps nothing of the import either.
    const bool damaged = mDatabase->IsKnownDamaged();
    if (mRefused || damaged) {
        // A file that changed while it was read explains any fault found
        // in it that the check pass did not find.
        if (mRefused && in.Changed()) mJob->Fail(mText.fileChanged, mJob->LineNumber);
        transaction.Rollback();
        mJob->InsertedCount = mJob->MergedCount = mJob->DuplicateCount = 0;
        if (result == 0) {
            mJob->SetStatus(kImportRunning);  // undo "done" so Fail can say why
            return StoreFailed(StoreFailure::Damaged, mText.cannotSave, -1);
        }
        return -1;
    }
    // The cards are written: the commit waits for readers whatever the user
    // does meanwhile.
    const int committed = transaction.Commit(NotedWait(mJob, PatienceFromNow()));
    mJob->WaitingForDatabase = false;
    if (committed != 0) {
        if (result == 0) {
            mJob->SetStatus(kImportRunning);  // undo "done" so Fail can say why
            return StoreFailed(mText.cannotSave, -1);
        }
        return -1;
    }
    return result;
}

int ImportPass::Run(const wxString& fileName, bool delimited, wxChar delimiter) {
    // The failure is reported through the job, not through the toolkit's log.
    wxLogNull noLog;
    if (mKind == Kind::Check) {
        // Before anything is read, so that any later change shows.
        mJob->HasCheckedStore = mDatabase->GetDataVersion(mJob->CheckedDataVersion) == 0;
    }
    PassInput in;
    if (OpenInput(fileName, delimited, delimiter, in) != 0) return -1;
    // A damaged file takes no import: SQLite may meet the damage only where
    // the import writes, or nowhere the import looks at all.
    if (mKind == Kind::Check && mDatabase->CheckIntegrity() != 0) return StoreFailed(mText.cannotBegin, -1);
    if (mKind == Kind::Import) return ImportInTransaction(fileName, delimited, delimiter, in);
    const int result = ProcessCards(in);
    if (result == 0 && mKind != Kind::Preview && in.Changed()) {
        return Refuse(mText.fileChanged, in.reader->GetLineNumber());
    }
    return result;
}

}  // namespace

int ImportCardFile(const wxString& fileName, CardDatabase* database, ImportJob* job, bool checkOnly,
                   bool ask, bool delimited, wxChar delimiter, std::set<wxString>* names,
                   std::vector<CardAttribute>* preview) {
    const ImportPass::Kind kind =
        preview ? ImportPass::Kind::Preview : checkOnly ? ImportPass::Kind::Check : ImportPass::Kind::Import;
    ImportPass pass(database, job, kind, ask, checkOnly ? nullptr : names, preview);
    return pass.Run(fileName, delimited, delimiter);
}

int CheckAndImportCardFile(const wxString& fileName, CardDatabase* database, ImportJob* job,
                           bool ask, bool delimited, wxChar delimiter, std::set<wxString>* names) {
    if (ImportCardFile(fileName, database, job, true, ask, delimited, delimiter, nullptr, nullptr) != 0) {
        return -1;
    }
    // A cancel that came meanwhile stands, and then no card is written.
    if (!job->SetStatus(kImportRunning)) {
        job->NoteCancelled(job->LineNumber);
        return -1;
    }
    job->Progress = 0.0f;
    return ImportCardFile(fileName, database, job, false, ask, delimited, delimiter, names, nullptr) == 0
               ? 0
               : -1;
}

int PreviewFirstCard(const wxString& fileName, CardDatabase* database, ImportJob* job,
                     bool delimited, wxChar delimiter, std::vector<CardAttribute>* attributes) {
    return ImportCardFile(fileName, database, job, true, false, delimited, delimiter, nullptr, attributes);
}

}  // namespace dorvane
