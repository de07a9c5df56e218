/*
 * Builds a demo company with createDemoCompany and checks its bank statements from start to
 * finish: the two it already has in the catalogue, the one imported from the statement file it
 * writes, and the posting of all three through one voucher. Each test takes a fresh company id
 * from uniqueCompanyId, so counts filtered by fid see only that company's rows. The posting test
 * connects a working database and opens its lookup tables before VoucherEntry is built. It calls
 * startVoucher before kontirajizvodebanke1Click, and only then posts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "autopost/bank/statement_import.h"
#include "autopost/bank/statement_posting.h"
#include "data/catalogue/roles.h"
#include "data/db/dataset.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"
#include "lifecycle/demo/demo_bank.h"
#include "lifecycle/demo/demo_books.h"
#include "test_catalogue.h"
#include "util/dates.h"
#include "util/sqltext.h"

namespace tarvo::test {
namespace {

// A fixed year keeps the first test's dates and counts stable; the second test uses the running
// year instead.
constexpr int kYear = 2024;

// Returns the first value of the result as an integer; it serves both the count(*) checks and the
// cents difference of the balance check.
long long count(db::Connection& connection, const std::string& sql) { return connection.scalar(sql).asInt(); }

// The demo company's statements: two wait in the catalogue, the third is imported from its camt.053 file, and
// all three are posted from a voucher into the books.
TEST(DemoBankStatements, AreImportedPostedAndBalanced) {
    TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    DemoOptions options;
    options.fid = uniqueCompanyId();
    options.godina = kYear;
    options.vouchers = 20;
    const DemoCompanyReport demo = createDemoCompany(catalogue.dm, options);
    ASSERT_TRUE(demo.ok()) << demo.report.failures.front();
    EXPECT_EQ(demo.bankStatements, 2);
    // The import below reads this file, so a missing file would only show up later as an import
    // failure.
    ASSERT_TRUE(std::filesystem::exists(demo.bankStatementFile));

    db::Connection& connection = catalogue.connection();
    const std::string ex = catalogue.names.ex;
    bank::ImportTarget target;
    target.ex = ex;
    target.fid = options.fid;
    target.racun = demo::kDemoBankAccount;
    // Imports the written statement into the catalogue for this company's demo account. Exactly
    // one new statement is expected, and exactly one counterparty that could not be matched.
    const bank::ImportReport imported = bank::importStatementFile(connection, target, demo.bankStatementFile);
    EXPECT_EQ(imported.izvodIds.size(), 1u);
    ASSERT_EQ(imported.unknown.size(), 1u);
    EXPECT_EQ(imported.unknown[0].naziv, "Fizičko lice 243");
    // A shared from-and-where clause that reaches each transaction through its statement and
    // account up to the company, so the counts cover the transactions of all three statements of
    // this company.
    const std::string ofCompany = " from " + ex + ".transakcija t join " + ex + ".izvod i on i.id=t.izvod_id join " + ex +
                                  ".racunfirma r on r.id=i.racunfirma_id where r.fid=" + std::to_string(options.fid);
    EXPECT_EQ(count(connection, "select count(*)" + ofCompany), 17);
    // Of the 17 transactions, 9 carry a partner dictionary link; the others, including the unknown
    // counterparty, stay without one.
    EXPECT_EQ(count(connection, "select count(*)" + ofCompany + " and t.rjecnik_partnera_id is not null"), 9);

    ScriptedPrompt prompt;
    TDMlokalni working(prompt, catalogue.names.work);
    // The working database must be connected before its tables are opened further down.
    ASSERT_TRUE(working.srediKonekciju(serverParams()));
    const std::string fin = demo.finDatabase;
    // A separate connection for the demo's finance and sales databases, used by the lookup
    // datasets and by VoucherEntry.
    db::Connection books(serverParams());
    db::Dataset konto = db::Dataset::query(books, "select * from " + fin + ".konto");
    db::Dataset partner = db::Dataset::query(books, "select * from " + demo.prDatabase + ".partner");
    db::Dataset vrstanal = db::Dataset::query(books, "select * from " + fin + ".vrstanal");
    // The datasets are opened before they are handed to setLookupTables, and otvoriTabele follows
    // only after that.
    konto.open();
    partner.open();
    vrstanal.open();
    working.setLookupTables(konto, partner, vrstanal);
    working.otvoriTabele();
    VoucherEntry entry(working, books, BooksNames{fin, demo.prDatabase, "", ""}, kYear, JournalSettings{}, prompt);
    NewVoucher voucher;
    voucher.vnalid = 6;
    // The voucher is dated on the last day of kYear, so every statement of that year falls on or
    // before it.
    voucher.datum = Date{std::chrono::year(kYear), std::chrono::December, std::chrono::day(31)};
    ASSERT_TRUE(entry.startVoucher(voucher).ok());
    const bank::BankPostingContext context{books, ex, options.fid, kYear, fin, catalogue.names.work, false};
    ASSERT_TRUE(bank::kontirajizvodebanke1Click(entry, context, prompt).ok());
    // The debit and credit totals must already match as displayed text before anything is posted.
    EXPECT_EQ(entry.ukdugText(), entry.ukpotText());
    // The id is read before post and is then used to filter the posting lines in the queries
    // below.
    const long long id = *entry.voucherId();
    ASSERT_TRUE(entry.post().ok());

    // After posting, all three statements of the catalogue carry the posted status.
    EXPECT_EQ(count(connection, "select count(*) from " + ex + ".izvod where status=\"proknjizen\""), 3);
    // The voucher's lines from source 99 refer to three distinct documents, one for each
    // statement.
    EXPECT_EQ(count(connection, "select count(distinct idokid) from " + fin + ".konnal where fpogidokid=99 and nalogid=" +
                                    std::to_string(id)), 3);
    // Both sums are rounded to cents before they are subtracted, so floating-point residue cannot
    // make a balanced voucher look unbalanced.
    EXPECT_EQ(count(connection, "select round(sum(duguje)*100)-round(sum(potrazuje)*100) from " + fin +
                                    ".konnal where nalogid=" + std::to_string(id)), 0);
    // The left join leaves c.id null for any line whose account is not in the chart; there must be
    // none.
    EXPECT_EQ(count(connection, "select count(*) from " + fin + ".konnal k left join " + fin +
                                    ".konto c on c.id=k.kontoid where c.id is null and k.nalogid=" + std::to_string(id)),
              0) << "accounts of the chart";
}

// In the year that is running, the statements end today at the latest.
TEST(DemoBankStatements, AreNotDatedAfterToday) {
    TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    DemoOptions options;
    options.fid = uniqueCompanyId();
    // With the running year, the bound of today actually limits the generated dates; a past year
    // would pass trivially.
    options.godina = static_cast<int>(today().year());
    options.vouchers = 20;
    const DemoCompanyReport demo = createDemoCompany(catalogue.dm, options);
    ASSERT_TRUE(demo.ok()) << demo.report.failures.front();
    db::Connection& connection = catalogue.connection();
    const std::string ex = catalogue.names.ex;
    // Even before the import, none of the catalogue's statements for this company is dated after
    // today.
    EXPECT_EQ(count(connection, "select count(*) from " + ex + ".izvod i join " + ex +
                                    ".racunfirma r on r.id=i.racunfirma_id where r.fid=" + std::to_string(options.fid) +
                                    " and i.datum>" + sqlDateLiteral(today())),
              0);
    bank::ImportTarget target;
    target.ex = ex;
    target.fid = options.fid;
    target.racun = demo::kDemoBankAccount;
    ASSERT_EQ(bank::importStatementFile(connection, target, demo.bankStatementFile).izvodIds.size(), 1u);
    // BETWEEN includes both ends, so the window covers today and the two days before it, and all
    // three statements must fall inside it.
    EXPECT_EQ(count(connection, "select count(*) from " + ex + ".izvod i join " + ex +
                                    ".racunfirma r on r.id=i.racunfirma_id where r.fid=" + std::to_string(options.fid) +
                                    " and i.datum between " + sqlDateLiteral(today()) + " - interval 2 day and " +
                                    sqlDateLiteral(today())),
              3);
}

}  // namespace
}  // namespace tarvo::test
