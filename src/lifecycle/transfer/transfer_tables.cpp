/*
 * Moves a transfer kind's tables between a company's databases, a set of archive databases used as
 * staging, and a script file. prenesiUFajl copies company tables into the archive databases and
 * writes them to a file. preuzmiIzFajla empties those archive tables and restores a file into
 * them. primiUFirmu reads only the archive tables and carries them into the company: it replaces
 * whole tables, renumbers and merges vouchers of one type, or maps partners and adds missing
 * accounts. Most failures land in a TransferReport table by table instead of being thrown, so one
 * table's error does not stop the others.
 */
#include "lifecycle/transfer/transfer_tables.h"

#include <algorithm>
#include <fstream>

#include "data/catalogue/dm_firma.h"
#include "data/db/bulk_loader.h"
#include "data/db/dump.h"
#include "data/db/error.h"
#include "data/db/table_swap.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/table_definitions.h"
#include "data/schema/table_sets.h"
#include "lifecycle/archive/archive_copy.h"
#include "lifecycle/archive/archive_file.h"
#include "util/numbers.h"
#include "util/strings.h"

namespace tarvo {
namespace {

std::string qualified(const std::string& database, const std::string& table) {
    return db::quoteIdentifier(database) + "." + db::quoteIdentifier(table);
}

bool tableExists(db::Connection& c, const std::string& database, const std::string& table) {
    return c.scalar("select count(*) from information_schema.tables where table_schema='" + c.escape(database) +
                    "' and table_name='" + c.escape(table) + "'")
               .asInt() > 0;
}

// A "limit 0" query returns no rows but still carries the column metadata, giving the names in
// table order without reading any data.
std::vector<std::string> columnNames(db::Connection& c, const std::string& qualifiedTable) {
    std::vector<std::string> names;
    const db::ResultSet empty = c.query("select * from " + qualifiedTable + " limit 0");
    for (const db::Column& column : empty.columns())
        names.push_back(column.name);
    return names;
}

// Comma-joins each(name) over the names; an empty list gives "".
std::string joined(const std::vector<std::string>& names, const std::function<std::string(const std::string&)>& each) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ",") + each(name);
    return out;
}

}  // namespace

// Each kind has a file prefix, a caption, the base tables that carry the documents and the code
// tables those documents refer to.
const TransferKindInfo& transferKind(TransferKind kind) {
    static const TransferKindInfo fin{"prenos_FINnalozi", "finansijskih naloga", {{"nalog"}, {"konnal"}},
                                      {{"partner"}, {"konto"}}};
    static const TransferKindInfo kifKuf{"prenos_KIFiKUF", "KIF-a i KUF-a", {{"dokument"}, {"kuf"}, {"ukuf"}},
                                         {{"partner"}, {"vrstadok"}}};
    static const TransferKindInfo payroll{
        "prenos_ObracunaPlata",
        "obračuna plata",
        {{"obracun"}, {"obrad"}, {"obradosnova"}},
        {{"parametar"}, {"izvjestaj", false}, {"defiz", false}, {"opcina"}, {"radnik"}, {"shdopr"}, {"doprinos"},
         {"vrstaobr"}, {"porez"}, {"osnovaobr"}, {"kredist"}, {"parobr"}}};
    switch (kind) {
        case TransferKind::FinNalozi: return fin;
        case TransferKind::KifKuf: return kifKuf;
        case TransferKind::ObracunPlata: return payroll;
    }
    // Reached only for a value outside the enum, which falls back to the financial kind.
    return fin;
}

TransferTables::TransferTables(TDM_firma& catalogue, TFirma firma, TransferKind kind, ArchiveDatabases archive)
    : catalogue_(catalogue), connection_(catalogue.connectionParams()), firma_(std::move(firma)), kind_(kind),
      archive_(std::move(archive)) {
    // The archive databases are put into the company's role fields, so databaseOfTable resolves a
    // table's archive database the same way it resolves the company's.
    archiveFirma_.db_pr = archive_.pr;
    archiveFirma_.db_fin = archive_.fin;
    archiveFirma_.db_mat = archive_.mat;
    archiveFirma_.db_op = archive_.op;
}

std::filesystem::path TransferTables::transferFile(const std::filesystem::path& folder) const {
    // For company 7 of the financial kind, this gives prenos_FINnalozi_f7_ followed by the
    // safeIdentifier form of the name, then .sql.
    return folder / (kind().prefix + "_f" + std::to_string(firma_.id) + "_" + safeIdentifier(firma_.naziv) + ".sql");
}

