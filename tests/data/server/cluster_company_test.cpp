// A company and its next year made through one node of the test run's cluster are there, and take posted
// vouchers, on the other nodes.
#include <gtest/gtest.h>

#include <string>

#include "cluster_fixture.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/firma.h"
#include "data/catalogue/server_setup.h"
#include "lifecycle/company/nova_firma.h"
#include "lifecycle/newyear/nova_godina.h"
#include "test_catalogue.h"
#include "workstation.h"

namespace tarvo {
namespace {

constexpr int kYear = 2024;
const std::string kNaziv = "Poslovnice d.o.o.";

class ClusterCompany : public ::testing::Test {
protected:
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

    db::ConnectionParams node(size_t index) const { return test::nodeParams(cluster, index); }

    // The catalogue as a workstation at node `index` opens it.
    std::unique_ptr<TDM_firma> catalogueAt(size_t index) {
        auto catalogue = std::make_unique<TDM_firma>(prompt, HostArgument{}, node(index), names);
        EXPECT_TRUE(catalogue->srediKonekciju()) << (prompt.messages.empty() ? "" : prompt.messages.back());
        catalogue->MyConnection1().execute("set session wsrep_sync_wait = 1");
        return catalogue;
    }

    // A voucher typed and posted on node `index` into the company's books of `year`.
    void postAt(size_t index, int year) {
        auto catalogue = catalogueAt(index);
        TFirma firma(id, kNaziv, year);
        catalogue->GetBazeFirme(firma);
        ASSERT_FALSE(firma.db_fin.empty()) << "year " << year << " is in the catalogue on node " << index + 1;
        db::Connection books(node(index));
        books.execute("insert ignore into " + firma.db_fin + ".konto (id, naziv) values ('2000','Žiro račun'),"
                      "('6000','Prihodi')");
        books.execute("insert ignore into " + firma.db_fin + ".vrstanal (id, opis, id2) values (11,'izlazne fakture','IF')");
        test::Workstation station(node(index), names.work, firma.db_pr, firma.db_fin, year);
        const long long voucher = station.open(100);
        EXPECT_TRUE(voucher != 0 && station.entry->Auriraj1Click().ok());
        station.reportMessages();
        EXPECT_TRUE(station.prompt.messages.empty());
        EXPECT_EQ(books.scalar("select count(*) from " + firma.db_fin + ".konnal where nalogid=" + std::to_string(voucher))
                      .asInt(),
                  2);
    }

    const server::GaleraCluster cluster = test::testCluster();
    ScriptedPrompt prompt;
    const CatalogueNames names = test::uniqueCatalogueNames();
    int id = 0;
};

TEST_F(ClusterCompany, ANewCompanyAndANewYearMadeOnOneNodeAreUsableOnTheOthers) {
    auto first = catalogueAt(0);
    for (const std::string& failure : prepareServer(*first).failures) ADD_FAILURE() << failure;
    first->MyConnection1().execute("alter table " + names.ex + ".firma auto_increment=" +
                                   std::to_string(test::uniqueCompanyId()));
    PotvrdaRezultat made;
    id = napraviNovuFirmu(*first, kNaziv, kYear, "PRED", made);
    ASSERT_GT(id, 0);
    for (const std::string& failure : made.failures) ADD_FAILURE() << failure;
    ASSERT_TRUE(made.creation.ok()) << made.creation.message();

    postAt(2, kYear);

    auto second = catalogueAt(1);
    TFirma firma(id, kNaziv, kYear);
    second->GetBazeFirme(firma);
    NovaGodinaOpcije opcije = pocetneOpcije(kYear + 1);
    opcije.stanjeTarvo = true;
    const NovaGodinaRezultat opened = OtvaranjeNoveGodine(*second, prompt).otvori(firma, opcije);
    for (const std::string& failure : opened.failures) ADD_FAILURE() << failure;
    ASSERT_EQ(opened.otvorene, std::vector<int>{id});

    postAt(0, kYear + 1);
    postAt(2, kYear + 1);
}

}  // namespace
}  // namespace tarvo
