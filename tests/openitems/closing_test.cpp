// The closing of account cards on a fixture year: each kind generates the lines worked out by hand into an
// open voucher; the refused cases say why and generate nothing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "data/params/parameter_table.h"
#include "journal_fixture.h"
#include "openitems/closing/card_closing.h"

namespace tarvo::test {
namespace {

using namespace tarvo::closing;

constexpr Date kYearEnd{std::chrono::year(2024), std::chrono::month(12), std::chrono::day(31)};
// The voucher type requested for the generated closing voucher, checked in its header.
constexpr long long kZakljucna = 4;

struct Card {
    std::string kontoid;
    long long partnerid;
    double duguje;
    double potrazuje;
};

class Closing : public JournalFixture {
protected:
    // Posted lines of the year, one voucher holding them all (the closing reads cards, not vouchers).
    void book(const std::vector<Card>& cards) {
        // All cards go on posted voucher 1 of type 4, dated 30 Jun. Generated vouchers are looked
        // for in the working copy, so this one never counts among them.
        fin.execute("insert into nalog (id, vnalid, oznaka, opis, datum) values (1,4,'1','knjiženo','2024-06-30')");
        int rbr = 0;
        for (const Card& card : cards)
            fin.execute(fmt::format("insert into konnal (nalogid, rbr, kontoid, partnerid, duguje, potrazuje, datum, v1)"
                                    " values (1,{},'{}',{},{},{},'2024-06-30','')",
                                    ++rbr, card.kontoid, card.partnerid, card.duguje, card.potrazuje));
    }

    // A fresh CardClosing over the books and the fixture's entry each call; the entry keeps any
    // open voucher between calls.
    ClosingResult generate(ClosingKind kind, const ClosingRequest& request) {
        CardClosing closing(fin, books(), *entry, prompt);
        return closing.BitBtn1Click(kind, request);
    }

    // Type 4 on 31 Dec 2024. The account expressions keep ClosingRequest's defaults, which show up
    // as "^6" and "^5" in the broken-expression test.
    static ClosingRequest request() {
        ClosingRequest r;
        r.vnalid = kZakljucna;
        r.datum = kYearEnd;
        return r;
    }

    // The open voucher's lines as "konto/partner D amount P amount", in their order.
    std::vector<std::string> generatedLines() {
        std::vector<std::string> lines;
        // value_or(0) turns "no open voucher" into id 0, which selects no rows.
        const db::ResultSet stored =
            rows("select kontoid, partnerid, duguje, potrazuje, datum from " + work() +
                 ".konnal where nalogid=" + std::to_string(entry->voucherId().value_or(0)) + " order by rbr");
        for (const db::Row& row : stored.rows()) {
            EXPECT_EQ(row[4].asString(), "2024-12-31");
            // Amounts print with two decimals, so 37.5 appears as 37.50.
            lines.push_back(fmt::format("{}/{} D {:.2f} P {:.2f}", row[0].asString(), row[1].asInt(),
                                        row[2].asDouble(), row[3].asDouble()));
        }
        return lines;
    }

    // The open voucher's header holds what its lines add up to, balanced to the cent unless only one side
    // of the cards is closed.
    void expectHeader(const std::string& opis, bool balanced = true) {
        // Totals are rounded to cents and compared as strings, so float noise below a cent cannot
        // fail the check.
        const db::ResultSet header = rows("select vnalid, opis, datum, round(ukdug,2), round(ukpot,2) from " + work() +
                                          ".nalog where id=" + std::to_string(entry->voucherId().value_or(0)));
        ASSERT_EQ(header.size(), 1u);
        EXPECT_EQ(header.at(0, 0).asInt(), kZakljucna);
        EXPECT_EQ(header.at(0, 1).asString(), opis);
        EXPECT_EQ(header.at(0, 2).asString(), "2024-12-31");
        if (balanced) {
            EXPECT_EQ(header.at(0, 3).asString(), header.at(0, 4).asString());
        }
        const db::ResultSet sums = rows("select round(sum(duguje),2), round(sum(potrazuje),2) from " + work() +
                                        ".konnal where nalogid=" + std::to_string(entry->voucherId().value_or(0)));
        EXPECT_EQ(sums.at(0, 0).asString(), header.at(0, 3).asString());
        EXPECT_EQ(sums.at(0, 1).asString(), header.at(0, 4).asString());
    }

