/*
 * Checks the open-items service against the lines Ios::SetUp books on account 2100. OpenItems
 * lists a partner's lines with a closed flag and sums them into open and closed totals. It marks
 * lines by hand and, through closeBalancedDocuments, closes each group of lines sharing a document
 * number whose debit and credit differ by no more than the tolerance. The report tests render PDFs
 * and search the extracted text, so they run the assistant first when only open lines should
 * appear. The last test does the same through the tarvo-admin command.
 */
#include <algorithm>
#include <filesystem>
#include <regex>

#include "open_items_fixture.h"
#include "pdf_test_tools.h"
#include "openitems/ios/ios_statements.h"
#include "openitems/ios/open_items.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/my_rep.h"

namespace tarvo::test {
namespace {

using ios::OpenItems;

// Every expected count and amount below follows from these lines and the 0.10 tolerance the tests
// pass.
class Ios : public OpenItemsFixture {
protected:
    void SetUp() override {
        OpenItemsFixture::SetUp();
        // Alfa: R-1 paid within the tolerance, R-4 exactly at it, R-2 half paid, R-6 one cent outside.
        line(kAlfa, "2100", 500, 0, "R-1");
        line(kAlfa, "2100", 0, 499.95, "R-1");
        line(kAlfa, "2100", 100, 0, "R-4");
        // R-4 differs by exactly 0.10, and the assistant test expects it closed, so the tolerance
        // bound is inclusive.
        line(kAlfa, "2100", 0, 99.90, "R-4");
        line(kAlfa, "2100", 300, 0, "R-2");
        line(kAlfa, "2100", 0, 200, "R-2");
        line(kAlfa, "2100", 100, 0, "R-6");
        // R-6 differs by 0.11, one cent over the tolerance, so it stays open.
        line(kAlfa, "2100", 0, 99.89, "R-6");
        // Beta: an invoice without its payment, and a payment booked without a number (NULL) against an
        // invoice with an empty number.
        line(kBeta, "2100", 1000, 0, "R-3");
        // The tests expect this NULL-numbered invoice and the empty-numbered payment below to
        // close together as one group (100 against 100).
        line(kBeta, "2100", 100, 0, std::nullopt);
        line(kBeta, "2100", 0, 100, "");
        // Gama: a number with a quote, settled; an old line whose status is NULL, still open.
        line(kGama, "2100", 250, 0, "R\"5");
        line(kGama, "2100", 0, 250, "R\"5");
        // The NULL status counts as open: Gama's open debit is 250 plus 75 while R"5 is still
        // open.
        line(kGama, "2100", 75, 0, "R-9", std::nullopt);
        // Delta: everything closed already. Epsilon: only a supplier account.
        line(kDelta, "2100", 40, 0, "R-7", "Z");
        line(kDelta, "2100", 0, 40, "R-7", "Z");
        // Partner 14 has lines only on 4320, so no 2100 query sees it.
        line(14, "4320", 0, 60, "U-1");
    }

    // A fresh OpenItems each call; the closed flags live in the rows, so what one object marks
    // another sees.
    OpenItems items() { return OpenItems(fin, names); }

    // Sorted so comparisons ignore row order; duplicates stay, one per open line.
    std::vector<std::string> openDocuments(long long partner) {
        std::vector<std::string> result;
        for (const ios::IosLine& l : items().lines(partner, "2100"))
            if (!l.closed) result.push_back(l.dokument);
        std::sort(result.begin(), result.end());
        return result;
    }

    ios::StatementRequest period() {
        ios::StatementRequest request;
        request.od = Date{std::chrono::year(2024), std::chrono::month(1), std::chrono::day(1)};
        request.doDatuma = Date{std::chrono::year(2024), std::chrono::month(12), std::chrono::day(31)};
        request.konto = "2100";
        return request;
    }

