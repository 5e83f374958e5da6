#pragma once
// The handshake between two starts of the program: the first one serves
// the topic "StartOther" on a Unix socket; a second one connects, sends the
// command "raise" and ends. Only this user can reach the socket (it lies in
// the user's private runtime folder).
#include <chrono>
#include <functional>

#include <wx/ipc.h>

namespace dorvane {

inline constexpr const char* kInstanceTopic = "StartOther";
inline constexpr const char* kRaiseCommand = "raise";

// One accepted connection; any execute request on it calls onExecute. The
// topic, the command and its format are not looked at.
class InstanceConnection : public wxConnection {
public:
    explicit InstanceConnection(std::function<void()> onExecute);

    bool OnExecute(const wxString& topic, const void* data, size_t size, wxIPCFormat format) override;

private:
    wxChar mBuffer[4096];
    std::function<void()> mOnExecute;
};

class InstanceServer : public wxServer {
public:
    // onRaise runs on the GUI thread for every raise request.
    explicit InstanceServer(std::function<void()> onRaise);

    // A connection for the topic "StartOther" exactly (case counts);
    // null refuses any other.
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

private:
    std::function<void()> mOnRaise;
};

// Asks the instance serving service to raise its window. A first instance
// that does not answer (stopped, hung) is given up after the limit instead
// of the toolkit's ten minutes. True when the request was sent.
bool AskRunningInstanceToRaise(const wxString& service, std::chrono::milliseconds limit);

}  // namespace dorvane
