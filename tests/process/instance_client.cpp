// Hostile clients of a running program's instance socket, for the process
// tests. Each way connects to SOCKET, says its piece, prints "connected"
// and holds its connections open for SECONDS (default 3) unless the server
// closes them first.
//   instance_client SOCKET WAY [SECONDS]
// WAY is one of:
//   huge-length  the toolkit's connect message whose topic length is 4 GiB
//   big-execute  the toolkit's connect for "StartOther", then an execute
//                of 20 KiB
//   garbage      4 KiB holding every byte value
//   silent       says nothing
//   crowd        200 connections that say nothing
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The toolkit's IPC message codes.
constexpr char kExecute = 1;
constexpr char kConnect = 10;
constexpr char kTextFormat = 1;

// Tries again for a moment while the queue is full: the clients start side
// by side, and the crowd may fill the queue before the server has taken
// the others; a server that takes no connections at all fails it in time.
int Connect(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0) return -1;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            fcntl(fd, F_SETFL, 0);
            return fd;
        }
        const int error = errno;
        close(fd);
        if (error != EAGAIN || std::chrono::steady_clock::now() >= end) return -1;
        poll(nullptr, 0, 10);
    }
}

// The toolkit writes lengths as 32-bit little-endian numbers.
std::string Length(std::uint32_t length) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((length >> (8 * i)) & 0xff);
    return bytes;
}

// Sends what the server takes; a server that closes early is no failure.
void Say(int fd, const std::string& bytes) { send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// Waits up to the given time for one reply byte (the toolkit's answer to a
// connect) and returns whether the connection is still open.
bool AwaitReply(int fd, int milliseconds) {
    pollfd in{fd, POLLIN, 0};
    if (poll(&in, 1, milliseconds) <= 0) return true;
    char byte;
    return read(fd, &byte, 1) > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOCKET WAY [SECONDS]\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const std::string way = argv[2];
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 3;

    std::vector<int> held;
    const int count = way == "crowd" ? 200 : 1;
    for (int i = 0; i < count; ++i) {
        const int fd = Connect(path);
        if (fd >= 0) held.push_back(fd);
    }
    if (held.empty()) {
        std::fprintf(stderr, "%s: cannot connect to %s\n", way.c_str(), path);
        return 1;
    }
    const int fd = held.front();
    if (way == "huge-length") {
        Say(fd, std::string(1, kConnect) + Length(0xFFFFFFFFu));
    } else if (way == "big-execute") {
        const std::string topic = "StartOther";
        Say(fd, std::string(1, kConnect) + Length(static_cast<std::uint32_t>(topic.size())) + topic);
        if (AwaitReply(fd, 1000)) {
            const std::string command(20 * 1024, 'r');
            Say(fd, std::string(1, kExecute) + std::string(1, kTextFormat) +
                        Length(static_cast<std::uint32_t>(command.size())) + command);
        }
    } else if (way == "garbage") {
        std::string bytes;
        for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(i * 7 % 256);
        Say(fd, bytes);
    } else if (way != "silent" && way != "crowd") {
        std::fprintf(stderr, "unknown way %s\n", way.c_str());
        return 2;
    }
    std::printf("connected\n");
    std::fflush(stdout);

    // Hold on until the time is up or the server has closed every one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!held.empty() && std::chrono::steady_clock::now() < end) {
        std::vector<pollfd> polled;
        for (int each : held) polled.push_back({each, POLLIN, 0});
        if (poll(polled.data(), polled.size(), 100) <= 0) continue;
        std::vector<int> open;
        for (const pollfd& each : polled) {
            char buffer[256];
            if (each.revents != 0 && read(each.fd, buffer, sizeof buffer) <= 0) {
                close(each.fd);
            } else {
                open.push_back(each.fd);
            }
        }
        held = open;
    }
    for (int each : held) close(each);
    return 0;
}
