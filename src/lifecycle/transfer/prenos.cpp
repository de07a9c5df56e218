/*
 * Carries one company's rows from a year's database into the next year's, following a stored
 * PrenosDefinition of up to four queries and tables. The calls go in this order: generisiPregled
 * runs the queries on the old year into pregled_, pripremiUpite builds skripta_ from those rows
 * and sets ready_, and azuriraj runs the script in one transaction on the new year and clears
 * ready_. kreirajFajl writes the same previewed rows as plain inserts to a file instead. Table 1
 * is the parent: its insert id, kept in @MYLASTID, links rows of tables 2 to 4.
 */
#include "lifecycle/transfer/prenos.h"

#include <fstream>
#include <optional>

#include "data/catalogue/company_lease.h"
#include "data/catalogue/dm_firma.h"
#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/script.h"
#include "data/db/retrying_transaction.h"
#include "util/paths.h"

namespace tarvo {
namespace {

// Any other role name, e.g. "opl", maps to Op.
DbRole roleOfNaziv(const std::string& vbNaziv) {
    if (vbNaziv == "prodaja") return DbRole::Pr;
    if (vbNaziv == "finansije") return DbRole::Fin;
    if (vbNaziv == "materijal") return DbRole::Mat;
    return DbRole::Op;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // scanned again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string qualified(const std::string& database, const std::string& table) {
    return db::quoteIdentifier(database) + "." + db::quoteIdentifier(table);
}

// Foreign key checks are off while the inserts run, so table order among the inserted rows does
// not matter; the footer restores the saved setting.
constexpr const char* kHeader = "SET NAMES utf8mb4;\r\nSET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0;\r\n";
constexpr const char* kFooter = "SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS;\r\n";

}  // namespace

Prenos::Prenos(TDM_firma& catalogue, TFirma staraFirma, std::string vrsta)
    : catalogue_(catalogue), stara_(std::move(staraFirma)), vrsta_(std::move(vrsta)) {
    // The new year is the same id and name with the year plus one. Its databases are filled in
    // through the catalogue's GetBazeFirme.
    nova_ = TFirma(stara_.id, stara_.naziv, stara_.godina + 1);
    catalogue_.GetBazeFirme(nova_);
}

std::string Prenos::captionSuffix() const {
    return std::string(vrsta_ == "stanje" ? " - POČETNA STANJA" : " - OSTALE VRSTE PRENOSA") + " - Firma ID:" +
           std::to_string(stara_.id) + " - " + stara_.naziv + " - Stara godina:" + std::to_string(stara_.godina) +
           " - Nova godina:" + std::to_string(nova_.godina);
}

std::vector<PrenosDefinition> Prenos::definicije() { return loadDefinitions(catalogue_, vrsta_); }

// Both use the stored definition, so they hold only after generisiPregled has set it.
std::string Prenos::oldDatabase() const { return stara_.db(roleOfNaziv(definition_->vbNaziv)); }
std::string Prenos::newDatabase() const { return nova_.db(roleOfNaziv(definition_->vbNaziv)); }

void Prenos::generisiPregled(const PrenosDefinition& definition) {
    // Earlier script and preview are cleared first, so a preview that throws leaves nothing ready
    // to run.
    ready_ = false;
    skripta_.clear();
    definition_ = definition;
    pregled_ = {};
    const std::string database = oldDatabase();
    if (database.empty())
        throw db::DbError("Firma " + std::to_string(stara_.id) + " nema bazu \"" + definition.vbNaziv + "\" za godinu " +
                          std::to_string(stara_.godina) + "!");
    db::ConnectionParams params = catalogue_.connectionParams();
    params.database = database;
    db::Connection connection(params);
    // Each "#d1#" becomes the new year's first day without quotes, e.g. old year 2024 gives
    // 2025-01-01.
    const std::string firstDay = std::to_string(nova_.godina) + "-01-01";
    for (size_t n = 0; n < 4; ++n) {
        // A slot without a table name stays an empty optional, which later steps skip.
        if (definition.tables[n].empty()) continue;
        pregled_[n] = connection.query(replaceAll(definition.queries[n], "#d1#", firstDay));
    }
}

// Builds one multi-row INSERT into the new year's database. When linked, the link column goes
// first and every row starts with @MYLASTID, e.g. columns a,b with link nalogid give (nalogid,a,b)
// VALUES (@MYLASTID,1,2),…. Values are escaped through the catalogue's MyConnection1.
std::string Prenos::insertBlock(size_t n, bool linked) const {
    const db::ResultSet& rows = *pregled_[n];
    const std::string& link = definition_->links[n];
    std::string columns = linked ? db::quoteIdentifier(link) : std::string();
    for (const db::Column& column : rows.columns()) {
        if (!columns.empty()) columns += ',';
        columns += db::quoteIdentifier(column.name);
    }
    std::string block = "INSERT INTO " + qualified(newDatabase(), definition_->tables[n]) + "(" + columns + ") VALUES \r\n";
    const db::Connection& escaper = catalogue_.MyConnection1();
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r) block += ",\r\n";
        block += linked ? "(@MYLASTID" : "(";
        for (size_t c = 0; c < rows.rows()[r].size(); ++c) {
            // When linked, the comma also separates @MYLASTID from the first value.
            if (c || linked) block += ',';
            db::appendLiteral(block, escaper, rows.rows()[r][c]);
        }
        block += ')';
    }
    return block + ";\r\n";
}

