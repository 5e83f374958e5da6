#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/SingleInstance.h"
#include "support/TempHome.h"

using namespace dorvane;

namespace {

using namespace std::chrono_literals;

// A client socket of the test's own, connected to path (-1 when it is not).
int Connect(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A bare listener at path that takes no connection, as a stopped copy's
// (-1 when it cannot be made).
int Listen(const std::string& path, int backlog) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, backlog) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Connects to path without waiting until its queue is full, keeping the
// connections in held; false when the queue never filled.
bool FillQueue(const std::string& path, std::vector<int>& held) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    for (int i = 0; i < 1000; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            const bool full = errno == EAGAIN;
            close(fd);
            return full;
        }
        held.push_back(fd);
    }
    return false;
}

// Sends bytes (as much as the server takes), says it has done so unless
// asked to stay silent, and reads until the server closes the connection;
// "(still open)" when it did not within the wait.
std::string Exchange(const std::string& path, const std::string& bytes, bool staySilent = false) {
    const int fd = Connect(path);
    if (fd < 0) return "(no connection)";
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (!staySilent) shutdown(fd, SHUT_WR);
    std::string answer;
    pollfd in{fd, POLLIN, 0};
    for (;;) {
        if (poll(&in, 1, 5000) <= 0) {
            answer = "(still open)";
            break;
        }
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return answer;
}

class Served : public testing::Test {
protected:
    void SetUp() override {
        path = test::MakeTempDir("ipc") + "/Tarnwick-Dorvane-ann.ipc";
        ASSERT_TRUE(server.Create(wxString::FromUTF8(path)));
    }

    std::string path;
    std::atomic<int> raised{0};
    InstanceServer server{[this] { ++raised; }};
};

struct RequestCase {
    std::string bytes;
    bool raises;
    bool staySilent = false;  // keeps the connection open after the bytes
};

}  // namespace

TEST_F(Served, OnlyARequestForItsTopicRaisesAndAnythingElseIsClosed) {
    const std::string toolkitConnect("\x01\xff\xff\xff\xff", 5);  // a length field of 4 GiB
    const std::string big(16 * 1024 + 1, 'x');
    const RequestCase cases[] = {
        {"StartOther\nraise\n", true},
        {"StartOther\nanything at all\n", true},
        {"StartOther\n\n", true},
        {"startother\nraise\n", false},
        {"STARTOTHER\nraise\n", false},
        {"StartOthe\nraise\n", false},
        {"StartOther \nraise\n", false},
        {"\nraise\n", false},
        {"", false},
        {"", false, true},
        {"StartOther\nraise", false, true},
        {"StartOther", false},
        {"StartOther\nraise", false},
        {toolkitConnect, false},
        {toolkitConnect + "StartOther\nraise\n", false},
        {big, false},
        {"StartOther\n" + big + "\n", false},
        {std::string("StartOther\0\nraise\n", 18), false},
    };
    int expected = 0;
    for (const RequestCase& c : cases) {
        const std::string answer = Exchange(path, c.bytes, c.staySilent);
        expected += c.raises ? 1 : 0;
        EXPECT_EQ(answer, c.raises ? "done\n" : "") << testing::PrintToString(c.bytes.substr(0, 40));
        EXPECT_EQ(raised.load(), expected) << testing::PrintToString(c.bytes.substr(0, 40));
    }
}

TEST_F(Served, ACrowdOfSilentClientsDoesNotStopARealRequest) {
    std::vector<int> silent;
    for (std::size_t i = 0; i < 3 * InstanceServer::kMaxConnections; ++i) {
        const int fd = Connect(path);
        if (fd >= 0) silent.push_back(fd);
    }
    EXPECT_GE(silent.size(), InstanceServer::kMaxConnections);
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(path), 5000ms), RaiseAnswer::Raised);
    // Each silent one is closed in the end.
    for (int fd : silent) {
        pollfd in{fd, POLLIN, 0};
        char byte;
        EXPECT_TRUE(poll(&in, 1, 5000) == 1 && read(fd, &byte, 1) <= 0);
        close(fd);
    }
    // The server raised before it went on to close them.
    EXPECT_EQ(raised.load(), 1);
}

TEST(SingleInstance, ASecondStartTellsWhoIsThere) {
    const std::string dir = test::MakeTempDir("ask");

    // Nobody listens at all.
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(dir + "/none.ipc"), 300ms), RaiseAnswer::NobodyThere);

    // Somebody listens but never answers (a stopped copy): given up after
    // the limit.
    const std::string silentPath = dir + "/silent.ipc";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    silentPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(silentPath), 300ms), RaiseAnswer::NoAnswer);
    close(listener);

    // A socket left by a copy that ended: nobody, and the next copy serves
    // in its place.
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(silentPath), 300ms), RaiseAnswer::NobodyThere);
    std::atomic<int> raised{0};
    {
        InstanceServer server([&raised] { ++raised; });
        ASSERT_TRUE(server.Create(wxString::FromUTF8(silentPath)));
        EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(silentPath), 300ms), RaiseAnswer::Raised);
    }
    EXPECT_EQ(raised.load(), 1);
    // Gone with its server.
    struct stat info;
    EXPECT_NE(lstat(silentPath.c_str(), &info), 0);

    // A copy still starting: its socket comes while the second start waits.
    const std::string late = dir + "/late.ipc";
    {
        InstanceServer server([&raised] { ++raised; });
        std::thread starting([&] {
            std::this_thread::sleep_for(200ms);
            server.Create(wxString::FromUTF8(late));
        });
        EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(late), 5000ms), RaiseAnswer::Raised);
        starting.join();
    }
    // Counted once the server's thread is done.
    EXPECT_EQ(raised.load(), 2);
}

