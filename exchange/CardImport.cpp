#include "exchange/CardImport.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "exchange/CardAttributes.h"
#include "exchange/DelimitedFormat.h"
#include "exchange/TextStream.h"
#include "store/CardDatabase.h"
#include "store/CurrentCategory.h"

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
    wxString cannotBegin = _("The database cannot be written: it is busy or read-only.");
    wxString cannotSave = _("The imported cards cannot be saved in the database.");
    wxString cannotRead = _("The file cannot be read to its end.");
    wxString insertFailed = _("The card cannot be added to the database.");
    wxString updateFailed = _("The card cannot be updated in the database.");
};

class ImportPass {
public:
    ImportPass(CardDatabase* database, ImportJob* job, bool checkOnly, bool ask,
               std::set<wxString>* names, std::vector<CardAttribute>* preview)
        : mDatabase(database), mJob(job), mCheckOnly(checkOnly), mAsk(ask), mNames(names),
          mPreview(preview) {}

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
    };

    int Fail(const wxString& message, int line) {
        mJob->Fail(message, line);
        return -1;
    }
    int LoadCategories();
    std::uint32_t LookupBit(std::size_t position, const wxString& name);
    int ReadAttributes(CardAttributeReader& reader, CardState& state);
    int ResolveCategory(CardState& state);
    int FindStoredCategory(const wxString& name, std::optional<std::int32_t>& id);
    int CheckCard(CardState& state);
    int WriteCard(CardState& state, CardAttributeReader& reader);
    int ProcessCards(CardAttributeReader& reader, wxTextInputStream& text, wxInputStream& bytes,
                     float fileLength);

    CardDatabase* mDatabase;
    ImportJob* mJob;
    bool mCheckOnly;
    bool mAsk;
    std::set<wxString>* mNames;
    std::vector<CardAttribute>* mPreview;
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

