#include "shell/BrowserCommand.h"

#include <unistd.h>
#include <sys/stat.h>

#include "store/TextHelpers.h"

namespace dorvane {
namespace {

bool IsExecutableFile(const wxString& path) {
    struct stat info;
    const wxScopedCharBuffer name = path.fn_str();
    return stat(name.data(), &info) == 0 && S_ISREG(info.st_mode) && access(name.data(), X_OK) == 0;
}

// Expands "%s" and "%%" in one word; true when it held "%s".
bool PutUrlInto(wxString& word, const wxString& url) {
    if (word.Find('%') == wxNOT_FOUND) return false;
    wxString out;
    bool used = false;
    for (size_t i = 0; i < word.length(); ++i) {
        if (word[i] == '%' && i + 1 < word.length() && (word[i + 1] == 's' || word[i + 1] == '%')) {
            if (word[i + 1] == 's') {
                out << url;
                used = true;
            } else {
                out << '%';
            }
            ++i;
        } else {
            out << word[i];
        }
    }
    word = out;
    return used;
}

}  // namespace

CommandLineWords CommandWithUrl(const wxString& command, const wxString& url) {
    CommandLineWords words;
    for (wxString& word : SplitString(command, " \t")) {
        if (!word.empty()) words.push_back(word);
    }
    if (words.empty()) return words;
    bool used = false;
    for (wxString& word : words) used = PutUrlInto(word, url) || used;
    if (!used) words.push_back(url);
    return words;
}

std::vector<CommandLineWords> BrowserCommands(const wxString& url, const wxString& browserVariable) {
    std::vector<CommandLineWords> commands;
    for (const wxString& entry : SplitString(browserVariable, ":")) {
        CommandLineWords words = CommandWithUrl(entry, url);
        if (!words.empty()) commands.push_back(std::move(words));
    }
    if (commands.empty()) commands.push_back({"xdg-open", url});
    return commands;
}

wxString FindExecutable(const wxString& program, const wxString& pathVariable) {
    if (program.empty()) return wxString();
    if (program.Find('/') != wxNOT_FOUND) return IsExecutableFile(program) ? program : wxString();
    for (const wxString& dir : SplitString(pathVariable, ":")) {
        // An empty entry stands for the working directory.
        const wxString candidate = (dir.empty() ? wxString(".") : dir) + "/" + program;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return wxString();
}

}  // namespace dorvane