TEST(SingleInstance, AServerLeavesAnotherCopysSocketAlone) {
    const std::string dir = test::MakeTempDir("replaced");
    const std::string path = dir + "/x.ipc";
    auto old = std::make_unique<InstanceServer>(nullptr);
    ASSERT_TRUE(old->Create(wxString::FromUTF8(path)));
    // Its socket was deleted and a copy that took over serves at the same
    // place now.
    ASSERT_EQ(unlink(path.c_str()), 0);
    InstanceServer current(nullptr);
    ASSERT_TRUE(current.Create(wxString::FromUTF8(path)));
    old.reset();
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(path), 300ms), RaiseAnswer::Raised);

    // A path the socket cannot have.
    InstanceServer tooLong(nullptr);
    EXPECT_FALSE(tooLong.Create(wxString::FromUTF8(dir + "/" + std::string(200, 'n') + ".ipc")));
}

TEST(SingleInstance, ASocketSomeoneListensOnIsNeverTakenOver) {
    const std::string dir = test::MakeTempDir("taken");
    std::atomic<int> raised{0};
    std::unique_ptr<InstanceServer> running;
    std::vector<int> held;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> listen;
        bool taken;
        RaiseAnswer answerAfter;  // whoever serves the path then
    };
    const Case cases[] = {
        {"a running copy",
         [&](const std::string& path) {
             running = std::make_unique<InstanceServer>([&raised] { ++raised; });
             ASSERT_TRUE(running->Create(wxString::FromUTF8(path)));
         },
         false, RaiseAnswer::Raised},
        {"a stopped copy", [&](const std::string& path) { held.push_back(Listen(path, 4)); }, false,
         RaiseAnswer::NoAnswer},
        {"a stopped copy with a full queue",
         [&](const std::string& path) {
             held.push_back(Listen(path, 0));
             ASSERT_TRUE(FillQueue(path, held));
         },
         false, RaiseAnswer::NoAnswer},
        {"a copy that ended", [&](const std::string& path) { close(Listen(path, 4)); }, true, RaiseAnswer::Raised},
    };
    std::vector<std::unique_ptr<InstanceServer>> next;
    const auto pathOf = [&](const Case& c) { return dir + "/" + std::to_string(&c - cases) + ".ipc"; };
    for (const Case& c : cases) {
        c.listen(pathOf(c));
        next.push_back(std::make_unique<InstanceServer>(nullptr));
        EXPECT_EQ(next.back()->Create(wxString::FromUTF8(pathOf(c))), c.taken) << c.name;
    }
    // The look at the running copy's socket asked it for nothing.
    EXPECT_EQ(raised.load(), 0);
    for (const Case& c : cases)
        EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(pathOf(c)), 300ms), c.answerAfter) << c.name;
    // The running copy answered its request itself.
    running.reset();
    EXPECT_EQ(raised.load(), 1);
    for (int fd : held) close(fd);
}

TEST(SingleInstance, AskingOnceGivesUpAtOnceOnlyWhenNothingListens) {
    const std::string dir = test::MakeTempDir("once");
    const std::string late = dir + "/late.ipc";
    std::atomic<int> raised{0};
    {
        // A copy still starting is not waited for; once it serves, one try
        // reaches it.
        InstanceServer server([&raised] { ++raised; });
        std::thread starting([&] {
            std::this_thread::sleep_for(500ms);
            server.Create(wxString::FromUTF8(late));
        });
        EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(late), 5000ms, ConnectTries::Once),
                  RaiseAnswer::NobodyThere);
        starting.join();
        EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(late), 5000ms, ConnectTries::Once),
                  RaiseAnswer::Raised);
    }
    EXPECT_EQ(raised.load(), 1);

    // Something that listens without answering is not taken for nobody,
    // whether it queues the connection or its queue is full.
    const std::string silent = dir + "/silent.ipc";
    const int listener = Listen(silent, 0);
    ASSERT_GE(listener, 0);
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(silent), 300ms, ConnectTries::Once),
              RaiseAnswer::NoAnswer);
    std::vector<int> held;
    ASSERT_TRUE(FillQueue(silent, held));
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(silent), 300ms, ConnectTries::Once),
              RaiseAnswer::NoAnswer);
    for (int fd : held) close(fd);
    close(listener);
    // What it left behind is nobody.
    EXPECT_EQ(AskRunningInstanceToRaise(wxString::FromUTF8(silent), 300ms, ConnectTries::Once),
              RaiseAnswer::NobodyThere);
}