bool Prenos::pripremiUpite() {
    ready_ = false;
    skripta_.clear();
    if (!definition_) return false;
    const bool hasFirst = !definition_->tables[0].empty();
    const bool firstHasRows = hasFirst && pregled_[0] && !pregled_[0]->empty();
    std::string body;
    // After a multi-row insert MySQL's LAST_INSERT_ID gives the first inserted row's id, so every
    // linked row points at table 1's first row.
    if (firstHasRows) body += insertBlock(0, false) + "set @MYLASTID=LAST_INSERT_ID();\r\n";
    // Linked rows without their table-1 row would take an unrelated id.
    if (!hasFirst || firstHasRows) {
        for (size_t n = 1; n < 4; ++n) {
            if (!pregled_[n] || pregled_[n]->empty()) continue;
            // Rows are linked only when table 1 exists and this table has a link column; otherwise
            // they go in as previewed.
            body += insertBlock(n, hasFirst && !definition_->links[n].empty());
        }
    }
    if (body.empty()) return false;
    // The script exists only when at least one insert block was produced; then ready_ allows
    // azuriraj.
    skripta_ = kHeader + body + kFooter;
    ready_ = true;
    return true;
}

// Only table 1's first previewed row is checked. Every column is compared with <=>, so NULL
// matches NULL, and one equal row in the new year refuses the transfer.
void Prenos::refuseRepeatedRun(db::Connection& connection) const {
    if (!pregled_[0] || pregled_[0]->empty()) return;
    const db::ResultSet& rows = *pregled_[0];
    std::string condition;
    for (size_t c = 0; c < rows.columns().size(); ++c) {
        if (c) condition += " and ";
        condition += db::quoteIdentifier(rows.columns()[c].name) + "<=>";
        db::appendLiteral(condition, connection, rows.rows()[0][c]);
    }
    const std::string table = qualified(newDatabase(), definition_->tables[0]);
    if (connection.scalar("select count(*) from " + table + " where " + condition).asInt() > 0)
        throw db::DbError("Ovaj prenos je već izvršen: u tabeli " + newDatabase() + "." + definition_->tables[0] +
                          " već postoji isti zapis. Podaci nisu ponovo preneseni.");
}

// A voucher transfer needs table 1 "nalog", table 2 "konnal" linked by "nalogid", and a "vnalid"
// column in a non-empty table-1 preview.
bool Prenos::isVoucherTransfer() const {
    if (!pregled_[0] || pregled_[0]->empty()) return false;
    if (definition_->tables[0] != "nalog" || definition_->tables[1] != "konnal" || definition_->links[1] != "nalogid")
        return false;
    for (const db::Column& column : pregled_[0]->columns())
        if (column.name == "vnalid") return true;
    return false;
}

// Uses table 1's first row: vnalid selects the voucher type, while oznaka and opis form an
// expression telling which found vouchers this transfer made. Without oznaka and opis, every
// voucher of the type counts as its own. The "for update" locks the found rows within the caller's
// transaction.
void Prenos::replaceEarlierVouchers(db::Connection& connection) const {
    const db::ResultSet& rows = *pregled_[0];
    std::string type, made;
    for (size_t c = 0; c < rows.columns().size(); ++c) {
        const std::string& name = rows.columns()[c].name;
        if (name != "vnalid" && name != "oznaka" && name != "opis") continue;
        std::string condition = db::quoteIdentifier(name) + "<=>";
        db::appendLiteral(condition, connection, rows.rows()[0][c]);
        if (name == "vnalid") type = condition;
        else made += (made.empty() ? "" : " and ") + condition;
    }
    if (made.empty()) made = "true";
    const std::string vouchers = qualified(newDatabase(), "nalog");
    const db::ResultSet found =
        connection.query("select id, " + made + " from " + vouchers + " where " + type + " order by id for update");
    std::string ours, theirs;
    for (const db::Row& row : found.rows()) {
        // Column 1 is that expression's result; anything but 1, NULL included, counts as someone
        // else's voucher.
        std::string& list = row[1].asInt() == 1 ? ours : theirs;
        list += (list.empty() ? "" : ",") + row[0].asString();
    }
    // Refuses before anything is deleted when any voucher of the type was not made by this
    // transfer.
    if (!theirs.empty())
        throw db::DbError("U godini " + std::to_string(nova_.godina) + " već postoji nalog iste vrste koji nije "
                          "napravljen ovim prenosom (id=" + theirs + "). Prenos nije izvršen: obrišite ili ispravite "
                          "taj nalog, pa ponovite prenos.");
    if (ours.empty()) return;
    // Line items go before their vouchers.
    connection.execute("delete from " + qualified(newDatabase(), "konnal") + " where nalogid in (" + ours + ")");
    connection.execute("delete from " + vouchers + " where id in (" + ours + ")");
}

