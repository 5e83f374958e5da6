/*
 * Lets one running copy serve raise requests on a Unix stream socket, and lets a later start ask
 * it. InstanceServer::Create binds and listens at a path, clearing a stale socket first, then
 * starts a thread that runs Serve. Serve polls a wake pipe, the listener and up to kMaxConnections
 * connections, each with its own deadline. A request is the topic line followed by a second line;
 * the server answers "done\n" and only then calls onRaise on the serving thread. The destructor
 * writes to the wake pipe, joins the thread and unlinks the socket only if the path still names
 * the one it bound.
 */
#include "shell/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dorvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kAnswer = "done\n";

// Zeroed first so the copied path ends with a NUL; an empty path, or one of sizeof sun_path bytes
// or more, is refused.
bool SocketAddress(const wxString& path, sockaddr_un& address) {
    const wxScopedCharBuffer name = path.fn_str();
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (name.length() == 0 || name.length() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.data(), name.length());
    return true;
}

// A connection to address, or -1 with errno's reason in error. Never
// blocking: a listener whose queue is full answers EAGAIN at once.
int ConnectTo(const sockaddr_un& address, int& error) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    // errno is read before close, which could change it.
    error = errno;
    close(fd);
    return -1;
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped so a past deadline gives 0 and the int timeout cannot overflow; for example, 1.5 s
    // left gives 1500.
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
}

}  // namespace

// One accepted client: its descriptor, the time by which it must finish its request, and the bytes
// read so far in data[0, used).
struct InstanceServer::Connection {
    int fd = -1;
    Clock::time_point deadline;
    std::size_t used = 0;
    std::array<char, kMaxRequest> data{};
};

InstanceServer::InstanceServer(std::function<void()> onRaise) : mOnRaise(std::move(onRaise)) {}

InstanceServer::~InstanceServer() {
    if (mThread.joinable()) {
        const char stop = 's';
        // Any byte on the pipe makes Serve leave its loop; the join waits until Serve has closed
        // its connections.
        [[maybe_unused]] const ssize_t written = write(mWake[1], &stop, 1);
        mThread.join();
    }
    for (int fd : {mListener, mWake[0], mWake[1]})
        if (fd >= 0) close(fd);
    struct stat info;
    // Unlinked only when the path still names the socket this server bound, compared by device and
    // inode, so a socket another copy has put there since is left alone.
    if (!mPath.empty() && lstat(mPath.c_str(), &info) == 0 && info.st_dev == mDevice && info.st_ino == mInode) {
        unlink(mPath.c_str());
    }
}

