#pragma once
// The handshake between two starts of the program: the running copy serves
// a Unix socket in the user's private runtime folder; a second start
// connects, asks for the topic "StartOther" with the command "raise", and
// ends.
//
// A request is two lines, the topic and the command, each ended by a line
// feed and together at most kMaxRequest bytes; the command is not looked
// at. For the topic "StartOther" exactly (case counts) the server answers
// "done", raises the window unless the client has gone meanwhile, and
// closes. Anything else (another topic, a
// longer request, one not finished within kRequestTime) only closes that
// connection. The server reads on a thread of its own, so no client can hold
// up the window, and it keeps no more than a small buffer for each of at
// most kMaxConnections connections at once, whatever a client sends.
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

#include <sys/types.h>

#include <wx/string.h>

namespace dorvane {

inline constexpr const char* kInstanceTopic = "StartOther";
inline constexpr const char* kRaiseCommand = "raise";

class InstanceServer {
public:
    static constexpr std::size_t kMaxRequest = 256;
    static constexpr std::size_t kMaxConnections = 32;
    static constexpr std::chrono::milliseconds kRequestTime{1000};

    // onRaise runs on the server's thread, once for each request for the
    // topic; it must hand the work to the GUI thread itself.
    explicit InstanceServer(std::function<void()> onRaise);
    // Stops serving and takes the socket away unless another copy has put
    // its own in its place meanwhile.
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Serves at path, replacing a socket that nobody listens on any more (a
    // copy that ended left it there), so call it only while holding the
    // instance lock. False when it cannot listen there, and when something
    // still listens there: a running copy whose lock file was deleted keeps
    // its socket.
    bool Create(const wxString& path);

private:
    struct Connection;

    void Serve();
    // False when the connection is done with, answered or not.
    bool Read(Connection& connection);

    std::function<void()> mOnRaise;
    std::string mPath;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    int mListener = -1;
    std::array<int, 2> mWake{-1, -1};
    std::thread mThread;
};

// What came of asking the copy serving path to raise its window.
enum class RaiseAnswer {
    Raised,       // it took the request
    NoAnswer,     // something listens there but gave no answer in time (a
                  // stopped or hung copy)
    NobodyThere,  // nothing listened there for the whole time tried
};

enum class ConnectTries {
    UntilLimit,  // again and again until the limit: a copy may be just
                 // starting
    Once,        // giving up at the first sign that nothing listens (no
                 // socket, or connections refused), so that a first start
                 // does not wait
};

// Asks for a raise and waits no longer than the limit in all, also for the
// answer of a copy that took the connection.
RaiseAnswer AskRunningInstanceToRaise(const wxString& path, std::chrono::milliseconds limit,
                                      ConnectTries tries = ConnectTries::UntilLimit);

}  // namespace dorvane