std::string TransferTables::archiveTable(const std::string& table) const {
    // A table with no database for its role goes to the archive pr database.
    return qualified(databaseOfTable(table, archiveFirma_).value_or(archive_.pr), table);
}

std::string TransferTables::companyTable(const std::string& table) const {
    return qualified(databaseOfTable(table, firma_).value_or(""), table);
}

// Each table is dropped and recreated in the archive from its definition, then filled from the
// company table when that table exists. A failing table is reported with the statement that failed
// and left out of the file, while the rest continue.
TransferReport TransferTables::prenesiUFajl(const std::vector<std::string>& tables, const std::filesystem::path& file) {
    TransferReport report;
    archive_.ensureExist(connection_);
    std::vector<ArchivedDatabase> contents;
    for (const std::string& table : tables) {
        const std::string xDb = databaseOfTable(table, archiveFirma_).value_or(archive_.pr);
        const std::string sDb = databaseOfTable(table, firma_).value_or("");
        const std::string x = qualified(xDb, table);
        std::string statement;
        try {
            statement = "drop table if exists " + x;
            connection_.execute(statement);
            statement = definitionFor(table, x);
            connection_.execute(statement);
            if (tableExists(connection_, sDb, table)) {
                // The list comes from the archive table just created, so only the columns of its
                // definition are copied.
                const std::string columns = columnList(connection_, x);
                statement = "insert into " + x + "(" + columns + ") select " + columns + " from " + qualified(sDb, table);
                connection_.execute(statement);
            }
            // Tables are grouped by archive database in the order first seen, so the script names
            // each database once.
            auto group = std::find_if(contents.begin(), contents.end(),
                                      [&](const ArchivedDatabase& d) { return d.database == xDb; });
            if (group == contents.end()) group = contents.insert(contents.end(), ArchivedDatabase{xDb, {}});
            group->tables.push_back({table, {}});
            report.done.push_back(table);
        } catch (const db::DbError& e) {
            report.errors.push_back(statement + ": " + e.serverMessage());
        }
    }
    std::filesystem::create_directories(file.parent_path());
    // The script goes to a temporary file first and is renamed only after it is fully written, so
    // a failed write never takes the final name.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw db::DbError("Ne mogu otvoriti fajl " + temporary.string());
        writeArchiveScript(connection_, contents, "", out, {});
    }
    std::filesystem::rename(temporary, file);
    return report;
}

// Every base and code table of the kind is emptied in the archive before the restore, so a count
// above zero can only come from this file. The tables returned are the ones the file filled.
std::vector<std::string> TransferTables::preuzmiIzFajla(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw db::DbError("Ne mogu otvoriti fajl " + file.string());
    archive_.ensureExist(connection_);
    std::vector<std::string> all;
    for (const auto* list : {&kind().base, &kind().code})
        for (const TransferTable& table : *list) all.push_back(table.name);
    for (const std::string& table : all) {
        try {
            connection_.execute("delete from " + archiveTable(table));
        } catch (const db::DbError&) {
            // Not there yet: the file creates it, or it stays out of the transfer.
        }
    }
    db::restoreDump(connection_, in);
    std::vector<std::string> found;
    for (const std::string& table : all) {
        try {
            if (connection_.scalar("select count(*) from " + archiveTable(table)).asInt() > 0) found.push_back(table);
        } catch (const db::DbError&) {
            // The file does not carry this table.
        }
    }
    return found;
}

std::vector<VoucherType> TransferTables::vrsteNaloga() {
    std::vector<VoucherType> types;
    // Each label is id2, a slash, the id through zeroPadded to 3, then the description.
    const db::ResultSet rows = connection_.query("select id,opis,id2 from " + qualified(firma_.db_fin, "vrstanal") + " order by id");
    for (const db::Row& row : rows.rows())
        types.push_back({static_cast<int>(row[0].asInt()),
                         row[2].asString() + "/" + zeroPadded(row[0].asInt(), 3) + " - " + row[1].asString()});
    return types;
}

