// One run at a time per company: a second run is refused while the first lives, and a run killed with its
// lease left behind does not lock the company for ever.
#include <gtest/gtest.h>

#include <optional>

#include "data/catalogue/company_lease.h"
#include "test_server.h"

using namespace tarvo;

namespace {

class Lease : public ::testing::Test {
protected:
    std::optional<CompanyLease> take(int fid, CompanyWork work, CompanyWork* heldFor = nullptr) {
        return CompanyLease::take(test::serverParams(), ex.name(), fid, work, heldFor);
    }
    long long rows() { return admin.scalar("select count(*) from " + ex.name() + ".tarvo_zakup").asInt(); }

    test::ScratchDatabase ex{"lease"};
    db::Connection admin = test::connect();
};

TEST_F(Lease, ASecondRunIsRefusedWhileTheFirstHoldsTheCompany) {
    std::optional<CompanyLease> first = take(7, CompanyWork::NovaGodina);
    ASSERT_TRUE(first);
    CompanyWork heldFor = CompanyWork::NovaFirma;
    EXPECT_FALSE(take(7, CompanyWork::PocetnoStanje, &heldFor));
    EXPECT_EQ(heldFor, CompanyWork::NovaGodina);
    EXPECT_EQ(companyBusyMessage(heldFor), "Godina se upravo otvara na drugoj radnoj stanici");
    EXPECT_TRUE(take(8, CompanyWork::NovaGodina)) << "another company is free";

    first.reset();
    EXPECT_EQ(rows(), 0) << "the lease is given back";
    EXPECT_TRUE(take(7, CompanyWork::PocetnoStanje));
}

// Rows as a killed run leaves them: its connection gone on this server, or a run on another node that has
// not renewed its lease.
TEST_F(Lease, ALeaseLeftByAKilledRunIsTakenOver) {
    struct Case {
        const char* server;  // nullptr: this server
        const char* veza;
        int minutesOld;
        bool takenOver;
    };
    const Case cases[] = {
        {nullptr, "4000000000", 0, true},      // this server, connection gone
        {nullptr, "connection_id()", 0, false},  // this server, connection alive (the admin's own)
        {"drugi:3306", "5", 30, true},         // another node, long silent
        {"drugi:3306", "5", 1, false},         // another node, working
    };
    take(1, CompanyWork::NovaGodina).reset();  // makes the table
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.server ? c.server : "ovaj") + " " + c.veza);
        admin.execute("delete from " + ex.name() + ".tarvo_zakup");
        const std::string server = c.server ? "'" + std::string(c.server) + "'" : "concat(@@hostname,':',@@port)";
        admin.execute("insert into " + ex.name() + ".tarvo_zakup values (3,1," + server + "," + c.veza +
                      ",now() - interval " + std::to_string(c.minutesOld) + " minute)");
        EXPECT_EQ(take(3, CompanyWork::NovaGodina).has_value(), c.takenOver);
    }
}

}  // namespace
