#include <chrono>
#include <memory>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "shell/ui/SingleInstance.h"
#include "support/GuiTest.h"
#include "support/TempHome.h"

namespace dorvane {
namespace {

TEST(SingleInstance, ServerAcceptsOnlyItsTopicAndEveryExecuteRaises) {
    int raised = 0;
    InstanceServer server([&raised] { ++raised; });
    for (const char* refused : {"startother", "STARTOTHER", "StartOthe", "StartOther ", ""}) {
        EXPECT_FALSE(server.OnAcceptConnection(refused)) << refused;
    }
    std::unique_ptr<wxConnectionBase> connection(server.OnAcceptConnection("StartOther"));
    ASSERT_TRUE(connection);
    auto* instance = dynamic_cast<InstanceConnection*>(connection.get());
    ASSERT_TRUE(instance);
    // Neither the command nor the topic is looked at.
    EXPECT_TRUE(instance->OnExecute("StartOther", "raise", 6, wxIPC_TEXT));
    EXPECT_TRUE(instance->OnExecute("other", "anything else", 14, wxIPC_PRIVATE));
    EXPECT_TRUE(instance->OnExecute("", nullptr, 0, wxIPC_TEXT));
    EXPECT_EQ(raised, 3);
    // Never tied to a socket: nothing to say goodbye on.
    connection->SetConnected(false);
}

// A listening socket that nobody ever answers, as a stopped or hung first
// instance leaves.
class SilentListener {
public:
    explicit SilentListener(const std::string& path) {
        mFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        mListening = mFd >= 0 && bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(mFd, 4) == 0;
    }
    ~SilentListener() {
        if (mFd >= 0) close(mFd);
    }
    bool IsListening() const { return mListening; }

private:
    int mFd = -1;
    bool mListening = false;
};

TEST(SingleInstance, SecondStartGivesUpOnAFirstThatDoesNotAnswer) {
    const std::string dir = test::MakeTempDir("ipc");
    // Nobody listens at all.
    EXPECT_FALSE(AskRunningInstanceToRaise(wxString::FromUTF8(dir + "/none.ipc"), std::chrono::milliseconds(300)));

    // Somebody listens but never answers: the attempt ends after the limit
    // instead of the toolkit's ten minutes (the test's own time limit would
    // end a hang).
    const std::string path = dir + "/silent.ipc";
    SilentListener listener(path);
    ASSERT_TRUE(listener.IsListening());
    EXPECT_FALSE(AskRunningInstanceToRaise(wxString::FromUTF8(path), std::chrono::milliseconds(300)));
    // And again: each attempt has its own limit.
    EXPECT_FALSE(AskRunningInstanceToRaise(wxString::FromUTF8(path), std::chrono::milliseconds(300)));
}

}  // namespace
}  // namespace dorvane
