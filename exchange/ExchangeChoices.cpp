/*
 * Turns the rows of the import and export dialogs' choices into the values they stand for, lists
 * each choice's translated labels in row order, and checks a delimiter the user types. A dialog's
 * selection index goes straight into DelimiterForChoice or EncodingForChoice, so each label list
 * must keep the order of the switch it pairs with. CheckOtherDelimiter finds the fault and
 * OtherDelimiterMessage turns it into the text shown.
 */
#include "exchange/ExchangeChoices.h"

#include <wx/intl.h>

namespace dorvane {

wxChar DelimiterForChoice(int selection, const wxString& otherText) {
    switch (selection) {
    case kDelimiterComma: return ',';
    case kDelimiterSpace: return ' ';
    case kDelimiterSemicolon: return ';';
    // Only the first character is taken, so typed "|x" gives '|'; rejecting longer text is left to
    // CheckOtherDelimiter.
    case kDelimiterOther: return otherText.empty() ? wxChar(0) : static_cast<wxChar>(otherText[0].GetValue());
    // Row 0 and any row outside 1 to 4 fall here.
    default: return '\t';
    }
}

wxArrayString FormatChoiceLabels() {
    wxArrayString labels;
    labels.Add(_("DVX Text File"));
    labels.Add(_("Delimited"));
    return labels;
}

wxArrayString DelimiterChoiceLabels() {
    wxArrayString labels;
    labels.Add(_("tab"));
    labels.Add(_("comma"));
    labels.Add(_("space"));
    labels.Add(_("semi-colon"));
    labels.Add(_("other"));
    return labels;
}

OtherDelimiterFault CheckOtherDelimiter(const wxString& text) {
    if (text.empty()) return OtherDelimiterFault::Empty;
    // Length is tested before the characters, so "\"x" reports TooLong rather than Quote.
    if (text.length() > 1) return OtherDelimiterFault::TooLong;
    if (text[0] == '"') return OtherDelimiterFault::Quote;
    if (text[0] == '\n' || text[0] == '\r') return OtherDelimiterFault::LineBreak;
    return OtherDelimiterFault::None;
}

wxString OtherDelimiterMessage(OtherDelimiterFault fault) {
    switch (fault) {
    case OtherDelimiterFault::Empty:
    // Both faults share one message.
    case OtherDelimiterFault::LineBreak: return _("You must specify a delimiter.");
    case OtherDelimiterFault::TooLong: return _("You can only have a one character delimiter");
    case OtherDelimiterFault::Quote: return _("\" cannot be used as a delimiter.");
    case OtherDelimiterFault::None: break;
    }
    return wxString();
}

TextEncoding EncodingForChoice(int selection) {
    switch (selection) {
    case 1: return kEncodingUtf16BE;
    case 2: return kEncodingUtf8;
    // Row 0 and any unknown row give UTF-16LE.
    default: return kEncodingUtf16LE;
    }
}

wxArrayString EncodingChoiceLabels() {
    wxArrayString labels;
    labels.Add(_("Unicode (recommended)"));
    labels.Add(_("Unicode big endian"));
    labels.Add(_("UTF-8"));
    return labels;
}

}  // namespace dorvane
