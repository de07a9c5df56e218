// Two workstations on two nodes of the test run's cluster keep one set of books, and a workstation whose
// node dies goes on through another node of its host list.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cluster_fixture.h"
#include "data/db/connection.h"
#include "data/server/galera_cluster.h"
#include "data/server/private_server.h"
#include "test_server.h"
#include "workstation.h"

namespace tarvo {
namespace {

// What the workstation showed apart from the notice that a voucher moved to the next free number.
int errorsShown(const test::Workstation& station) {
    int errors = 0;
    for (const std::string& message : station.prompt.messages)
        if (message.find(" je u međuvremenu dobio drugi nalog; ") == std::string::npos) ++errors;
    return errors;
}

class ClusterPosting : public ::testing::Test {
protected:
    ClusterPosting() : admin(node(0)) {
        for (const std::string& database : {work, pr, books})
            admin.execute("create database " + database + " character set=utf8");
        test::createWorkstationTables(admin, work, pr, books);
        // Every node has applied the new tables before a workstation opens them there.
        onEveryNode("select count(*) from " + work + ".konnal");
    }
    ~ClusterPosting() override {
        try {
            server::startCluster(cluster);  // a node a test stopped joins again
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        for (const std::string& database : {work, pr, books}) admin.execute("drop database if exists " + database);
    }

    db::ConnectionParams node(size_t index) const { return test::nodeParams(cluster, index); }
    // Node `first`, then the others, as a workstation's host list names them.
    db::ConnectionParams hostListFrom(size_t first) const {
        db::ConnectionParams list = node(first);
        list.host.clear();
        for (size_t step = 0; step < cluster.nodes.size(); ++step)
            list.host += (step == 0 ? "" : ",") + std::string("127.0.0.1:") +
                         std::to_string(cluster.nodes[(first + step) % cluster.nodes.size()].sqlPort);
        return list;
    }
    bool killNode(size_t index) const {
        pid_t pid = 0;
        std::ifstream(server::PrivateServer{cluster.nodes[index].dir}.pidFile()) >> pid;
        return pid > 0 && kill(pid, SIGKILL) == 0;
    }

    // The same figure read on every node, each waiting for what the cluster certified before the read.
    std::vector<long long> onEveryNode(const std::string& sql) const {
        std::vector<long long> figures;
        for (size_t index = 0; index < cluster.nodes.size(); ++index) {
            db::Connection connection(node(index));
            connection.execute("set session wsrep_sync_wait = 1");
            figures.push_back(connection.scalar(sql).asInt());
        }
        return figures;
    }
    std::vector<long long> expectedOnEveryNode(long long figure) const {
        return std::vector<long long>(cluster.nodes.size(), figure);
    }
    // Vouchers whose lines balance and match their header's totals.
    std::string balancedVouchers() const {
        return "select count(*) from " + books + ".nalog n where round(n.ukdug,2)=round(n.ukpot,2) and "
               "round(n.ukdug,2)=(select round(sum(duguje),2) from " + books + ".konnal k where k.nalogid=n.id) and "
               "round(n.ukpot,2)=(select round(sum(potrazuje),2) from " + books + ".konnal k where k.nalogid=n.id)";
    }

    const server::GaleraCluster cluster = test::testCluster();
    const std::string work = test::uniqueName("cwork");
    const std::string pr = test::uniqueName("cpr");
    const std::string books = test::uniqueName("cfin");
    db::Connection admin;
};

TEST_F(ClusterPosting, TwoWorkstationsOnTwoNodesPostAndCorrectAtOnce) {
    constexpr int kRounds = 20;
    const std::array<int, 2> failed = test::runTwoAtOnce([&](size_t index) {
        test::Workstation station(node(index), work, pr, books);
        int failures = 0;
        std::vector<long long> posted;
        for (int round = 0; round < kRounds; ++round) {
            const long long id = station.open(static_cast<double>(index * 1000 + round + 1));
            if (id == 0 || !station.entry->Auriraj1Click().ok()) ++failures;
            else posted.push_back(id);
        }
        for (long long id : posted)
            if (!station.correct(id)) ++failures;
        station.reportMessages();
        return failures + errorsShown(station);
    });
    EXPECT_EQ(failed[0], 0) << "no error shown on node 1";
    EXPECT_EQ(failed[1], 0) << "no error shown on node 2";

    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".nalog"), expectedOnEveryNode(2 * kRounds))
        << "every voucher is in the books once";
    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".nalog where opis='ispravljen'"),
              expectedOnEveryNode(2 * kRounds));
    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".konnal"), expectedOnEveryNode(4 * kRounds));
    EXPECT_EQ(onEveryNode(balancedVouchers()), expectedOnEveryNode(2 * kRounds)) << "debit = credit";
    EXPECT_EQ(onEveryNode("select count(*) from " + work + ".nalog"), expectedOnEveryNode(0))
        << "nothing is left in preparation";
}

