/*
 * Exercises TransferTables end to end. The fixture exports the source company year's finance
 * vouchers, with partners and accounts, to a file. It then drops the archive databases and loads
 * the file back through a TransferTables built for the target company year. Each test calls
 * primiUFirmu on a fresh TransferTables from in(), passing a TransferImport that names the tables
 * to merge, the supplementary tables and an optional voucher type. The resulting target tables are
 * checked by counts, by row-by-row joins against the source, or by CHECKSUM TABLE. The partner
 * callback sees, and may change, the partner mapping before the merge writes anything.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "archive_fixture.h"
#include "lifecycle/transfer/transfer_tables.h"
#include "util/strings.h"

using namespace tarvo;

namespace {

// Returns the first column of the query's single row as an integer; it serves for counts, minimums
// and maximums alike.
long long count(db::Connection& c, const std::string& sql) { return c.scalar(sql).asInt(); }

// CHECKSUM TABLE yields one row of table name and checksum; column 1 is the checksum, which equal
// contents share.
std::string checksum(db::Connection& c, const std::string& table) {
    return c.query("checksum table " + table).at(0, 1).asString();
}

// The source company year exports its finance vouchers; a second company year (another seed, other
// partners) receives the file.
struct TransferFixture {
    // A second demo company year is generated under the fixture firm's id for 2023, with seed 77
    // and 60 vouchers. Generator failures are reported without stopping the test.
    TransferFixture() {
        DemoOptions options;
        options.fid = f.firma.id;
        options.godina = 2023;
        options.seed = 77;
        options.vouchers = 60;
        const DemoCompanyReport second = createDemoCompany(f.catalogue.dm, options);
        for (const std::string& failure : second.report.failures) ADD_FAILURE() << failure;
        target = TFirma(f.firma.id, f.firma.naziv, 2023);
        // Called before the target's db_fin and db_pr are read by the tests.
        f.catalogue.dm.GetBazeFirme(target);
        // file is the path the export writes to; the first test checks its name.
        file = TransferTables(f.catalogue.dm, f.firma, TransferKind::FinNalozi, f.archiveDbs).transferFile(f.folder);
    }

    void exportAndLoad() {
        TransferTables out(f.catalogue.dm, f.firma, TransferKind::FinNalozi, f.archiveDbs);
        const TransferReport exported = out.prenesiUFajl({"nalog", "konnal", "partner", "konto"}, file);
        for (const std::string& error : exported.errors) ADD_FAILURE() << error;
        // The receiving office has none of the sender's archive tables.
        db::Connection& c = f.catalogue.connection();
        // With both archive databases dropped, preuzmiIzFajla must recreate every table from the
        // file alone. The expected list is the four exported tables in export order.
        for (const std::string* x : {&f.archiveDbs.pr, &f.archiveDbs.fin}) c.execute("drop database if exists `" + *x + "`");
        EXPECT_EQ(in().preuzmiIzFajla(file), (std::vector<std::string>{"nalog", "konnal", "partner", "konto"}));
    }

    // Builds a new TransferTables for the target on every call, so nothing is carried from one
    // import into the next.
    TransferTables in() { return TransferTables(f.catalogue.dm, target, TransferKind::FinNalozi, f.archiveDbs); }

    test::ArchiveFixture f;
    TFirma target;
    std::filesystem::path file;
};

}  // namespace

TEST(TransferTables, VouchersOfOneTypeMoveWithShiftedIdsMappedPartnersAndMissingAccounts) {
    TransferFixture t;
    ASSERT_TRUE(t.f.demo.ok());
    db::Connection& c = t.f.catalogue.connection();
    const std::string srcFin = t.f.firma.db_fin, srcPr = t.f.firma.db_pr;
    const std::string dstFin = t.target.db_fin, dstPr = t.target.db_pr;
    // The file name carries the firm id and the firm name passed through safeIdentifier.
    EXPECT_EQ(t.file.filename().string(), "prenos_FINnalozi_f" + std::to_string(t.f.firma.id) + "_" +
                                              safeIdentifier(t.f.firma.naziv) + ".sql");
    // A partner of the sender's bank statements is partner 5 of the receiver (same identification number);
    // a line uses an account the receiver's chart lacks, with a code that reads as a number.
    const long long shared = count(c, "select min(k.partnerid) from " + srcFin + ".konnal k join " + srcFin +
                                      ".nalog n on n.id=k.nalogid where n.vnalid=6 and k.partnerid<>0");
    ASSERT_GT(shared, 0);
    // Copying that partner's identbroj onto receiver partner 5 makes the two match by
    // identification number. The mapping must then report the pair as "prepoznata" with pidnew 5.
    c.execute("update " + dstPr + ".partner d join " + srcPr + ".partner s on s.id=" + std::to_string(shared) +
              " set d.identbroj=s.identbroj where d.id=5");
    // The double quotes in the name must come through the export file unchanged, as checked near
    // the end.
    c.execute("insert into " + srcFin + ".konto(id,naziv) values ('01200','Nova konta \"A\"')");
    // MySQL refuses a subquery on the table being updated, so the inner select reads konnal
    // through a derived table. The first type 6 line is moved to account 01200.
    c.execute("update " + srcFin + ".konnal set kontoid='01200' where id=(select min(k.id) from (select * from " + srcFin +
              ".konnal) k join " + srcFin + ".nalog n on n.id=k.nalogid where n.vnalid=6)");
    ASSERT_EQ(count(c, "select count(*) from " + dstFin + ".konto where id='01200'"), 0);

    t.exportAndLoad();
    // Fingerprint of the receiver's other voucher types: count, total debit in whole cents
    // (rounded against float noise) and the sorted id list. It is compared after the merge to show
    // those vouchers are untouched.
    const std::string others = "select count(*),sum(round(ukdug*100)),group_concat(id order by id) from " + dstFin + ".nalog where vnalid<>6";
    const db::ResultSet othersBefore = c.query(others);
    const long long next = count(c, "select max(id)+1 from " + dstFin + ".nalog where vnalid<>6");
    // The offset moves source ids past the receiver's own non-type-6 vouchers. For example, with a
    // highest other id of 40 and a lowest source id of 1, next is 41 and source voucher 7 lands at
    // 47.
    const long long offset = next - count(c, "select min(id) from " + srcFin + ".nalog");
    const long long vouchers = count(c, "select count(*) from " + srcFin + ".nalog where vnalid=6");
    const long long lines = count(c, "select count(*) from " + srcFin + ".konnal where nalogid in (select id from " + srcFin +
                                     ".nalog where vnalid=6)");
    ASSERT_GT(vouchers, 2);

    // Merges headers and lines, supplemented by partners and accounts, limited to voucher type 6.
    TransferImport import{{"nalog", "konnal"}, {"partner", "konto"}, false, false, 6};
    std::vector<PartnerMapping> reviewed;
    // The callback receives the partner mapping before the merge; copying it keeps it for the
    // checks below.
    const TransferReport r = t.in().primiUFirmu(import, [&](std::vector<PartnerMapping>& m) { reviewed = m; });
    for (const std::string& error : r.errors) ADD_FAILURE() << error;

    const auto recognised =
        std::find_if(reviewed.begin(), reviewed.end(), [&](const PartnerMapping& m) { return m.pidold == shared; });
    ASSERT_NE(recognised, reviewed.end());
    EXPECT_EQ(recognised->pidnew, 5);
    EXPECT_EQ(recognised->status, "prepoznata");
    EXPECT_EQ(recognised->oldName, c.scalar("select naziv from " + srcPr + ".partner where id=" + std::to_string(shared)).asString());
    EXPECT_EQ(recognised->newName, c.scalar("select naziv from " + dstPr + ".partner where id=5").asString());
    // A partner with no counterpart in the receiver is opened as "novootvorena" with an id above
    // 40.
    EXPECT_TRUE(std::any_of(reviewed.begin(), reviewed.end(), [](const PartnerMapping& m) {
        return m.status == "novootvorena" && m.pidnew > 40;
    })) << "partners the receiver lacks are added";

    // Headers row by row at their shifted ids; the other types as they were.
    EXPECT_EQ(count(c, "select count(*) from " + dstFin + ".nalog where vnalid=6"), vouchers);
    // <=> is MySQL's null-safe equality, so headers whose oznaka, opis or datum is NULL on both
    // sides still count as matching.
    EXPECT_EQ(count(c, "select count(*) from " + srcFin + ".nalog s join " + dstFin + ".nalog d on d.id=s.id+" +
                       std::to_string(offset) + " and d.vnalid=s.vnalid and d.oznaka<=>s.oznaka and d.opis<=>s.opis and "
                       "d.datum<=>s.datum and d.ukdug=s.ukdug and d.ukpot=s.ukpot where s.vnalid=6"), vouchers);
    EXPECT_EQ(c.query(others).rows(), othersBefore.rows());
    // Lines row by row: same content, partners the same by identification number or name.
    EXPECT_EQ(count(c, "select count(*) from " + dstFin + ".konnal where nalogid in (select id from " + dstFin +
                       ".nalog where vnalid=6)"), lines);
    // The left joins keep lines without a partner. AND binds tighter than OR, so a line matches
    // when both sides have partner 0, or when their partners share identbroj or name.
    EXPECT_EQ(count(c, "select count(*) from " + srcFin + ".konnal s join " + dstFin + ".konnal d on d.nalogid=s.nalogid+" +
                       std::to_string(offset) + " and d.rbr=s.rbr and d.kontoid=s.kontoid and d.duguje=s.duguje and "
                       "d.potrazuje=s.potrazuje and d.opis<=>s.opis and d.datum<=>s.datum "
                       "left join " + srcPr + ".partner sp on sp.id=s.partnerid left join " + dstPr +
                       ".partner dp on dp.id=d.partnerid "
                       "where s.nalogid in (select id from " + srcFin + ".nalog where vnalid=6) and "
                       "(s.partnerid=0 and d.partnerid=0 or sp.identbroj=dp.identbroj or sp.naziv=dp.naziv)"), lines);
    EXPECT_EQ(count(c, "select count(*) from " + dstFin + ".konto where id='01200' and naziv='Nova konta \"A\"'"), 1);
    // Compared as a number, '01200' would equal 1200. The receiver's '1200' count staying as in
    // the source shows the code was kept as text.
    EXPECT_EQ(count(c, "select count(*) from " + dstFin + ".konto where id='1200'"),
              count(c, "select count(*) from " + srcFin + ".konto where id='1200'")) << "no account added by number";

    // The same type again replaces what the first import brought.
    const TransferReport again = t.in().primiUFirmu(import);
    EXPECT_TRUE(again.ok());
    // The counts equal the source's, not twice them.
    EXPECT_EQ(count(c, "select count(*) from " + dstFin + ".nalog where vnalid=6"), vouchers);
    EXPECT_EQ(count(c, "select count(*) from " + dstFin + ".konnal where nalogid in (select id from " + dstFin +
                       ".nalog where vnalid=6)"), lines);
}

TEST(TransferTables, AFileLackingAColumnLeavesTheTargetTableIntactAndSaysSo) {
    TransferFixture t;
    ASSERT_TRUE(t.f.demo.ok());
    db::Connection& c = t.f.catalogue.connection();
    t.exportAndLoad();
    // The archived konto loses its naziv column, so the file's account table no longer fits the
    // target's.
    c.execute("alter table `" + t.f.archiveDbs.fin + "`.konto drop column naziv");
    const std::string before = checksum(c, t.target.db_fin + ".konto");
    const std::string vouchersBefore = checksum(c, t.target.db_fin + ".nalog");

    // Accounts only, all voucher types. Exactly one error is expected, and konto's checksum must
    // not change.
    TransferImport import{{}, {"konto"}, false, true, std::nullopt};
    const TransferReport r = t.in().primiUFirmu(import);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("nije preuzeta i ostala je kakva je bila"), std::string::npos) << r.errors[0];
    EXPECT_EQ(checksum(c, t.target.db_fin + ".konto"), before);

    // A voucher type the file does not carry deletes nothing.
    TransferImport absent{{"nalog", "konnal"}, {}, false, false, 999};
    // Voucher 3 of the target is given type 999, so a delete of that type would change the
    // checksum. The last check shows this update did change the table, which keeps the equality
    // after the failed import from being trivially true.
    c.execute("update " + t.target.db_fin + ".nalog set vnalid=999 where id=3");
    const std::string marked = checksum(c, t.target.db_fin + ".nalog");
    EXPECT_FALSE(t.in().primiUFirmu(absent).ok());
    EXPECT_EQ(checksum(c, t.target.db_fin + ".nalog"), marked);
    EXPECT_NE(marked, vouchersBefore);
}

// The lines of the file cannot be taken: the headers stay as they were too. Headers once came in alone,
// every voucher without a line.
TEST(TransferTables, VoucherHeadersAndLinesAreTakenTogetherOrNotAtAll) {
    TransferFixture t;
    ASSERT_TRUE(t.f.demo.ok());
    db::Connection& c = t.f.catalogue.connection();
    t.exportAndLoad();
    // Dropping kontoid from the archived lines makes only the line table unusable; the headers,
    // though loadable, must not be taken without them.
    c.execute("alter table `" + t.f.archiveDbs.fin + "`.konnal drop column kontoid");
    const std::string headers = checksum(c, t.target.db_fin + ".nalog");
    const std::string lines = checksum(c, t.target.db_fin + ".konnal");

    TransferImport import{{"nalog", "konnal"}, {}, false, false, std::nullopt};
    const TransferReport r = t.in().primiUFirmu(import);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("nisu preuzete i ostale su kakve su bile"), std::string::npos) << r.errors[0];
    // done lists what was taken; it is empty because neither table went in.
    EXPECT_TRUE(r.done.empty());
    EXPECT_EQ(checksum(c, t.target.db_fin + ".nalog"), headers);
    EXPECT_EQ(checksum(c, t.target.db_fin + ".konnal"), lines);
}

TEST(TransferTables, ANewPartnerIdTheCompanyLacksStopsTheMerge) {
    TransferFixture t;
    ASSERT_TRUE(t.f.demo.ok());
    db::Connection& c = t.f.catalogue.connection();
    t.exportAndLoad();
    TransferImport import{{"nalog", "konnal"}, {"partner"}, false, false, 6};
    // Pointing the last mapping at an id the receiver's partners lack must abort the merge. A
    // fatal assertion inside the lambda only returns from the lambda.
    const TransferReport r = t.in().primiUFirmu(import, [](std::vector<PartnerMapping>& m) {
        ASSERT_FALSE(m.empty());
        m.back().pidnew = 987654;
    });
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.errors.back().find("partner s ID 987654 ne postoji"), std::string::npos) << r.errors.back();
    // No line reached konnal with that partner id.
    EXPECT_EQ(count(c, "select count(*) from " + t.target.db_fin + ".konnal where partnerid=987654"), 0);
}

TEST(TransferTables, WholeTablesAreReplacedWhenAllTypesAreTaken) {
    TransferFixture t;
    ASSERT_TRUE(t.f.demo.ok());
    db::Connection& c = t.f.catalogue.connection();
    t.exportAndLoad();
    // No voucher type is given, so nalog, konnal and konto are replaced whole and their checksums
    // match the source's.
    TransferImport import{{"nalog", "konnal"}, {"konto"}, false, true, std::nullopt};
    const TransferReport r = t.in().primiUFirmu(import);
    for (const std::string& error : r.errors) ADD_FAILURE() << error;
    for (const char* table : {"nalog", "konnal", "konto"})
        EXPECT_EQ(checksum(c, t.target.db_fin + "." + table), checksum(c, t.f.firma.db_fin + "." + table)) << table;
    // vrsteNaloga reads the voucher types; the first is id 1 with the text shown.
    const std::vector<VoucherType> types = t.in().vrsteNaloga();
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front().id, 1);
    EXPECT_EQ(types.front().text, "PS/001 - početno stanje");
}