    // The statement written into `file`; false with the engine's message when nothing was written.
    bool writeStatement(const ios::StatementRequest& request, const std::filesystem::path& file) {
        // When prepareStatement finds no data it leaves its message in company.prompt and nothing
        // is written.
        TMyRep rep(company.prompt);
        rep.setContext(reportContextOf(data));
        if (!ios::prepareStatement(rep, request, request.doDatuma)) return false;
        const bool written = rep.writePdf(file, false, 0);
        rep.endMaster();
        return written;
    }
};

// The 5 groups are R-1 (0.05 apart), R-4 (0.10), Beta's unnumbered pair, R"5 and Delta's already
// closed R-7.
TEST_F(Ios, AssistantClosesExactlyTheDocumentsThatBalanceWithinTheTolerance) {
    // Delta's settled document is a group of its own, closed again.
    EXPECT_EQ(items().closeBalancedDocuments(std::nullopt, "2100", 0.10), 5);
    EXPECT_EQ(openDocuments(kAlfa), (std::vector<std::string>{"R-2", "R-2", "R-6", "R-6"}));
    EXPECT_EQ(openDocuments(kBeta), (std::vector<std::string>{"R-3"}));
    EXPECT_EQ(openDocuments(kGama), (std::vector<std::string>{"R-9"}));
    // The supplier account is outside the prefix and stays as it was.
    EXPECT_EQ(count("kontoid='4320' and v1<>''"), 0);
}

TEST_F(Ios, AssistantForOnePartnerLeavesTheOthersAlone) {
    // Limited to Gama, only R"5 balances.
    EXPECT_EQ(items().closeBalancedDocuments(kGama, "2100", 0.10), 1);
    EXPECT_EQ(openDocuments(kGama), (std::vector<std::string>{"R-9"}));
    // Only Delta's two lines, booked with 'Z', are closed outside Gama.
    EXPECT_EQ(count("partnerid<>12 and v1='Z'"), 2);  // Delta's, closed before
}

// After Alfa's groups close, its closed side is R-1 and R-4 (600 against 599.85, balance 0.15) and
// its open side R-2 and R-6 (400 against 299.89, balance 100.11).
TEST_F(Ios, TotalsSplitEveryLineIntoOpenOrClosed) {
    OpenItems open = items();
    open.closeBalancedDocuments(kAlfa, "2100", 0.10);
    // For each partner every line must fall on exactly one side, open or closed.
    for (long long partner : {kAlfa, kBeta, kGama, kDelta}) {
        const ios::IosTotals t = open.totals(partner, "2100");
        EXPECT_NEAR(t.odug + t.zdug, t.dug, 0.001) << partner;
        EXPECT_NEAR(t.opot + t.zpot, t.pot, 0.001) << partner;
    }
    const ios::IosTotals alfa = open.totals(kAlfa, "2100");
    EXPECT_NEAR(alfa.zsaldo(), 0.15, 0.001);
    EXPECT_NEAR(alfa.osaldo(), 100.11, 0.001);
    // The line with a NULL status counts as open.
    EXPECT_NEAR(open.totals(kGama, "2100").odug, 325, 0.001);
}

TEST_F(Ios, MarkingOneLineAndAllLines) {
    OpenItems open = items();
    const long long first = open.lines(kBeta, "2100").front().id;
    open.setClosed(first, true);
    EXPECT_TRUE(open.lines(kBeta, "2100").front().closed);
    open.setClosed(first, false);
    EXPECT_FALSE(open.lines(kBeta, "2100").front().closed);
    // setAllClosed moves all of Beta's lines to one side, leaving the other side's debit at zero.
    open.setAllClosed(kBeta, "2100", true);
    EXPECT_NEAR(open.totals(kBeta, "2100").odug, 0, 0.001);
    open.setAllClosed(kBeta, "2100", false);
    EXPECT_NEAR(open.totals(kBeta, "2100").zdug, 0, 0.001);
    // Alfa's lines never get 'Z', so the marking stays within the partner given.
    EXPECT_EQ(count("partnerid=10 and v1='Z'"), 0);
}

TEST_F(Ios, CopiedDocumentNumberLetsTheAssistantCloseThePayment) {
    OpenItems open = items();
    const std::vector<ios::IosLine> lines = open.lines(kBeta, "2100");
    const auto payment = std::find_if(lines.begin(), lines.end(), [](const ios::IosLine& l) { return l.potrazuje > 0; });
    // The longer number is refused; the shorter R-3 is accepted.
    EXPECT_FALSE(open.setDokument(payment->id, "R-3-OVO-JE-PREDUGO"));
    ASSERT_TRUE(open.setDokument(payment->id, "R-3"));
    // Raising the payment to 1000 makes the R-3 group balance exactly.
    fin.execute("update konnal set potrazuje=1000 where id=" + std::to_string(payment->id));
    EXPECT_EQ(open.closeBalancedDocuments(kBeta, "2100", 0.10), 1);
    // Only the NULL-numbered invoice of 100 stays open, and its number reads back as an empty
    // string.
    EXPECT_EQ(openDocuments(kBeta), (std::vector<std::string>{""}));
}

// SamoUKnjizenju gives the four partners with lines on 2100, SviPartneri five, including partner
// 14. An empty account yields no partners and no lines.
TEST_F(Ios, PartnerFilters) {
    const auto ids = [](const std::vector<ios::IosPartner>& partners) {
        std::vector<long long> result;
        for (const auto& p : partners) result.push_back(p.id);
        std::sort(result.begin(), result.end());
        return result;
    };
    EXPECT_EQ(ids(items().partners(ios::PartnerFilter::SamoUKnjizenju, "2100")),
              (std::vector<long long>{kAlfa, kBeta, kGama, kDelta}));
    EXPECT_EQ(ids(items().partners(ios::PartnerFilter::SviPartneri, "2100")).size(), 5u);
    EXPECT_TRUE(items().partners(ios::PartnerFilter::SamoUKnjizenju, "").empty());
    EXPECT_TRUE(items().lines(kAlfa, "").empty());
}

// Either separator is accepted, and toleranceText writes two decimals with a comma. mjestoIz keeps
// what follows the postal number after a blank or a comma.
TEST_F(Ios, ToleranceIsReadWithEitherSeparator) {
    EXPECT_NEAR(*ios::readTolerance("0,10"), 0.10, 1e-9);
    EXPECT_NEAR(*ios::readTolerance("0.5"), 0.5, 1e-9);
    EXPECT_FALSE(ios::readTolerance("abc"));
    EXPECT_FALSE(ios::readTolerance(""));
    EXPECT_EQ(ios::toleranceText(0.1), "0,10");
    EXPECT_EQ(ios::mjestoIz("71000 Sarajevo"), "Sarajevo");
    EXPECT_EQ(ios::mjestoIz("88000,Mostar Jug"), "Mostar Jug");
}

// Alfa's open lines are R-2 and R-6: debits 300 + 100 = 400, credits 200 + 99.89 = 299.89, balance
// 100,11. The date comes from doDatuma.
TEST_F(Ios, StatementForOnePartnerListsItsOpenLinesAndBalance) {
    items().closeBalancedDocuments(std::nullopt, "2100", 0.10);
    ios::StatementRequest request = period();
    request.partner = kAlfa;
    const std::filesystem::path file = outputFile("ios-alfa.pdf");
    ASSERT_TRUE(writeStatement(request, file)) << (company.prompt.messages.empty() ? "" : company.prompt.messages.back());
    const std::string text = pdfText(file);
    EXPECT_NE(text.find("IZVOD OTVORENIH STAVKI"), std::string::npos) << text;
    EXPECT_NE(text.find("Alfa d.o.o."), std::string::npos);
    EXPECT_NE(text.find("Naša firma d.o.o."), std::string::npos);
    EXPECT_NE(text.find("R-2"), std::string::npos);
    EXPECT_NE(text.find("R-6"), std::string::npos);
    EXPECT_EQ(text.find("R-1"), std::string::npos);
    EXPECT_EQ(text.find("R-4"), std::string::npos);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(UKUPNO:\s+400,00\s+299,89)"))) << text;
    EXPECT_NE(text.find("Vaš dug prema nama) iznosi: 100,11 KM"), std::string::npos) << text;
    EXPECT_NE(text.find("Sarajevo, 31.12.24"), std::string::npos);
}

TEST_F(Ios, StatementForAllPartnersHasOnePagePerPartnerWithOpenLines) {
    items().closeBalancedDocuments(std::nullopt, "2100", 0.10);
    ios::StatementRequest request = period();
    request.allPartners = true;
    const std::filesystem::path file = outputFile("ios-svi.pdf");
    ASSERT_TRUE(writeStatement(request, file));
    const std::string text = pdfText(file);
    std::vector<std::string> pages;
    std::size_t start = 0;
    // Each piece ends at a form feed, so text after the last feed is not collected.
    for (std::size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(text.substr(start, feed - start));
    // Delta has nothing open and partner 14 no lines on 2100, so three pages remain.
    ASSERT_EQ(pages.size(), 3u) << text;
    EXPECT_NE(pages[0].find("Alfa d.o.o."), std::string::npos);
    EXPECT_NE(pages[1].find("Beta Trade"), std::string::npos);
    EXPECT_NE(pages[2].find("Gama \"Promet\""), std::string::npos);
    EXPECT_NE(pages[2].find("R-9"), std::string::npos);
    EXPECT_EQ(text.find("Delta"), std::string::npos);
    EXPECT_EQ(text.find("Epsilon"), std::string::npos);
}

// Delta's lines are booked closed, so the statement has no rows; messages are cleared so back() is
// this run's.
TEST_F(Ios, EmptyStatementSaysSoAndWritesNothing) {
    ios::StatementRequest request = period();
    request.partner = kDelta;
    const std::filesystem::path file = outputFile("ios-delta.pdf");
    company.prompt.messages.clear();
    EXPECT_FALSE(writeStatement(request, file));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_FALSE(company.prompt.messages.empty());
    EXPECT_EQ(company.prompt.messages.back(), "Nema podataka za izvještaj!");
}

// The assistant is not run, so Delta is left out only because its lines were booked closed.
TEST_F(Ios, SpecificationCoversEveryPartnerWithOpenLines) {
    TMyRep rep(company.prompt);
    rep.setContext(reportContextOf(data));
    ios::StatementRequest request = period();
    request.newPagePerPartner = false;
    ASSERT_TRUE(ios::prepareSpecification(rep, request, true));
    const std::filesystem::path file = outputFile("specifikacija.pdf");
    ASSERT_TRUE(rep.writePdf(file, false, 0));
    rep.endMaster();
    const std::string text = pdfText(file);
    EXPECT_NE(text.find("SPECIFIKACIJA OTVORENIH STAVKI"), std::string::npos) << text;
    EXPECT_NE(text.find("OBUHVAĆENA KONTA: sva koja počinju sa 2100 (sintetika)"), std::string::npos);
    for (const char* partner : {"PARTNER: A10 Alfa d.o.o.", "PARTNER: B11 Beta Trade", "PARTNER: G12 Gama"})
        EXPECT_NE(text.find(partner), std::string::npos) << partner;
    EXPECT_EQ(text.find("Delta"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// The same work without a display: the assistant, then the statements, through tarvo-admin.
TEST_F(Ios, AdminCommandClosesBalancedDocumentsAndWritesStatements) {
    const std::string common = " --company " + std::to_string(company.fid) + " --year 2024 --port " +
                               std::to_string(serverParams().port) + " --ex " + company.catalogue.names.ex;
    const std::string admin = TARVO_ADMIN;
    // 2>&1 puts error output into the captured text.
    const pdftest::CommandResult assistant = pdftest::run(admin + " ios" + common + " --asistent 0,10 2>&1");
    ASSERT_EQ(assistant.exitCode, 0) << assistant.output;
    EXPECT_NE(assistant.output.find("zatvoreno dokumenata: 5"), std::string::npos) << assistant.output;
    EXPECT_EQ(openDocuments(kAlfa), (std::vector<std::string>{"R-2", "R-2", "R-6", "R-6"}));

    const std::filesystem::path file = outputFile("admin-ios.pdf");
    const pdftest::CommandResult statement =
        pdftest::run(admin + " ios" + common + " --partner 11 -o " + pdftest::quoted(file) + " 2>&1");
    ASSERT_EQ(statement.exitCode, 0) << statement.output;
    EXPECT_NE(pdfText(file).find("Beta Trade"), std::string::npos);

    // Delta (13) has nothing open, so the command exits nonzero with the no-data message.
    const pdftest::CommandResult none =
        pdftest::run(admin + " ios" + common + " --partner 13 -o " + pdftest::quoted(outputFile("x.pdf")) + " 2>&1");
    EXPECT_NE(none.exitCode, 0);
    EXPECT_NE(none.output.find("Nema podataka za izvještaj!"), std::string::npos) << none.output;
}

}  // namespace
}  // namespace tarvo::test
