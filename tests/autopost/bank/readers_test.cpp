/*
 * Tests for the statement readers readCamt053 and readCsvStatement, the camt053Xml writer and
 * statementFingerprint, all built on the statement_15 fixtures. expectFixtureTransactions holds
 * the four transactions that both readers must give for the same statement. Malformed inputs are
 * made by replacing one piece of fixture text, and refusal() returns the reader's message, which
 * must contain a given fragment. The writer is checked by reading its output back, and the
 * fingerprint by which changes alter it and which do not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "autopost/bank/camt053_reader.h"
#include "autopost/bank/camt053_writer.h"
#include "autopost/bank/csv_statement_reader.h"
#include "util/files.h"

namespace tarvo::bank {
namespace {

using namespace std::chrono;

// Reads a fixture from the directory named by BANK_FIXTURES.
std::string fixture(const std::string& name) { return readFileToString(std::filesystem::path(BANK_FIXTURES) / name); }

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // When the text is missing, the unchanged text is returned, so a stale fixture shows as the
    // failed EXPECT_NE and not as an exception from replace.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The message of the refusal, or "" when the text was read.
template <class Read>
std::string refusal(Read read) {
    try {
        read();
    } catch (const StatementFormatError& error) {
        return error.what();
    }
    return {};
}

const Date k15March{year(2024), month(3), day(15)};

// The fixture holds two payments in (a known and an unknown payer), a bank fee and a tax payment out;
// the pending entry is not on the account yet.
void expectFixtureTransactions(const BankStatement& s) {
    ASSERT_EQ(s.transakcije.size(), 4u);
    const StatementTransaction& alfa = s.transakcije[0];
    EXPECT_EQ(alfa.datum, k15March);
    EXPECT_DOUBLE_EQ(alfa.duguje, 1200);
    EXPECT_DOUBLE_EQ(alfa.potrazuje, 0);
    EXPECT_EQ(alfa.naziv, "Alfa d.o.o.");
    // Alfa's account is compared after normalizedAccount, while the tax office's account is
    // compared as read.
    EXPECT_EQ(normalizedAccount(alfa.racun), "BA393385804800211234");
    EXPECT_EQ(alfa.opis, "Uplata po fakturi 12/24");
    EXPECT_EQ(alfa.referenca, "FA-12-24");
    EXPECT_DOUBLE_EQ(s.transakcije[1].duguje, 350.50);
    EXPECT_DOUBLE_EQ(s.transakcije[2].potrazuje, 12.30);
    EXPECT_NE(s.transakcije[2].opis.find("Provizija banke"), std::string::npos);
    EXPECT_EQ(s.transakcije[2].naziv, "");
    EXPECT_DOUBLE_EQ(s.transakcije[3].potrazuje, 1000);
    EXPECT_EQ(s.transakcije[3].naziv, "Porezna uprava FBiH");
    EXPECT_EQ(s.transakcije[3].racun, "BA391020500000106698");
}

TEST(Camt053, ReadsTheStatementItsAccountAndItsBookedEntries) {
    const std::vector<BankStatement> statements = readCamt053(fixture("statement_15.xml"));
    ASSERT_EQ(statements.size(), 1u);
    const BankStatement& s = statements.front();
    EXPECT_EQ(s.oznaka, "2024-000015");
    EXPECT_EQ(s.broj, "15");
    EXPECT_EQ(s.racun, "BA391290079401028494");
    EXPECT_EQ(s.banka, "UniCredit Bank");
    EXPECT_EQ(s.vlasnik, "Test d.o.o.");
    EXPECT_EQ(s.datum, k15March);
    // The balances are optional and are dereferenced here because camt.053 carries them.
    EXPECT_DOUBLE_EQ(*s.pocetnoStanje, 1000);
    EXPECT_DOUBLE_EQ(*s.krajnjeStanje, 1538.20);
    expectFixtureTransactions(s);
}

// The first entry's details, up to and including the second entry's amount, are replaced by a
// batch of two transactions. 700 + 500 equals the entry's 1200, so the entry is split and the
// statement has 5 transactions.
TEST(Camt053, ABatchIsSplitOnlyWhenItsTransactionsAddUp) {
    const std::string batch = R"(<NtryDtls>
          <TxDtls><AmtDtls><TxAmt><Amt Ccy="BAM">700.00</Amt></TxAmt></AmtDtls>
            <RltdPties><Dbtr><Nm>Prvi</Nm></Dbtr></RltdPties></TxDtls>
          <TxDtls><AmtDtls><TxAmt><Amt Ccy="BAM">500.00</Amt></TxAmt></AmtDtls>
            <RltdPties><Dbtr><Nm>Drugi</Nm></Dbtr></RltdPties></TxDtls>
        </NtryDtls>
      </Ntry>
      <Ntry>
        <Amt Ccy="BAM">350.50</Amt>)";
    std::string xml = fixture("statement_15.xml");
    const std::size_t first = xml.find("<NtryDtls>");
    const std::size_t next = xml.find("<Amt Ccy=\"BAM\">350.50</Amt>");
    // The replaced length runs from the first <NtryDtls> to the end of the 350.50 Amt element,
    // which the batch text writes back.
    xml.replace(first, next + std::string("<Amt Ccy=\"BAM\">350.50</Amt>").size() - first, batch);
    const BankStatement split = readCamt053(xml).front();
    ASSERT_EQ(split.transakcije.size(), 5u);
    EXPECT_EQ(split.transakcije[0].naziv, "Prvi");
    EXPECT_DOUBLE_EQ(split.transakcije[0].duguje, 700);
    EXPECT_EQ(split.transakcije[1].naziv, "Drugi");
    EXPECT_DOUBLE_EQ(split.transakcije[1].duguje, 500);

    // 700 + 400 = 1100 does not match 1200, so the entry stays whole with its 1200.
    const BankStatement whole = readCamt053(replaced(xml, "500.00", "400.00")).front();
    ASSERT_EQ(whole.transakcije.size(), 4u);
    EXPECT_DOUBLE_EQ(whole.transakcije[0].duguje, 1200);
}

struct Malformed {
    const char* what;
    std::string text;
    const char* said;  // part of the message
};

TEST(Camt053, AMalformedFileIsRefusedWithTheLineAndTheReason) {
    const std::string xml = fixture("statement_15.xml");
    // In "entry left out", entry 150324-003 (the 12.30 fee) is marked INFO instead of BOOK and
    // skipped. 1000 + 1200 + 350.50 − 1000 = 1550.50 then misses the closing 1538.20.
    const std::vector<Malformed> cases{
        {"truncated", xml.substr(0, xml.size() / 2), "Datoteka nije ispravan XML (red "},
        {"mismatched tag", replaced(xml, "</Dbtr>", "</Dbtor>"), "zatvarajući element ne odgovara otvorenom"},
        {"missing amount", replaced(xml, "<Amt Ccy=\"BAM\">12.30</Amt>", ""), "red 63): element Ntry nema elementa Amt"},
        {"comma amount", replaced(xml, ">350.50<", ">350,50<"), "neispravan iznos \"350,50\""},
        {"direction", replaced(xml, "<CdtDbtInd>DBIT</CdtDbtInd>", "<CdtDbtInd>DEBIT</CdtDbtInd>"),
         "neispravna oznaka smjera \"DEBIT\""},
        {"date", replaced(xml, "<BookgDt><Dt>2024-03-15</Dt></BookgDt>", "<BookgDt><Dt>15.03.2024</Dt></BookgDt>"),
         "neispravan datum \"15.03.2024\""},
        {"entry left out", replaced(xml, "<Sts>BOOK</Sts>\n        <BookgDt><Dt>2024-03-15</Dt></BookgDt>\n        <AcctSvcrRef>150324-003",
                                    "<Sts>INFO</Sts>\n        <BookgDt><Dt>2024-03-15</Dt></BookgDt>\n        <AcctSvcrRef>150324-003"),
         "nije potpun: početno stanje 1000,00 uz promet izvoda daje 1550,50, a krajnje stanje je 1538,20"},
        {"other message", replaced(xml, "camt.053.001.02", "camt.052.001.02"), "nije izvod banke u formatu camt.053"},
        {"no account", replaced(xml, "<Id><IBAN>BA391290079401028494</IBAN></Id>", ""), "račun izvoda nije naveden"},
    };
    for (const Malformed& c : cases) {
        const std::string message = refusal([&] { readCamt053(c.text); });
        EXPECT_NE(message.find(c.said), std::string::npos) << c.what << ": " << message;
    }
}

// With every field mapped by header name, the CSV gives the same transactions as the XML. The
// statement itself has no date, yet effectiveDate still gives 15 March.
TEST(CsvStatement, ReadsTheSameStatementAsTheBankXml) {
    CsvStatementOptions options;
    options.broj = "15";
    options.mapping = CsvMapping::parse("datum=Datum,naziv=Naziv,racun=Račun,opis=Opis,duguje=Uplata,potrazuje=Isplata,"
                                        "referenca=Referenca");
    const BankStatement s = readCsvStatement(fixture("statement_15.csv"), options);
    EXPECT_EQ(s.broj, "15");
    EXPECT_FALSE(s.datum);
    EXPECT_EQ(s.effectiveDate(), k15March);
    expectFixtureTransactions(s);
    EXPECT_EQ(s.transakcije[2].opis, "Provizija banke za mart");
}

// Columns are mapped by 1-based position. A single signed iznos column puts 150.25 on duguje and
// −40.00 on potrazuje as 40. The quoted name keeps its comma and turns doubled quotes into one.
TEST(CsvStatement, ColumnsByPositionAndOneSignedAmount) {
    const std::string csv = "datum,iznos,partner\n2024-03-01,150.25,Alfa\n2024-03-02,-40.00,\"Beta, \"\"Mostar\"\"\"\n";
    CsvStatementOptions options;
    options.broj = "7";
    options.mapping = CsvMapping::parse("datum=1,iznos=2,naziv=3");
    const BankStatement s = readCsvStatement(csv, options);
    ASSERT_EQ(s.transakcije.size(), 2u);
    EXPECT_DOUBLE_EQ(s.transakcije[0].duguje, 150.25);
    EXPECT_DOUBLE_EQ(s.transakcije[1].potrazuje, 40);
    EXPECT_EQ(s.transakcije[1].naziv, "Beta, \"Mostar\"");
}

TEST(CsvStatement, AMalformedFileIsRefusedWithTheRowAndTheReason) {
    const std::string csv = fixture("statement_15.csv");
    CsvStatementOptions options;
    options.broj = "15";
    options.mapping = CsvMapping::parse("duguje=Uplata,potrazuje=Isplata");
    const std::vector<Malformed> cases{
        {"truncated row", csv.substr(0, csv.find("Avans")), "red 3): red ima 4 kolona, nedostaje kolona 5 (duguje)"},
        {"date", replaced(csv, "15.03.2024;Nepoznata", "32.03.2024;Nepoznata"), "red 3): neispravan datum \"32.03.2024\""},
        {"thousands", replaced(csv, "1.000,00", "1.00,00"), "red 5): neispravan iznos \"1.00,00\" u koloni potrazuje"},
        {"letters", replaced(csv, "350,50", "350,5O"), "neispravan iznos \"350,5O\""},
        {"open quote", replaced(csv, "\"Provizija banke za mart\"", "\"Provizija banke za mart"), "red 4): navodnici nisu zatvoreni"},
        {"no amount", replaced(csv, ";;12,30;", ";;;"), "red 4): stavka nema iznosa"},
        {"missing column", replaced(csv, "Uplata", "Prihod"), "nema kolone \"Uplata\" za polje duguje"},
    };
    for (const Malformed& c : cases) {
        const std::string message = refusal([&] { readCsvStatement(c.text, options); });
        EXPECT_NE(message.find(c.said), std::string::npos) << c.what << ": " << message;
    }
    // An empty broj is refused. Mapping text without "polje=kolona" pairs, or with an unknown
    // field such as saldo, is refused by CsvMapping::parse itself.
    CsvStatementOptions withoutNumber = options;
    withoutNumber.broj.clear();
    EXPECT_NE(refusal([&] { readCsvStatement(csv, withoutNumber); }).find("Broj izvoda nije naveden"), std::string::npos);
    EXPECT_NE(refusal([&] { CsvMapping::parse("datum"); }).find("polje=kolona"), std::string::npos);
    EXPECT_NE(refusal([&] { CsvMapping::parse("datum=1,saldo=2"); }).find("Nepoznato polje"), std::string::npos);
}

// The writer's XML, read back, gives the same header fields and the same fingerprint as the
// fixture it was written from.
TEST(Camt053, WhatTheWriterWritesReadsBackTheSame) {
    const BankStatement original = readCamt053(fixture("statement_15.xml")).front();
    const std::vector<BankStatement> again = readCamt053(camt053Xml(original));
    ASSERT_EQ(again.size(), 1u);
    const BankStatement& copy = again.front();
    EXPECT_EQ(copy.oznaka, original.oznaka);
    EXPECT_EQ(copy.broj, original.broj);
    EXPECT_EQ(copy.racun, original.racun);
    EXPECT_EQ(copy.banka, original.banka);
    EXPECT_EQ(copy.vlasnik, original.vlasnik);
    EXPECT_EQ(copy.datum, original.datum);
    EXPECT_EQ(copy.pocetnoStanje, original.pocetnoStanje);
    EXPECT_EQ(copy.krajnjeStanje, original.krajnjeStanje);
    EXPECT_EQ(statementFingerprint(copy, original.racun), statementFingerprint(original, original.racun));
}

// broj and oznaka do not enter the fingerprint, and spaces in the account argument do not change
// it. A one-cent change in an amount, or another account, does change it.
TEST(StatementFingerprint, FollowsTheContentAndNotTheNumber) {
    BankStatement a = readCamt053(fixture("statement_15.xml")).front();
    BankStatement b = a;
    b.broj = "99";
    b.oznaka = "other";
    EXPECT_EQ(statementFingerprint(a, "BA39 1290 0794 0102 8494"), statementFingerprint(b, "BA391290079401028494"));
    b.transakcije[1].duguje = 350.51;
    EXPECT_NE(statementFingerprint(a, "BA391290079401028494"), statementFingerprint(b, "BA391290079401028494"));
    EXPECT_NE(statementFingerprint(a, "BA391290079401028494"), statementFingerprint(a, "BA391290079401028495"));
}

}  // namespace
}  // namespace tarvo::bank
