#include "lifecycle/company/nova_firma.h"

#include <stdexcept>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/db/error.h"
#include "data/schema/default_rows.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {
namespace {

constexpr std::size_t kNazivWidth = 60;  // firma.naziv

// The first parameters of a new company; the updates change only the rows the default parameters made.
std::vector<std::string> firstParameters(const std::string& pr, const PotvrdaFirme& firma) {
    const std::string table = pr + ".parametar";
    auto upsert = [&](const char* key, const std::string& value) {
        return "insert into " + table + "(id,value) values(" + sqlQuoted(key) + "," + sqlQuoted(value) +
               ") on duplicate key update value=" + sqlQuoted(value);
    };
    auto update = [&](const char* key, const std::string& value) {
        return "update " + table + " set value=" + sqlQuoted(value) + " where id=" + sqlQuoted(key);
    };
    return {
        upsert("OrganizacioniTip", organizacioniTipOf(firma.orgTip)),
        upsert("imeFirme", firma.naziv),
        update("ostatakAdrese", "<pttbroj> <mjesto>"),
        update("ulica", "<ulica> <broj>"),
        upsert("JIB_JMB", "xxxxxxxxxxxx"),
        update("godinaRada", std::to_string(firma.godina)),
        update("mjesecRada", "1"),
    };
}

}  // namespace

int dodajFirmu(TDM_firma& catalogue, const std::string& naziv, int godina) {
    if (trimmed(naziv).empty()) throw std::invalid_argument("Naziv firme nije upisan!");
    if (utf8Length(naziv) > kNazivWidth)
        throw std::invalid_argument("Naziv firme je duži od " + std::to_string(kNazivWidth) + " znakova!");
    if (godina < 1000 || godina > 9999) throw std::invalid_argument("Neispravna godina: " + std::to_string(godina));
    db::Connection& connection = catalogue.MyConnection1();
    connection.execute("insert into " + requireDatabaseName(catalogue.names().ex) + ".firma(naziv,tgodina) values(" +
                       sqlQuoted(naziv) + "," + std::to_string(godina) + ")");
    return static_cast<int>(connection.lastInsertId());
}

PotvrdaRezultat potvrdiFirmu(TDM_firma& catalogue, const PotvrdaFirme& firma) {
    PotvrdaRezultat rezultat;
    db::Connection& connection = catalogue.MyConnection1();
    const std::string& ex = requireDatabaseName(catalogue.names().ex);
    if (firma.id <= 0 || firma.godina < 1000 || firma.godina > 9999) {
        rezultat.failures.push_back("Neispravna firma ili godina: " + std::to_string(firma.id) + ", " +
                                    std::to_string(firma.godina));
        return rezultat;
    }
    const std::string suffix = "_" + std::to_string(firma.id) + "_" + std::to_string(firma.godina);
    std::string pr;
    try {
        const db::ResultSet roles = connection.query("select id,naziv from " + ex + ".vbaze order by id");
        if (roles.empty()) rezultat.failures.push_back("Tabela vbaze nema uloga baza podataka.");
        for (const db::Row& role : roles.rows()) {
            const int vbid = static_cast<int>(role[0].asInt());
            const std::string name = utf8Lower(trimmed(role[1].asString())) + suffix;
            const bool registered = catalogue.uBaze(firma.id, vbid, "tekuca", name, firma.godina);
            if (vbid == 1) pr = registered ? name : catalogue.izBaza(firma.id, vbid, firma.godina);
        }
    } catch (const db::DbError& error) {
        rezultat.failures.push_back(error.serverMessage());
        return rezultat;
    }
    if (!firma.nova || !firma.kreirajBaze) return rezultat;

    rezultat.creation = createCataloguedDatabases(connection, catalogue.names(), {firma.id, firma.godina}, firma.orgTip);
    if (!isValidDatabaseName(pr)) {
        rezultat.failures.push_back("Firma nema registrovanu bazu \"prodaja\" za godinu " + std::to_string(firma.godina));
        return rezultat;
    }
    for (const std::string& statement : firstParameters(pr, firma)) {
        try {
            connection.execute(statement);
        } catch (const db::DbError& error) {
            rezultat.failures.push_back(error.serverMessage());
        }
    }
    return rezultat;
}

int napraviNovuFirmu(TDM_firma& catalogue, const std::string& naziv, int godina, const std::string& orgTip,
                     PotvrdaRezultat& rezultat) {
    const int id = dodajFirmu(catalogue, naziv, godina);
    rezultat = potvrdiFirmu(catalogue, {id, naziv, godina, orgTip, true, true});
    return id;
}

}  // namespace tarvo