    long long workingVouchers() { return count("select count(*) from " + work() + ".nalog"); }
    // Returns a marker instead of failing when nothing was said, so it can be streamed into
    // failure messages.
    std::string lastMessage() const { return prompt.messages.empty() ? "<nema>" : prompt.messages.back(); }
};

// The revenue and expense cards of the example year: expense 1.200,00, revenue 1.000,00 and 500,00.
const std::vector<Card> kExampleYear{{"5000", 0, 1200, 0}, {"6000", 0, 0, 1000}, {"6100", 0, 0, 500}};

// Profit case: expense 1200 goes through 599 into 711, and revenue 1500 goes through 699 into 710.
// 710 is then cleared against 711. The result, 1500 - 1200 = 300, splits into tax 30 on 4810 at
// rate 10 and 270 on 3410.
struct YearEndCase {
    const char* name;
    std::vector<Card> cards;
    std::string prihodi, rashodi, rate;
    std::vector<std::string> lines;
    // cards_read is what the final message counts: cards read, not lines written, so the profit
    // case's 13 lines report 3.
    long long cards_read;
};

void PrintTo(const YearEndCase& c, std::ostream* os) { *os << c.name; }

class YearEnd : public Closing, public ::testing::WithParamInterface<YearEndCase> {};

TEST_P(YearEnd, GeneratesTheHandWorkedLines) {
    const YearEndCase& c = GetParam();
    book(c.cards);
    ClosingRequest r = request();
    r.accounts.prihodKontoRLike = c.prihodi;
    r.accounts.rashodKontoRLike = c.rashodi;
    r.accounts.porezNaDobit = c.rate;

    // Generates the revenue and expense closing for the cards matched by the two expressions.
    const ClosingResult result = generate(ClosingKind::PrihodiIRashodi, r);
    ASSERT_TRUE(result.voucherOpen) << lastMessage();
    EXPECT_TRUE(entry->isVoucherOpen()) << "left open for the accountant";
    EXPECT_EQ(generatedLines(), c.lines);
    EXPECT_EQ(result.lines, static_cast<long long>(c.lines.size()));
    expectHeader("završna knjiženja");
    EXPECT_EQ(lastMessage(), "Broj generisanih stavki je: " + std::to_string(c.cards_read) + ". Dovršite nalog...");
    EXPECT_EQ(count("select count(*) from " + books() + ".nalog"), 1) << "nothing is posted";
}

// Loss: 1700 - 1500 leaves 200 debited to 351, with no tax. Rate "12,5" reads the comma as a
// decimal point: 300 at 12,5% is 37,50, leaving 262,50. Rate 0 writes no 4810 line and puts 300 on
// 3410. Two classes: expenses 1200 + 300,10 = 1500,10 (5100 nets to zero at cents and is skipped),
// revenue 1500 + 250,35 = 1750,35, profit 250,25. Tax 25,025 rounds to 25,03, and 3410 takes
// 250,25 - 25,03 = 225,22, not a separately rounded 225,23.
INSTANTIATE_TEST_SUITE_P(
    Closing, YearEnd,
    ::testing::Values(
        YearEndCase{"Profit",
                    kExampleYear,
                    "^6",
                    "^5",
                    "10",
                    {"5000/0 D 0.00 P 1200.00", "599/0 D 1200.00 P 0.00", "599/0 D 0.00 P 1200.00",
                     "711/0 D 1200.00 P 0.00", "6000/0 D 1000.00 P 0.00", "6100/0 D 500.00 P 0.00",
                     "699/0 D 1500.00 P 0.00", "699/0 D 0.00 P 1500.00", "710/0 D 0.00 P 1500.00",
                     "710/0 D 1500.00 P 0.00", "711/0 D 0.00 P 1200.00", "4810/0 D 0.00 P 30.00",
                     "3410/0 D 0.00 P 270.00"},
                    3},
        YearEndCase{"Loss",
                    {{"5000", 0, 1700, 0}, {"6000", 0, 0, 1000}, {"6100", 0, 0, 500}},
                    "^6",
                    "^5",
                    "10",
                    {"5000/0 D 0.00 P 1700.00", "599/0 D 1700.00 P 0.00", "599/0 D 0.00 P 1700.00",
                     "711/0 D 1700.00 P 0.00", "6000/0 D 1000.00 P 0.00", "6100/0 D 500.00 P 0.00",
                     "699/0 D 1500.00 P 0.00", "699/0 D 0.00 P 1500.00", "710/0 D 0.00 P 1500.00",
                     "710/0 D 1500.00 P 0.00", "711/0 D 0.00 P 1700.00", "351/0 D 200.00 P 0.00"},
                    3},
        YearEndCase{"RateWithDecimalComma",
                    kExampleYear,
                    "^6",
                    "^5",
                    "12,5",
                    {"5000/0 D 0.00 P 1200.00", "599/0 D 1200.00 P 0.00", "599/0 D 0.00 P 1200.00",
                     "711/0 D 1200.00 P 0.00", "6000/0 D 1000.00 P 0.00", "6100/0 D 500.00 P 0.00",
                     "699/0 D 1500.00 P 0.00", "699/0 D 0.00 P 1500.00", "710/0 D 0.00 P 1500.00",
                     "710/0 D 1500.00 P 0.00", "711/0 D 0.00 P 1200.00", "4810/0 D 0.00 P 37.50",
                     "3410/0 D 0.00 P 262.50"},
                    3},
        // Without "^" no group is an expense group: class 5 is closed as a (negative) revenue.
        YearEndCase{"ExpenseExpressionWithoutCaret",
                    kExampleYear,
                    "^6",
                    "5",
                    "10",
                    {"5000/0 D 0.00 P 1200.00", "699/0 D -1200.00 P 0.00", "699/0 D 0.00 P -1200.00",
                     "710/0 D 0.00 P -1200.00", "6000/0 D 1000.00 P 0.00", "6100/0 D 500.00 P 0.00",
                     "699/0 D 1500.00 P 0.00", "699/0 D 0.00 P 1500.00", "710/0 D 0.00 P 1500.00",
                     "710/0 D 300.00 P 0.00", "4810/0 D 0.00 P 30.00", "3410/0 D 0.00 P 270.00"},
                    3},
        // Revenue on two classes, a card that balances only at whole cents (0,1 + 0,2 - 0,3) and a
        // revenue card the "\d" pattern leaves out (6150); the profit 250,25 splits into 25,03 + 225,22.
        YearEndCase{"TwoRevenueClasses",
                    {{"5000", 0, 1200, 0},
                     {"5400", 0, 300.10, 0},
                     {"5100", 0, 0.1, 0},
                     {"5100", 0, 0.2, 0},
                     {"5100", 0, 0, 0.3},
                     {"6000", 0, 0, 1000},
                     {"6100", 0, 0, 500},
                     {"6150", 0, 0, 80},
                     {"7600", 0, 0, 250.35},
                     {"2000", 0, 1830.25, 0}},
                    "^6\\d00$|^7",
                    "^5",
                    "10",
                    {"5000/0 D 0.00 P 1200.00", "5400/0 D 0.00 P 300.10", "599/0 D 1500.10 P 0.00",
                     "599/0 D 0.00 P 1500.10", "711/0 D 1500.10 P 0.00", "6000/0 D 1000.00 P 0.00",
                     "6100/0 D 500.00 P 0.00", "699/0 D 1500.00 P 0.00", "699/0 D 0.00 P 1500.00",
                     "710/0 D 0.00 P 1500.00", "7600/0 D 250.35 P 0.00", "699/0 D 250.35 P 0.00",
                     "699/0 D 0.00 P 250.35", "710/0 D 0.00 P 250.35", "710/0 D 1750.35 P 0.00",
                     "711/0 D 0.00 P 1500.10", "4810/0 D 0.00 P 25.03", "3410/0 D 0.00 P 225.22"},
                    5},
        YearEndCase{"NoTaxRate",
                    kExampleYear,
                    "^6",
                    "^5",
                    "0",
                    {"5000/0 D 0.00 P 1200.00", "599/0 D 1200.00 P 0.00", "599/0 D 0.00 P 1200.00",
                     "711/0 D 1200.00 P 0.00", "6000/0 D 1000.00 P 0.00", "6100/0 D 500.00 P 0.00",
                     "699/0 D 1500.00 P 0.00", "699/0 D 0.00 P 1500.00", "710/0 D 0.00 P 1500.00",
                     "710/0 D 1500.00 P 0.00", "711/0 D 0.00 P 1200.00", "3410/0 D 0.00 P 300.00"},
                    3}),
    [](const ::testing::TestParamInfo<YearEndCase>& info) { return std::string(info.param.name); });

// change turns the default request into the refused one; message is the one prompt expected.
struct RefusedCase {
    const char* name;
    ClosingKind kind;
    std::function<void(ClosingRequest&)> change;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class Refused : public Closing, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, SaysWhyAndGeneratesNothing) {
    const RefusedCase& c = GetParam();
    // These cards give every kind something to act on: revenue and expense, VAT receivable 270 and
    // payable 470, and card 2100 of partner 1 with a balance of 0,05.
    book({{"5000", 0, 1200, 0}, {"6000", 0, 0, 1500}, {"270", 0, 800, 0}, {"470", 0, 0, 500}, {"2100", 1, 100, 99.95}});
    ClosingRequest r = request();
    c.change(r);
    const ClosingResult result = generate(c.kind, r);
    EXPECT_FALSE(result.voucherOpen);
    EXPECT_FALSE(entry->isVoucherOpen());
    // Each refusal comes before a voucher is opened, so the working copy stays empty.
    EXPECT_EQ(workingVouchers(), 0);
    ASSERT_EQ(prompt.messages.size(), 1u) << "one message, said once";
    EXPECT_EQ(prompt.messages.front(), c.message);
}

const Date kLastYear{std::chrono::year(2023), std::chrono::month(12), std::chrono::day(31)};

// NothingToOffset points the first receivable at 2700, which has no card. A payable account
// containing quotes gets the ordinary nothing-generated answer rather than a query error.
// NoSmallBalances uses 0,05, and the 2100 card's balance of exactly 0,05 is not below it.
INSTANTIATE_TEST_SUITE_P(
    Closing, Refused,
    ::testing::Values(
        RefusedCase{"NoVoucherType", ClosingKind::PrihodiIRashodi, [](ClosingRequest& r) { r.vnalid.reset(); },
                    "Odaberite vrstu naloga!"},
        RefusedCase{"DateOutsideTheYear", ClosingKind::PrihodiIRashodi,
                    [](ClosingRequest& r) { r.datum = kLastYear; }, kDatumIzvanGodine},
        RefusedCase{"DateOutsideTheYearVat", ClosingKind::Pdv, [](ClosingRequest& r) { r.datum = kLastYear; },
                    kDatumIzvanGodine},
        RefusedCase{"DateOutsideTheYearOther", ClosingKind::Ostala, [](ClosingRequest& r) { r.datum = kLastYear; },
                    kDatumIzvanGodine},
        RefusedCase{"EmptyAlternative", ClosingKind::PrihodiIRashodi,
                    [](ClosingRequest& r) { r.accounts.prihodKontoRLike = "^6|"; },
                    "Regularni izraz \"^6|\" sadrži praznu alternativu i obuhvatio bi sva konta!"},
        RefusedCase{"NoExpressions", ClosingKind::PrihodiIRashodi,
                    [](ClosingRequest& r) { r.accounts.prihodKontoRLike = r.accounts.rashodKontoRLike = ""; },
                    "Unesite konta prihoda ili konta rashoda!"},
        RefusedCase{"BadTaxRate", ClosingKind::PrihodiIRashodi,
                    [](ClosingRequest& r) { r.accounts.porezNaDobit = "abc"; },
                    "Stopa poreza na dobit (parametar porezNaDobit%) nije ispravna: \"abc\""},
        RefusedCase{"NoCards", ClosingKind::PrihodiIRashodi,
                    [](ClosingRequest& r) { r.accounts.prihodKontoRLike = r.accounts.rashodKontoRLike = "^9"; },
                    kNemaKartica},
        RefusedCase{"NothingToOffset", ClosingKind::Pdv,
                    [](ClosingRequest& r) { r.accounts.zatvaranjePDV_potraz1 = "2700"; }, kNistaNijeGenerisano},
        RefusedCase{"QuoteInAnAccount", ClosingKind::Pdv,
                    [](ClosingRequest& r) { r.accounts.zatvaranjePDV_obaveza1 = "47'0\""; }, kNistaNijeGenerisano},
        RefusedCase{"BadThreshold", ClosingKind::Ostala, [](ClosingRequest& r) { r.threshold = "abc"; },
                    "Pogrešan unos!"},
        RefusedCase{"BadPartnerList", ClosingKind::Ostala, [](ClosingRequest& r) { r.partneri = "1;x"; },
                    "Partneri se navode šiframa odvojenim znakom \";\" (npr. 12;15)!"},
        RefusedCase{"NoSmallBalances", ClosingKind::Ostala, [](ClosingRequest& r) { r.threshold = "0,05"; },
                    kNemaKartica}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(Closing, AnOpenVoucherIsNeverTouched) {
    book(kExampleYear);
    // openVoucher leaves a one-line voucher open in the entry; its messages are cleared so only
    // the refusal remains.
    const long long open = openVoucher(11, {{"2000", 10, 0}});
    prompt.messages.clear();
    const ClosingResult result = generate(ClosingKind::PrihodiIRashodi, request());
    EXPECT_FALSE(result.voucherOpen);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Prvo završite obradu naloga!"});
    // The open voucher keeps its id, its header and its single line.
    EXPECT_EQ(entry->voucherId(), open);
    EXPECT_EQ(workingVouchers(), 1);
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal"), 1);
}

// An expression the server cannot read shows the query and the server's complaint; nothing is generated.
TEST_F(Closing, ABrokenExpressionShowsTheQuery) {
    book(kExampleYear);
    ClosingRequest r = request();
    r.accounts.prihodKontoRLike = "^6(";
    const ClosingResult result = generate(ClosingKind::PrihodiIRashodi, r);
    EXPECT_FALSE(result.voucherOpen);
    EXPECT_EQ(workingVouchers(), 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    // rfind at position 0 is a starts-with test. The query holds the joined expression "^6(|^5",
    // whose unclosed group the server rejects.
    EXPECT_EQ(prompt.messages.front().rfind("GREŠKA! upit=select s.kontoid", 0), 0u) << prompt.messages.front();
    EXPECT_NE(prompt.messages.front().find("rlike \"^6(|^5\""), std::string::npos) << prompt.messages.front();
}

// A line the entry cannot save stops the run; the started voucher stays open for the accountant.
TEST_F(Closing, ARefusedLineStopsTheRun) {
    book({{"270", 0, 800, 0}, {"470", 0, 0, 500}, {"2000", 0, 0, 300}});
    // Renaming the working line table away makes the entry fail on the first line. It is renamed
    // back before the checks, so later queries find it.
    fin.execute("rename table " + work() + ".konnal to " + work() + ".konnal_away");
    const ClosingResult result = generate(ClosingKind::Pdv, request());
    fin.execute("rename table " + work() + ".konnal_away to " + work() + ".konnal");
    // The header was already opened, so the voucher stays open with 0 lines.
    EXPECT_TRUE(result.voucherOpen);
    EXPECT_EQ(result.lines, 0);
    EXPECT_TRUE(entry->isVoucherOpen());
    EXPECT_EQ(lastMessage(), "Generisanje naloga je prekinuto nakon 0 stavki. Nalog ostaje otvoren: provjerite ga, "
                             "dovršite ili otkažite.");
    ASSERT_GE(prompt.messages.size(), 2u);
    // The message before the last is the entry's own error, which names the missing table.
    EXPECT_NE(prompt.messages[prompt.messages.size() - 2].find("konnal"), std::string::npos)
        << "the entry said why: " << prompt.messages[prompt.messages.size() - 2];
}

TEST_F(Closing, TheGeneratedVoucherPostsLikeAnyOther) {
    book(kExampleYear);
    ASSERT_TRUE(generate(ClosingKind::PrihodiIRashodi, request()).voucherOpen);
    // Posting through the entry moves the generated voucher into the books.
    ASSERT_TRUE(entry->Auriraj1Click().ok()) << lastMessage();
    EXPECT_EQ(count("select count(*) from (select kontoid from " + books() +
                    ".konnal where kontoid rlike '^5|^6|^59|^69|^71' group by kontoid"
                    " having round(sum(duguje)-sum(potrazuje),2)<>0) closed"),
              0)
        << "revenue, expense, transfer and total accounts all end at zero";
    prompt.messages.clear();
    // Run again on the closed year, the closing finds no card left.
    generate(ClosingKind::PrihodiIRashodi, request());
    EXPECT_EQ(lastMessage(), kNemaKartica) << "a closed year has nothing left to close";
}

struct VatCase {
    const char* name;
    std::vector<Card> cards;
    std::string potraz2, obaveza2;
    std::vector<std::string> lines;
};

void PrintTo(const VatCase& c, std::ostream* os) { *os << c.name; }

class Vat : public Closing, public ::testing::WithParamInterface<VatCase> {};

TEST_P(Vat, OffsetsReceivableAgainstPayable) {
    const VatCase& c = GetParam();
    book(c.cards);
    ClosingRequest r = request();
    r.accounts.zatvaranjePDV_potraz2 = c.potraz2;
    r.accounts.zatvaranjePDV_obaveza2 = c.obaveza2;
    const ClosingResult result = generate(ClosingKind::Pdv, r);
    ASSERT_TRUE(result.voucherOpen) << lastMessage();
    EXPECT_EQ(generatedLines(), c.lines);
    expectHeader("završna knjiženja");
    // Here the message counts the lines written.
    EXPECT_EQ(lastMessage(), "Generisan nalog sa " + std::to_string(c.lines.size()) + " stavki. Dovršite nalog...");
}

// An offset takes the smaller of the receivable's debit balance and the payable's credit balance:
// 800 against 500 gives 500, and 120,45 against 400 - 100 = 300 gives 120,45. With two pairs
// sharing 470, the first takes 800 of its 1000, and the second takes only the 200 left, though 271
// holds 300. Account 2000 only balances the cards and gets no line.
INSTANTIATE_TEST_SUITE_P(
    Closing, Vat,
    ::testing::Values(
        VatCase{"ReceivableLarger",
                {{"270", 0, 800, 0}, {"470", 0, 0, 500}, {"2000", 0, 0, 300}},
                "",
                "",
                {"270/0 D 0.00 P 500.00", "470/0 D 500.00 P 0.00"}},
        VatCase{"PayableLarger",
                {{"270", 0, 120.45, 0}, {"470", 0, 100, 400}, {"2000", 0, 0, 179.55}},
                "",
                "",
                {"270/0 D 0.00 P 120.45", "470/0 D 120.45 P 0.00"}},
        // The second pair shares the payable: it takes only what the first pair left of it.
        VatCase{"TwoPairsSharingThePayable",
                {{"270", 0, 800, 0}, {"271", 0, 300, 0}, {"470", 0, 0, 1000}, {"2000", 0, 0, 100}},
                "271",
                "470",
                {"270/0 D 0.00 P 800.00", "470/0 D 800.00 P 0.00", "271/0 D 0.00 P 200.00",
                 "470/0 D 200.00 P 0.00"}},
        // A receivable in credit is not offset; the second pair still is.
        VatCase{"FirstPairInCredit",
                {{"270", 0, 0, 100}, {"470", 0, 0, 500}, {"271", 0, 60, 0}, {"471", 0, 0, 70}, {"2000", 0, 610, 0}},
                "271",
                "471",
                {"271/0 D 0.00 P 60.00", "471/0 D 60.00 P 0.00"}}),
    [](const ::testing::TestParamInfo<VatCase>& info) { return std::string(info.param.name); });

struct OtherCase {
    const char* name;
    std::string konta, partneri, threshold;
    ClosingMethod method;
    std::vector<std::string> lines;
    std::string opis;
};

void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }

class Other : public Closing, public ::testing::WithParamInterface<OtherCase> {};

TEST_P(Other, ClosesTheSmallBalances) {
    const OtherCase& c = GetParam();
    // Balances: 2100/1 is 0,05 debit, 2100/2 is zero, 4320/2 is 0,07 credit and 4320/1 exactly
    // 0,10 credit. 2000 is zero at cents after 0,1 + 0,2 - 0,3, and 2050 holds 5000.
    book({{"2100", 1, 100, 99.95},
          {"2100", 2, 50, 50},
          {"4320", 2, 19.93, 20},
          {"4320", 1, 10, 10.10},
          {"2000", 0, 0.1, 0},
          {"2000", 0, 0.2, 0},
          {"2000", 0, 0, 0.3},
          {"2050", 0, 5000, 0}});
    ClosingRequest r = request();
    r.konta = c.konta;
    r.partneri = c.partneri;
    r.threshold = c.threshold;
    r.method = c.method;
    const ClosingResult result = generate(ClosingKind::Ostala, r);
    ASSERT_TRUE(result.voucherOpen) << lastMessage();
    EXPECT_EQ(generatedLines(), c.lines);
    // Only one side of each small card is closed, so the header need not balance.
    expectHeader(c.opis, false);
    EXPECT_EQ(lastMessage(), "Broj generisanih stavki je: " + std::to_string(c.lines.size()) + ". Obradite nalog...");
}

INSTANTIATE_TEST_SUITE_P(
    Closing, Other,
    ::testing::Values(
        OtherCase{"Protustav", "", "", "           0,10", ClosingMethod::Protustav,
                  {"2100/1 D 0.00 P 0.05", "4320/2 D 0.07 P 0.00"}, "zatvaranje kartica,saldo < od 0,10"},
        OtherCase{"Storno", "", "", "0,10", ClosingMethod::Storno,
                  {"2100/1 D -100.00 P -99.95", "4320/2 D -19.93 P -20.00"}, "zatvaranje kartica,saldo < od 0,10"},
        OtherCase{"ThresholdWithPoint", "", "", "0.5", ClosingMethod::Protustav,
                  {"2100/1 D 0.00 P 0.05", "4320/1 D 0.10 P 0.00", "4320/2 D 0.07 P 0.00"},
                  "zatvaranje kartica,saldo < od 0,50"},
        OtherCase{"Accounts", "21", "", "0,10", ClosingMethod::Protustav, {"2100/1 D 0.00 P 0.05"},
                  "zatvaranje kartica,saldo < od 0,10"},
        OtherCase{"Partners", "", "2;", "0,10", ClosingMethod::Protustav, {"4320/2 D 0.07 P 0.00"},
                  "zatvaranje kartica,saldo < od 0,10"},
        OtherCase{"AccountsAndPartners", "20:43", "1;2", "1", ClosingMethod::Protustav,
                  {"2100/1 D 0.00 P 0.05", "4320/1 D 0.10 P 0.00", "4320/2 D 0.07 P 0.00"},
                  "zatvaranje kartica,saldo < od 1,00"}),
    [](const ::testing::TestParamInfo<OtherCase>& info) { return std::string(info.param.name); });

TEST_F(Closing, ParametersReadWithTheirDefaultsAndRememberedByGroup) {
    // The parameters live in the parametar table of prDb's database.
    ParameterTable parameters = localParameters(fin, prDb.name());
    parameters.setParam("prenosPrihoda", "6990");
    // Only prenosPrihoda was set, so every other field comes back at its default. Loading creates
    // the missing keys, 14 rows in all.
    const ClosingParameters loaded = loadClosingParameters(parameters);
    EXPECT_EQ(loaded.prenosPrihoda, "6990");
    EXPECT_EQ(loaded.prenosRashoda, "599");
    EXPECT_EQ(loaded.gubitak, "351");
    EXPECT_EQ(loaded.zatvaranjePDV_potraz1, "270");
    EXPECT_EQ(loaded.zatvaranjePDV_obaveza2, "");
    EXPECT_EQ(loaded.porezNaDobit, "10");
    EXPECT_EQ(loaded.prihodKontoRLike, "^6");
    EXPECT_EQ(count("select count(*) from " + prDb.name() + ".parametar"), 14) << "missing keys are created";

    ClosingParameters changed = loaded;
    changed.rashodKontoRLike = "^5\\d";
    changed.gubitak = "3510";
    changed.zatvaranjePDV_potraz2 = "271";
    changed.porezNaDobit = "20";
    // The year-end save writes only the year-end group's keys; the stored rate sits under the key
    // "porezNaDobit%".
    ASSERT_TRUE(saveYearEndParameters(parameters, changed));
    auto stored = [&](const std::string& key) {
        return fin.scalar("select value from " + prDb.name() + ".parametar where id='" + key + "'").asString();
    };
    EXPECT_EQ(stored("rashodKontoRLike"), "^5\\d");
    EXPECT_EQ(stored("gubitak"), "3510");
    EXPECT_EQ(stored("zatvaranjePDV_potraz2"), "") << "the VAT accounts have their own button";
    EXPECT_EQ(stored("porezNaDobit%"), "10") << "the rate is not on the window";
    // The VAT save then writes zatvaranjePDV_potraz2 as changed.
    ASSERT_TRUE(saveVatParameters(parameters, changed));
    EXPECT_EQ(stored("zatvaranjePDV_potraz2"), "271");
}

}  // namespace
}  // namespace tarvo::test
