#pragma once
// The lock that lets one copy of the program run per user: a file that the
// running copy holds a kernel lock on for its whole life. The kernel drops
// the lock with the process, so no crash or kill leaves a stale lock behind
// it, whatever the file says.
#include <wx/string.h>

namespace dorvane {

class InstanceLock {
public:
    enum class State {
        Taken,          // this process holds it
        HeldElsewhere,  // another live process holds it: a running copy,
                        // even when it cannot be reached, and never to be
                        // taken from it
        Unusable,       // the path is no plain file of this user's (a
                        // link, a folder, another user's file) or cannot be
                        // opened: nothing can be told
    };

    // Tries to take the lock at path, making the file (mode 0600) when it
    // is missing. Never follows a link and never blocks.
    explicit InstanceLock(const wxString& path);
    // Lets the lock go; the file stays for the next start.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State GetState() const { return mState; }
    // Why it is unusable, in words for the user.
    wxString GetProblem() const { return mProblem; }

private:
    void Take();
    void Close();

    wxString mPath;
    int mFd = -1;
    State mState = State::Unusable;
    wxString mProblem;
};

}  // namespace dorvane
