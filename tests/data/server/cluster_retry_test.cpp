// Two workstations on two nodes of the test run's cluster change the same parameters, open items, fixed
// assets, report definitions and compensation at the same moments. A write that loses to the other node's
// runs again: no error reaches either workstation, and every node ends with the same, complete data.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "assets/asset_register.h"
#include "cluster_fixture.h"
#include "data/db/connection.h"
#include "data/params/parameter_table.h"
#include "data/schema/table_definitions.h"
#include "openitems/compensation/compensations.h"
#include "openitems/ios/open_items.h"
#include "reporting/definitions/definition_items.h"
#include "test_server.h"
#include "util/user_prompt.h"
#include "workstation.h"

namespace tarvo {
namespace {

// Each workstation runs every operation this many rounds, and the final checks derive from it:
// with 20, each node's own parameter ends at 19, report 1 holds 41 'Konto' items, and compensation
// 1 holds 40 debtor documents.
constexpr int kRounds = 20;

// Each test gets a database of its own on the shared cluster, seeded through node 0 and dropped
// again when the test ends.
class ClusterRetry : public ::testing::Test {
protected:
    ClusterRetry() : admin(test::nodeParams(cluster, 0)) {
        admin.execute("create database " + books + " character set=utf8");
        admin.selectDatabase(books);
        for (const char* table : {"parametar", "konnal", "osnovnosredstvo", "os_promjena", "izvjestaj", "defiz",
                                  "kompenzacija", "duznik", "povjerilac"})
            admin.execute(tableDefinition(table));
        // F1 and F3 each balance debit against credit for one partner, while F4 has a single debit
        // of 5; F4 is also the line the workstations open and close in turn.
        admin.execute("insert into konnal (nalogid,rbr,dokument,kontoid,partnerid,duguje,potrazuje) values "
                      "(1,1,'F1','2110',7,100,0),(2,1,'F1','2110',7,0,100),(3,1,'F3','2110',8,20,0),"
                      "(3,2,'F3','2110',8,0,20),(4,1,'F4','2110',8,5,0)");
        // Two fixed assets with an acquisition value and a rate, so that the depreciation run has
        // figures to compute.
        admin.execute("insert into osnovnosredstvo (id,partnerid,kontoid,datumPocetkaUpotrebe,nabavnaVrijednost,amstopa)"
                      " values ('1',0,'0230','2023-03-15',12000,10),('2',0,'0230','2024-07-01',3000,20)");
        // Report 1 with a 'Konto' item, which the workstations copy, and a 'Duguje' item.
        admin.execute("insert into izvjestaj (id, naziv) values (1,'Bruto bilans')");
        admin.execute("insert into defiz (iid, sekcija, opis) values (1,'h','Konto'),(1,'d','Duguje')");
        admin.execute("insert into kompenzacija (id) values (1)");
        // The result is discarded: the read only waits until every node has applied the seed
        // before a workstation reads it there.
        onEveryNode("select count(*) from kompenzacija");
    }
    ~ClusterRetry() override { admin.execute("drop database if exists " + books); }

    // With books as the default database, the classes' unqualified table names resolve to this
    // test's tables.
    db::ConnectionParams node(size_t index) const {
        db::ConnectionParams params = test::nodeParams(cluster, index);
        params.database = books;
        return params;
    }

    // The same figure read on every node, each waiting for what the cluster certified before the read.
    std::vector<std::string> onEveryNode(const std::string& sql) const {
        // The figures are kept as text, so one comparison covers concatenated values and rounded
        // decimals alike.
        std::vector<std::string> figures;
        for (size_t index = 0; index < cluster.nodes.size(); ++index) {
            db::Connection connection(node(index));
            connection.execute("set session wsrep_sync_wait = 1");
            figures.push_back(connection.scalar(sql).asString());
        }
        return figures;
    }
    // Writes the nodes refused so far because another node wrote the same rows first.
    long long conflicts() const {
        // The status counters are global and add up over the whole run, so the test compares them
        // before and after rather than against zero.
        long long count = 0;
        for (size_t index = 0; index < cluster.nodes.size(); ++index) {
            db::Connection connection(test::nodeParams(cluster, index));
            for (const char* status : {"wsrep_local_cert_failures", "wsrep_local_bf_aborts"})
                count += connection.query(std::string("show global status like '") + status + "'").at(0, 1).asInt();
        }
        return count;
    }
    std::vector<std::string> same(const std::string& figure) const {
        return std::vector<std::string>(cluster.nodes.size(), figure);
    }

