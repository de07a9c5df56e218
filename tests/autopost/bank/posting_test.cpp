/*
 * Tests for the two posting commands. kontirajizvodebanke1Click posts waiting bank statements as
 * lines of the open voucher in the working copy. preispitajstatuseizvodabanke1Click puts
 * statements marked posted but without any line back to waiting. BankPosting joins
 * JournalFixture's connection, entry, prompt and schemas with a BankCatalogue, and context() hands
 * both to the commands. Statements either come from the fixture import or are inserted straight
 * into the catalogue by statement(). After a command runs, the tests read statuses, the prompt's
 * messages and the konnal rows of the working copy or of the books.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "autopost/bank/statement_posting.h"
#include "bank_fixture.h"
#include "journal_fixture.h"

namespace tarvo::test {
namespace {

class BankPosting : public JournalFixture {
protected:
    // The last field is the archived flag, false here; one test flips it to show both commands
    // refuse archived data.
    bank::BankPostingContext context() {
        return {fin, bank.exDb.name(), BankCatalogue::kFid, kYear, books(), work(), false};
    }

    // Reads the status through the fin connection by qualifying the table with the catalogue
    // schema's name.
    std::string status(long long id) {
        return fin.scalar("select status from " + bank.exDb.name() + ".izvod where id=" + std::to_string(id)).asString();
    }

    bool said(const std::string& text) {
        return std::find(prompt.messages.begin(), prompt.messages.end(), text) != prompt.messages.end();
    }

    // A statement written straight into the catalogue, with one transaction of money in.
    long long statement(int fid, const std::string& datum, const std::string& status, double amount) {
        fin.execute("insert into " + bank.exDb.name() + ".racunfirma (fid, banka, racun) values (" + std::to_string(fid) +
                    ",'Banka','R" + std::to_string(fid) + "')");
        const std::string account = std::to_string(fin.lastInsertId());
        fin.execute("insert into " + bank.exDb.name() + ".izvod (datum, status, racunfirma_id, vlasnik, godina) values ('" +
                    datum + "','" + status + "'," + account + ",'7 Test','" + datum.substr(0, 4) + "')");
        const long long id = static_cast<long long>(fin.lastInsertId());
        fin.execute("insert into " + bank.exDb.name() + ".transakcija (izvod_id, datum, duguje) values (" +
                    std::to_string(id) + ",'" + datum + "'," + std::to_string(amount) + ")");
        return id;
    }

    BankCatalogue bank;
};

struct Line {
    std::string kontoid;
    long long partnerid;
    double duguje;
    double potrazuje;
};

// The imported fixture, posted into a newly opened voucher, must give exactly the eleven lines
// worked out below.
TEST_F(BankPosting, TheFixtureStatementGivesTheLinesWorkedOutByHand) {
    const long long izvod = bank.importFixture().izvodIds.at(0);
    const long long voucher = openVoucher(6, {});
    const EntryResult result = bank::kontirajizvodebanke1Click(*entry, context(), prompt);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_TRUE(said("Ukupno izvoda:1"));
    EXPECT_TRUE(said("Ukupno transakcija:4"));

    // In 1200 (Alfa) + 350.50 (unknown) = 1550.50; out 12.30 (fee) + 1000 (tax, 60/40 on 4520/4521) = 1012.30.
    const std::vector<Line> expected{
        {"2000", 0, 1550.50, 0}, {"2000", 0, 0, 1012.30}, {"2100", 1, 0, 1200},  {"2009", 0, 0, 350.50},
        {"5530", 0, 12.30, 0},   {"4520", 0, 600, 0},     {"4520", 0, 0, 600},   {"4521", 0, 0, 400},
        {"4521", 0, 400, 0},     {"5202", 0, 600, 0},     {"5203", 0, 400, 0},
    };
    const db::ResultSet lines = rows("select rbr, kontoid, partnerid, duguje, potrazuje, dokument, opis, datum, fpogidokid,"
                                     " idokid from " + work() + ".konnal where nalogid=" + std::to_string(voucher) +
                                     " order by rbr");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines.at(i, "rbr").asInt(), static_cast<long long>(i + 1));
        EXPECT_EQ(lines.at(i, "kontoid").asString(), expected[i].kontoid) << i;
        EXPECT_EQ(lines.at(i, "partnerid").asInt(), expected[i].partnerid) << i;
        EXPECT_DOUBLE_EQ(lines.at(i, "duguje").asDouble(), expected[i].duguje) << i;
        EXPECT_DOUBLE_EQ(lines.at(i, "potrazuje").asDouble(), expected[i].potrazuje) << i;
        // Every line carries the statement number "15", the bank's description, the statement
        // date, and fpogidokid 99 with idokid equal to the statement id. The re-examination test
        // finds lines by these last two.
        EXPECT_EQ(lines.at(i, "dokument").asString(), "15");
        EXPECT_EQ(lines.at(i, "opis").asString(), "AOP:izvod UNICREDIT BANK");
        EXPECT_EQ(lines.at(i, "datum").asString(), "2024-03-15");
        EXPECT_EQ(lines.at(i, "fpogidokid").asInt(), 99);
        EXPECT_EQ(lines.at(i, "idokid").asInt(), izvod);
    }
    // After the lines are added, the statement is marked posted, the voucher balances and the
    // entry is left in Laviranje mode.
    EXPECT_EQ(status(izvod), "proknjizen");
    EXPECT_EQ(entry->ukdugText(), entry->ukpotText());
    EXPECT_EQ(entry->mode(), EntryMode::Laviranje);

    // Posting the voucher moves all 11 lines into the books' konnal, still tied to the statement,
    // and keeps the books balanced to the cent.
    ASSERT_TRUE(entry->post().ok());
    EXPECT_EQ(count("select count(*) from konnal where fpogidokid=99 and idokid=" + std::to_string(izvod)), 11);
    EXPECT_EQ(count("select round(sum(duguje)*100) - round(sum(potrazuje)*100) from konnal"), 0);
}

// Five statements are all marked posted. Only "lost" has no line in the books or in the working
// copy, and it is the only one reset. Statements of another company or another year are left alone
// even though they have no lines.
TEST_F(BankPosting, ReExaminationResetsExactlyTheStatementsWithoutLines) {
    const long long inBooks = statement(BankCatalogue::kFid, "2024-02-01", "proknjizen", 10);
    const long long inWorkingCopy = statement(BankCatalogue::kFid, "2024-02-02", "proknjizen", 20);
    const long long lost = statement(BankCatalogue::kFid, "2024-02-03", "proknjizen", 30);
    const long long otherCompany = statement(BankCatalogue::kFid + 1, "2024-02-04", "proknjizen", 40);
    const long long otherYear = statement(BankCatalogue::kFid, "2023-12-30", "proknjizen", 50);
    // A books line with a null idokid sits beside the real one, and "lost" is still found.
    fin.execute("insert into konnal (nalogid, rbr, kontoid, partnerid, fpogidokid, idokid) values (1,1,'2000',0,99," +
                std::to_string(inBooks) + "),(1,2,'2000',0,99,null)");
    fin.execute("insert into " + work() + ".konnal (nalogid, rbr, kontoid, partnerid, fpogidokid, idokid) values "
                "(77,1,'2000',0,99," + std::to_string(inWorkingCopy) + ")");

    ASSERT_TRUE(bank::preispitajstatuseizvodabanke1Click(context(), prompt).ok());
    EXPECT_TRUE(said("Operacija je izvršena. Provjerite sada da li ima neobrađenih izvoda banke."));
    EXPECT_EQ(status(inBooks), "proknjizen");
    EXPECT_EQ(status(inWorkingCopy), "proknjizen");
    EXPECT_EQ(status(lost), "ceka na obradu");
    EXPECT_EQ(status(otherCompany), "proknjizen");
    EXPECT_EQ(status(otherYear), "proknjizen");
}

// The statement dated in 2023 stays waiting and is named in the message. The 2024 statement is
// posted as two lines, one on the bank and one on the counter account.
TEST_F(BankPosting, AStatementOutsideTheBusinessYearWaitsAndIsListed) {
    const long long old = statement(BankCatalogue::kFid, "2023-12-29", "ceka na obradu", 15);
    const long long current = statement(BankCatalogue::kFid, "2024-01-05", "ceka na obradu", 25);
    const long long voucher = openVoucher(6, {});
    ASSERT_TRUE(bank::kontirajizvodebanke1Click(*entry, context(), prompt).ok());
    EXPECT_EQ(status(old), "ceka na obradu");
    EXPECT_EQ(status(current), "proknjizen");
    EXPECT_TRUE(said("Izvodi koji ne pripadaju tekućoj poslovnoj godini nisu kontirani:\nizvod 7 (29.12.2023, Banka)"));
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(voucher)), 2);
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where idokid=" + std::to_string(old)), 0);
}

// A statement with its only transaction deleted is marked posted without adding a line.
TEST_F(BankPosting, AStatementWithoutTransactionsGetsNoLineAndIsMarkedPosted) {
    const long long empty = statement(BankCatalogue::kFid, "2024-01-05", "ceka na obradu", 0);
    fin.execute("delete from " + bank.exDb.name() + ".transakcija where izvod_id=" + std::to_string(empty));
    const long long voucher = openVoucher(6, {});
    ASSERT_TRUE(bank::kontirajizvodebanke1Click(*entry, context(), prompt).ok());
    EXPECT_TRUE(said("Ukupno transakcija:0"));
    EXPECT_EQ(status(empty), "proknjizen");
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(voucher)), 0);
}

// The fixture statement fails on one of its lines, so none of its lines stay and it keeps waiting.
// The 2024-01-05 statement, posted earlier by date, keeps its two lines and its status.
TEST_F(BankPosting, AStatementWithARefusedLineLeavesNoLineAndKeepsWaiting) {
    const long long izvod = bank.importFixture().izvodIds.at(0);
    const long long other = statement(BankCatalogue::kFid, "2024-01-05", "ceka na obradu", 25);
    // The working copy refuses every line on 4521.
    fin.execute("create trigger " + work() + ".refuse_4521 before insert on " + work() +
                ".konnal for each row set new.nalogid = if(new.kontoid='4521', null, new.nalogid)");
    const long long voucher = openVoucher(6, {});
    const EntryResult result = bank::kontirajizvodebanke1Click(*entry, context(), prompt);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(status(other), "proknjizen");  // posted before the fixture, by date
    EXPECT_EQ(status(izvod), "ceka na obradu");
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where idokid=" + std::to_string(izvod)), 0);
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(voucher)), 2);
    EXPECT_EQ(entry->ukdugText(), entry->ukpotText());
}

// With nothing waiting, the count of zero is the only message, and the entry still ends in
// Laviranje mode.
TEST_F(BankPosting, NothingWaitingAddsNothingAndConfirmsNothing) {
    const long long voucher = openVoucher(6, {});
    prompt.messages.clear();
    ASSERT_TRUE(bank::kontirajizvodebanke1Click(*entry, context(), prompt).ok());
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Ukupno izvoda:0"});
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(voucher)), 0);
    EXPECT_EQ(entry->mode(), EntryMode::Laviranje);
}

// With archived set, both commands are refused. No status changes in either direction and no line
// is written.
TEST_F(BankPosting, ArchivedDataRefuseBothCommands) {
    const long long izvod = bank.importFixture().izvodIds.at(0);
    const long long lost = statement(BankCatalogue::kFid, "2024-02-03", "proknjizen", 30);
    openVoucher(6, {});
    bank::BankPostingContext archived = context();
    archived.archived = true;
    EXPECT_EQ(bank::kontirajizvodebanke1Click(*entry, archived, prompt).kind, EntryResult::Kind::Refused);
    EXPECT_EQ(bank::preispitajstatuseizvodabanke1Click(archived, prompt).kind, EntryResult::Kind::Refused);
    EXPECT_TRUE(said("Izvodi banke se ne kontiraju u arhivskim podacima."));
    EXPECT_EQ(status(izvod), "ceka na obradu");
    EXPECT_EQ(status(lost), "proknjizen");
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal"), 0);
}

// No voucher has been opened here, so the command is refused and the statement keeps waiting.
TEST_F(BankPosting, WithoutAnOpenVoucherNothingIsPosted) {
    const long long izvod = bank.importFixture().izvodIds.at(0);
    EXPECT_EQ(bank::kontirajizvodebanke1Click(*entry, context(), prompt).kind, EntryResult::Kind::Refused);
    EXPECT_EQ(status(izvod), "ceka na obradu");
}

}  // namespace
}  // namespace tarvo::test
