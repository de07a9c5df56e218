// Several workstations on one server: each is a process of its own with its own connections, sharing the
// working copy; two company years keep their books apart.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "child_process.h"
#include "data/schema/table_definitions.h"
#include "test_server.h"
#include "workstation.h"

using namespace tarvo;

namespace {

using test::waitForExit;
using test::spawn;

// A workstation on the test server.
struct Workstation : test::Workstation {
    // Binds the generic workstation to the test server's connection params.
    Workstation(const std::string& work, const std::string& pr, const std::string& books)
        : test::Workstation(test::serverParams(), work, pr, books) {}
};

// work is the shared working copy, pr holds the partners, and books1 and books2 are two company
// years. Only books1 goes through createWorkstationTables. books2 gets the same tables and rows
// over its own connection.
class Workstations : public ::testing::Test {
protected:
    Workstations() : admin(test::connect()) {
        test::createWorkstationTables(admin, work.name(), pr.name(), books1.name());
        db::Connection c = books2.connect();
        for (const char* table : {"konto", "vrstanal", "nalog", "konnal"}) c.execute(tableDefinition(table));
        c.execute("insert into vrstanal (id, opis, id2) values (11,'izlazne fakture','IF')");
        c.execute("insert into konto (id, naziv) values ('2000','Žiro račun'),('6000','Prihodi')");
    }
    // Runs a query over admin that returns one number.
    long long count(const std::string& sql) { return admin.scalar(sql).asInt(); }