bool InstanceServer::Create(const wxString& path) {
    sockaddr_un address;
    // Refuses a second Create on the same server, and any path that does not fit sun_path.
    if (mListener >= 0 || !SocketAddress(path, address)) return false;
    struct stat info;
    if (lstat(address.sun_path, &info) == 0 && S_ISSOCK(info.st_mode)) {
        // Only a socket that refuses connections is left over; one that
        // takes them (or has a full queue) is a live copy's.
        int error = 0;
        const int probe = ConnectTo(address, error);
        if (probe >= 0) close(probe);
        // ENOENT covers the socket vanishing between lstat and connect; any other error, such as
        // EAGAIN from a full queue, counts as a live copy and Create fails.
        if (probe >= 0 || (error != ECONNREFUSED && error != ENOENT)) return false;
        unlink(address.sun_path);
    }
    mListener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (mListener < 0) return false;
    if (bind(mListener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(mListener, 16) != 0 || lstat(address.sun_path, &info) != 0 || pipe2(mWake.data(), O_CLOEXEC) != 0) {
        close(mListener);
        mListener = -1;
        return false;
    }
    // Connecting needs write permission on the socket file, so only this user may connect from
    // here on.
    chmod(address.sun_path, 0600);
    mPath = address.sun_path;
    // Device and inode come from the lstat after bind, so they identify the socket made here.
    mDevice = info.st_dev;
    mInode = info.st_ino;
    // Started last, once the listener, the wake pipe and the recorded identity are all in place.
    mThread = std::thread([this] { Serve(); });
    return true;
}

void InstanceServer::Serve() {
    std::vector<Connection> connections;
    // Reserved to the cap, with two extra pollfd slots for the pipe and the listener, so that
    // polled[i + 2] matches connections[i].
    connections.reserve(kMaxConnections);
    std::vector<pollfd> polled;
    polled.reserve(kMaxConnections + 2);
    for (;;) {
        polled.clear();
        polled.push_back({mWake[0], POLLIN, 0});
        polled.push_back({mListener, POLLIN, 0});
        // -1 waits without limit when no connection is open; otherwise the nearest deadline wins,
        // e.g. deadlines 120 ms and 40 ms away give 40.
        int timeout = -1;
        for (const Connection& connection : connections) {
            polled.push_back({connection.fd, POLLIN, 0});
            const int left = MillisecondsUntil(connection.deadline);
            timeout = timeout < 0 ? left : std::min(timeout, left);
        }
        // On EINTR every revents is still the 0 set above, so this round only checks deadlines.
        if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
        // Any event on the wake pipe, even a hang-up, ends serving.
        if (polled[0].revents != 0) break;

        // Backwards, so that dropping one leaves the others' places alone.
        const Clock::time_point now = Clock::now();
        for (std::size_t i = connections.size(); i-- > 0;) {
            Connection& connection = connections[i];
            // A connection with an event is kept or dropped by Read; one without an event is
            // dropped once its deadline has passed.
            const bool keep = polled[i + 2].revents != 0 ? Read(connection) : now < connection.deadline;
            if (keep) continue;
            close(connection.fd);
            connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
        }

        if ((polled[1].revents & POLLIN) == 0) continue;
        for (;;) {
            // Accepts until accept4 fails, normally with EAGAIN once the queue is empty.
            const int fd = accept4(mListener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                // Out of descriptors: give the waiting ones a moment
                // instead of spinning on them.
                if (errno == EMFILE || errno == ENFILE) poll(nullptr, 0, 50);
                break;
            }
            // A crowd of connections costs the oldest its place, not the
            // newcomer: a real request comes at once after its connection.
            if (connections.size() == kMaxConnections) {
                close(connections.front().fd);
                connections.erase(connections.begin());
            }
            Connection& connection = connections.emplace_back();
            connection.fd = fd;
            // Each connection gets kRequestTime from its acceptance to send a whole request.
            connection.deadline = Clock::now() + kRequestTime;
        }
    }
    for (const Connection& connection : connections) close(connection.fd);
}

bool InstanceServer::Read(Connection& connection) {
    const ssize_t got = read(connection.fd, connection.data.data() + connection.used,
                             connection.data.size() - connection.used);
    // EAGAIN and EINTR keep the connection for another poll; any other error, or end of file (0),
    // drops it.
    if (got < 0) return errno == EAGAIN || errno == EINTR;
    if (got == 0) return false;
    connection.used += static_cast<std::size_t>(got);

    const std::string_view request(connection.data.data(), connection.used);
    const std::size_t topicEnd = request.find('\n');
    // No newline yet: the connection is kept only while the buffer has room, so a first line of
    // kMaxRequest bytes or more is dropped.
    if (topicEnd == std::string_view::npos) return connection.used < connection.data.size();
    // A wrong first line drops the connection without an answer.
    if (request.substr(0, topicEnd) != kInstanceTopic) return false;
    // The second line only has to end with a newline; its text is not compared.
    if (request.find('\n', topicEnd + 1) == std::string_view::npos) return connection.used < connection.data.size();
    // A client that gave up waiting (this copy was stopped) has gone: its
    // request is dropped rather than raising the window long after.
    const ssize_t sent = send(connection.fd, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
    // onRaise runs on the serving thread, and only once the whole answer was sent.
    if (sent == static_cast<ssize_t>(kAnswer.size()) && mOnRaise) mOnRaise();
    // Whether answered or not, a connection serves exactly one request and is then closed.
    return false;
}

RaiseAnswer AskRunningInstanceToRaise(const wxString& path, std::chrono::milliseconds limit, ConnectTries tries) {
    // One deadline covers every connect attempt and the wait for the answer.
    const Clock::time_point deadline = Clock::now() + limit;
    sockaddr_un address;
    if (!SocketAddress(path, address)) return RaiseAnswer::NobodyThere;
    bool someoneListens = false;
    for (;;) {
        int error = 0;
        const int fd = ConnectTo(address, error);
        if (fd >= 0) {
            // Topic line, then command line: the form Read waits for.
            const std::string request = std::string(kInstanceTopic) + "\n" + kRaiseCommand + "\n";
            std::string answer;
            if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
                pollfd reply{fd, POLLIN, 0};
                // Reads no more than the answer's length, so extra bytes cannot make the answer
                // match; stops on timeout, error or close.
                while (answer.size() < kAnswer.size() && poll(&reply, 1, MillisecondsUntil(deadline)) > 0) {
                    char buffer[16];
                    const ssize_t got = read(fd, buffer, std::min(sizeof buffer, kAnswer.size() - answer.size()));
                    if (got <= 0) break;
                    answer.append(buffer, static_cast<std::size_t>(got));
                }
            }
            close(fd);
            // A copy that took the request but answered wrongly, late or not at all gives
            // NoAnswer.
            return answer == kAnswer ? RaiseAnswer::Raised : RaiseAnswer::NoAnswer;
        }
        // A full queue of connections: someone listens but takes none.
        if (error == EAGAIN) {
            someoneListens = true;
        } else if (tries == ConnectTries::Once || (error != ENOENT && error != ECONNREFUSED)) {
            return RaiseAnswer::NobodyThere;
        }
        const int left = MillisecondsUntil(deadline);
        // A full queue seen at any try means someone was listening, so running out of time reports
        // NoAnswer instead of NobodyThere.
        if (left == 0) return someoneListens ? RaiseAnswer::NoAnswer : RaiseAnswer::NobodyThere;
        // Waits up to 50 ms between tries, never past the deadline.
        poll(nullptr, 0, std::min(left, 50));
    }
}

}  // namespace dorvane
