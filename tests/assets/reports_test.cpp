// The four asset reports of the demo company, read back from the PDF.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "asset_company.h"
#include "assets/asset_reports.h"
#include "report_fixture.h"
#include "reporting/core/my_rep.h"
#include "reporting/core/report_format.h"
#include "util/amounts.h"

namespace tarvo::test {
namespace {

using namespace tarvo::assets;

const Date kEndOfYear{std::chrono::year(2024), std::chrono::December, std::chrono::day(31)};

class AssetReports : public AssetCompany {
protected:
    // Prepares the numbered report over the company's data at the end of 2024 and writes it to a
    // PDF named after the number in the test folder. It returns the PDF's text; the prompt's
    // messages are shown if writing fails.
    std::string print(const std::string& number) {
        TMyRep rep(prompt);
        EXPECT_TRUE(pripremiIzvjestajOS(rep, data, number, kEndOfYear));
        const auto file = folder / (number + ".pdf");
        EXPECT_TRUE(rep.writePdf(file, false, 0)) << ::testing::PrintToString(prompt.messages);
        return ReportFixture::pdfTextOf(file);
    }
    // An amount as the reports print it ("%12.2f" with the decimal comma), without the padding.
    static std::string shown(double amount) { return formatReportValue("%.2f", reportNumberText(amount)); }
    // Returns one SQL aggregate as a double; callers round to two decimals in SQL.
    double sum(const std::string& sql) { return fin().scalar(sql).asDouble(); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(AssetReports, FourReportsCarryTheRegistersFigures) {
    registar().obracunajAmortizaciju(kEndOfYear);
    // Totals span both tables: asset purchase values plus change amounts, and likewise for
    // written-off value and this run's depreciation.
    const double nabavna = sum("select round(sum(nabavnaVrijednost),2) from osnovnosredstvo") +
                           sum("select round(sum(iznos),2) from os_promjena");
    const double otpisana = sum("select round(sum(otpisanaVrijednost),2) from osnovnosredstvo") +
                            sum("select round(sum(otpisanaVrijednost),2) from os_promjena");
    const double amortizacija = sum("select round(sum(amortizacija),2) from osnovnosredstvo") +
                                sum("select round(sum(amortizacija),2) from os_promjena");
    // With zero depreciation, several checks below would match totals unaffected by the run.
    ASSERT_GT(amortizacija, 0);

    const std::string popisna = print(kPopisnaLista);
    EXPECT_TRUE(has(popisna, "POPISNA LISTA OSNOVNIH/STALNIH SREDSTAVA")) << popisna;
    EXPECT_TRUE(has(popisna, options.naziv));
    EXPECT_TRUE(has(popisna, "Viljuškar Linde H25"));
    EXPECT_TRUE(has(popisna, "rashodovano 30.09.2024")) << popisna;
    EXPECT_TRUE(has(popisna, "otuđeno 15.04.2024"));
    // The inventory list shows the total purchase value, and that value less earlier write-offs.
    EXPECT_TRUE(has(popisna, shown(nabavna))) << shown(nabavna) << "\n" << popisna;
    EXPECT_TRUE(has(popisna, shown(nabavna - otpisana)));

    const std::string pldi = print(kObrazacPLDI1043);
    EXPECT_TRUE(has(pldi, "Obrazac PLDI-1043")) << pldi;
    EXPECT_TRUE(has(pldi, "4200123450008"));
    EXPECT_TRUE(has(pldi, "Sarajevo"));
    EXPECT_TRUE(has(pldi, "01.01-31.12.24"));
    EXPECT_TRUE(has(pldi, "Nespecijalizovana trgovina na veliko"));
    // Put into use 14.02.: months 3 to 12 at 20 % of 6.250,00.
    EXPECT_TRUE(has(pldi, shown(1041.67)));
    EXPECT_TRUE(has(pldi, shown(amortizacija))) << shown(amortizacija) << "\n" << pldi;
    // Net value after this year's depreciation.
    EXPECT_TRUE(has(pldi, shown(nabavna - otpisana - amortizacija)));

    const std::string ukupna = print(kPopisnaListaSaAmortizacijom);
    EXPECT_TRUE(has(ukupna, "POPISNA LISTA SA UKUPNOM AMORTIZACIJOM")) << ukupna;
    // The total-depreciation list shows earlier write-offs plus this year's depreciation.
    EXPECT_TRUE(has(ukupna, shown(otpisana + amortizacija)));
    EXPECT_TRUE(has(ukupna, shown(amortizacija)));

    const std::string obracun = print(kObracunAmortizacije);
    EXPECT_TRUE(has(obracun, "OBRAČUN AMORTIZACIJE ZA GODINU 2024")) << obracun;
    // Changes appear in the calculation with their description prefixed by "- ".
    EXPECT_TRUE(has(obracun, "- Ugradnja hladnjaka")) << obracun;
    EXPECT_TRUE(has(obracun, shown(amortizacija)));
    EXPECT_TRUE(prompt.messages.empty()) << ::testing::PrintToString(prompt.messages);
}

// Runs a shell command with stderr merged into stdout, reading its output in 4096-byte chunks
// until end of file. Returns pclose's wait status together with everything the command printed.
std::pair<int, std::string> runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    std::size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    return {pclose(pipe), output};
}

TEST_F(AssetReports, HeadlessRunAndPrint) {
    const std::string common = fmt::format(" --company {} --year {} --port {} --ex {}", options.fid, kYear,
                                           serverParams().port, catalogue.names.ex);
    // The admin tool runs in its own process, against the same server, company and year given by
    // the shared options.
    const auto [status, output] = runCommand(std::string(TARVO_ADMIN) + " assets depreciate --date 30.06.2024" + common);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("12 sredstava, 2 promjena"), std::string::npos) << output;
    // Put into use 14.02.: months 3 to 6 at 20 % of 6.250,00.
    EXPECT_EQ(toCents(amortizacija("7")), 41667);
    // The tool saved the calculation date from another process, so the parameters are reloaded
    // before reading it.
    data.parameters().load();
    EXPECT_EQ(data.parameters().getParam(kParamAmDatum), "30.06.2024");

    const auto file = folder / "pldi.pdf";
    const auto [printed, printOutput] =
        runCommand(std::string(TARVO_ADMIN) + " assets print 1156" + common + " -o '" + file.string() + "'");
    ASSERT_EQ(printed, 0) << printOutput;
    const std::string text = ReportFixture::pdfTextOf(file);
    // The period on the printed form ends at the date of the run.
    EXPECT_TRUE(has(text, "01.01-30.06.24")) << text;
    EXPECT_TRUE(has(text, shown(416.67))) << text;

    const auto [refused, refusedOutput] = runCommand(std::string(TARVO_ADMIN) + " assets cancel sve" + common);
    // pclose returns a wait status, so the exit code is read with WEXITSTATUS; this command must
    // end with code 2.
    EXPECT_EQ(WEXITSTATUS(refused), 2) << refusedOutput;
}

}  // namespace
}  // namespace tarvo::test