int ImportPass::ReadAttributes(CardAttributeReader& reader, CardState& state) {
    const int count = reader.GetAttributeCount();
    for (int i = 0; i < count; ++i) {
        const CardAttribute* attribute = reader.GetAttribute(i);
        mJob->LineNumber = attribute->LineNumber;
        const int line = attribute->LineNumber;
        const std::uint32_t bit = LookupBit(static_cast<std::size_t>(i), attribute->Name);
        if (bit == 0) return Fail(UnknownAttributeMessage(attribute->Name), line);
        if (state.mask & bit) return Fail(mText.repeated, line);
        if (bit == kMaskId && state.mask != 0) {
            return Fail(wxString::Format(mText.idNotFirst, attribute->Name), line);
        }
        state.mask |= bit;
        if (bit == kMaskId) {
            CardId id;
            if (!attribute->Value.empty() && ParseCardIdValue(attribute->Value, id) != 0) {
                return Fail(AttributeRefusalMessage(bit, attribute->Name), line);
            }
            // An empty id, and the all-zero id that no stored card can have,
            // both mean "no id".
            if (IsNullCardId(id)) {
                state.mask &= ~static_cast<std::uint32_t>(kMaskId);
                continue;
            }
            FlashCardList stored;
            if (mDatabase->ReadFlashCardById(stored, id) != 0) return Fail(mText.unknownError, line);
            if (!stored.empty()) {
                state.hasStored = true;
                state.stored = stored.front();
                state.card = stored.front();
            } else {
                AssignCardId(state.card.CardId, id);
            }
            continue;
        }
        if (ParseAttributeValue(bit, attribute->Value, state.card, state.texts) != 0) {
            return Fail(AttributeRefusalMessage(bit, attribute->Name), line);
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
    if (FindStoredCategory(name, storedId) != 0) return Fail(mText.cannotReadCategories, state.line);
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
        if (FindStoredCategory(name, storedId) != 0 || !storedId) {
            return Fail(mText.createFailed1, state.line);
        }
        mCategories.emplace(name, *storedId);
        state.card.CategoryId = *storedId;
        return 0;
    }
    CategoryList created;
    if (mDatabase->ReadCategoryByName(name, created) != 0) return Fail(mText.createFailed2, state.line);
    if (created.empty()) return Fail(mText.createFailed3, state.line);
    mCategories.emplace(name, created.front().Id);
    state.card.CategoryId = created.front().Id;
    return 0;
}

int ImportPass::CheckCard(CardState& state) {
    if (state.mask & kMaskId) return 0;
    FlashCardList twins;
    if (mDatabase->ReadFlashCardsByFrontBack(twins, state.card.Front, state.card.Back) != 0) {
        return Fail(mText.unknownError, state.line);
    }
    if (!twins.empty()) return Fail(mText.duplicate, state.line);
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
        if (mDatabase->InsertFlashCard(card) != 0) return Fail(mText.insertFailed, state.line);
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
        if (mDatabase->UpdateFlashCard(card) != 0) return Fail(mText.updateFailed, state.line);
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

int ImportPass::ProcessCards(CardAttributeReader& reader, wxTextInputStream& text,
                             wxInputStream& bytes, float fileLength) {
    while (reader.ReadCard()) {
        if (mJob->IsCancelled()) {
            mJob->NoteCancelled(reader.GetLineNumber());
            return -1;
        }
        if (fileLength > 0) {
            mJob->Progress = std::min(1.0f, static_cast<float>(bytes.TellI()) / fileLength);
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
        if (!state.hasStored) {
            if (!(state.mask & kMaskFront)) return Fail(mText.newNeedsFront, state.line);
            if (!(state.mask & kMaskBack)) return Fail(mText.newNeedsBack, state.line);
        }
        state.card.Front = JoinCardSideText(state.card.Front, state.texts.Front2);
        state.card.Back = JoinCardSideText(state.card.Back, state.texts.Back2);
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
    switch (reader.GetError()) {
    case kReaderMissingSeparator: return Fail(mText.missingColon, reader.GetLineNumber());
    case kReaderRepeatedAttribute: return Fail(mText.repeated, reader.GetLineNumber());
    default: break;
    }
    // A read error ends the reader like the end of the file; it must not
    // pass for a complete file.
    if (!text.IsOk()) return Fail(mText.cannotRead, reader.GetLineNumber());
    if (!mJob->SetStatus(kImportDone)) {
        // The user cancelled after the last card was read.
        mJob->NoteCancelled(reader.GetLineNumber());
        return -1;
    }
    mJob->Progress = 1.0f;
    return 0;
}

int ImportPass::Run(const wxString& fileName, bool delimited, wxChar delimiter) {
    // The failure is reported through the job, not through the toolkit's log.
    wxLogNull noLog;
    if (wxDirExists(fileName)) return Fail(wxString::Format(mText.cannotOpen, fileName), -1);
    wxFileInputStream file(fileName);
    if (!file.IsOk()) return Fail(wxString::Format(mText.cannotOpen, fileName), -1);
    if (LoadCategories() != 0) return Fail(mText.cannotReadCategories, -1);
    const float fileLength = static_cast<float>(file.GetLength());
    wxTextConv* converter = InputConverterFor(EncodingFromBom(file));
    wxTextInputStream text(file, "\t", converter);

    std::unique_ptr<CardAttributeReader> reader;
    if (delimited) {
        auto columns = std::make_unique<DelimitedReader>(&file, &text, delimiter);
        for (int i = 0; i < columns->GetColumnCount(); ++i) {
            const wxString name = columns->GetColumnName(i);
            bool isReviewState = false, isReverse = false;
            int field = 0;
            std::uint32_t bit = 0;
            if (!LookupImportAttribute(AsciiLower(name), isReviewState, isReverse, field, bit)) {
                return Fail(UnknownAttributeMessage(name), columns->GetLineNumber());
            }
        }
        reader = std::move(columns);
    } else {
        reader = std::make_unique<DvxFormatReader>(&file, &text, false);
    }

    if (mCheckOnly) return ProcessCards(*reader, text, file, fileLength);

    // The whole pass is one transaction, committed on every way out: the
    // cards written before a failure or a cancel stay written.
    CardDatabase::Transaction transaction(*mDatabase);
    if (!transaction.IsActive()) return Fail(mText.cannotBegin, -1);
    const int result = ProcessCards(*reader, text, file, fileLength);
    if (transaction.Commit() != 0) {
        if (result == 0) {
            mJob->SetStatus(kImportRunning);  // undo "done" so Fail can say why
            return Fail(mText.cannotSave, -1);
        }
        return -1;
    }
    return result;
}

}  // namespace

int ImportCardFile(const wxString& fileName, CardDatabase* database, ImportJob* job, bool checkOnly,
                   bool ask, bool delimited, wxChar delimiter, std::set<wxString>* names,
                   std::vector<CardAttribute>* preview) {
    ImportPass pass(database, job, checkOnly, ask, checkOnly ? nullptr : names, preview);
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