    test::ScratchDatabase work{"wwork"};
    test::ScratchDatabase pr{"wpr"};
    test::ScratchDatabase books1{"wfin1"};
    test::ScratchDatabase books2{"wfin2"};
    db::Connection admin;
};

TEST_F(Workstations, CompanyYearsNeverTouchEachOthersVouchers) {
    // Company 1 has posted voucher 1 with 38 lines; company 2 has no books yet.
    std::string lines;
    // Odd rbr values put 10 on the debit side of 2000 and even ones 10 on the credit side of 6000.
    // Nineteen of each give 190 per side, matching ukdug and ukpot in the header.
    for (int rbr = 1; rbr <= 38; ++rbr)
        lines += (rbr > 1 ? ",(1," : "(1,") + std::to_string(rbr) + ",'" + (rbr % 2 ? "2000" : "6000") + "',0," +
                 (rbr % 2 ? "10,0" : "0,10") + ",'')";
    admin.execute("insert into " + books1.name() + ".konnal (nalogid,rbr,kontoid,partnerid,duguje,potrazuje,v1) values " +
                  lines);
    admin.execute("insert into " + books1.name() + ".nalog (id,vnalid,oznaka,opis,datum,ukdug,ukpot) values "
                  "(1,11,'1','početno stanje','2024-01-01',190,190)");

    // A workstation of company 2 starts a voucher and leaves it unposted.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    // Company 2 runs in a child process with its own connections, released by writing one gate
    // byte.
    const pid_t other = spawn(gate[0], [&] {
        Workstation company2(work.name(), pr.name(), books2.name());
        const long long id = company2.open(5);
        company2.reportMessages();
        // The child succeeds only if company 2's voucher took id 1. The working copy then holds a
        // voucher 1 owned by books2 while books1 has its own posted voucher 1.
        return id == 1 ? 0 : 1;
    });
    ASSERT_EQ(write(gate[1], "g", 1), 1);
    ASSERT_EQ(waitForExit(other), 0) << "company 2's first voucher takes id 1";

    // Company 1 runs in the test process itself, after the child has exited.
    Workstation company1(work.name(), pr.name(), books1.name());
    company1.entry->header().refresh();
    EXPECT_EQ(company1.entry->header().recordCount(), 0u) << "the entry lists no voucher of another company year";

    // Correcting id 1 from company 1 must be refused without a question, with a message naming
    // books2, and with no voucher left open.
    const EntryResult corrected = company1.entry->Ispravi1Click([] { return std::optional<long long>(1); });
    EXPECT_EQ(corrected.kind, EntryResult::Kind::Refused);
    EXPECT_TRUE(company1.prompt.questions.empty()) << "nothing offers to continue or delete the other voucher";
    ASSERT_FALSE(company1.prompt.messages.empty());
    EXPECT_NE(company1.prompt.messages.back().find(books2.name()), std::string::npos) << company1.prompt.messages.back();
    EXPECT_FALSE(company1.entry->isVoucherOpen());

    // Neither posting nor deleting reaches across.
    const VoucherCopies copies1{books1.name(), work.name()};
    // Both transfer directions report OtherOwner. The counts that follow show that the 38 book
    // lines and company 2's 2 working lines are unchanged and that the working header still names
    // books2.
    EXPECT_EQ(writeVoucherToBooks(company1.fin, copies1, 1, {.removeWorkingCopy = true}).outcome,
              TransferOutcome::OtherOwner);
    EXPECT_EQ(copyVoucherToWorking(company1.fin, copies1, 1), TransferOutcome::OtherOwner);
    EXPECT_EQ(count("select count(*) from " + books1.name() + ".konnal where nalogid=1"), 38);
    EXPECT_EQ(count("select count(*) from " + work.name() + ".konnal where nalogid=1"), 2);
    EXPECT_EQ(count("select count(*) from " + work.name() + ".nalog where id=1 and knjige='" + books2.name() + "'"), 1);

    // A new voucher of company 1 collides neither with the working copy nor with its books.
    const long long id = company1.open(7);
    EXPECT_EQ(id, 2);
    ASSERT_TRUE(company1.entry->Auriraj1Click().ok());
    EXPECT_EQ(count("select count(*) from " + books1.name() + ".konnal where nalogid=2"), 2);
    EXPECT_EQ(count("select count(*) from " + books1.name() + ".konnal where nalogid=1"), 38);
    EXPECT_EQ(count("select count(*) from " + work.name() + ".konnal where nalogid=1"), 2);
}

// Two children each open and post 20 vouchers, then correct every one they posted. Their amounts
// 1001…1020 and 2001…2020 keep the two stations' vouchers apart.
TEST_F(Workstations, PostingAndCorrectingAtTheSameMomentNeverFail) {
    constexpr int kRounds = 20;
    const std::array<int, 2> failed = test::runTwoAtOnce([&](size_t index) {
        Workstation station(work.name(), pr.name(), books1.name());
        int failures = 0;
        std::vector<long long> posted;
        for (int round = 0; round < kRounds; ++round) {
            const long long id = station.open((index + 1) * 1000 + round + 1);
            if (id == 0 || !station.entry->Auriraj1Click().ok()) ++failures;
            else posted.push_back(id);
        }
        for (long long id : posted)
            if (!station.correct(id)) ++failures;
        if (failures) station.reportMessages();
        return failures;
    });
    EXPECT_EQ(failed[0], 0);
    EXPECT_EQ(failed[1], 0);

    const std::string books = books1.name();
    EXPECT_EQ(count("select count(*) from " + books + ".nalog"), 2 * kRounds) << "every voucher is in the books once";
    EXPECT_EQ(count("select count(*) from " + books + ".nalog where opis='ispravljen'"), 2 * kRounds);
    // Counts the vouchers that have exactly two lines with equal debit and credit sums.
    EXPECT_EQ(count("select count(*) from (select nalogid from " + books + ".konnal group by nalogid having count(*)=2"
                    " and sum(duguje)=sum(potrazuje)) v"),
              2 * kRounds) << "each with its two lines";
    EXPECT_EQ(count("select count(distinct oznaka) from " + books + ".nalog"), 2 * kRounds) << "every number once";
    // The left join finds lines whose voucher header is missing.
    EXPECT_EQ(count("select count(*) from " + books + ".konnal k left join " + books + ".nalog n on n.id=k.nalogid"
                    " where n.id is null"),
              0);
    EXPECT_EQ(count("select count(*) from " + work.name() + ".nalog"), 0) << "nothing is left in preparation";
}

// Six workstations post small new vouchers as fast as they can: every voucher each was told is posted is in
// the books once with its lines. Ids once went twice to two of them, and the later posting replaced the
// earlier voucher.
TEST_F(Workstations, SixWorkstationsPostingAtOnceLoseNoVoucher) {
    constexpr size_t kStations = 6;
    constexpr int kVouchers = 100;
    const std::vector<int> failed = test::runAtOnce(kStations, [&](size_t index) {
        Workstation station(work.name(), pr.name(), books1.name());
        int failures = 0;
        for (int round = 0; round < kVouchers; ++round) {
            // The amount tells whose voucher it is: workstation 1 posts 1001, 1002, …
            const double amount = static_cast<double>((index + 1) * 1000 + round + 1);
            if (station.open(amount) == 0 || !station.entry->Auriraj1Click().ok()) ++failures;
        }
        // The only message a station may be shown is one containing this phrase. Any other message
        // counts as a failure.
        for (const std::string& message : station.prompt.messages)
            if (message.find(" je u međuvremenu dobio drugi nalog; ") == std::string::npos) ++failures;
        if (failures) station.reportMessages();
        return failures;
    });
    EXPECT_EQ(failed, std::vector<int>(kStations, 0)) << "no workstation was refused or shown an error";

    const std::string books = books1.name();
    const long long posted = static_cast<long long>(kStations) * kVouchers;
    EXPECT_EQ(count("select count(*) from " + books + ".nalog"), posted);
    // Amounts are unique, so 600 distinct totals mean no voucher replaced another.
    EXPECT_EQ(count("select count(distinct ukdug) from " + books + ".nalog"), posted) << "each voucher once";
    // Each line carries the full amount on one side, so each voucher needs exactly two lines whose
    // debit plus credit equals its total.
    EXPECT_EQ(count("select count(*) from " + books + ".nalog n where ukdug=ukpot and 2=(select count(*) from " +
                    books + ".konnal k where k.nalogid=n.id and k.duguje+k.potrazuje=n.ukdug)"),
              posted) << "each with its own two lines";
    // 600 vouchers of two lines each give 1200 lines, so no voucher has stray extra lines.
    EXPECT_EQ(count("select count(*) from " + books + ".konnal"), 2 * posted);
    EXPECT_EQ(count("select count(*) from " + work.name() + ".nalog"), 0) << "nothing is left in preparation";
}

}  // namespace