// Builds every table in TableSwap's staging database, copies the archive rows into it, then swaps
// all of them in at once. The first table is given to the constructor and the rest to swap(). On
// db::DbError nothing is swapped and the error names every table.
bool TransferTables::replaceWhole(const std::vector<std::string>& tables, TransferReport& report) {
    // All tables are taken to live in the first one's database. Callers always pass one or two
    // tables, and tables must not be empty because of front().
    const std::string database = databaseOfTable(tables.front(), firma_).value_or("");
    try {
        db::TableSwap swap(connection_, database, tables.front());
        std::vector<std::string> rows;
        for (const std::string& table : tables) {
            const std::string staged = db::quoteIdentifier(swap.stagingDatabase()) + "." + db::quoteIdentifier(table);
            // The staging copy takes the live structure when the table exists, otherwise the
            // shipped definition, so existing columns are kept.
            if (tableExists(connection_, database, table))
                swap.execute("create table " + staged + " like " + qualified(database, table));
            else
                swap.execute(tableDefinition(table));
            // The archive table must have every column of the staged one, or the insert fails and
            // nothing is swapped.
            const std::string columns = columnList(connection_, staged);
            const unsigned long long copied = swap.execute(
                "insert into " + staged + "(" + columns + ") select " + columns + " from " + archiveTable(table));
            rows.push_back(table + ": " + std::to_string(copied));
        }
        swap.swap({tables.begin() + 1, tables.end()});
        report.done.insert(report.done.end(), rows.begin(), rows.end());
        return true;
    } catch (const db::DbError& e) {
        std::string names;
        for (const std::string& table : tables) names += (names.empty() ? "" : ", ") + database + "." + table;
        report.errors.push_back((tables.size() == 1 ? "Tabela " + names + " nije preuzeta i ostala je kakva je bila: "
                                                    : "Tabele " + names + " nisu preuzete i ostale su kakve su bile: ") +
                                e.serverMessage());
        return false;
    }
}

// Replaces the company's vouchers of one type with the archive's, giving the headers new ids above
// the company's highest and moving the lines' links along with them.
bool TransferTables::mergeVouchers(int type, TransferReport& report) {
    const std::string f = firma_.db_fin;
    const std::string a = archive_.fin;
    const std::string t = std::to_string(type);
    try {
        // When the file has no voucher of this type, the existing ones are left instead of being
        // deleted without a replacement.
        if (connection_.scalar("select count(*) from " + qualified(a, "nalog") + " where vnalid=" + t).asInt() == 0) {
            report.errors.push_back("U fajlu nema naloga vrste " + t + "; postojeći nalozi nisu dirani.");
            return false;
        }
        // The ids follow the highest at the moment of the merge, read again when a conflict (another session
        // took the same ids) reruns it.
        db::runTransaction(
            connection_,
            [&] {
                // Lines go before headers because their selection reads the header ids that the
                // next delete removes.
                connection_.execute("delete from " + qualified(f, "konnal") + " where nalogid in (select id from " +
                                    qualified(f, "nalog") + " where vnalid=" + t + ")");
                connection_.execute("delete from " + qualified(f, "nalog") + " where vnalid=" + t);
                // For example, a company max id of 40 gives next 41. With an archive min id of 3
                // the offset is 38, so archive voucher 3 becomes 41 and 10 becomes 48.
                const long long next = connection_.scalar("select ifnull(max(id),0)+1 from " + qualified(f, "nalog")).asInt();
                const long long base = connection_.scalar("select ifnull(min(id),0) from " + qualified(a, "nalog")).asInt();
                const std::string offset = "(" + std::to_string(next - base) + ")";
                // The names come from the company table, so the archive must have each of these
                // columns. Only id is shifted.
                const std::vector<std::string> headers = columnNames(connection_, qualified(f, "nalog"));
                const auto quote = [](const std::string& n) { return db::quoteIdentifier(n); };
                connection_.execute("insert into " + qualified(f, "nalog") + "(" + joined(headers, quote) + ") select " +
                                    joined(headers, [&](const std::string& n) {
                                        return n == "id" ? "x.`id`+" + offset : "x." + db::quoteIdentifier(n);
                                    }) +
                                    " from " + qualified(a, "nalog") + " x where x.vnalid=" + t);
                const std::vector<std::string> lines = columnNames(connection_, qualified(f, "konnal"));
                connection_.execute("insert into " + qualified(f, "konnal") + "(" + joined(lines, quote) + ") select " +
                                    joined(lines, [&](const std::string& n) {
                                        // A null id lets auto-increment number the lines anew,
                                        // while nalogid is shifted by the same offset as its
                                        // header.
                                        if (n == "id") return std::string("null");
                                        if (n == "nalogid") return "x.`nalogid`+" + offset;
                                        return "x." + db::quoteIdentifier(n);
                                    }) +
                                    " from " + qualified(a, "konnal") + " x where x.nalogid in (select id from " +
                                    qualified(a, "nalog") + " where vnalid=" + t + ")");
            },
            {.isolation = db::Isolation::ServerDefault, .rerunsOnDuplicateKey = true});
        report.done.push_back("nalozi vrste " + t);
        return true;
    } catch (const db::DbError& e) {
        report.errors.push_back("Nalozi nisu preuzeti i ostali su kakvi su bili: " + std::string(e.what()));
        return false;
    }
}

