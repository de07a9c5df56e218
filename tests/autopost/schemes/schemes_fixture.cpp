/*
 * Builds the shared scheme-posting setup. Finance books get the shipped views, schemes and lines.
 * Product, payroll and material scratch databases get the tables the views read, and a TFirma
 * names them for kYear. Helpers insert outgoing and incoming invoices into the product database
 * and read a voucher's working lines back in rbr order. context() wires the stored default
 * document kinds to the fixture's globalKinds string.
 */
#include "schemes_fixture.h"

#include <gtest/gtest.h>

#include "data/schema/default_rows.h"
#include "data/schema/table_definitions.h"

namespace tarvo::test {
namespace {

void create(db::Connection& connection, std::initializer_list<const char*> tables) {
    for (const char* table : tables) connection.execute(tableDefinition(table));
}

void loadShipped(db::Connection& connection, std::initializer_list<const char*> tables) {
    for (const char* table : tables) {
        // Anything but Loaded throws, so the fixture fails instead of running tests without the
        // shipped rows.
        const DefaultRowsResult result = akoTrebaDodajDefaultZapise(connection, table, "PRED");
        if (result.outcome != DefaultRowsResult::Loaded) throw std::runtime_error(std::string("no rows: ") + table + " " + result.error);
    }
}

// std::to_string writes six decimals, e.g. 33.33 as "33.330000", which the SQL takes as the same
// amount.
std::string number(double value) { return std::to_string(value); }

}  // namespace

SchemesFixture::SchemesFixture() : pr(prDb.connect()), parameters(localParameters(fin, prDb.name())) {
    create(fin, {"fpogidok", "sfkidok", "dsfkidok"});
    loadShipped(fin, {"fpogidok", "sfkidok", "dsfkidok"});
    create(pr, {"dokument", "artdok", "usldok", "vif", "vuf", "kuf", "vrstadok"});
    loadShipped(pr, {"vif", "vuf"});
    // The three kinds that the kind-list test shows as rows 0 to 2.
    pr.execute("insert into vrstadok (id, opis) values (1,'Faktura'),(10,'Avansna faktura'),(13,'Knjižno odobrenje')");
    db::Connection op = opDb.connect();
    create(op, {"obracun", "vrstaobr"});
    db::Connection mat = matDb.connect();
    create(mat, {"kalkulacija", "mkonto"});
    // Voucher types used by the incoming invoice and payroll tests.
    fin.execute("insert into vrstanal (id, opis, id2) values (26,'ulazne fakture','UF'),(9,'plate','PL')");
    firma = TFirma(7, "Test", kYear, finDb.name(), matDb.name(), prDb.name(), opDb.name(), "localhost", "localhost",
                   "localhost", "localhost");
}

autopost::SchemePostingContext SchemesFixture::context() {
    return {fin,
            firma,
            work(),
            kYear,
            &parameters,
            true,
            1,
            [this](const std::string& key) { return key == "DefVr_vrstadok" ? globalKinds : std::string(); },
            [this](const std::string& key, const std::string& value) {
                if (key == "DefVr_vrstadok") globalKinds = value;
            },
            "",
            {}};
}

void SchemesFixture::outgoingInvoice(long long id, long long vdokid, long long fracbr, const std::string& datum,
                                     const std::vector<std::pair<double, double>>& items) {
    // Every outgoing invoice has partner 1 and kif_id 1; fracbr is the number the numberFrom and
    // numberTo filters test.
    pr.execute("insert into dokument (id, vdokid, partnerid, datum, fracbr, kif_id) values (" + std::to_string(id) + "," +
               std::to_string(vdokid) + ",1,'" + datum + "'," + std::to_string(fracbr) + ",1)");
    // One artdok row per amount and VAT rate pair.
    for (const auto& [amount, rate] : items)
        pr.execute("insert into artdok (dokumentid, artikalid, iznos, porez) values (" + std::to_string(id) + ",1," +
                   number(amount) + "," + number(rate) + ")");
}

void SchemesFixture::incomingInvoice(long long rbr, const std::string& brfakture, const std::string& datum, double total,
                                     double vat) {
    // Every incoming invoice is for partner 2 in 2024, month 3, kind 1, with the same receipt and
    // invoice date.
    pr.execute("insert into kuf (godina, mjesec, rbr, dprijema, partnerid, dfakture, brfakture, placanjeid, fiznossap,"
               " ulpodbitni, vufid) values (2024, 3, " + std::to_string(rbr) + ",'" + datum + "',2,'" + datum + "','" +
               brfakture + "',1," + number(total) + "," + number(vat) + ",1)");
}

std::vector<SchemesFixture::Line> SchemesFixture::workingLines(long long voucher) {
    const db::ResultSet rows = fin.query("select kontoid, partnerid, duguje, potrazuje, dokument, opis from " + work() +
                                         ".konnal where nalogid=" + std::to_string(voucher) + " order by rbr");
    std::vector<Line> lines;
    // The field order follows the select list, so Line must keep kontoid, partnerid, duguje,
    // potrazuje, dokument, opis in that order.
    for (const db::Row& row : rows.rows())
        lines.push_back({row[0].asString(), row[1].asInt(), row[2].asDouble(), row[3].asDouble(), row[4].asString(),
                         row[5].asString()});
    return lines;
}

}  // namespace tarvo::test
