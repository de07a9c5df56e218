/*
 * Tests for bank::importStatementFile, which reads an XML or CSV statement file into the catalogue
 * tables racunfirma, izvod and transakcija, driven through a fresh BankCatalogue for each test.
 * Successful imports are checked row by row, including how each transaction is matched through the
 * partner and konto dictionaries. Refused imports are checked by the text of the exception and by
 * the three tables staying empty or unchanged. These cases cover a duplicate statement, a
 * truncated or malformed file, an amount too large for its column, another account, and a CSV
 * without a bank name. Files a test writes go to the temp directory and are deleted when the
 * fixture is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bank_fixture.h"
#include "data/db/error.h"
#include "test_catalogue.h"
#include "util/files.h"

namespace tarvo::test {
namespace {

using bank::StatementFormatError;
using bank::StatementImportError;

class BankImport : public ::testing::Test {
protected:
    // Deletes every file that write() produced, so no test leaves temporary statements behind,
    // even one that failed halfway.
    ~BankImport() override {
        for (const std::filesystem::path& file : written) std::filesystem::remove(file);
    }

    std::filesystem::path write(const std::string& content, const std::string& extension) {
        // The path is recorded before anything is written, so the destructor also cleans up a file
        // whose writing was cut short.
        written.push_back(std::filesystem::temp_directory_path() / (uniqueName("izvod") + extension));
        // Binary mode keeps the bytes exactly as given. The temporary stream is closed at the end
        // of this statement, so the file is complete before its path is returned.
        std::ofstream(written.back(), std::ios::binary) << content;
        return written.back();
    }

    // broj defaults to "15", the number of the fixture statement. The duplicate test passes "16"
    // to show that a different number does not get the same statement past the check.
    bank::CsvStatementOptions csvOptions(const std::string& broj = "15") {
        bank::CsvStatementOptions options;
        options.broj = broj;
        options.mapping = bank::CsvMapping::parse("duguje=Uplata,potrazuje=Isplata,racun=Račun");
        return options;
    }

    // Nothing of the catalogue changed.
    void expectEmpty() {
        // Only the three import tables are checked. The dictionary tables already hold the
        // catalogue's own rules before any import.
        EXPECT_EQ(bank.count("izvod"), 0);
        EXPECT_EQ(bank.count("transakcija"), 0);
        EXPECT_EQ(bank.count("racunfirma"), 0);
    }

    BankCatalogue bank;
    std::vector<std::filesystem::path> written;
};

// The fixture imports as one statement with four transactions. One payer matches no dictionary
// entry and is reported.
TEST_F(BankImport, FillsTheTablesAndMapsThroughTheDictionaries) {
    const bank::ImportReport report = bank.importFixture();
    ASSERT_EQ(report.izvodIds.size(), 1u);
    EXPECT_EQ(report.transactions, 4);
    // The unmatched payer is listed in the report and in its message with the statement number,
    // the date and the amount written with a decimal comma, under suspense konto 2009.
    ASSERT_EQ(report.unknown.size(), 1u);
    EXPECT_EQ(report.unknown[0].naziv, "Nepoznata firma");
    EXPECT_DOUBLE_EQ(report.unknown[0].iznos, 350.50);
    EXPECT_NE(report.message().find("knjiže se na konto 2009 (1):\n  izvod 15, 15.03.2024, 350,50, Nepoznata firma"),
              std::string::npos)
        << report.message();

    const db::ResultSet account = bank.connection.query("select fid, banka, racun from racunfirma");
    ASSERT_EQ(account.size(), 1u);
    EXPECT_EQ(account.at(0, "fid").asInt(), BankCatalogue::kFid);
    EXPECT_EQ(account.at(0, "banka").asString(), "UniCredit Bank");
    // The fixture's account is stored without the spaces kAccount is written with: "BA39 1290 0794
    // 0102 8494" becomes "BA391290079401028494".
    EXPECT_EQ(account.at(0, "racun").asString(), "BA391290079401028494");

    const db::ResultSet statement = bank.connection.query("select * from izvod");
    ASSERT_EQ(statement.size(), 1u);
    EXPECT_EQ(statement.at(0, "id").asInt(), report.izvodIds[0]);
    EXPECT_EQ(statement.at(0, "datum").asString(), "2024-03-15");
    // A freshly imported statement waits for posting. The posting tests turn this status into
    // "proknjizen".
    EXPECT_EQ(statement.at(0, "status").asString(), "ceka na obradu");
    EXPECT_EQ(statement.at(0, "vlasnik").asString(), "15 Test d.o.o.");
    EXPECT_EQ(statement.at(0, "godina").asInt(), 2024);
    EXPECT_EQ(statement.at(0, "oznaka").asString(), "2024-000015");
    // Traced: the opening balance 1000 plus 1200 and 350.50 in, minus 12.30 and 1000 out, gives
    // 1538.20.
    EXPECT_DOUBLE_EQ(statement.at(0, "krajnjestanje").asDouble(), 1538.20);

    // The suspense rule is the rjecnik_konta row on 2009 with empty racun and kljuc. The unknown
    // payer's line must point to it.
    const long long suspense =
        bank.connection.scalar("select id from rjecnik_konta where konto_id='2009' and racun='' and kljuc=''").asInt();
    const db::ResultSet lines = bank.connection.query(
        "select duguje, potrazuje, ifnull(rjecnik_konta_id,0), ifnull(rjecnik_partnera_id,0), naziv from transakcija "
        "order by id");
    // Each tuple holds duguje, potrazuje, the konto rule and the partner rule, with 0 where the
    // query's ifnull found none. Alfa matches by partner, the unknown payer falls to suspense, and
    // the fee and tax payment match by konto. The naziv column is selected but not compared.
    const std::vector<std::tuple<double, double, long long, long long>> expected{
        {1200, 0, 0, bank.alfaRule}, {350.50, 0, suspense, 0}, {0, 12.30, bank.feeRule, 0}, {0, 1000, bank.taxRule, 0}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(lines.at(i, 0).asDouble(), std::get<0>(expected[i])) << i;
        EXPECT_DOUBLE_EQ(lines.at(i, 1).asDouble(), std::get<1>(expected[i])) << i;
        EXPECT_EQ(lines.at(i, 2).asInt(), std::get<2>(expected[i])) << i;
        EXPECT_EQ(lines.at(i, 3).asInt(), std::get<3>(expected[i])) << i;
    }
}

// The statement already imported is offered again, once as XML and once as CSV with broj "16".
// Both are refused, so the duplicate check looks past format and number.
TEST_F(BankImport, TheSameStatementTwiceIsRefusedAlsoFromTheOtherFormat) {
    bank.importFixture();
    // The rule count is taken after the first import. A refused import that still added a suspense
    // rule would change it.
    const long long suspenseRules = bank.count("rjecnik_konta");
    for (const std::string& file : {std::string("statement_15.xml"), std::string("statement_15.csv")}) {
        try {
            bank::importStatementFile(bank.connection, bank.target(), bank.fixturePath(file), csvOptions("16"));
            ADD_FAILURE() << file << " imported twice";
        } catch (const StatementImportError& error) {
            EXPECT_NE(std::string(error.what()).find("je već uvezen"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(bank.count("izvod"), 1);
    EXPECT_EQ(bank.count("transakcija"), 4);
    EXPECT_EQ(bank.count("rjecnik_konta"), suspenseRules);
}

// Builds one file that holds two statements: a changed copy of statement 15 placed in front of the
// original. The whole file is refused, and the new statement is not kept either.
TEST_F(BankImport, AFileWithOneStatementImportedBeforeImportsNothing) {
    bank.importFixture();
    const std::string xml = readFileToString(bank.fixturePath("statement_15.xml"));
    // The 7 added to the end position is the length of "</Stmt>", so the slice includes the
    // closing tag.
    const std::size_t from = xml.find("<Stmt>"), to = xml.find("</Stmt>") + 7;
    std::string fresh = xml.substr(from, to - from);
    // 11 and 4 below are the lengths of the replaced texts "2024-000015" and ">15<". The copy gets
    // its own label, number and a changed description, so its content differs from the statement
    // already imported.
    fresh.replace(fresh.find("2024-000015"), 11, "2024-000016");
    fresh.replace(fresh.find(">15<"), 4, ">16<");
    fresh.replace(fresh.find("Avans"), 5, "Avans za robu");
    // The copy goes first, so the statement already imported comes second in the file. The counts
    // below show nothing from the copy was stored before the refusal.
    const std::string both = xml.substr(0, from) + fresh + "\n    " + xml.substr(from);
    EXPECT_THROW(bank::importStatementFile(bank.connection, bank.target(), write(both, ".xml")), StatementImportError);
    EXPECT_EQ(bank.count("izvod"), 1);
    EXPECT_EQ(bank.count("transakcija"), 4);
}

TEST_F(BankImport, TruncatedAndMalformedFilesImportNothingAndSayWhy) {
    const std::string xml = readFileToString(bank.fixturePath("statement_15.xml"));
    const std::string csv = readFileToString(bank.fixturePath("statement_15.csv"));
    // Cases in order: XML cut before "Porezna", so it is not well formed; XML closed properly but
    // without the entries after 150324-002, so the balances do not add up; CSV cut before the last
    // ";1.000,00", leaving a row short of a column; CSV with an extra row whose amount is "abc";
    // and a file that does not exist.
    const std::vector<std::pair<std::filesystem::path, std::string>> files{
        {write(xml.substr(0, xml.find("Porezna")), ".xml"), "Datoteka nije ispravan XML (red "},
        {write(xml.substr(0, xml.find("<Ntry>", xml.find("150324-002"))) + "</Stmt></BkToCstmrStmt></Document>", ".xml"),
         "nije potpun"},
        {write(csv.substr(0, csv.rfind(";1.000,00")), ".csv"), "red 5): red ima 5 kolona, nedostaje kolona 6 (potrazuje)"},
        {write(csv + "16.03.2024;X;;;abc;;\n", ".csv"), "red 6): neispravan iznos \"abc\""},
        {bank.fixturePath("nema.xml"), "se ne može pročitati"},
    };
    for (const auto& [file, said] : files) {
        try {
            bank::importStatementFile(bank.connection, bank.target(), file, csvOptions());
            ADD_FAILURE() << file << " was imported";
        } catch (const StatementFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(said), std::string::npos) << file << ": " << error.what();
        }
    }
    expectEmpty();
}

// The lenient SQL mode would store a figure its column cannot hold as the column's limit; the readers would
// round a third decimal away.
TEST_F(BankImport, AnAmountItsColumnCannotHoldImportsNothing) {
    // EXPECT_NE names any search text the fixture lacks, so a changed fixture shows up as a
    // failure here and not as a puzzling message further down.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string csv = readFileToString(bank.fixturePath("statement_15.csv"));
    const std::string xml = readFileToString(bank.fixturePath("statement_15.xml"));
    // Without its balances, so that only the amount itself is in question.
    std::string unbalanced = xml;
    // Removes each <Bal>…</Bal> block. The length runs from the start of "<Bal>" to the end of
    // "</Bal>", whose 6 characters are added.
    while (unbalanced.find("<Bal>") != std::string::npos)
        unbalanced.erase(unbalanced.find("<Bal>"), unbalanced.find("</Bal>") + 6 - unbalanced.find("<Bal>"));
    // Cases in order. 10^13 in the first CSV amount is just past the column's
    // 9,999,999,999,999.99. 10^20 is written without separators. 10^13 goes to the third
    // transaction's potrazuje. "0,005" has a third decimal. 10^20 and 1200.005 go into the
    // balance-free XML. Last, the opening balance is raised to 10^13 and the closing balance by
    // the same amount, so the balances still agree but pocetnostanje cannot hold the value.
    const std::vector<std::pair<std::filesystem::path, std::string>> files{
        {write(replaced(csv, "1.200,00", "10.000.000.000.000,00"), ".csv"),
         "transakcija 1: Polje \"duguje\" prima iznose od -9.999.999.999.999,99 do 9.999.999.999.999,99, a iznos je "
         "10.000.000.000.000,00."},
        {write(replaced(csv, "1.200,00", "100000000000000000000"), ".csv"), "a iznos je 100.000.000.000.000.000.000,00"},
        {write(replaced(csv, "12,30", "10000000000000,00"), ".csv"), "transakcija 3: Polje \"potrazuje\""},
        {write(replaced(csv, "1.200,00", "0,005"), ".csv"), "neispravan iznos \"0,005\""},
        {write(replaced(unbalanced, "1200.00", "100000000000000000000.00"), ".xml"),
         "a iznos je 100.000.000.000.000.000.000,00"},
        {write(replaced(unbalanced, "1200.00", "1200.005"), ".xml"), "iznos \"1200.005\" u elementu Amt ima više od dvije"},
        {write(replaced(replaced(xml, "1000.00", "10000000000000.00"), "1538.20", "10000000000538.20"), ".xml"),
         "Polje \"pocetnostanje\""},
    };
    for (const auto& [file, said] : files) {
        try {
            bank::importStatementFile(bank.connection, bank.target(), file, csvOptions());
            ADD_FAILURE() << file << " was imported";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(said), std::string::npos) << file << ": " << error.what();
        }
    }
    expectEmpty();

    // The largest value the column holds does import. banka is set because the CSV alone is
    // refused without a bank name, as the next test shows.
    bank::ImportTarget named = bank.target();
    named.banka = "Sparkasse Bank";
    bank::importStatementFile(bank.connection, named, write(replaced(csv, "1.200,00", "9.999.999.999.999,99"), ".csv"),
                              csvOptions());
    // Read back as a string to show the value is stored exactly, with no rounding at the column's
    // limit.
    EXPECT_EQ(bank.connection.scalar("select max(duguje) from transakcija").asString(), "9999999999999.99");
}

// The account differs from the statement's only in its last digit and is refused, and the message
// names the statement's own account. The CSV import with the fixture's target is refused for
// lacking a bank name.
TEST_F(BankImport, AnotherAccountOrAnUnknownBankIsRefused) {
    bank::ImportTarget other = bank.target();
    other.racun = "BA391290079401028495";
    try {
        bank::importStatementFile(bank.connection, other, bank.fixturePath("statement_15.xml"));
        ADD_FAILURE() << "imported onto another account";
    } catch (const StatementImportError& error) {
        EXPECT_NE(std::string(error.what()).find("je za račun BA391290079401028494"), std::string::npos) << error.what();
    }
    try {
        bank::importStatementFile(bank.connection, bank.target(), bank.fixturePath("statement_15.csv"), csvOptions());
        ADD_FAILURE() << "an account without a bank";
    } catch (const StatementImportError& error) {
        EXPECT_NE(std::string(error.what()).find("navedite naziv banke"), std::string::npos) << error.what();
    }
    expectEmpty();

    // Once banka is given, the same CSV imports all four transactions, and the new racunfirma row
    // takes that bank name.
    bank::ImportTarget named = bank.target();
    named.banka = "Sparkasse Bank";
    EXPECT_EQ(bank::importStatementFile(bank.connection, named, bank.fixturePath("statement_15.csv"), csvOptions())
                  .transactions,
              4);
    EXPECT_EQ(bank.connection.scalar("select banka from racunfirma").asString(), "Sparkasse Bank");
}

// A plain TestCatalogue, without the bank fixture, already has all five bank tables in its ex
// schema.
TEST(BankTables, AreCreatedWithTheCatalogue) {
    TestCatalogue catalogue;
    ASSERT_TRUE(catalogue.connected);
    const long long tables =
        catalogue.connection()
            .scalar("select count(*) from information_schema.tables where table_schema='" + catalogue.names.ex +
                    "' and table_name in ('izvod','racunfirma','transakcija','rjecnik_konta','rjecnik_partnera')")
            .asInt();
    EXPECT_EQ(tables, 5);
}

}  // namespace
}  // namespace tarvo::test
