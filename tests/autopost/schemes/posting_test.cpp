/*
 * Runs automatic posting of invoices and payrolls through AutomatskoKontiranje and
 * automatskiKontiraj on the views and schemes the fixture loads. It checks the lines written to
 * the working copy's konnal and to the books after posting. A test inserts documents with the
 * fixture helpers, opens a voucher of a view's type, then builds a run with runOn, which activates
 * it for kToday and selects that type's view. Offered documents come from run.test(), keyed by
 * document id. Tests check that posted documents drop out of later offers whether their lines are
 * in the working copy or already in the books.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "autopost/schemes/automatic_mode.h"
#include "autopost/schemes/posting_run.h"
#include "data/catalogue/company_lease.h"
#include "schemes_fixture.h"
#include "util/amounts.h"

namespace tarvo::test {
namespace {

using autopost::AutomatskoKontiranje;

class SchemePosting : public SchemesFixture {
protected:
    // The window's run on the view of `vnalid`, the voucher open in the entry.
    std::unique_ptr<AutomatskoKontiranje> runOn(long long vnalid) {
        auto run = std::make_unique<AutomatskoKontiranje>(*entry, context(), prompt);
        EXPECT_TRUE(run->aktiviraj(kToday));
        // value() throws if the type has no view, which fails the test.
        run->setCurrentView(run->viewOfType(vnalid).value());
        return run;
    }

    std::vector<std::string> offeredKeys(AutomatskoKontiranje& run) {
        std::vector<std::string> keys;
        // test() gives nothing when the selection cannot be built, and then no keys are returned.
        if (std::optional<TFMultiIzborModel> list = run.test())
            for (const auto& line : list->lines()) keys.push_back(line.key);
        return keys;
    }

    void expectBalanced(long long voucher) {
        // Sums debit and credit over the voucher's working lines and compares them with sameAmount
        // rather than exact equality.
        double debit = 0, credit = 0;
        for (const Line& line : workingLines(voucher)) {
            debit += line.duguje;
            credit += line.potrazuje;
        }
        EXPECT_TRUE(sameAmount(debit, credit)) << debit << " / " << credit;
    }
};

TEST_F(SchemePosting, AnInvoiceWithTwoVatRatesBecomesCustomerVatAndRevenueLines) {
    // 100,00 at 17 % and 33,33 at 10 %: VAT 17,00 + 3,33, net 133,33, total 153,66.
    outgoingInvoice(1, 1, 7, "2024-03-10", {{100.00, 17}, {33.33, 10}});
    const long long voucher = openVoucher(11, {});
    auto run = runOn(11);
    EXPECT_EQ(run->currentView()->id, 11);
    const EntryResult result = run->kontiraj();
    ASSERT_TRUE(result.ok()) << result.message;

    const std::vector<Line> lines = workingLines(voucher);
    ASSERT_EQ(lines.size(), 3u);
    // Customer debit 153,66 equals VAT 20,33 plus net 133,33. The document column holds fracbr 7,
    // and only the VAT line's description carries the document key 1 after AK:.
    const std::vector<Line> expected{
        {"2100", 1, 153.66, 0, "7", "AK:IF 7 Alfa d.o.o."},
        {"4700", 0, 0, 20.33, "7", "AK:1 IF 7 Alfa d.o.o."},
        {"6000", 0, 0, 133.33, "7", "AK:IF 7 Alfa d.o.o."},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].kontoid, expected[i].kontoid);
        EXPECT_EQ(lines[i].partnerid, expected[i].partnerid);
        EXPECT_EQ(toCents(lines[i].duguje), toCents(expected[i].duguje));
        EXPECT_EQ(toCents(lines[i].potrazuje), toCents(expected[i].potrazuje));
        EXPECT_EQ(lines[i].dokument, expected[i].dokument);
        EXPECT_EQ(lines[i].opis, expected[i].opis);
    }
    // Every line records view 11, document id 1 and the invoice date.
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(voucher) +
                    " and fpogidokid=11 and idokid=1 and datum='2024-03-10'"),
              3);
    expectBalanced(voucher);
}

TEST_F(SchemePosting, ThePostedInvoiceIsNotOfferedAgain) {
    outgoingInvoice(1, 1, 7, "2024-03-10", {{100, 17}});
    outgoingInvoice(2, 1, 8, "2024-03-11", {{50, 17}});
    openVoucher(11, {});
    ASSERT_TRUE(runOn(11)->kontiraj().ok());
    // Its lines in the working copy already count.
    EXPECT_TRUE(offeredKeys(*runOn(11)).empty());
    ASSERT_TRUE(entry->post().ok());
    // Three lines for each of the two invoices.
    EXPECT_EQ(count("select count(*) from " + books() + ".konnal where fpogidokid=11"), 6);

    outgoingInvoice(3, 1, 9, "2024-03-12", {{10, 17}});
    openVoucher(11, {});
    // Only the document added after posting is offered.
    EXPECT_EQ(offeredKeys(*runOn(11)), std::vector<std::string>{"3"});
}

TEST_F(SchemePosting, ARefusedLineLeavesItsDocumentUnprocessedAndTheOthersPosted) {
    incomingInvoice(1, "UF-1", "2024-03-05", 117, 17);
    // The line's document takes 15 characters: this invoice number does not fit.
    incomingInvoice(2, "UF-2-PREDUGI-BROJ-FAKTURE", "2024-03-06", 234, 34);
    incomingInvoice(3, "UF-3", "2024-03-07", 58.5, 8.5);
    const long long voucher = openVoucher(26, {});
    autopost::PostingCount counted;
    ASSERT_TRUE(runOn(26)->kontiraj(&counted).ok());

    // Documents 1 and 3 are counted; 2 is listed as unprocessed and has no lines, leaving 3 lines
    // each for the other two.
    EXPECT_EQ(counted.documents, 2);
    EXPECT_EQ(counted.unprocessed, std::vector<long long>{2});
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(voucher) + " and idokid=2"), 0);
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(voucher)), 6);
    EXPECT_TRUE(std::any_of(prompt.messages.begin(), prompt.messages.end(), [](const std::string& text) {
        // The message names the document and the column that refused the value.
        return text.rfind("Dokument 2 nije kontiran", 0) == 0 && text.find("dokument") != std::string::npos;
    }));
    expectBalanced(voucher);
    // Supplier 4320 credit, deductible VAT 2700 debit, goods 1300 debit by balancing.
    const std::vector<Line> lines = workingLines(voucher);
    EXPECT_EQ(lines[0].kontoid, "4320");
    EXPECT_EQ(lines[0].partnerid, 2);
    // 117,00 is the invoice total; the goods line's 100,00 is that total less VAT 17,00.
    EXPECT_EQ(toCents(lines[0].potrazuje), 11700);
    EXPECT_EQ(lines[2].kontoid, "1300");
    EXPECT_EQ(toCents(lines[2].duguje), 10000);
    // It stays offered.
    EXPECT_EQ(offeredKeys(*runOn(26)), std::vector<std::string>{"2"});
}

// "AK:" + the key + a description of up to 37 characters is longer than the books' 40: cut, not refused.
TEST_F(SchemePosting, ALongDescriptionIsCutToTheColumn) {
    fin.execute("update " + prDb.name() + ".partner set naziv='Majevica Telekomunikacije d.o.o.' where id=2");
    incomingInvoice(13, "26-328/6", "2024-03-05", 117, 17);
    const long long voucher = openVoucher(26, {});
    autopost::PostingCount counted;
    ASSERT_TRUE(runOn(26)->kontiraj(&counted).ok());
    EXPECT_EQ(counted.documents, 1);
    EXPECT_TRUE(counted.unprocessed.empty());
    const std::vector<Line> lines = workingLines(voucher);
    ASSERT_EQ(lines.size(), 3u);
    // "AK:UF 26-328/6 Majevica Telekomunikacije" is exactly 40 characters, so the rest of the
    // partner name is dropped.
    EXPECT_EQ(lines[0].opis, "AK:UF 26-328/6 Majevica Telekomunikacije");
    // With the key "13 " added, the same cut falls inside the partner name.
    EXPECT_EQ(lines[1].opis, "AK:13 UF 26-328/6 Majevica Telekomunikac");
    expectBalanced(voucher);
}

TEST_F(SchemePosting, KindsAndNumbersNarrowTheDocumentsExactly) {
    // Four invoices of kinds 1, 10, 13 and 21 with numbers 1 to 4, so each case below picks out
    // documents by kind and number.
    outgoingInvoice(1, 1, 1, "2024-03-10", {{10, 17}});
    outgoingInvoice(2, 10, 2, "2024-03-10", {{10, 17}});
    outgoingInvoice(3, 13, 3, "2024-03-10", {{10, 17}});
    outgoingInvoice(4, 21, 4, "2024-03-10", {{10, 17}});
    openVoucher(11, {});
    struct Case {
        std::string kinds, from, to;
        std::vector<std::string> offered;
    };
    // Intervals include both ends: 21 falls in 20:23, and 2:3 gives documents 2 and 3; kind 13 has
    // number 3, outside 1:2.
    const std::vector<Case> cases{
        {"", "0", "99999", {"1", "2", "3", "4"}},
        {"1", "0", "99999", {"1"}},  // kind 1 is not 10 or 13
        {"10;20:23", "0", "99999", {"2", "4"}},
        {"", "2", "3", {"2", "3"}},
        {"13", "1", "2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds + " " + c.from + ":" + c.to);
        auto run = runOn(11);
        run->filter().kinds = c.kinds;
        run->filter().numberFrom = c.from;
        run->filter().numberTo = c.to;
        EXPECT_EQ(offeredKeys(*run), c.offered);
    }

    auto run = runOn(11);
    // A bound that is not a plain integer makes test() fail with a single message instead of
    // reaching the query.
    run->filter().numberTo = "5 or 1=1";
    prompt.messages.clear();
    EXPECT_FALSE(run->test());
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Interval brojeva dokumenata mora biti zadan cijelim brojevima!"});
}

TEST_F(SchemePosting, TheKindListTicksTheDefaultKindsAndStoresTheChoice) {
    // globalKinds is what context()'s callbacks read and write as the stored default kinds.
    globalKinds = "10;13";
    openVoucher(11, {});
    auto run = runOn(11);
    EXPECT_EQ(run->filter().kinds, "10;13");
    std::optional<TFMultiIzborModel> kinds = run->vrsteDokumenata();
    ASSERT_TRUE(kinds);
    std::vector<std::string> ticked;
    for (const auto& line : kinds->lines())
        if (line.checked) ticked.push_back(line.key);
    EXPECT_EQ(ticked, (std::vector<std::string>{"10", "13"}));
    // Rows follow kinds 1, 10, 13, so this ticks 1 and unticks 13, giving "1;10".
    kinds->setChecked(0, true);
    kinds->setChecked(2, false);
    run->primijeniVrste(*kinds);
    EXPECT_EQ(run->filter().kinds, "1;10");
    // Writes the current choice through the context's setter into globalKinds.
    run->postaviKaoStandard();
    EXPECT_EQ(globalKinds, "1;10");
}

TEST_F(SchemePosting, AnUnmetConditionWritesTheConfiguredEmptyLines) {
    outgoingInvoice(1, 1, 7, "2024-03-10", {{100, 17}});
    // Only documents with a column "napom", which this view lacks, get the revenue line; the others two empty lines.
    fin.execute("insert into sfkidok (id, opis, fpogidok_id, uslov, aktivna) values (950,'uslovna',11,'napom','da')");
    fin.execute("insert into dsfkidok (sfkidok_id, adatum, aopis, akontoid, aduguje, redoslijed) values "
                "(950,'iddatum','#uslov-','6999','ukupno',15)");
    // Switches off the shipped scheme so only scheme 950 produces lines.
    fin.execute("update sfkidok set aktivna='ne' where id=911");
    ASSERT_TRUE(parameters.setParam("AK_uslovJok_brPraznihSt_napom", "2"));
    const long long voucher = openVoucher(11, {});
    ASSERT_TRUE(runOn(11)->kontiraj().ok());
    const std::vector<Line> lines = workingLines(voucher);
    ASSERT_EQ(lines.size(), 2u);
    for (const Line& line : lines) {
        EXPECT_EQ(line.kontoid, "");
        EXPECT_EQ(toCents(line.duguje), 0);
        // The key 1 follows AK:, and the "#uslov-" description gives "uslov-".
        EXPECT_EQ(line.opis, "AK:1 uslov-");
    }
}

TEST_F(SchemePosting, TheAutomaticModePostsInvoicesAndSkipsATypeWithoutAView) {
    outgoingInvoice(1, 1, 7, "2024-03-10", {{100.00, 17}, {33.33, 10}});
    outgoingInvoice(2, 1, 8, "2024-03-11", {{50, 17}});
    incomingInvoice(1, "UF-1", "2024-03-05", 117, 17);
    autopost::AutomaticOutcome outcome;
    // Type 6 has no view and is skipped; 11 and 26 each get one voucher that is posted and closed.
    const EntryResult result = autopost::automatskiKontiraj(*entry, context(), {6, 11, 26}, kToday, prompt, &outcome);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(outcome.skippedTypes, std::vector<long long>{6});
    ASSERT_EQ(outcome.postedVouchers.size(), 2u);
    EXPECT_FALSE(entry->isVoucherOpen());
    EXPECT_EQ(count("select count(*) from " + work() + ".nalog"), 0);
    EXPECT_EQ(count("select count(*) from " + books() + ".nalog where vnalid=6"), 0);
    EXPECT_EQ(count("select count(*) from " + books() + ".nalog where vnalid=11 and round(ukdug,2)=round(ukpot,2)"), 1);
    EXPECT_EQ(count("select count(*) from " + books() + ".nalog where vnalid=26 and round(ukdug,2)=round(ukpot,2)"), 1);
    // Three lines from each of the two outgoing invoices.
    EXPECT_EQ(count("select count(*) from " + books() + ".konnal where fpogidokid=11"), 6);
    EXPECT_EQ(count("select count(*) from " + books() + ".konnal where fpogidokid=26"), 3);

    // Nothing is left to post: a second run makes no voucher.
    autopost::AutomaticOutcome again;
    // With every document already posted, the second run creates no voucher and the books keep
    // two.
    ASSERT_TRUE(autopost::automatskiKontiraj(*entry, context(), {6, 11, 26}, kToday, prompt, &again).ok());
    EXPECT_TRUE(again.postedVouchers.empty());
    EXPECT_EQ(count("select count(*) from " + books() + ".nalog"), 2);
}

// An automatic run killed after it built its voucher and before posting it: the next run removes that voucher
// and posts the documents anew, once. They once stayed "in preparation" for good, in no window's list.
TEST_F(SchemePosting, TheVoucherOfAKilledAutomaticRunIsBuiltAnewByTheNextRun) {
    outgoingInvoice(1, 1, 7, "2024-03-10", {{100.00, 17}, {33.33, 10}});
    outgoingInvoice(2, 1, 8, "2024-03-11", {{50, 17}});
    ScratchDatabase ex{"jex"};
    autopost::SchemePostingContext withLease = context();
    // The lease is taken in a scratch catalogue, so another workstation can be simulated in the
    // same process.
    withLease.catalogue = ex.name();
    withLease.catalogueServer = serverParams();

    NewVoucher killed{11, kToday, std::nullopt, std::nullopt, true};
    ASSERT_TRUE(entry->startVoucher(killed).ok());
    ASSERT_TRUE(runOn(11)->kontiraj().ok());
    ASSERT_EQ(count("select count(*) from " + work() + ".konnal where fpogidokid=11"), 6);
    recreateEntry(settings);  // the killed workstation's entry is gone with it

    // While another workstation runs, this one leaves the documents to it.
    {
        const std::optional<CompanyLease> other =
            CompanyLease::take(serverParams(), ex.name(), firma.id, CompanyWork::AutomatskoKontiranje);
        ASSERT_TRUE(other);
        const EntryResult refused = autopost::automatskiKontiraj(*entry, withLease, {11}, kToday, prompt);
        EXPECT_EQ(refused.message, "Automatsko kontiranje se upravo radi na drugoj radnoj stanici");
        EXPECT_EQ(count("select count(*) from " + work() + ".konnal where fpogidokid=11"), 6);
    }

    // The killed run's lease is left by a session that is gone.
    fin.execute("insert into " + ex.name() + ".tarvo_zakup values (" + std::to_string(firma.id) +
                ",3,concat(@@hostname,':',@@port),4000000000,now())");
    autopost::AutomaticOutcome outcome;
    const EntryResult result = autopost::automatskiKontiraj(*entry, withLease, {11}, kToday, prompt, &outcome);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(outcome.postedVouchers.size(), 1u);
    // The stale working voucher is removed and its documents are posted once into a single
    // balanced voucher.
    EXPECT_EQ(count("select count(*) from " + work() + ".nalog"), 0) << "nothing is left in preparation";
    EXPECT_EQ(count("select count(*) from " + books() + ".konnal where fpogidokid=11"), 6) << "each line once";
    EXPECT_EQ(count("select count(*) from " + books() + ".nalog where vnalid=11 and round(ukdug,2)=round(ukpot,2)"), 1);
}

TEST_F(SchemePosting, ContributionsOfAPayrollAreRoundedUpAndBalancedOnTheirCost) {
    db::Connection op = opDb.connect();
    op.execute("insert into obracun (id, datum, godina, mjesec, vobrid, opis, dnto1, dnto2, dnto3, dntp1, dntp2, dntp3)"
               " values (4,'2024-03-31',2024,3,1,'mart',170.01,125.00,15.05,60.00,40.04,0)");
    const long long voucher = openVoucher(9, {});
    ASSERT_TRUE(runOn(9)->kontiraj().ok());
    const std::vector<Line> lines = workingLines(voucher);
    // 310,06 from the gross becomes 310,1; each part is rounded up on its own; a zero part leaves no line.
    std::vector<std::pair<std::string, long long>> amounts;
    // Signed cents, debit minus credit, in line order.
    for (const Line& line : lines) amounts.emplace_back(line.kontoid, toCents(line.duguje - line.potrazuje));
    const std::vector<std::pair<std::string, long long>> expected{
        {"5202", 31010}, {"4520", -17010}, {"4522", -12500}, {"4524", -1510},
        {"4521", -6000}, {"4523", -4010},  {"5203", 10020}};
    EXPECT_EQ(amounts, expected);
    expectBalanced(voucher);
}

}  // namespace
}  // namespace tarvo::test
