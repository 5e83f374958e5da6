#pragma once
// Writes every card of the store as a text file (DVX rows or delimited
// columns, with or without the review schedules) behind a byte-order mark,
// on a worker thread; the same routine, limited to 16 cards and written to
// memory, gives the export options their preview.
#include <atomic>
#include <cstdint>

#include <wx/string.h>

#include "exchange/ProgressTask.h"
#include "store/FlashCard.h"

namespace dorvane {

class CardAttributeWriter;
class CardDatabase;
class wxTextOutputStream;

// Progress and outcome of one export. The worker writes it; the GUI thread
// polls position and range, sets cancel, and reads the rest after the end.
struct ExportResult {
    std::atomic<std::int32_t> position{0};  // cards handled so far in the current pass
    std::atomic<std::int32_t> range{1};     // cards in the store, once counted
    std::atomic<bool> cancel{false};        // the user asked to stop
    bool error = false;                     // the export failed; errorText says why
    wxString errorText;
};

// Cards written to the preview.
inline constexpr int kExportPreviewCards = 16;

// Writes the cards through stream (not closed). maxCards -1 writes every card,
// any other value stops each pass there. 0 when done; -1 when the store
// could not be read or a value was refused (result.error and errorText set),
// or when result.cancel was seen (then nothing more is written).
int ExportCards(wxTextOutputStream& stream, CardDatabase* database, bool includeScheduling,
                bool delimited, wxChar delimiter, int maxCards, ExportResult* result);

// Splits a side into its main and second part (see JoinCardSideText); a side
// without a second part gives the whole side and leaves second as it was.
void SplitSideText(const wxString& side, wxString& first, wxString& second);

// The six attributes of one direction, each name after prefix ("" or "R").
int WriteReviewState(CardAttributeWriter* writer, const ReviewState& state, const wxString& prefix);

// Writes every card to path in the encoding (kEncodingUtf8, kEncodingUtf16BE,
// anything else UTF-16LE). The file is written beside the target under a
// temporary name and renamed over it only when everything was written, so a
// failed or cancelled export leaves no file and an existing one untouched.
// 0 on success; -1 with result.error and errorText set on a failure, or with
// only result.cancel set after a cancel.
int ExportToFile(const wxString& path, int encoding, CardDatabase* database, bool includeScheduling,
                 bool delimited, wxChar delimiter, ExportResult* result);

// The first 16 cards as the file would hold them, without the byte-order
// mark, with "\n" line ends. What was written before a failure is kept.
int ExportToText(wxString& out, CardDatabase* database, bool includeScheduling, bool delimited,
                 wxChar delimiter, ExportResult* result);

class ExportThread : public ProgressTask {
public:
    ExportThread(const wxString& path, int encoding, CardDatabase* database, bool includeScheduling,
                 bool delimited, wxChar delimiter);
    ~ExportThread() override;

    ExitCode Entry() override;
    int GetMinimum() override { return 0; }
    int GetRange() override { return mResult.range.load(); }
    int GetPosition() override { return mResult.position.load(); }
    bool IsDone() override { return mDone.load(); }
    // Records the request (the worker stops at the next card) and returns
    // once the thread has ended.
    void Cancel() override;
    void HandleRequest(wxWindow*) override {}  // an export asks nothing

    const ExportResult& GetResult() const { return mResult; }

protected:
    void OnStartFailed() override;

private:
    wxString mPath;
    int mEncoding;
    CardDatabase* mDatabase;
    bool mIncludeScheduling;
    bool mDelimited;
    wxChar mDelimiter;
    std::atomic<bool> mDone{false};
    ExportResult mResult;
};

}  // namespace dorvane
