// The daily closing of the cash cards: the generated voucher's lines, worked out by hand.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "cash_fixture.h"
#include "data/params/parameter_table.h"
#include "openitems/cash/daily_closing.h"

namespace tarvo::test {
namespace {

using namespace tarvo::cash;

// One konnal row of the generated voucher in a form that can be compared. Amounts are strings from
// SQL format(...,2), so "300.00" matches exactly, and the defaulted == lets EXPECT_EQ compare
// whole vectors.
struct GeneratedLine {
    long long rbr;
    std::string dokument;
    std::string kontoid;
    long long partnerid;
    std::string duguje;
    std::string potrazuje;
    std::string datum;
    bool operator==(const GeneratedLine&) const = default;
};

// Lets gtest print a mismatching line as its fields in braces instead of raw bytes.
void PrintTo(const GeneratedLine& l, std::ostream* out) {
    *out << fmt::format("{{{} {} {} {} {} {} {}}}", l.rbr, l.dokument, l.kontoid, l.partnerid, l.duguje, l.potrazuje,
                        l.datum);
}

// The fixture books cash, statement and invoice vouchers into the books and leaves one foreign
// voucher, 900, in preparation in the work database. Each test then runs the daily closing against
// them.
class DailyClosing : public CashFixture {
protected:
    DailyClosing() {
        // The books' cash vouchers end with document 56 of journal 11.
        post(1, 2, "11", day(1, 3), {{day(1, 3), "2050", 10, 0, "56#DB:11"}, {day(1, 3), "6000", 0, 10, "56#DB:11"}});
        // Statements and invoices that leave balances on the transit accounts and the partner cards.
        post(2, 6, "izvod", day(3, 3),
             {{day(3, 3), "20091", 0, 200}, {day(3, 3), "20091", 0, 100}, {day(4, 3), "20091", 0, 150},
              {day(5, 3), "20091", 50, 0}, {day(5, 3), "20091", 0, 50}, {day(20, 3), "20091", 0, 999},
              {day(3, 3), "20092", 25, 0}, {day(3, 3), "2000", 0, 625}, {day(4, 3), "2000", 1299, 0}});
        post(3, 11, "fakture", day(3, 3),
             {{day(3, 3), "2110", 80, 0, "", 3}, {day(3, 3), "2110", 500, 0, "", 1}, {day(3, 3), "6000", 0, 580},
              {day(4, 3), "4320", 0, 60, "", 4}, {day(4, 3), "5201", 60, 0}});
        // Another workstation's cash voucher in preparation, with a negative line number.
        prepare(900, 2, "hand", {{day(2, 3), "2050", 5, 0, "3"}, {day(2, 3), "6000", 0, 5, "3"}}, -3);
    }

    // Builds a new CashCardClosing for each run over the fixture's entry, fin connection, books
    // names and work database. It passes the fixture's parameters, so values the run saves show up
    // after parameters.load().
    ClosingOutcome run(const ClosingRequest& request) {
        CashCardClosing closing(*entry, fin, BooksNames{books(), prDb.name(), "", ""}, work(), prompt);
        return closing.BitBtn1Click(request, parameters);
    }
    ClosingRequest request() const {
        ClosingRequest r;
        // Closing up to 10 March leaves out the 999 credit on 20091 dated 20 March.
        r.datum = day(10, 3);
        return r;
    }
    std::vector<GeneratedLine> linesOf(long long nalogid) {
        std::vector<GeneratedLine> lines;
        // MySQL FORMAT would add thousands separators, but the amounts here stay under 1000.
        const db::ResultSet rows = fin.query(
            "select rbr,dokument,kontoid,partnerid,format(duguje,2) d,format(potrazuje,2) p,datum from " + work() +
            ".konnal where nalogid=" + std::to_string(nalogid) + " order by rbr");
        for (const db::Row& r : rows.rows())
            lines.push_back({r[0].asInt(), r[1].asString(), r[2].asString(), r[3].asInt(), r[4].asString(),
                             r[5].asString(), r[6].asString()});
        return lines;
    }
    std::string otherVoucher() {
        // Fingerprints voucher 900's lines as rbr|dokument|kontoid in id order, so any change to
        // it shows as a different string.
        return fin.scalar("select group_concat(concat(rbr,'|',dokument,'|',kontoid) order by id) from " + work() +
                          ".konnal where nalogid=900")
            .asString();
    }