// Finds the company partner whose name matches the archive partner's, or whose identbroj matches a
// non-blank one, taking the lowest id. Otherwise it copies the archive row without its id and
// returns the new id. It returns 0 for id 0 or an id the archive lacks.
int TransferTables::mapPartner(int oldId, bool& added) {
    added = false;
    if (oldId == 0) return 0;
    const db::ResultSet source = connection_.query("select identbroj,naziv from " + qualified(archive_.pr, "partner") +
                                                   " where id=" + std::to_string(oldId));
    if (source.empty()) return 0;
    const db::Value& ident = source.at(0, 0);
    const db::Value& naziv = source.at(0, 1);
    // A null name is matched with "is null", because "= null" never matches.
    std::string where = naziv.isNull() ? "naziv is null" : "naziv='" + connection_.escape(naziv.asString()) + "'";
    // A blank identbroj is not used, or every partner with a blank one would match.
    if (!trimmed(ident.asString()).empty()) where += " or identbroj='" + connection_.escape(ident.asString()) + "'";
    const db::ResultSet found = connection_.query("select id from " + qualified(firma_.db_pr, "partner") + " where " +
                                                  where + " order by id limit 1");
    if (!found.empty()) return static_cast<int>(found.at(0, 0).asInt());
    std::vector<std::string> columns = columnNames(connection_, qualified(firma_.db_pr, "partner"));
    std::erase(columns, std::string("id"));
    const std::string list = joined(columns, [](const std::string& n) { return db::quoteIdentifier(n); });
    connection_.execute("insert into " + qualified(firma_.db_pr, "partner") + "(" + list + ") select " + list + " from " +
                        qualified(archive_.pr, "partner") + " where id=" + std::to_string(oldId));
    added = true;
    return static_cast<int>(connection_.lastInsertId());
}

std::optional<std::string> TransferTables::partnerName(int id) {
    const db::ResultSet found =
        connection_.query("select naziv from " + qualified(firma_.db_pr, "partner") + " where id=" + std::to_string(id));
    if (found.empty()) return std::nullopt;
    return found.at(0, 0).asString();
}

// For each partner used by the company's lines within lineCondition, it maps the archive id to a
// company id. It lets review edit the mapping, checks that each target exists, and moves the lines
// in one transaction through the pppartner table.
void TransferTables::mergePartners(const std::string& lineCondition, const PartnerReview& review, TransferReport& report) {
    const std::string ex = catalogue_.names().ex;
    const std::string konnal = qualified(firma_.db_fin, "konnal");
    try {
        std::vector<PartnerMapping> mapping;
        // These are company lines already received from the archive, so their partnerid values are
        // still archive ids.
        const db::ResultSet used = connection_.query("select distinct partnerid from " + konnal + lineCondition + " order by partnerid");
        for (const db::Row& row : used.rows()) {
            bool added = false;
            const int oldId = static_cast<int>(row[0].asInt());
            const int newId = mapPartner(oldId, added);
            PartnerMapping pair;
            pair.pidold = oldId;
            pair.pidnew = newId;
            pair.status = added ? "novootvorena" : "prepoznata";
            mapping.push_back(std::move(pair));
        }
        for (PartnerMapping& m : mapping) {
            const db::ResultSet old = connection_.query("select naziv from " + qualified(archive_.pr, "partner") +
                                                        " where id=" + std::to_string(m.pidold));
            m.oldName = old.empty() ? std::string() : old.at(0, 0).asString();
            m.newName = m.pidnew == 0 ? std::string() : partnerName(m.pidnew).value_or("");
        }
        // review may change pidnew, so the targets are checked only afterwards. A pidnew of 0 is
        // let through.
        if (review) review(mapping);
        for (const PartnerMapping& m : mapping)
            if (m.pidnew != 0 && !partnerName(m.pidnew)) {
                report.errors.push_back("Partneri nisu preuzeti: partner s ID " + std::to_string(m.pidnew) +
                                        " ne postoji u firmi.");
                return;
            }
        // Created before the transaction, because DDL would end it.
        connection_.execute("create table if not exists " + ex + ".pppartner(id int(9) primary key not null auto_increment,"
                            "pidold int(9) not null,pidnew int(9) not null,status enum(\"novootvorena\",\"prepoznata\") "
                            "not null default \"novootvorena\") ENGINE=InnoDB DEFAULT CHARSET=UTF8");
        // The update reuses lineCondition without its leading " where " (7 characters). For
        // example, " where nalogid in (…)" becomes " and k.nalogid in (…)".
        db::runTransaction(
            connection_,
            [&] {
                connection_.execute("delete from " + ex + ".pppartner");
                for (const PartnerMapping& m : mapping)
                    connection_.execute("insert into " + ex + ".pppartner(pidold,pidnew,status) values (" + std::to_string(m.pidold) +
                                        "," + std::to_string(m.pidnew) + ",\"" + (m.status == "prepoznata" ? "prepoznata" : "novootvorena") +
                                        "\")");
                // One statement: a line already moved is never moved again by a later pair.
                connection_.execute("update " + konnal + " k join " + ex + ".pppartner m on m.pidold=k.partnerid set k.partnerid=m.pidnew"
                                    " where m.pidnew<>m.pidold" + (lineCondition.empty() ? "" : " and k." + lineCondition.substr(7)));
            },
            {.isolation = db::Isolation::ServerDefault});
        // Counts every mapping, recognised and newly opened alike.
        report.done.push_back("partneri: " + std::to_string(mapping.size()));
    } catch (const db::DbError& e) {
        report.errors.push_back("Partneri nisu preuzeti: " + std::string(e.what()));
    }
}

