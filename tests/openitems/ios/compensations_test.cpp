#include <filesystem>
#include <limits>
#include <regex>

#include "open_items_fixture.h"
#include "pdf_test_tools.h"
#include "openitems/compensation/compensation_print.h"
#include "openitems/compensation/compensations.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/my_rep.h"

namespace tarvo::test {
namespace {

using compensation::Compensations;
using compensation::Dokument;
using compensation::Kompenzacija;
using compensation::Lista;
using compensation::MojaFirma;

class Kompenzacije : public OpenItemsFixture {
protected:
    void SetUp() override {
        OpenItemsFixture::SetUp();
        // Alfa bought on two invoices and paid part; the company owes Alfa one supplier invoice.
        line(kAlfa, "2110", 100, 0, "F-1", std::string(), "2024-02-01");
        line(kAlfa, "2110", 50, 0, "F-2", std::string(), "2024-02-05");
        line(kAlfa, "2110", 0, 30, "F-1", "Z", "2024-02-10");
        line(kAlfa, "4320", 0, 120, "U-1", std::string(), "2024-02-07");
        line(kBeta, "2110", 999, 0, "F-9");
    }

    Compensations register_() { return Compensations(fin, names, company.prompt); }

    // A compensation where the company is the creditor and Alfa the debtor.
    Kompenzacija withAlfa(Compensations& c) {
        Kompenzacija k = *c.read(c.nova());
        k.broj = "K-1/24";
        k.duznikid = kAlfa;
        k.rok = "2024-03-31";
        c.save(k);
        return *c.read(k.id);
    }

    std::vector<std::pair<std::string, double>> listOf(Compensations& c, Lista lista, long long kid) {
        std::vector<std::pair<std::string, double>> result;
        for (const Dokument& d : c.documents(lista, kid)) result.emplace_back(d.broj, d.iznos);
        return result;
    }

    long long rowsOf(const std::string& table, long long kid) {
        return fin.scalar("select count(*) from " + table + " where kid=" + std::to_string(kid)).asInt();
    }
};

TEST_F(Kompenzacije, GenerisiListsThePartnersDocumentsOnBothSidesAndBalances) {
    Compensations c = register_();
    const Kompenzacija k = withAlfa(c);
    EXPECT_EQ(c.generisi(k, MojaFirma::Povjerilac), 4);
    using Rows = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(listOf(c, Lista::Duznik, k.id), (Rows{{"F-1", 100}, {"F-2", 50}, {"F-1", 0}}));
    EXPECT_EQ(listOf(c, Lista::Povjerilac, k.id), (Rows{{"U-1", 120}}));
    EXPECT_NEAR(c.read(k.id)->saldo, 30, 0.001);
}

TEST_F(Kompenzacije, SaldoFollowsEverySaveAndDeleteOfADocument) {
    Compensations c = register_();
    const Kompenzacija k = withAlfa(c);
    const long long sto = c.saveDocument(Lista::Duznik, k.id, {0, 0, "D-1", "2024-01-10", "", 100});
    const long long pedeset = c.saveDocument(Lista::Duznik, k.id, {0, 0, "D-2", "", "", 50});
    c.saveDocument(Lista::Povjerilac, k.id, {0, 0, "P-1", "", "", 120});
    EXPECT_NEAR(c.read(k.id)->saldo, 30, 0.001);
    c.deleteDocument(Lista::Duznik, k.id, pedeset);
    EXPECT_NEAR(c.read(k.id)->saldo, -20, 0.001);
    c.saveDocument(Lista::Duznik, k.id, {sto, 0, "D-1", "2024-01-10", "2024-02-10", 125.5});
    EXPECT_NEAR(c.read(k.id)->saldo, 5.5, 0.001);
    EXPECT_EQ(c.documents(Lista::Duznik, k.id).front().valuta, "2024-02-10");
    company.prompt.messages.clear();
    EXPECT_EQ(c.saveDocument(Lista::Duznik, k.id, {0, 0, std::string(31, 'X'), "", "", 1}), 0);
    EXPECT_EQ(company.prompt.messages.size(), 1u);
    EXPECT_NEAR(c.read(k.id)->saldo, 5.5, 0.001);
    EXPECT_EQ(compensation::saldoUSlovima(-20), "dvadeset KM");
    EXPECT_EQ(compensation::saldoUSlovima(0.001), "nula KM");
}

// The documents' amounts are double(12,2), the books' lines double(15,2); the lenient SQL mode would clamp.
TEST_F(Kompenzacije, AnAmountItsColumnCannotHoldIsRefused) {
    Compensations c = register_();
    const Kompenzacija k = withAlfa(c);
    for (const double iznos : {1e10, -1e10, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(iznos);
        company.prompt.messages.clear();
        EXPECT_EQ(c.saveDocument(Lista::Duznik, k.id, {0, 0, "D-1", "", "", iznos}), 0);
        ASSERT_EQ(company.prompt.messages.size(), 1u);
        EXPECT_NE(company.prompt.messages[0].find("Polje \"iznos\""), std::string::npos) << company.prompt.messages[0];
    }
    EXPECT_EQ(rowsOf("duznik", k.id), 0);
    EXPECT_NE(c.saveDocument(Lista::Duznik, k.id, {0, 0, "D-2", "", "", 9999999999.99}), 0);

    line(kAlfa, "2110", 1e11, 0, "F-3");
    EXPECT_THROW(c.generisi(k, MojaFirma::Povjerilac), db::DbError);
    EXPECT_EQ(rowsOf("duznik", k.id), 1) << "nothing is generated";
    EXPECT_NEAR(c.read(k.id)->saldo, 9999999999.99, 0.001);
}

TEST_F(Kompenzacije, SurvivesReopenAndDeletesWithNothingLeftBehind) {
    long long id = 0;
    {
        Compensations c = register_();
        const Kompenzacija k = withAlfa(c);
        c.generisi(k, MojaFirma::Povjerilac);
        id = k.id;
    }
    Compensations reopened = register_();
    const Kompenzacija k = *reopened.read(id);
    EXPECT_EQ(k.broj, "K-1/24");
    EXPECT_EQ(k.duznikid, kAlfa);
    EXPECT_FALSE(k.povjerilacid);
    EXPECT_EQ(k.rok, "2024-03-31");
    EXPECT_EQ(reopened.documents(Lista::Duznik, id).size(), 3u);

    company.prompt.answers = {false};
    EXPECT_FALSE(reopened.brisi(id));
    EXPECT_EQ(rowsOf("duznik", id), 3);

    company.prompt.answers = {true};
    EXPECT_TRUE(reopened.brisi(id));
    EXPECT_FALSE(reopened.read(id));
    EXPECT_EQ(rowsOf("duznik", id) + rowsOf("povjerilac", id), 0);
    // The register is never left empty.
    EXPECT_EQ(reopened.ids().size(), 1u);
    EXPECT_NE(reopened.ids().front(), id);
}

TEST_F(Kompenzacije, MojaFirmaEmptiesTheOwnSide) {
    Compensations c = register_();
    Kompenzacija k = withAlfa(c);
    k.povjerilacid = kBeta;
    c.save(k);
    c.setMojaFirma(k.id, MojaFirma::Duznik);
    EXPECT_FALSE(c.read(k.id)->duznikid);
    EXPECT_EQ(c.read(k.id)->povjerilacid, kBeta);
    EXPECT_EQ(compensation::partnerLabel(MojaFirma::Duznik), "Povjerilac");
}

TEST_F(Kompenzacije, StanjeShowsThePartnersBalances) {
    Compensations c = register_();
    Kompenzacija k = withAlfa(c);
    EXPECT_EQ(c.stanje(k, MojaFirma::Povjerilac),
              (std::vector<std::string>{"Dužnik kao kupac duguje 120,00", "Dužnik kao dobavljač potražuje 120,00"}));
    line(kAlfa, "2110", 0, 135.5, "AV-1");
    EXPECT_EQ(c.stanje(k, MojaFirma::Povjerilac).front(), "Dužnik kao kupac potražuje 15,50 ! Da li je to greška?");
    company.prompt.messages.clear();
    EXPECT_TRUE(c.stanje(k, MojaFirma::Duznik).empty());
    EXPECT_EQ(company.prompt.messages, (std::vector<std::string>{"Povjerilac nije odabran!"}));
}

TEST_F(Kompenzacije, PrintShowsBothListsTheDifferenceAndItsWords) {
    data.setParam("imeFirme", "Naša \"firma\" d.o.o.");
    data.setParam("JIB_JMB", "4200000000001");
    Compensations c = register_();
    Kompenzacija k = withAlfa(c);
    c.generisi(k, MojaFirma::Povjerilac);
    k = *c.read(k.id);
    TMyRep rep(company.prompt);
    rep.setContext(reportContextOf(data));
    ASSERT_TRUE(compensation::prepareCompensationPrint(rep, c, k, MojaFirma::Povjerilac));
    EXPECT_EQ(rep.kljuc("p3"), "duznik");
    EXPECT_EQ(rep.kljuc("ss"), "trideset KM");
    const std::filesystem::path file = outputFile("kompenzacija.pdf");
    ASSERT_TRUE(rep.writePdf(file, false, 0));
    const std::string text = pdfText(file);
    EXPECT_NE(text.find("IZJAVA O KOMPENZACIJI"), std::string::npos) << text;
    EXPECT_NE(text.find("K-1/24"), std::string::npos);
    EXPECT_NE(text.find("Alfa d.o.o."), std::string::npos);
    EXPECT_NE(text.find("Naša \"firma\" d.o.o."), std::string::npos);
    EXPECT_NE(text.find("4200000000001"), std::string::npos);
    // The first row pairs the debtor's first invoice with the creditor's only one.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(F-1\s+01\.02\.2024\s+100,00\s+U-1\s+07\.02\.2024\s+120,00)")))
        << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(UKUPNO:\s+150,00\s+120,00)"))) << text;
    EXPECT_NE(text.find("Iznos kompenzacije (prebijanja): 120,00 KM"), std::string::npos);
    EXPECT_NE(text.find("dužnik ostaje dužan povjeriocu iznos od 30,00 KM"), std::string::npos);
    EXPECT_NE(text.find("Razlika slovima: trideset KM"), std::string::npos);
    EXPECT_NE(text.find("u svojstvu: POVJERILAC"), std::string::npos);
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST_F(Kompenzacije, AdminCommandPrintsACompensation) {
    Compensations c = register_();
    const Kompenzacija k = withAlfa(c);
    c.generisi(k, MojaFirma::Povjerilac);
    const std::string common = " --company " + std::to_string(company.fid) + " --year 2024 --port " +
                               std::to_string(serverParams().port) + " --ex " + company.catalogue.names.ex;
    const std::string admin = TARVO_ADMIN;
    const std::filesystem::path file = outputFile("admin-kompenzacija.pdf");
    const pdftest::CommandResult printed = pdftest::run(admin + " kompenzacija " + std::to_string(k.id) + common +
                                                        " -o " + pdftest::quoted(file) + " 2>&1");
    ASSERT_EQ(printed.exitCode, 0) << printed.output;
    const std::string text = pdfText(file);
    EXPECT_NE(text.find("K-1/24"), std::string::npos) << text;
    EXPECT_NE(text.find("u svojstvu: POVJERILAC"), std::string::npos);

    const pdftest::CommandResult missing =
        pdftest::run(admin + " kompenzacija 999999" + common + " -o " + pdftest::quoted(outputFile("x.pdf")) + " 2>&1");
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("Nema kompenzacije broj 999999"), std::string::npos) << missing.output;
}

}  // namespace
}  // namespace tarvo::test
