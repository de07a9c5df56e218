// "Napravi nalog početnog stanja": the opening voucher built through the voucher entry from the previous
// year's open cards, and the refusals that keep it from being built twice.
#include <gtest/gtest.h>

#include "data/schema/table_definitions.h"
#include "data/schema/voucher_types.h"
#include "journal_fixture.h"
#include "lifecycle/newyear/nalog_pocetnog_stanja.h"

namespace tarvo::test {
namespace {

class OpeningVoucher : public JournalFixture {
protected:
    // The previous year's finance data lives in a scratch database with just a konnal table.
    // mjesto points the build at books(), work(), that database and kYear.
    OpeningVoucher() : previous(previousDb.connect()) {
        previous.execute(tableDefinition("konnal"));
        mjesto = {books(), work(), previousDb.name(), kYear};
    }
    // Adds one line to the previous year's konnal. Every line gets the same nalogid, rbr and date,
    // because only konto, partner and the amounts matter for the cards.
    void oldLine(const std::string& kontoid, long long partnerid, double duguje, double potrazuje) {
        previous.execute("insert into konnal (nalogid,rbr,kontoid,partnerid,duguje,potrazuje,datum,v1) values (1,1,'" +
                         kontoid + "'," + std::to_string(partnerid) + "," + std::to_string(duguje) + "," +
                         std::to_string(potrazuje) + ",'2023-05-05','')");
    }
    ScratchDatabase previousDb{"jprev"};
    db::Connection previous;
    PocetnoStanjeMjesto mjesto;
};

TEST_F(OpeningVoucher, OneLinePerOpenCardAtWholeCentsInAnOpenBalancedVoucher) {
    // Konto 2000 nets 1000.10 - 200.05 = 800.05 debit. Partner 1 on 4320 carries 500.00 credit and
    // partner 2 carries 300.05 credit.
    oldLine("2000", 0, 1000.10, 0);
    oldLine("2000", 0, 0, 200.05);
    oldLine("4320", 1, 0, 500.00);
    oldLine("4320", 2, 0, 300.05);
    // A card that balances only up to the doubles' noise carries nothing.
    oldLine("5201", 0, 0.1, 0);
    oldLine("5201", 0, 0.2, 0);
    oldLine("5201", 0, 0, 0.3);
    // On failure, the prompt's last message is shown.
    ASSERT_TRUE(napraviNalogPocetnogStanja(*entry, fin, mjesto, prompt)) << (prompt.messages.empty() ? "" : prompt.messages.back());
    ASSERT_TRUE(entry->isVoucherOpen());
    const long long id = entry->voucherId().value_or(0);
    const db::ResultSet header = rows("select vnalid,oznaka,opis,datum,round(ukdug*100),round(ukpot*100) from " + work() +
                                      ".nalog where id=" + std::to_string(id));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header.at(0, 0).asInt(), 1);
    EXPECT_EQ(header.at(0, 1).asString(), "1");
    EXPECT_EQ(header.at(0, 2).asString(), "nalog prenosa početnog stanja");
    EXPECT_EQ(header.at(0, 3).asString(), "2024-01-01");
    // 80005 cents is the 800.05 debit on konto 2000, and the credit total 50000 + 30005 equals it,
    // so the voucher balances.
    EXPECT_EQ(header.at(0, 4).asInt(), 80005);
    EXPECT_EQ(header.at(0, 5).asInt(), 80005);
    const db::ResultSet lines = rows("select kontoid,partnerid,round(duguje*100),round(potrazuje*100),opis,datum from " +
                                     work() + ".konnal where nalogid=" + std::to_string(id) + " order by rbr");
    // Three lines only: the 5201 card nets to zero once rounded to cents, so it carries nothing.
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::tuple<std::string, long long, long long, long long>> expected = {
        {"2000", 0, 80005, 0}, {"4320", 1, 0, 50000}, {"4320", 2, 0, 30005}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines.rows()[i][0].asString(), std::get<0>(expected[i]));
        EXPECT_EQ(lines.rows()[i][1].asInt(), std::get<1>(expected[i]));
        EXPECT_EQ(lines.rows()[i][2].asInt(), std::get<2>(expected[i]));
        EXPECT_EQ(lines.rows()[i][3].asInt(), std::get<3>(expected[i]));
        EXPECT_EQ(lines.rows()[i][4].asString(), "početno stanje");
        EXPECT_EQ(lines.rows()[i][5].asString(), "2024-01-01");
    }

    // Built but not posted: a second one is refused. Posted: refused by the books.
    ASSERT_TRUE(entry->post());
    prompt.messages.clear();
    EXPECT_FALSE(napraviNalogPocetnogStanja(*entry, fin, mjesto, prompt));
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Već postoji neki nalog početnog stanja!"});
    EXPECT_EQ(count("select count(*) from nalog"), 1);
}

TEST_F(OpeningVoucher, AnUnpostedOpeningVoucherIsNotBuiltTwice) {
    oldLine("2000", 0, 10, 0);
    ASSERT_TRUE(napraviNalogPocetnogStanja(*entry, fin, mjesto, prompt));
    const long long id = entry->voucherId().value_or(0);
    // After BitBtn8Click, the unposted voucher with vnalid 1 must still block a second build; the
    // refusal message only needs to begin with the expected text.
    entry->BitBtn8Click();
    prompt.messages.clear();
    EXPECT_FALSE(napraviNalogPocetnogStanja(*entry, fin, mjesto, prompt));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].starts_with("Već postoji neki nalog početnog stanja!"));
    EXPECT_EQ(count("select count(*) from " + work() + ".nalog where vnalid=1"), 1) << id;
}

TEST_F(OpeningVoucher, NothingToCarryIsSaid) {
    struct Case {
        bool previousYear;
        const char* message;
    };
    // Without a previous finance database the first message is expected. With it present but
    // holding no konnal lines, there are no open cards, so the second message is expected.
    for (const Case& k : {Case{false, "Nema baze finansija za ovu firmu u prethodnoj poslovnoj godini!"},
                          Case{true, "Nema nezatvorenih kartica u prethodnoj poslovnoj godini!"}}) {
        PocetnoStanjeMjesto where = mjesto;
        if (!k.previousYear) where.previousFin.reset();
        prompt.messages.clear();
        EXPECT_FALSE(napraviNalogPocetnogStanja(*entry, fin, where, prompt));
        EXPECT_EQ(prompt.messages, std::vector<std::string>{k.message});
        // A refusal must not leave a voucher open in the entry.
        EXPECT_FALSE(entry->isVoucherOpen());
    }
}

TEST_F(OpeningVoucher, TheOpeningTypeIsTheFirstByIdWhoseDescriptionBeginsWithPocetnoInAnyCase) {
    // "stanje početno" does not begin with početno, so no type matches and openingVoucherType
    // falls back to 1.
    fin.execute("update vrstanal set opis='stanje početno' where id=1");
    EXPECT_EQ(openingVoucherType(fin, books()), 1) << "none: type 1";
    // Both new types begin with početno regardless of case; 30 has the lower id, so it is chosen
    // over 40.
    fin.execute("insert into vrstanal (id,opis,id2) values (40,'Početno stanje 2','P2'),(30,'POČETNO STANJE','PS')");
    EXPECT_EQ(openingVoucherType(fin, books()), 30);
}

}  // namespace
}  // namespace tarvo::test
