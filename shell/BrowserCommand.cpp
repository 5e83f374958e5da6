#include "shell/BrowserCommand.h"

#include <csignal>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

bool LooksLikeAnOption(const wxString& url) { return url.StartsWith("-"); }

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

bool StartProgram(const wxString& program, const CommandLineWords& words) {
    std::vector<wxScopedCharBuffer> buffers;
    buffers.push_back(program.fn_str());
    for (size_t i = 1; i < words.size(); ++i) buffers.push_back(words[i].utf8_str());
    std::vector<char*> argv;
    for (const wxScopedCharBuffer& buffer : buffers) argv.push_back(const_cast<char*>(buffer.data()));
    argv.push_back(nullptr);

    // The child keeps none of our files but the three standard ones, and
    // starts with the signals as a fresh program has them.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Unlike a fork and exec, the C library's spawn reports an exec that
    // failed as its result.
    pid_t pid = 0;
    const int result = posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (result != 0) return false;
    // Nobody waits for a browser; this leaves no zombie behind it.
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        // With no thread to spare it stays a zombie until the program ends.
    }
    return true;
}

}  // namespace dorvane
