#include "exchange/FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace dorvane {
namespace {

// The file that an export to path replaces: a symbolic link is followed, so
// that the link stays and the file it names receives the export.
wxString ReplacedFile(const wxString& path) {
    char* real = realpath(path.fn_str(), nullptr);
    if (!real) return path;
    const wxString resolved = wxString(real, *wxConvFileName);
    free(real);
    return resolved.empty() ? path : resolved;
}

// A name beside the target that nobody else uses. It is short whatever the
// target's, so a target name at the folder's length limit can still be
// written.
wxString TempName(const wxString& folder) {
    static std::atomic<unsigned> counter{0};
    wxFileName temp(folder, wxString::Format(".dorvane-export-%ld-%u.tmp", static_cast<long>(getpid()), counter++));
    return temp.GetFullPath();
}

// The permissions of the file being replaced, so the new one keeps them.
bool ExistingMode(const wxString& target, mode_t& mode) {
    struct stat existing {};
    if (stat(target.fn_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return false;
    mode = existing.st_mode & 07777;
    return true;
}

}  // namespace

FileReplacement::FileReplacement(const wxString& path, bool unnamedAllowed)
    : mTarget(ReplacedFile(path)), mUnnamedAllowed(unnamedAllowed) {}

FileReplacement::~FileReplacement() {
    if (mFile.IsOpened()) mFile.Close();
    wxLogNull noLog;
    if (!mCommitted && !mTempPath.empty()) wxRemoveFile(mTempPath);
}

bool FileReplacement::Create() {
    if (wxDirExists(mTarget)) return false;
    wxString folder = wxFileName(mTarget).GetPath();
    if (folder.empty()) folder = ".";
    if (!(mUnnamedAllowed && CreateUnnamed(folder)) && !CreateNamed(folder)) return false;
    mode_t mode = 0;
    if (ExistingMode(mTarget, mode)) fchmod(mFile.fd(), mode);
    return true;
}

bool FileReplacement::CreateUnnamed(const wxString& folder) {
    // The file is named later through its entry in /proc.
    if (access("/proc/self/fd", X_OK) != 0) return false;
    const int fd = open(folder.fn_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    mFile.Attach(fd);
    mUnnamed = true;
    return true;
}

bool FileReplacement::CreateNamed(const wxString& folder) {
    wxLogNull noLog;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString path = TempName(folder);
        if (wxFileExists(path)) continue;
        if (mFile.Create(path, false, wxS_DEFAULT)) {
            mTempPath = path;
            return true;
        }
        if (!wxFileExists(path)) return false;  // the folder refuses new files
    }
    return false;
}

// Gives the unnamed file a name: the target's own when there is no file
// there yet, else a temporary name that Commit renames over the target.
bool FileReplacement::NameUnnamed() {
    char source[64];
    std::snprintf(source, sizeof source, "/proc/self/fd/%d", mFile.fd());
    if (!wxFileExists(mTarget) &&
        linkat(AT_FDCWD, source, AT_FDCWD, mTarget.fn_str(), AT_SYMLINK_FOLLOW) == 0) {
        mNamedTarget = true;
        return true;
    }
    wxString folder = wxFileName(mTarget).GetPath();
    if (folder.empty()) folder = ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const wxString path = TempName(folder);
        if (linkat(AT_FDCWD, source, AT_FDCWD, path.fn_str(), AT_SYMLINK_FOLLOW) == 0) {
            mTempPath = path;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool FileReplacement::Commit() {
    if (!mFile.IsOpened()) return false;
    wxLogNull noLog;
    // Written through now, so that a full disk shows here rather than going
    // unnoticed after the file was "closed".
    if (!mFile.Flush()) return false;
    if (mUnnamed && !NameUnnamed()) return false;
    if (!mFile.Close()) {
        // The target did not exist before; it must not exist half written.
        if (mNamedTarget) wxRemoveFile(mTarget);
        return false;
    }
    if (!mTempPath.empty()) {
        if (!wxRenameFile(mTempPath, mTarget, true)) return false;
        mTempPath.clear();
    }
    mCommitted = true;
    return true;
}

}  // namespace dorvane