    // Initialised after the CashFixture base, so fin and prDb already exist.
    ParameterTable parameters = localParameters(fin, prDb.name());
};

TEST_F(DailyClosing, GeneratesTheHandWorkedBalancedVoucher) {
    const std::string before = otherVoucher();
    const ClosingOutcome outcome = run(request());
    ASSERT_TRUE(outcome.voucherId);
    EXPECT_EQ(outcome.lines, 10u);
    // Worked by hand. On 3 March the 20091 credits 200+100 close against 2050 (57), partner 3's 80
    // on 2110 (58) and the 25 debit on 20092 (59). On 4 March come 150 on 20091 (60) and partner
    // 4's 60 on 4320 (61). The 50/50 pair on 5 March nets to zero. Documents continue from the
    // books' 56, and each day takes the next journal number after 11.
    const std::vector<GeneratedLine> expected = {
        {1, "57#DB:12", "2050", 0, "0.00", "300.00", "2024-03-03"},
        {2, "57#DB:12", "20091", 0, "300.00", "0.00", "2024-03-03"},
        {3, "58#DB:12", "2050", 0, "80.00", "0.00", "2024-03-03"},
        {4, "58#DB:12", "2110", 3, "0.00", "80.00", "2024-03-03"},
        {5, "59#DB:12", "2050", 0, "25.00", "0.00", "2024-03-03"},
        {6, "59#DB:12", "20092", 0, "0.00", "25.00", "2024-03-03"},
        {7, "60#DB:13", "2050", 0, "0.00", "150.00", "2024-03-04"},
        {8, "60#DB:13", "20091", 0, "150.00", "0.00", "2024-03-04"},
        {9, "61#DB:13", "2050", 0, "0.00", "60.00", "2024-03-04"},
        {10, "61#DB:13", "4320", 4, "60.00", "0.00", "2024-03-04"},
    };
    EXPECT_EQ(linesOf(*outcome.voucherId), expected);

    const db::ResultSet header =
        fin.query("select vnalid,opis,datum,ukdug,ukpot from " + work() + ".nalog where id=" +
                  std::to_string(*outcome.voucherId));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header.at(0, "vnalid").asString(), "2");
    EXPECT_EQ(header.at(0, "opis").asString(), kZatvaranjeOpis);
    EXPECT_EQ(header.at(0, "datum").asString(), "2024-03-10");
    // The debits are 300+80+25+150+60 = 615, and the credits give the same sum.
    EXPECT_DOUBLE_EQ(header.at(0, "ukdug").asDouble(), 615);
    EXPECT_DOUBLE_EQ(header.at(0, "ukpot").asDouble(), 615);

    // The closing leaves voucher 900 in preparation untouched.
    EXPECT_EQ(otherVoucher(), before);
    EXPECT_TRUE(entry->isVoucherOpen());
    EXPECT_TRUE(entry->lineYearCheck());
    EXPECT_FALSE(entry->skipCashDocNumbering());
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{
                                   "Broj generisanih stavki (polog pazara) je: 3. Obradite nalog...",
                                   "Broj generisanih stavki (čekovi) je: 1. Obradite nalog...",
                                   "Povrati sredstava: Nema kartica koje ispunjavaju zadate uslove za zatvaranje!",
                                   "Broj generisanih stavki (povrat sredstava) je: 0. Obradite nalog...",
                                   "Broj generisanih stavki (gotovinski dobavljači) je: 1. Obradite nalog...",
                               }));
}

TEST_F(DailyClosing, WithoutTheCashLineTheNumbersStillComeFromTheBooks) {
    ClosingRequest r = request();
    // With the cash side off only the transit lines remain. They keep their journal numbers, but
    // their document part is empty.
    r.settings.blagajna.generisati = false;
    r.settings.sintetickiKupac.generisati = false;
    r.settings.cek.generisati = false;
    r.settings.sintetickiDobavljac.generisati = false;
    const ClosingOutcome outcome = run(r);
    ASSERT_TRUE(outcome.voucherId);
    const std::vector<GeneratedLine> expected = {
        {1, "#DB:12", "20091", 0, "300.00", "0.00", "2024-03-03"},
        {2, "#DB:13", "20091", 0, "150.00", "0.00", "2024-03-04"},
    };
    EXPECT_EQ(linesOf(*outcome.voucherId), expected);
}

TEST_F(DailyClosing, StartGroupTakesTheTypedNumbersAndTheStartDate) {
    struct Case {
        const char* typed;
        const char* first;
        const char* second;
    };
    // A text that is not a pair of numbers continues the documents of the books and starts the journal at 1.
    for (const Case& c : {Case{"40/9", "41#DB:10", "42#DB:10"}, Case{"x/9", "57#DB:1", "58#DB:1"},
                          Case{"", "57#DB:12", "58#DB:12"}}) {
        SCOPED_TRACE(c.typed);
        ClosingRequest r = request();
        // Starting on 4 March leaves out every 3 March line, leaving the 150 deposit pair and the
        // 4320 pair.
        r.start = {true, day(4, 3), c.typed};
        const ClosingOutcome outcome = run(r);
        ASSERT_TRUE(outcome.voucherId);
        const std::vector<GeneratedLine> lines = linesOf(*outcome.voucherId);
        ASSERT_EQ(lines.size(), 4u);  // only 4 March: the deposit and the cash supplier
        EXPECT_EQ(lines[0].dokument, c.first);
        EXPECT_EQ(lines[1].dokument, c.first);
        EXPECT_EQ(lines[2].dokument, c.second);
        EXPECT_EQ(lines[3].kontoid, "4320");
        // The run stores the start date as dd.mm.yyyy and the typed text verbatim; load() rereads
        // them from the table.
        parameters.load();
        EXPECT_EQ(parameters.getParam("zatBlagOdDatuma"), "04.03.2024");
        EXPECT_EQ(parameters.getParam("zatBlagZadBrDnevnika"), c.typed);
        // Deletes the generated voucher so the next case starts with no open voucher.
        ASSERT_TRUE(entry->brisiNalog().ok());
    }
}

