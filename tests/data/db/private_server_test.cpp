// The private server and the look at the configured server that start-up takes before the catalogue
// connection (with the same logins).
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "data/server/private_server.h"
#include "test_server.h"

using namespace tarvo;

namespace {

class ServerProbe : public ::testing::Test {
protected:
    // A user known only by a password, standing in for a root set up with the family's password.
    ServerProbe() : user(test::uniqueName("probe")) {
        for (const char* host : {"localhost", "127.0.0.1", "%"})
            admin.execute("create user '" + user + "'@'" + host + "' identified by 'obiteljska'");
    }
    ~ServerProbe() override {
        for (const char* host : {"localhost", "127.0.0.1", "%"})
            admin.execute("drop user if exists '" + user + "'@'" + host + "'");
    }
    db::ConnectionParams login(std::vector<std::string> passwords) const {
        db::ConnectionParams params = test::serverParams();
        params.host = "localhost";
        params.user = user;
        params.passwords = std::move(passwords);
        return params;
    }

    db::Connection admin = test::connect();
    std::string user;
};

TEST_F(ServerProbe, TriesTheStoredPasswordAfterTheEmptyOne) {
    EXPECT_EQ(server::probe(login({"", "obiteljska"})), server::Probe::Answers);
    EXPECT_FALSE(server::ensureServer(login({"", "obiteljska"}), ::testing::TempDir())) << "nothing to start";
}

TEST_F(ServerProbe, RefusalSaysThatBothLoginsFailed) {
    EXPECT_EQ(server::probe(login({"", "pogrešna"})), server::Probe::RefusesRoot);
    try {
        server::ensureServer(login({"", "pogrešna"}), ::testing::TempDir());
        FAIL() << "a refusing server is reported";
    } catch (const server::ServerError& error) {
        EXPECT_NE(std::string(error.what()).find("ni bez lozinke ni sa sačuvanom lozinkom"), std::string::npos)
            << error.what();
    }
}

TEST(ServerProbePort, APortHeldBySomethingElseIsToldQuickly) {
    // A listener that never says a word, as a program that is not MariaDB.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(listen(fd, 4), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    db::ConnectionParams params;
    params.port = ntohs(address.sin_port);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(server::probe(params), server::Probe::NotMariaDb);
    // The connection's usual ten seconds would leave the user waiting at start-up.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(6));
    close(fd);
}

// The test run's server is started by the same code as the program's own.
TEST(PrivateServer, EveryCommittedPostingIsOnDisk) {
    EXPECT_EQ(test::connect().scalar("select @@innodb_flush_log_at_trx_commit").asInt(), 1);
}

}  // namespace
