/*
 * Creates companies in the catalogue together with their four role databases. potvrdiFirmu runs
 * after the company list has saved a row: it registers the year's databases, and for a new company
 * it creates them and writes the first parameters. napraviNovuFirmu does everything without a
 * window: it clears earlier unfinished companies, takes a free id under a lease, and marks that id
 * as unfinished. It then creates the databases and parameters, and only at the end inserts the
 * `firma` and `baza` rows and clears the mark in one transaction. dodajFirmu and napraviNovuFirmu
 * both check the name and year first through checkNewCompany.
 */
#include "lifecycle/company/nova_firma.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "data/catalogue/company_lease.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/catalogue/unfinished_company.h"
#include "data/db/retrying_transaction.h"
#include "data/db/error.h"
#include "data/schema/default_rows.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {
namespace {

// Counted in UTF-8 characters, not bytes: a 60-letter name that contains "č" is longer than 60
// bytes and still passes.
constexpr std::size_t kNazivWidth = 60;  // firma.naziv

// The first parameters of a new company; the updates change only the rows the default parameters made.
std::vector<std::string> firstParameters(const std::string& pr, const PotvrdaFirme& firma) {
    // `pr` reaches this SQL only after its caller has checked the name.
    const std::string table = pr + ".parametar";
    // Writes the row whether or not the default rows already made it; the value is given twice so
    // that an existing row is overwritten.
    auto upsert = [&](const char* key, const std::string& value) {
        return "insert into " + table + "(id,value) values(" + sqlQuoted(key) + "," + sqlQuoted(value) +
               ") on duplicate key update value=" + sqlQuoted(value);
    };
    // Changes nothing when the key has no row, so these keys depend on the default parameters
    // having created them.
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

void checkNewCompany(const std::string& naziv, int godina) {
    if (trimmed(naziv).empty()) throw std::invalid_argument("Naziv firme nije upisan!");
    // The catalogue's utf8 column would store such characters as "?" without a word.
    for (size_t pos = 0; pos < naziv.size();) {
        // Decodes one character starting at `pos`; `c.size` moves past it, so a multi-byte letter
        // is checked once as a whole.
        const Utf8Char c = decodeUtf8(naziv, pos);
        if (!c.valid) throw std::invalid_argument("Naziv firme nije ispravan tekst (UTF-8)!");
        // Code points above 0xFFFF (four-byte sequences) are refused, which lets the catalogue's
        // column keep the name unchanged.
        if (c.codePoint > 0xFFFF)
            throw std::invalid_argument("Naziv firme sadrži znak koji se ne može sačuvati (npr. emotikon). Uklonite ga.");
        pos += c.size;
    }
    // Checked after the decoding loop, because utf8Length is only meaningful for text that has
    // already been accepted.
    if (utf8Length(naziv) > kNazivWidth)
        throw std::invalid_argument("Naziv firme je duži od " + std::to_string(kNazivWidth) + " znakova!");
    if (godina < 1000 || godina > 9999) throw std::invalid_argument("Neispravna godina: " + std::to_string(godina));
}

// An id no company, registration or other new company has, whose databases do not exist yet, with its
// lease: the next id of the company table, or the first free one above it.
std::pair<int, CompanyLease> freeCompanyId(TDM_firma& catalogue, int godina) {
    db::Connection& connection = catalogue.MyConnection1();
    const std::string& ex = catalogue.names().ex;
    // Starts at the largest of three values: the table's next auto_increment (1 when unknown),
    // max(firma.id)+1 and max(baza.fid)+1. For example, 7, 6 and 10 give a start of 10. This keeps
    // an id that is still used by registrations of a deleted company from being handed out again.
    long long id = connection.scalar(
        "select greatest(ifnull((select auto_increment from information_schema.tables where table_schema='" +
        connection.escape(ex) + "' and table_name='firma'),1), ifnull((select max(id) from " + ex + ".firma),0)+1, "
        "ifnull((select max(fid) from " + ex + ".baza),0)+1)").asInt();
    // The loop has no upper bound; it only returns once an id passes every check.
    for (;; ++id) {
        std::optional<CompanyLease> lease =
            CompanyLease::take(catalogue.connectionParams(), ex, static_cast<int>(id), CompanyWork::NovaFirma);
        // A lease that cannot be taken means another new company is working on this id, so the
        // next id is tried.
        if (!lease) continue;
        // An id is free only when no `firma` row has it and none of its role databases for this
        // year exists yet.
        bool free = connection.scalar("select count(*) from " + ex + ".firma where id=" + std::to_string(id)).asInt() == 0;
        for (const RoleDatabase& database : companyDatabases(connection, ex, static_cast<int>(id), godina))
            free = free && !databaseExists(connection, database.name);
        // The lease is moved out to the caller and stays held while the company is being built.
        if (free) return {static_cast<int>(id), std::move(*lease)};
    }
}

}  // namespace

std::optional<int> firmaPoNazivu(TDM_firma& catalogue, const std::string& naziv) {
    // min() always returns one row, and that row is NULL when no name matches, so the NULL check
    // is what detects "none".
    const db::ResultSet found = catalogue.MyConnection1().query(
        "select min(id) from " + requireDatabaseName(catalogue.names().ex) + ".firma where naziv=" + sqlQuoted(naziv));
    if (found.empty() || found.at(0, 0).isNull()) return std::nullopt;
    return static_cast<int>(found.at(0, 0).asInt());
}

int dodajFirmu(TDM_firma& catalogue, const std::string& naziv, int godina) {
    checkNewCompany(naziv, godina);
    db::Connection& connection = catalogue.MyConnection1();
    connection.execute("insert into " + requireDatabaseName(catalogue.names().ex) + ".firma(naziv,tgodina) values(" +
                       sqlQuoted(naziv) + "," + std::to_string(godina) + ")");
    // Taken from the same connection right after the insert, so it is the id of this row.
    return static_cast<int>(connection.lastInsertId());
}

PotvrdaRezultat potvrdiFirmu(TDM_firma& catalogue, const PotvrdaFirme& firma) {
    PotvrdaRezultat rezultat;
    db::Connection& connection = catalogue.MyConnection1();
    const std::string& ex = requireDatabaseName(catalogue.names().ex);
    // A bad id or year is reported as a failure rather than thrown, and nothing is registered.
    if (firma.id <= 0 || firma.godina < 1000 || firma.godina > 9999) {
        rezultat.failures.push_back("Neispravna firma ili godina: " + std::to_string(firma.id) + ", " +
                                    std::to_string(firma.godina));
        return rezultat;
    }
    std::string pr;
    try {
        const std::vector<RoleDatabase> databases = companyDatabases(connection, ex, firma.id, firma.godina);
        if (databases.empty()) rezultat.failures.push_back("Tabela vbaze nema uloga baza podataka.");
        for (const RoleDatabase& database : databases) {
            // For role 1 ("prodaja"), `pr` becomes the name just registered. When uBaze does not
            // register it, `pr` becomes the name already registered for that company and year.
            const bool registered = catalogue.uBaze(firma.id, database.vbid, "tekuca", database.name, firma.godina);
            if (database.vbid == 1) pr = registered ? database.name : catalogue.izBaza(firma.id, 1, firma.godina);
        }
    } catch (const db::DbError& error) {
        rezultat.failures.push_back(error.serverMessage());
        return rezultat;
    }
    // Edited companies, and new ones without "kreiraj baze", stop once they are registered.
    if (!firma.nova || !firma.kreirajBaze) return rezultat;

    rezultat.creation = createCataloguedDatabases(connection, catalogue.names(), {firma.id, firma.godina}, firma.orgTip);
    // An empty or malformed `pr` stops the call before the parameter SQL is built from it.
    if (!isValidDatabaseName(pr)) {
        rezultat.failures.push_back("Firma nema registrovanu bazu \"prodaja\" za godinu " + std::to_string(firma.godina));
        return rezultat;
    }
    // Each statement is tried on its own, so one refused parameter is recorded and the rest are
    // still written.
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
    checkNewCompany(naziv, godina);
    db::Connection& connection = catalogue.MyConnection1();
    // Restores the connection's selected database when the function returns, including when it
    // throws.
    db::DatabaseScope restore(connection);
    const std::string& ex = requireDatabaseName(catalogue.names().ex);
    rezultat = {};
    // Leftovers from earlier interrupted runs are removed first; their failures are reported but
    // do not stop this company.
    for (std::string& failure : removeUnfinishedCompanies(connection, catalogue.connectionParams(), ex))
        rezultat.failures.push_back(std::move(failure));
    auto [id, lease] = freeCompanyId(catalogue, godina);
    // The mark is written before any database exists, so from here on a kill leaves a mark that
    // the next cleanup follows.
    markUnfinishedCompany(connection, ex, id, godina);

    const PotvrdaFirme firma{id, naziv, godina, orgTip, true, true};
    const std::vector<RoleDatabase> databases = companyDatabases(connection, ex, id, godina);
    std::string pr;
    for (const RoleDatabase& database : databases) {
        // A bad name is skipped and recorded; that failure makes `creation.ok()` false below, so
        // the whole company is dropped.
        if (!isValidCataloguedName(database.name)) {
            rezultat.creation.failures.push_back("Neispravan naziv baze podataka: \"" + database.name + "\"");
            continue;
        }
        createDatabaseWithTables(connection, database.name, database.role, orgTip, rezultat.creation);
        if (database.vbid == 1) pr = database.name;
    }
    if (pr.empty()) rezultat.creation.failures.push_back("Tabela vbaze nema ulogu baze \"prodaja\".");
    if (!rezultat.creation.ok()) {
        // Nothing half-made stays: the databases go with the mark, and the catalogue never saw them.
        dropUnfinishedCompany(connection, ex, id, godina);
        return 0;
    }
    // Unlike in potvrdiFirmu, a refused statement here throws out of the function, leaving the
    // mark and databases for the next cleanup.
    for (const std::string& statement : firstParameters(pr, firma)) connection.execute(statement);

    // The company row with its chosen id, one `baza` row per role database, and the cleared mark
    // are committed together. Either the catalogue sees the complete company, or it sees none of
    // it.
    db::runTransaction(
        connection,
        [&] {
            connection.execute("insert into " + ex + ".firma(id,naziv,tgodina) values(" + std::to_string(id) + "," +
                               sqlQuoted(naziv) + "," + std::to_string(godina) + ")");
            for (const RoleDatabase& database : databases)
                connection.execute("insert into " + ex + ".baza(naziv,vbid,fid,godina,status) values(" +
                                   sqlQuoted(database.name) + "," + std::to_string(database.vbid) + "," +
                                   std::to_string(id) + "," + std::to_string(godina) + ",\"tekuca\")");
            connection.execute(unfinishedCompanyDoneSql(ex, id));
        },
        {.isolation = db::Isolation::ServerDefault});
    return id;
}

}  // namespace tarvo
