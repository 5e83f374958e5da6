/*
 * Keeps the toolkit's start messages up to plain-message level in memory and prints each with a
 * "Dorvane: " prefix when deleted, unless dropped.
 */
#include "shell/ToolkitStartLog.h"

#include <cstdio>

namespace dorvane {

ToolkitStartLog::~ToolkitStartLog() {
    for (const wxString& line : mLines) std::fprintf(stderr, "Dorvane: %s\n", line.utf8_str().data());
}

void ToolkitStartLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
    // Its chatter is for the toolkit's own debugging.
    if (level <= wxLOG_Message) mLines.push_back(message);
}

void LogToolkitStartToStandardError() { delete wxLog::SetActiveTarget(new ToolkitStartLog); }

void DropToolkitStartMessages() {
    // Does nothing once the toolkit has replaced this target with another.
    if (auto* log = dynamic_cast<ToolkitStartLog*>(wxLog::GetActiveTarget())) log->Drop();
}

}  // namespace dorvane