    // One workstation's rounds on node `index`; the number of failures it met.
    int workstation(size_t index) {
        db::Connection fin(node(index));
        // The prompt collects whatever the classes would show the user, and every message counts
        // as a failure at the end.
        ScriptedPrompt prompt;
        ParameterTable parameters(fin, books + ".parametar");
        ios::OpenItems openItems(fin, {books, books, "", ""});
        assets::FixedAssetRegister assets(fin, books);
        compensation::Compensations compensations(fin, {books, books, "", ""}, prompt);
        // 'cvor0' or 'cvor1' is a parameter only this node writes; 'zajednicki' is written by both
        // nodes.
        const std::string own = "cvor" + std::to_string(index);
        // Auto-increment ids are spaced per node: rows are found by their content.
        const long long openLine = fin.scalar("select id from konnal where dokument='F4'").asInt();
        // min gives one id even if the other station has already added copies with the same text.
        const long long item = fin.scalar("select min(id) from defiz where opis='Konto'").asInt();
        // Every round runs all six operations in this order, and the names label the errors
        // printed below.
        const std::vector<std::pair<std::string, std::function<void(int)>>> operations{
            {"parameters",
             [&](int round) {
                 // A false return is turned into an exception, so an unsaved parameter is counted
                 // like any other failure.
                 if (!parameters.setParams({{"zajednicki", own + "_" + std::to_string(round)},
                                            {own, std::to_string(round)}}))
                     throw std::runtime_error("not saved");
             }},
            {"open items", [&](int) { openItems.closeBalancedDocuments(std::nullopt, "211", 0); }},
            {"open item", [&](int round) { openItems.setClosed(openLine, round % 2 == 0); }},
            {"depreciation",
             [&](int) {
                 // Both nodes recompute depreciation as of the same date on the same asset rows in
                 // every round.
                 assets.obracunajAmortizaciju(Date{std::chrono::year(2024), std::chrono::December, std::chrono::day(31)});
             }},
            {"report definition", [&](int) { reports::kopirajStavku(fin, books, item, 1); }},
            {"compensation",
             [&](int round) {
                 compensation::Dokument document;
                 // The number carries the node's key and the round, so the two nodes never save
                 // the same document.
                 document.broj = own + "/" + std::to_string(round);
                 document.iznos = round + 1;
                 compensations.saveDocument(compensation::Lista::Duznik, 1, document);
             }},
        };
        // A failing operation is printed, counted and passed over, so one error does not hide the
        // rounds after it.
        int failures = 0;
        for (int round = 0; round < kRounds; ++round) {
            for (const auto& [name, operation] : operations) {
                try {
                    operation(round);
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "[node %zu] %s: %s\n", index + 1, name.c_str(), error.what());
                    ++failures;
                }
            }
        }
        for (const std::string& message : prompt.messages) std::fprintf(stderr, "[node %zu] %s\n", index + 1, message.c_str());
        // Example: 1 thrown operation and 2 messages give 3.
        return failures + static_cast<int>(prompt.messages.size());
    }

    const server::GaleraCluster cluster = test::testCluster();
    // A unique name keeps tests that take turns on the cluster out of each other's data.
    const std::string books = test::uniqueName("cretry");
    db::Connection admin;
};

TEST_F(ClusterRetry, TwoNodesChangeTheSameRowsAtOnce) {
    // The baseline is taken before the stations run, so that only the refusals from this test are
    // counted.
    const long long conflictsBefore = conflicts();
    const std::array<int, 2> failed = test::runTwoAtOnce([&](size_t index) { return workstation(index); });
    EXPECT_EQ(failed[0], 0) << "no error on node 1";
    EXPECT_EQ(failed[1], 0) << "no error on node 2";
    // A raised count shows that the writes really collided and were run again, rather than
    // happening not to overlap.
    EXPECT_GT(conflicts(), conflictsBefore) << "the nodes did refuse conflicting writes, which ran again";
    // The admin's reads below give expected values, so they too must see every certified write.
    admin.execute("set session wsrep_sync_wait = 1");

    // Whichever node saved the shared parameter last decides its value, so the expectation is read
    // through admin; each node's own parameter must end at kRounds-1.
    EXPECT_EQ(onEveryNode("select concat(value,'/',(select value from parametar where id='cvor0'),'/',"
                          "(select value from parametar where id='cvor1')) from parametar where id='zajednicki'"),
              same(admin.scalar("select value from parametar where id='zajednicki'").asString() + "/" +
                   std::to_string(kRounds - 1) + "/" + std::to_string(kRounds - 1)))
        << "the last values saved, the same on every node";
    // F4 is left out because its flag was switched back and forth; the balanced F1 and F3 lines
    // must end marked 'Z'.
    EXPECT_EQ(onEveryNode("select group_concat(dokument order by id) from konnal where v1='Z' and dokument<>'F4'"),
              same("F1,F1,F3,F3"));
    EXPECT_EQ(onEveryNode("select group_concat(round(amortizacija,2) order by id) from osnovnosredstvo"),
              same(admin.scalar("select group_concat(round(amortizacija,2) order by id) from osnovnosredstvo")
                       .asString()));
    // Guards against every node agreeing merely on depreciation that was never computed.
    EXPECT_NE(admin.scalar("select min(amortizacija) from osnovnosredstvo").asDouble(), 0.0);
    // The seeded item plus one copy per call on each node: 1 + 2 × 20 = 41.
    EXPECT_EQ(onEveryNode("select count(*) from defiz where iid=1 and opis='Konto'"), same(std::to_string(1 + 2 * kRounds)))
        << "each copied item once";
    EXPECT_EQ(onEveryNode("select count(*) from duznik where kid=1"), same(std::to_string(2 * kRounds)));
    // round(..., 2) yields the text "0.00" when the balance equals the documents' sum to the cent.
    EXPECT_EQ(onEveryNode("select round(k.saldo - (select sum(iznos) from duznik where kid=1), 2) from kompenzacija k"),
              same("0.00"))
        << "the balance sums every document, the other node's too";
}

}  // namespace
}  // namespace tarvo
