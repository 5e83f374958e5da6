#pragma once
// What the import and export dialogs' choices mean, apart from any window:
// the format and delimiter rows both dialogs share, the export's encoding
// row, and the checks of a delimiter the user types.
#include <wx/arrstr.h>
#include <wx/string.h>

#include "exchange/TextConv.h"

namespace dorvane {

// Rows of the format choice.
enum FormatChoice : int {
    kFormatDvx = 0,
    kFormatDelimited = 1,
};

// Rows of the delimiter choice.
enum DelimiterChoice : int {
    kDelimiterTab = 0,
    kDelimiterComma = 1,
    kDelimiterSpace = 2,
    kDelimiterSemicolon = 3,
    kDelimiterOther = 4,
};

// The delimiter a row stands for; "other" is the first character of the
// typed text (U+0000 when it is empty). Any unknown row means a tab.
wxChar DelimiterForChoice(int selection, const wxString& otherText);

// The labels of the format and delimiter rows, in row order, translated.
wxArrayString FormatChoiceLabels();
wxArrayString DelimiterChoiceLabels();

// What is wrong with a typed delimiter, checked in this order.
enum class OtherDelimiterFault {
    None,
    Empty,      // nothing typed
    TooLong,    // more than one character
    Quote,      // the quotation mark, which the format uses for quoting
    LineBreak,  // a line feed or carriage return: the dialogs clear the text
};

OtherDelimiterFault CheckOtherDelimiter(const wxString& text);

// The message for a fault, translated; empty for None. A line break is
// reported as if nothing had been typed, since the dialogs clear it.
wxString OtherDelimiterMessage(OtherDelimiterFault fault);

// Rows of the export's encoding choice: UTF-16LE (the first and the
// fallback), UTF-16BE, UTF-8.
TextEncoding EncodingForChoice(int selection);
wxArrayString EncodingChoiceLabels();

}  // namespace dorvane
