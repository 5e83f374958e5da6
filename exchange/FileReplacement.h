#pragma once
// A new file that takes the place of a target only once it is complete.
// On Linux it is made unnamed in the target's folder (O_TMPFILE) and named
// only at the end, so an export that is killed or crashes leaves nothing
// behind; where the file system cannot make unnamed files, it is a named
// temporary file beside the target instead, removed when the export fails.
#include <wx/file.h>
#include <wx/string.h>

namespace dorvane {

class FileReplacement {
public:
    // path may be a link: the file it names is replaced and the link stays.
    // unnamedAllowed false takes the named temporary file at once.
    explicit FileReplacement(const wxString& path, bool unnamedAllowed = true);
    // Without Commit the new file is dropped and the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The file that will be replaced (the link followed).
    const wxString& GetTarget() const { return mTarget; }

    // Makes the new file, with the permissions of the file it replaces
    // when there is one. False when the folder refuses it.
    bool Create();
    wxFile& GetFile() { return mFile; }
    // True when the new file has no name until Commit.
    bool IsUnnamed() const { return mUnnamed; }

    // Writes the file through to the disk and puts it in the target's place.
    // False when any of that fails; the target is then as it was and no
    // temporary file remains.
    bool Commit();

private:
    bool CreateUnnamed(const wxString& folder);
    bool CreateNamed(const wxString& folder);
    bool NameUnnamed();

    wxString mTarget;
    bool mUnnamedAllowed;
    wxFile mFile;
    bool mUnnamed = false;
    wxString mTempPath;  // the named temporary file, while it exists
    bool mNamedTarget = false;  // the unnamed file was linked as the target itself
    bool mCommitted = false;
};

}  // namespace dorvane
