// `tarvo-admin server stop` stops exactly the server it is told of, says which, and says so when none runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "data/server/private_server.h"

namespace tarvo {
namespace {

class ServerCommand : public ::testing::Test {
protected:
    ~ServerCommand() override {
        server::stop(dir);
        std::filesystem::remove_all(dir);
    }
    test::Finished admin(std::vector<std::string> args) {
        args.insert(args.begin(), TARVO_ADMIN);
        return test::runToEnd(args);
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvo-server-command-" + std::to_string(getpid()));
};

TEST_F(ServerCommand, StopsOnlyTheServerNamedAndSaysWhich) {
    const unsigned port = server::freePort();
    const test::Finished started = admin({"server", "start", "--dir", dir.string(), "--port", std::to_string(port), "--fresh"});
    ASSERT_EQ(started.exit, 0) << started.output;
    db::ConnectionParams params;
    params.host = "127.0.0.1";
    params.port = port;
    ASSERT_EQ(server::probe(params), server::Probe::Answers);

    const test::Finished otherPort = admin({"server", "stop", "--dir", dir.string(), "--port", std::to_string(port + 1)});
    EXPECT_EQ(otherPort.exit, 1);
    EXPECT_NE(otherPort.output.find("nije pokrenut na portu " + std::to_string(port + 1)), std::string::npos)
        << otherPort.output;
    EXPECT_EQ(server::probe(params), server::Probe::Answers) << "a server on another port is left running";

    const test::Finished stopped = admin({"server", "stop", "--dir", dir.string(), "--port", std::to_string(port)});
    EXPECT_EQ(stopped.exit, 0) << stopped.output;
    EXPECT_NE(stopped.output.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << stopped.output;
    EXPECT_EQ(server::probe(params), server::Probe::Nothing);

    const test::Finished again = admin({"server", "stop", "--dir", dir.string()});
    EXPECT_EQ(again.exit, 1);
    EXPECT_NE(again.output.find("ne radi privatni server"), std::string::npos) << again.output;

    EXPECT_EQ(admin({"server", "stop", "--dir", dir.string(), "--fresh"}).exit, 2) << "an option stop does not know";
}

}  // namespace
}  // namespace tarvo