// Both workstations take the next internal number while they prepare a voucher, so they often take the
// same one; whichever posted later moves on, and the books end with distinct numbers.
// Each voucher was also once at risk of a second workstation taking its id and replacing it in the books.
TEST_F(ClusterPosting, NewVouchersPostedOnTwoNodesAtOnceKeepDistinctNumbers) {
    constexpr int kRounds = 40;
    const std::array<int, 2> failed = test::runTwoAtOnce([&](size_t index) {
        test::Workstation station(node(index), work, pr, books);
        int failures = 0;
        for (int round = 0; round < kRounds; ++round) {
            const double amount = static_cast<double>((index + 1) * 1000 + round + 1);
            if (station.open(amount) == 0 || !station.entry->Auriraj1Click().ok()) ++failures;
        }
        station.reportMessages();
        return failures + errorsShown(station);
    });
    EXPECT_EQ(failed[0], 0) << "no error shown on node 1";
    EXPECT_EQ(failed[1], 0) << "no error shown on node 2";

    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".nalog"), expectedOnEveryNode(2 * kRounds));
    EXPECT_EQ(onEveryNode("select count(distinct ukdug) from " + books + ".nalog"), expectedOnEveryNode(2 * kRounds))
        << "every voucher each workstation was told is posted";
    EXPECT_EQ(onEveryNode("select count(distinct oznaka) from " + books + ".nalog"), expectedOnEveryNode(2 * kRounds))
        << "every internal number once";
    EXPECT_EQ(onEveryNode(balancedVouchers()), expectedOnEveryNode(2 * kRounds)) << "debit = credit";
    EXPECT_EQ(onEveryNode("select count(*) from " + work + ".nalog"), expectedOnEveryNode(0));
}

