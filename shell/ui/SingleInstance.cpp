#include "shell/ui/SingleInstance.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace dorvane {
namespace {

// Shuts down every socket of this process that is connected to path, which
// wakes a wait on it at once: the wait then ends as a lost connection.
void ShutDownSocketsTo(const std::string& path) {
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return;
    while (dirent* entry = readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(fds)) continue;
        struct stat info;
        if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        if (peer.sun_family != AF_UNIX) continue;
        if (std::strncmp(peer.sun_path, path.c_str(), sizeof peer.sun_path) == 0) {
            shutdown(static_cast<int>(fd), SHUT_RDWR);
        }
    }
    closedir(fds);
}

// The toolkit's client waits up to ten minutes for an answer and offers no
// way to shorten that for its own socket. Past the limit this watchdog shuts
// the socket down under it, again and again until the caller is done, so
// that a socket made after a sweep is caught by the next.
class ConnectionDeadline {
public:
    ConnectionDeadline(const wxString& service, std::chrono::milliseconds limit)
        : mPath(service.fn_str().data()), mThread([this, limit] { Watch(limit); }) {}

    ~ConnectionDeadline() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mDone = true;
        }
        mWake.notify_all();
        mThread.join();
    }

private:
    void Watch(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mMutex);
        if (mWake.wait_for(lock, limit, [this] { return mDone; })) return;
        do {
            ShutDownSocketsTo(mPath);
        } while (!mWake.wait_for(lock, std::chrono::milliseconds(50), [this] { return mDone; }));
    }

    std::string mPath;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mDone = false;
    std::thread mThread;
};

}  // namespace

InstanceConnection::InstanceConnection(std::function<void()> onExecute)
    : wxConnection(mBuffer, sizeof mBuffer), mOnExecute(std::move(onExecute)) {}

bool InstanceConnection::OnExecute(const wxString&, const void*, size_t, wxIPCFormat) {
    if (mOnExecute) mOnExecute();
    return true;
}

InstanceServer::InstanceServer(std::function<void()> onRaise) : mOnRaise(std::move(onRaise)) {}

wxConnectionBase* InstanceServer::OnAcceptConnection(const wxString& topic) {
    if (topic != kInstanceTopic) return nullptr;
    return new InstanceConnection(mOnRaise);
}

bool AskRunningInstanceToRaise(const wxString& service, std::chrono::milliseconds limit) {
    ConnectionDeadline deadline(service, limit);
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", service, kInstanceTopic));
    if (!connection) return false;
    return connection->Execute(kRaiseCommand);
}

}  // namespace dorvane