// Copies archive accounts that the lines refer to and the company lacks, matched by id. Existing
// accounts are not changed, and the report gives the number added.
void TransferTables::mergeAccounts(const std::string& lineCondition, TransferReport& report) {
    const std::string konto = qualified(firma_.db_fin, "konto");
    try {
        const std::string columns = columnList(connection_, konto);
        const unsigned long long added = connection_.execute(
            "insert into " + konto + "(" + columns + ") select " + columns + " from " + qualified(archive_.fin, "konto") +
            " a where a.id in (select kontoid from " + qualified(firma_.db_fin, "konnal") + lineCondition +
            ") and a.id not in (select id from " + konto + ")");
        report.done.push_back("konta: " + std::to_string(added));
    } catch (const db::DbError& e) {
        report.errors.push_back("Konta nisu dopunjena: " + std::string(e.what()));
    }
}

// Base tables go first, then code tables, because the partner and account merges read the voucher
// lines just received.
TransferReport TransferTables::primiUFirmu(const TransferImport& import, const PartnerReview& review) {
    TransferReport report;
    bool vouchersDone = false;
    const auto chosen = [&](const char* table) {
        return std::find(import.base.begin(), import.base.end(), table) != import.base.end();
    };
    for (const std::string& table : import.base) {
        // Vouchers are handled once. With a type they are merged; with both tables chosen they are
        // replaced together; with only one chosen, it is replaced alone.
        const bool voucherTable = table == "nalog" || table == "konnal";
        if (!voucherTable) {
            replaceWhole({table}, report);
        } else if (vouchersDone) {
            continue;
        } else if (import.voucherType) {
            mergeVouchers(*import.voucherType, report);
            vouchersDone = true;
        } else if (chosen("nalog") && chosen("konnal")) {
            // Headers without their lines, or lines without their headers, are never left behind.
            replaceWhole({"nalog", "konnal"}, report);
            vouchersDone = true;
        } else {
            replaceWhole({table}, report);
        }
    }
    // With no voucher type the condition is empty, and the merges cover every company line.
    const std::string lineCondition =
        import.voucherType ? " where nalogid in (select id from " + qualified(firma_.db_fin, "nalog") +
                                 " where vnalid=" + std::to_string(*import.voucherType) + ")"
                           : std::string();
    for (const std::string& table : import.code) {
        // Only the financial kind merges partners and accounts, and only when the user has not
        // chosen to replace them.
        if (kind_ == TransferKind::FinNalozi && table == "partner" && !import.replacePartners)
            mergePartners(lineCondition, review, report);
        else if (kind_ == TransferKind::FinNalozi && table == "konto" && !import.replaceAccounts)
            mergeAccounts(lineCondition, report);
        else
            replaceWhole({table}, report);
    }
    return report;
}

}  // namespace tarvo
