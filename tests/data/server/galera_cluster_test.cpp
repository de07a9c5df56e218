// The test run's three-node Galera cluster: the books written through one node are the books read on
// another, and a host list goes past a server that does not answer.
#include <gtest/gtest.h>
#include <string>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/table_definitions.h"
#include "data/server/galera_cluster.h"
#include "data/server/private_server.h"
#include "cluster_fixture.h"
#include "test_server.h"

namespace tarvo {
namespace {

class GaleraClusterTest : public ::testing::Test {
protected:
    db::ConnectionParams node(size_t index) const { return test::nodeParams(cluster_, index); }

    const server::GaleraCluster cluster_ = test::testCluster();
};

// The status is read through the cluster's directory; each of the three nodes must answer, be
// Synced and count 3 members.
TEST_F(GaleraClusterTest, AllNodesSyncedInOneCluster) {
    const auto statuses = server::clusterStatus(cluster_.dir);
    ASSERT_EQ(statuses.size(), 3u);
    for (const auto& status : statuses) {
        EXPECT_TRUE(status.answers) << status.sqlPort;
        EXPECT_EQ(status.state, "Synced") << status.sqlPort;
        EXPECT_EQ(status.clusterSize, 3) << status.sqlPort;
    }
}

// The database is written through node 0 and read back through node 2.
TEST_F(GaleraClusterTest, VoucherPostedOnOneNodeIsInTheBooksOfAnother) {
    const std::string books = test::uniqueName("fin_galera");
    db::Connection first(node(0));
    first.execute("create database " + books + " character set=utf8");
    first.selectDatabase(books);
    first.execute(tableDefinition("nalog"));
    first.execute(tableDefinition("konnal"));
    // The voucher id comes back as the lambda's result, and the lines refer to it.
    const long long voucher = db::runTransaction(first, [&] {
        first.execute("insert into nalog (vnalid, oznaka, opis, datum, ukdug, ukpot) "
                      "values (1, '1', 'Izvod 1', '2026-03-02', 150.25, 150.25)");
        // The header's generated id, read right after its insert on the same connection, is the id
        // the lines point to.
        const long long id = static_cast<long long>(first.lastInsertId());
        const std::string nalogId = std::to_string(id);
        first.execute("insert into konnal (nalogid, rbr, kontoid, partnerid, duguje, potrazuje, datum, v1) values (" +
                      nalogId + ", 1, '2000', 0, 150.25, 0, '2026-03-02', ''), (" + nalogId +
                      ", 2, '6000', 0, 0, 150.25, '2026-03-02', '')");
        return id;
    });

    // Every node has certified the write when the writer's commit returns, but applies it a moment later:
    // the reader waits for what was certified before its read.
    db::Connection third(node(2));
    third.execute("set session wsrep_sync_wait = 1");
    third.selectDatabase(books);
    const db::ResultSet header = third.query("select opis, ukdug from nalog where id = " + std::to_string(voucher));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header.at(0, 0).asString(), "Izvod 1");
    // Two lines of 150.25, one debit and one credit, so the sums match the header and each other.
    const db::ResultSet lines = third.query(
        "select count(*), round(sum(duguje), 2), round(sum(potrazuje), 2) from konnal where nalogid = " +
        std::to_string(voucher));
    EXPECT_EQ(lines.at(0, 0).asInt(), 2);
    EXPECT_EQ(lines.at(0, 1).asString(), "150.25");
    EXPECT_EQ(lines.at(0, 2).asString(), "150.25");
    first.execute("drop database " + books);
}

// The list names a free port first, then node 1, then a bare host that takes params.port (node 0),
// then an empty entry, with a space after one comma.
TEST_F(GaleraClusterTest, HostListSkipsAServerThatDoesNotAnswer) {
    db::ConnectionParams params;
    params.port = cluster_.nodes.at(0).sqlPort;  // the port of entries that name none
    params.host = "127.0.0.1:" + std::to_string(server::freePort()) + ", 127.0.0.1:" +
                  std::to_string(cluster_.nodes.at(1).sqlPort) + ",127.0.0.1,";
    db::Connection connection(params);
    // The free port is skipped and node 1 is taken before the bare host later in the list is
    // reached.
    EXPECT_EQ(connection.scalar("select @@port").asInt(), cluster_.nodes.at(1).sqlPort);
    // The connection keeps the host list exactly as it was given.
    EXPECT_EQ(connection.params().host, params.host);
    EXPECT_EQ(server::probe(params), server::Probe::Answers);
}

TEST_F(GaleraClusterTest, HostListOfDeadServersFails) {
    db::ConnectionParams params;
    params.host = "127.0.0.1:" + std::to_string(server::freePort()) + ",127.0.0.1:" +
                  std::to_string(server::freePort());
    // A two-second timeout bounds how long each dead entry is waited on before the constructor
    // gives up.
    params.connectTimeout = 2;
    EXPECT_THROW(db::Connection{params}, db::DbError);
    EXPECT_EQ(server::probe(params), server::Probe::Nothing);
}

}  // namespace
}  // namespace tarvo