void Prenos::azuriraj(const CompanyLease* held) {
    if (!ready_) throw db::DbError("Nema pripremljenih upita za ažuriranje.");
    if (newDatabase().empty())
        throw db::DbError("Firma " + std::to_string(nova_.id) + " nema bazu \"" + definition_->vbNaziv + "\" za godinu " +
                          std::to_string(nova_.godina) + "!");
    std::optional<CompanyLease> lease;
    // A lease is taken only for opening balances when the caller holds none. The optional keeps it
    // until return, so it covers the whole transaction.
    if (!held && vrsta_ == "stanje") {
        CompanyWork heldFor = CompanyWork::PocetnoStanje;
        lease = CompanyLease::take(catalogue_.connectionParams(), catalogue_.names().ex, nova_.id,
                                   CompanyWork::PocetnoStanje, &heldFor);
        if (!lease) throw db::DbError(companyBusyMessage(heldFor) + "!");
    }
    // A connection of its own: whatever the script leaves behind never reaches the catalogue connection.
    db::Connection connection(catalogue_.connectionParams());
    const bool vouchers = isVoucherTransfer();
    // Voucher transfers skip this check because they replace their earlier vouchers instead.
    if (!vouchers) refuseRepeatedRun(connection);
    db::runTransaction(
        connection,
        [&] {
            if (vouchers) replaceEarlierVouchers(connection);
            db::runScript(connection, skripta_, db::OnError::Stop);
        },
        {.isolation = db::Isolation::ServerDefault});
    // Reached only when the transaction returns; if anything throws, ready_ stays set and the
    // script can be run again.
    ready_ = false;
}

std::filesystem::path Prenos::kreirajFajl() {
    if (!definition_) throw db::DbError("Prvo generišite pregled.");
    const std::filesystem::path file = familyFolder() / "test_dumpa.sql";
    // Written to a ".tmp" sibling and renamed, so test_dumpa.sql is replaced only by a completely
    // written script. Table names are not qualified by database, rows are not linked, and there is
    // one INSERT per row.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const db::Connection& escaper = catalogue_.MyConnection1();
        for (size_t n = 0; n < 4; ++n) {
            if (!pregled_[n] || pregled_[n]->empty()) continue;
            const db::ResultSet& rows = *pregled_[n];
            std::string columns;
            for (const db::Column& column : rows.columns())
                columns += (columns.empty() ? "" : ",") + db::quoteIdentifier(column.name);
            for (const db::Row& row : rows.rows()) {
                std::string statement = "INSERT INTO " + db::quoteIdentifier(definition_->tables[n]) + " (" + columns + ") VALUES (";
                for (size_t c = 0; c < row.size(); ++c) {
                    if (c) statement += ',';
                    db::appendLiteral(statement, escaper, row[c]);
                }
                out << statement << ");\n";
            }
        }
        out.close();
        // Closing first flushes the stream, so a failed write shows in its state here.
        if (!out) throw db::DbError("Greška pri pisanju fajla " + temporary.string());
    }
    std::filesystem::rename(temporary, file);
    return file;
}

void prenesiPocetnoStanje(TDM_firma& catalogue, const TFirma& staraFirma, const std::string& vbNaziv,
                          const CompanyLease* held) {
    // Default definitions are installed first when the prenos table is empty.
    ensureDefaultDefinitions(catalogue);
    Prenos prenos(catalogue, staraFirma, "stanje");
    for (const PrenosDefinition& definition : prenos.definicije()) {
        if (definition.vbNaziv != vbNaziv) continue;
        prenos.generisiPregled(definition);
        // The first "stanje" definition whose role name matches is used. With no previewed rows
        // nothing is written and the call just returns.
        if (prenos.pripremiUpite()) prenos.azuriraj(held);
        return;
    }
    throw db::DbError("Nema definicije prenosa početnog stanja za \"" + vbNaziv + "\".");
}

}  // namespace tarvo
