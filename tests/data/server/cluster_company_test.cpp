// A company and its next year made through one node of the test run's cluster are there, and take posted
// vouchers, on the other nodes; so are the work of tarvo-admin given a host list and a restored archive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cluster_fixture.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/firma.h"
#include "data/catalogue/server_setup.h"
#include "lifecycle/archive/archive_restore.h"
#include "lifecycle/archive/batch_archive.h"
#include "lifecycle/company/nova_firma.h"
#include "lifecycle/newyear/nova_godina.h"
#include "test_catalogue.h"
#include "workstation.h"

namespace tarvo {
namespace {

// Year and name of every company this fixture makes.
constexpr int kYear = 2024;
const std::string kNaziv = "Poslovnice d.o.o.";

class ClusterCompany : public ::testing::Test {
protected:
    // Cleanup runs through node 0. It drops each database the test's catalogue lists in baza, then
    // the catalogue and work databases. Errors become test failures because a throwing destructor
    // would terminate the run.
    ~ClusterCompany() override {
        try {
            db::Connection admin(node(0));
            const db::ResultSet registered = admin.query("select distinct naziv from " + names.ex + ".baza");
            for (const db::Row& row : registered.rows())
                admin.execute("drop database if exists `" + row[0].asString() + "`");
            admin.execute("drop database if exists `" + names.ex + "`");
            admin.execute("drop database if exists `" + names.work + "`");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }

    // Connection parameters of the index-th node of the test cluster.
    db::ConnectionParams node(size_t index) const { return test::nodeParams(cluster, index); }

    // The catalogue as a workstation at node `index` opens it.
    std::unique_ptr<TDM_firma> catalogueAt(size_t index) {
        auto catalogue = std::make_unique<TDM_firma>(prompt, HostArgument{}, node(index), names);
        // On failure, the last prompt message explains why the connection was not set up.
        EXPECT_TRUE(catalogue->srediKonekciju()) << (prompt.messages.empty() ? "" : prompt.messages.back());
        // Galera's wsrep_sync_wait = 1 makes reads on this session wait until the node has applied
        // writes committed elsewhere, so rows made through another node are visible.
        catalogue->MyConnection1().execute("set session wsrep_sync_wait = 1");
        return catalogue;
    }

    // A voucher typed and posted on node `index` into the company's books of `year`.
    void postAt(size_t index, int year) {
        auto catalogue = catalogueAt(index);
        TFirma firma(id, kNaziv, year);
        catalogue->GetBazeFirme(firma);
        // GetBazeFirme fills db_fin only if this company and year are registered as seen from that
        // node.
        ASSERT_FALSE(firma.db_fin.empty()) << "year " << year << " is in the catalogue on node " << index + 1;
        db::Connection books(node(index));
        // "insert ignore" lets postAt run again on the same books, as for kYear + 1 on nodes 0 and
        // 2, without key errors.
        books.execute("insert ignore into " + firma.db_fin + ".konto (id, naziv) values ('2000','Žiro račun'),"
                      "('6000','Prihodi')");
        books.execute("insert ignore into " + firma.db_fin + ".vrstanal (id, opis, id2) values (11,'izlazne fakture','IF')");
        test::Workstation station(node(index), names.work, firma.db_pr, firma.db_fin, year);
        // A zero voucher means opening failed. The posted voucher must then have two konnal rows.
        const long long voucher = station.open(100);
        EXPECT_TRUE(voucher != 0 && station.entry->Auriraj1Click().ok());
        station.reportMessages();
        EXPECT_TRUE(station.prompt.messages.empty());
        EXPECT_EQ(books.scalar("select count(*) from " + firma.db_fin + ".konnal where nalogid=" + std::to_string(voucher))
                      .asInt(),
                  2);
    }

    // A new company of kYear made through node `index`.
    TFirma newCompanyAt(size_t index) {
        auto catalogue = catalogueAt(index);
        for (const std::string& failure : prepareServer(*catalogue).failures) ADD_FAILURE() << failure;
        // Moving the catalogue's auto_increment makes the new company's id come from
        // test::uniqueCompanyId instead of the table's next value.
        catalogue->MyConnection1().execute("alter table " + names.ex + ".firma auto_increment=" +
                                           std::to_string(test::uniqueCompanyId()));
        PotvrdaRezultat made;
        // The id is kept in the fixture for postAt and the tests' checks.
        id = napraviNovuFirmu(*catalogue, kNaziv, kYear, "PRED", made);
        for (const std::string& failure : made.failures) ADD_FAILURE() << failure;
        EXPECT_TRUE(made.creation.ok()) << made.creation.message();
        TFirma firma(id, kNaziv, kYear);
        catalogue->GetBazeFirme(firma);
        return firma;
    }

    // The same count on every node.
    void expectOnEveryNode(const std::string& sql, long long expected) {
        for (size_t i = 0; i < cluster.nodes.size(); ++i) {
            db::Connection connection(node(i));
            // Each node's read waits for replication, so the count reflects all committed writes.
            connection.execute("set session wsrep_sync_wait = 1");
            EXPECT_EQ(connection.scalar(sql).asInt(), expected) << sql << " on node " << i + 1;
        }
    }

    const server::GaleraCluster cluster = test::testCluster();
    // Collects the messages the code under test shows.
    ScriptedPrompt prompt;
    // Catalogue and work database names unique to this test.
    const CatalogueNames names = test::uniqueCatalogueNames();
    // Zero until newCompanyAt stores the made company's id.
    int id = 0;
};

// The company is made on node 0 and posted on node 2. The next year is opened through node 1, then
// posted on nodes 0 and 2.
TEST_F(ClusterCompany, ANewCompanyAndANewYearMadeOnOneNodeAreUsableOnTheOthers) {
    newCompanyAt(0);
    ASSERT_GT(id, 0);

    postAt(2, kYear);

    auto second = catalogueAt(1);
    TFirma firma(id, kNaziv, kYear);
    second->GetBazeFirme(firma);
    NovaGodinaOpcije opcije = pocetneOpcije(kYear + 1);
    opcije.stanjeTarvo = true;
    const NovaGodinaRezultat opened = OtvaranjeNoveGodine(*second, prompt).otvori(firma, opcije);
    for (const std::string& failure : opened.failures) ADD_FAILURE() << failure;
    // The opened list must hold exactly this company.
    ASSERT_EQ(opened.otvorene, std::vector<int>{id});

    postAt(0, kYear + 1);
    postAt(2, kYear + 1);
}

// A script of the office names its nodes too; the first that answers takes the command.
TEST_F(ClusterCompany, TarvoAdminGoesDownItsHostList) {
    const TFirma firma = newCompanyAt(0);
    ASSERT_GT(id, 0);
    // The first host is a free port with no server behind it, so the command must fall through to
    // node 2's SQL port.
    const std::string hosts = "127.0.0.1:" + std::to_string(server::freePort()) + ",127.0.0.1:" +
                              std::to_string(cluster.nodes.at(2).sqlPort);
    const std::string command = std::string(TARVO_ADMIN) + " --host '" + hosts + "' year open --company " +
                                std::to_string(id) + " --year " + std::to_string(kYear + 1) + " --ex " + names.ex;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Four baza rows are expected for the new year on every node.
    expectOnEveryNode("select count(*) from " + names.ex + ".baza where fid=" + std::to_string(id) +
                          " and godina=" + std::to_string(kYear + 1),
                      4);
}

// The dump of one office's node brings back, on every node, what was deleted through another.
TEST_F(ClusterCompany, AnArchiveMadeThroughOneNodeRestoresThroughAnother) {
    const TFirma firma = newCompanyAt(0);
    ASSERT_GT(id, 0);
    postAt(1, kYear);
    const std::string vouchers = "select count(*) from " + firma.db_fin + ".nalog";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tarvo-cluster-archive-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // Progress messages are ignored.
    const ArchiveResult made = runBatchArchive(*catalogueAt(0), firma, folder, [](const std::string&) {});
    for (const std::string& error : made.errors) ADD_FAILURE() << error;
    std::filesystem::path finDump;
    // The books' dump is the file whose name contains "fin_".
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find("fin_") != std::string::npos) finDump = entry.path();
    ASSERT_FALSE(finDump.empty());

    // Vouchers are deleted through node 1 and the deletion must show on every node.
    db::Connection(node(1)).execute("delete from " + firma.db_fin + ".nalog");
    expectOnEveryNode(vouchers, 0);

    // The restore runs through node 2 and must bring the one voucher back everywhere.
    const RestoreOutcome restored = dearhiviraj(*catalogueAt(2), firma, finDump);
    EXPECT_TRUE(restored.ok) << restored.message;
    expectOnEveryNode(vouchers, 1);
    // In LIKE, "\\_" matches a literal underscore. No schema starting with "tarvo_" and ending
    // with the books' database name may exist on any node.
    expectOnEveryNode("select count(*) from information_schema.schemata where schema_name like 'tarvo\\_%" +
                          firma.db_fin + "'",
                      0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarvo
