#include "open_items_fixture.h"

#include "report_fixture.h"
#include "util/sqltext.h"

namespace tarvo::test {

namespace {

std::string literal(const std::optional<std::string>& value) {
    return value ? "\"" + escapeSqlString(*value) + "\"" : "null";
}

}  // namespace

void OpenItemsFixture::SetUp() {
    ASSERT_TRUE(company.opened);
    names = booksNamesOf(data);
    company.setAccounts({"2100", "2110", "4320", "6000"});
    fin.execute("delete from konnal");
    fin.execute("delete from nalog");
    fin.execute("delete from kompenzacija");
    fin.execute("delete from duznik");
    fin.execute("delete from povjerilac");
    db::Connection& pr = data.MyConnection1();
    pr.execute("delete from partner");
    pr.execute("insert into partner (id, naziv, mjesto, id2) values (10,'Alfa d.o.o.','Sarajevo','A10'),"
               "(11,'Beta Trade','Mostar','B11'),(12,'Gama \"Promet\"','Tuzla','G12'),(13,'Delta','Zenica','D13'),"
               "(14,'Epsilon','Bihać','E14')");
    fin.execute("insert into nalog (id, vnalid, oznaka, opis, datum) values (1, 11, 'IF-1', 'fakture', '2024-03-01')");
    data.setParam("imeFirme", "Naša firma d.o.o.");
    data.setParam("ostatakAdrese", "71000 Sarajevo");
    data.setParam("ulica", "Titova 1");
}

void OpenItemsFixture::line(long long partner, const std::string& konto, double duguje, double potrazuje,
                            std::optional<std::string> dokument, std::optional<std::string> v1, const std::string& datum) {
    fin.execute("insert into konnal (nalogid, rbr, dokument, opis, kontoid, partnerid, duguje, potrazuje, datum, v1) "
                "values (1," + std::to_string(++rbr) + "," + literal(dokument) + ",'promet','" + konto + "'," +
                std::to_string(partner) + "," + std::to_string(duguje) + "," + std::to_string(potrazuje) + ",'" +
                datum + "'," + literal(v1) + ")");
}

long long OpenItemsFixture::count(const std::string& where) {
    return fin.scalar("select count(*) from konnal where " + where).asInt();
}

std::string OpenItemsFixture::pdfText(const std::filesystem::path& file) { return ReportFixture::pdfTextOf(file); }

std::filesystem::path OpenItemsFixture::outputFile(const std::string& name) const {
    return company.familyFolder / name;
}

}  // namespace tarvo::test