TEST_F(DailyClosing, DocumentNumbersFollowCashVouchersInPreparation) {
    // Voucher 900's document 70 is above the books' 56, so numbering continues from it at 71 while
    // the journal still follows the books.
    fin.execute("update " + work() + ".konnal set dokument='70' where nalogid=900");
    ClosingRequest r = request();
    r.settings.pologPazara.generisati = false;
    r.settings.sintetickiKupac.generisati = false;
    r.settings.sintetickiDobavljac.generisati = false;
    const ClosingOutcome outcome = run(r);
    ASSERT_TRUE(outcome.voucherId);
    EXPECT_EQ(linesOf(*outcome.voucherId)[0].dokument, "71#DB:12");
}

TEST_F(DailyClosing, NothingToCloseLeavesNoVoucher) {
    const long long headers = count("select count(*) from " + work() + ".nalog");
    ClosingRequest r = request();
    for (ClosingAccount* account : {&r.settings.blagajna, &r.settings.pologPazara, &r.settings.cek,
                                    &r.settings.povratSredstava, &r.settings.sintetickiKupac,
                                    &r.settings.sintetickiDobavljac})
        account->generisati = false;
    EXPECT_FALSE(run(r).voucherId);
    // The polog pazara group still reports its zero count before the final warning, and no header
    // is inserted.
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Broj generisanih stavki (polog pazara) je: 0. Obradite nalog...",
                                                         "Nije generisana niti jedna stavka!"}));
    EXPECT_EQ(count("select count(*) from " + work() + ".nalog"), headers);
    EXPECT_FALSE(entry->isVoucherOpen());
}

TEST_F(DailyClosing, TypedCodesAreTakenLiterally) {
    // "_" would match any letter and a quote would break the statement.
    for (const char* code : {"1GO_", "1G\"OT"}) {
        SCOPED_TRACE(code);
        prompt.messages.clear();
        ClosingRequest r = request();
        r.settings.gotovinskiPartneri = code;
        r.settings.pologPazara.generisati = false;
        r.settings.cek.generisati = false;
        r.settings.povratSredstava.generisati = false;
        // No card matches either code, so every enabled group reports none and no voucher is
        // created.
        EXPECT_FALSE(run(r).voucherId);
        EXPECT_EQ(prompt.messages,
                  (std::vector<std::string>{
                      "Polozi pazara bez prelaznog računa: Nema kartica koje ispunjavaju zadate uslove za zatvaranje!",
                      "Broj generisanih stavki (polog pazara) je: 0. Obradite nalog...",
                      "Gotovinski dobavljači: Nema kartica koje ispunjavaju zadate uslove za zatvaranje!",
                      "Broj generisanih stavki (gotovinski dobavljači) je: 0. Obradite nalog...",
                      "Nije generisana niti jedna stavka!"}));
    }
}

TEST_F(DailyClosing, SettingsComeFromTheParametersWithTheirDefaults) {
    parameters.setParam("kontoBlagajna", "2051");
    parameters.setParam("prelazniTransRnCekGD", "NE");
    parameters.setParam("gotovinskiPartneri", "2GOT");
    // Keys that were set are read back. Unset keys give the defaults 20093, 21, 43 and voucher
    // type "2", and "NE" turns a group's generation off.
    const CashClosingSettings s = readClosingSettings(parameters);
    EXPECT_EQ(s.blagajna.konto, "2051");
    EXPECT_TRUE(s.blagajna.generisati);
    EXPECT_FALSE(s.cek.generisati);
    EXPECT_EQ(s.povratSredstava.konto, "20093");
    EXPECT_TRUE(s.povratSredstava.generisati);

    // The one switch whose key is longer than the key column works and leaves its account alone.
    parameters.setParam("prelazniTransRnPovratSredstavaGD", "ne");
    const CashClosingSettings off = readClosingSettings(parameters);
    // Lowercase "ne" switches generation off as "NE" does. s was read before this switch was set,
    // so it still shows the group on.
    EXPECT_FALSE(off.povratSredstava.generisati);
    EXPECT_EQ(off.povratSredstava.konto, "20093");
    EXPECT_EQ(s.sintetickiKupac.konto, "21");
    EXPECT_EQ(s.sintetickiDobavljac.konto, "43");
    EXPECT_EQ(s.gotovinskiPartneri, "2GOT");
    EXPECT_EQ(s.vrstaNaloga, "2");
}

}  // namespace
}  // namespace tarvo::test
