// `tarvo-admin` answers --help and --version on stdout; `server stop` stops exactly the server it is told of,
// says which, and says so when none runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "child_process.h"
#include "data/server/private_server.h"

namespace tarvo {
namespace {

// Each fixture owns a temporary folder named after the process id. The destructor stops any server
// in that folder and deletes the folder, so a test that fails midway still leaves no server
// running.
class ServerCommand : public ::testing::Test {
protected:
    ~ServerCommand() override {
        server::stop(dir);
        std::filesystem::remove_all(dir);
    }
    // The admin program's path is put first, as the command itself, and the call waits for the
    // program to end.
    test::Finished admin(std::vector<std::string> args) {
        args.insert(args.begin(), TARVO_ADMIN);
        return test::runToEnd(args);
    }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tarvo-server-command-" + std::to_string(getpid()));
};

// Only what the program writes on stdout, and its exit status.
test::Finished standardOutput(const std::string& arguments) {
    // The command goes through /bin/sh so that 2>/dev/null drops stderr, and runToEnd sees only
    // stdout. The arguments are pasted into the shell line unquoted.
    std::string command = TARVO_ADMIN;
    command.append(" ").append(arguments).append(" 2>/dev/null");
    return test::runToEnd({"/bin/sh", "-c", command});
}

TEST(AdminCommand, HelpAndVersionAnswerOnStandardOutput) {
    const test::Finished help = standardOutput("--help");
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.output.find("tarvo-admin server stop [--dir FOLDER] [--port N]"), std::string::npos) << help.output;
    const test::Finished version = standardOutput("--version");
    EXPECT_EQ(version.exit, 0);
    EXPECT_TRUE(version.output.starts_with("tarvo-admin ")) << version.output;
    // An unknown command must exit with status 2 and write nothing on stdout.
    const test::Finished malformed = standardOutput("nema-takve-komande");
    EXPECT_EQ(malformed.exit, 2);
    EXPECT_EQ(malformed.output, "") << "the usage of a malformed command goes to stderr";
}

TEST_F(ServerCommand, StopsOnlyTheServerNamedAndSaysWhich) {
    // The server is started with --fresh in the fixture's folder on a port from freePort.
    const unsigned port = server::freePort();
    const test::Finished started = admin({"server", "start", "--dir", dir.string(), "--port", std::to_string(port), "--fresh"});
    ASSERT_EQ(started.exit, 0) << started.output;
    db::ConnectionParams params;
    params.host = "127.0.0.1";
    params.port = port;
    // Every later check depends on this one: the server must answer before any stop is tried.
    ASSERT_EQ(server::probe(params), server::Probe::Answers);

    // No server was started on port + 1 in this folder, so stop must exit with 1, name that port
    // and leave the real server running.
    const test::Finished otherPort = admin({"server", "stop", "--dir", dir.string(), "--port", std::to_string(port + 1)});
    EXPECT_EQ(otherPort.exit, 1);
    EXPECT_NE(otherPort.output.find("nije pokrenut na portu " + std::to_string(port + 1)), std::string::npos)
        << otherPort.output;
    EXPECT_EQ(server::probe(params), server::Probe::Answers) << "a server on another port is left running";

    const test::Finished stopped = admin({"server", "stop", "--dir", dir.string(), "--port", std::to_string(port)});
    EXPECT_EQ(stopped.exit, 0) << stopped.output;
    EXPECT_NE(stopped.output.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << stopped.output;
    EXPECT_EQ(server::probe(params), server::Probe::Nothing);

    // Without --port, stop finds no server after the previous stop and exits with 1.
    const test::Finished again = admin({"server", "stop", "--dir", dir.string()});
    EXPECT_EQ(again.exit, 1);
    EXPECT_NE(again.output.find("ne radi privatni server"), std::string::npos) << again.output;

    // --fresh is accepted by start, but stop rejects it with status 2, the same status a malformed
    // command gets.
    EXPECT_EQ(admin({"server", "stop", "--dir", dir.string(), "--fresh"}).exit, 2) << "an option stop does not know";
}

}  // namespace
}  // namespace tarvo