// A posting waits on a row lock on its node; the node is killed meanwhile. The posting goes on through the
// next node of the host list, and so does the work after it.
TEST_F(ClusterPosting, PostingGoesOnThroughAnotherNodeWhenItsNodeDies) {
    constexpr int kLines = 200;
    std::mutex toldMutex;
    std::vector<std::string> told;
    db::setFailoverListener([&](const std::string& message) {
        std::lock_guard lock(toldMutex);
        told.push_back(message);
    });
    test::Workstation station(hostListFrom(1), work, pr, books);
    const long long before = station.open(10);
    ASSERT_TRUE(station.entry->Auriraj1Click().ok());
    const long long cut = station.open(25, kLines);
    ASSERT_NE(cut, 0);

    // Posting puts the voucher into the books; a row of that id held by another session stops it there.
    db::Connection blocker(node(1));
    blocker.begin();
    blocker.execute("insert into " + books + ".nalog (id, vnalid, oznaka, opis, datum, ukdug, ukpot) values (" +
                    std::to_string(cut) + ", 11, '0', 'nedovršen', '2024-03-15', 0, 0)");
    EntryResult posted = EntryResult::failed("not run");
    std::thread posting([&] { posted = station.entry->Auriraj1Click(); });
    db::Connection watcher(node(1));
    const std::string blocked = "insert into " + books + ".nalog (%) select " + std::to_string(cut) + ",%";
    bool waiting = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!waiting && std::chrono::steady_clock::now() < deadline) {
        waiting = watcher.scalar("select count(*) from information_schema.processlist where info like '" + blocked + "'")
                      .asInt() > 0;
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const bool killed = waiting && killNode(1);
    if (!killed) blocker.rollback();
    posting.join();
    ASSERT_TRUE(waiting) << "the posting reached the locked row";
    ASSERT_TRUE(killed);
    EXPECT_TRUE(posted.ok()) << station.prompt.messages.size();

    const long long after = station.open(30);
    EXPECT_TRUE(after != 0 && station.entry->Auriraj1Click().ok()) << "the next voucher is posted through another node";
    station.reportMessages();
    EXPECT_TRUE(station.prompt.messages.empty());
    {
        std::lock_guard lock(toldMutex);
        EXPECT_FALSE(told.empty()) << "the user is told that the work moved to another server";
    }
    db::setFailoverListener(nullptr);

    server::startCluster(cluster);
    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".nalog where id in (" + std::to_string(before) + "," +
                          std::to_string(cut) + "," + std::to_string(after) + ")"),
              expectedOnEveryNode(3)) << "nothing lost, on every node, the restarted one too";
    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".konnal where nalogid=" + std::to_string(cut)),
              expectedOnEveryNode(kLines)) << "the cut voucher's lines once";
    EXPECT_EQ(onEveryNode(balancedVouchers()), expectedOnEveryNode(3));
    EXPECT_EQ(onEveryNode("select count(*) from " + work + ".nalog"), expectedOnEveryNode(0));
}

// The node is killed at a random moment while the workstation types, posts and corrects vouchers: every
// voucher it was told is posted is in the books once, corrected and balanced, nothing stays in the working
// copy, and the workstation showed nothing but the notice that the work moved to another server.
TEST_F(ClusterPosting, AKilledNodeCostsNoVoucherWhileVouchersAreTypedAndCorrected) {
    constexpr int kRoundsAfterKill = 5;
    std::atomic<int> notices = 0;
    db::setFailoverListener([&](const std::string&) { ++notices; });
    test::Workstation station(hostListFrom(1), work, pr, books);
    std::atomic<bool> killed = false;
    std::thread killer([&] {
        std::mt19937 random(static_cast<unsigned>(getpid()));
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 1500)(random)));
        killed = killNode(1);
    });
    int failures = 0;
    std::vector<long long> posted;
    for (int round = 0, afterKill = 0; afterKill < kRoundsAfterKill && round < 500; ++round) {
        if (killed) ++afterKill;
        const long long id = station.open(static_cast<double>(round + 1), 4);
        if (id == 0 || !station.entry->Auriraj1Click().ok()) {
            ++failures;
            continue;
        }
        posted.push_back(station.entry->postedId().value_or(id));
        if (!station.correct(posted.back())) ++failures;
    }
    killer.join();
    db::setFailoverListener(nullptr);
    station.reportMessages();
    ASSERT_TRUE(killed);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(errorsShown(station), 0);
    EXPECT_GT(notices, 0) << "the user is told that the work moved to another server";

    server::startCluster(cluster);
    const long long count = static_cast<long long>(posted.size());
    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".nalog"), expectedOnEveryNode(count));
    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".nalog where opis='ispravljen'"),
              expectedOnEveryNode(count));
    EXPECT_EQ(onEveryNode("select count(*) from " + books + ".konnal"), expectedOnEveryNode(4 * count))
        << "every line once";
    EXPECT_EQ(onEveryNode(balancedVouchers()), expectedOnEveryNode(count));
    EXPECT_EQ(onEveryNode("select count(*) from " + work + ".nalog"), expectedOnEveryNode(0));
    EXPECT_EQ(onEveryNode("select count(*) from " + work + ".konnal"), expectedOnEveryNode(0));
}

}  // namespace
}  // namespace tarvo
