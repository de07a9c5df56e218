/*
 * Builds, for each target finance database, the SQL statements that copy a view or a scheme with
 * its lines from the current books. It hands them to copyToAll through runCopy, which also reports
 * one status line per target and a closing line. Column lists are read from the source tables at
 * run time with a "limit 0" query, so a copy names every column the source table has, apart from
 * those excluded. otherFinanceDatabases lists the targets from the catalogue.
 * kopirajDetaljeIzDrugeSeme copies lines between two schemes of the same books with one insert.
 */
#include "autopost/schemes/scheme_copy.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "util/user_prompt.h"

namespace tarvo::autopost {
namespace {

// The source table's columns, except the ones named.
std::string columnsOf(db::Connection& connection, const std::string& table, const std::vector<std::string>& except = {}) {
    // The names come back joined by commas with no spaces: columns id, opis, upit with "id"
    // excluded give "opis,upit"; excluding every column gives an empty list.
    const db::ResultSet empty = connection.query("select * from " + table + " limit 0");
    std::string list;
    for (const db::Column& column : empty.columns()) {
        bool skipped = false;
        for (const std::string& name : except) skipped = skipped || db::sameName(column.name, name);
        if (!skipped) list += (list.empty() ? "" : ",") + column.name;
    }
    return list;
}

CopyToAllResult runCopy(db::Connection& connection, const std::vector<FinanceDatabase>& targets,
                        const std::function<std::vector<CopyStatement>(const std::string&)>& statementsFor,
                        const CopyToAllProgress& progress) {
    CopyToAllJob job;
    for (const FinanceDatabase& target : targets) job.targets.push_back(target.database);
    // Each target name passes requireDatabaseName before statementsFor writes it into the SQL.
    job.statementsFor = [&statementsFor](const std::string& target) { return statementsFor(requireDatabaseName(target)); };
    // copyToAll gets only the log callback, with its status callback empty, because the status
    // lines below are written here from each target's ok flag.
    CopyToAllResult result = copyToAll(connection, job, {progress.log, {}});
    // One status line per target, as the windows show it.
    for (std::size_t i = 0; i < result.targets.size(); ++i)
        if (progress.status)
            progress.status(copyStatusText(targets[i]) + (result.targets[i].ok ? "...OK!" : "...GREŠKA!"));
    // The closing line is sent even when there were no targets.
    if (progress.status) progress.status("KOPIRANJE ZAVRŠENO!");
    return result;
}

}  // namespace

std::vector<FinanceDatabase> otherFinanceDatabases(db::Connection& connection, const std::string& ex,
                                                   const std::string& current) {
    // requireDatabaseName is applied to the catalogue name before it is put into the query.
    const std::string& catalogue = requireDatabaseName(ex);
    const db::ResultSet rows = connection.query(
        "select b.naziv,b.fid,b.godina,f.naziv as firma from " + catalogue + ".baza b left join " + catalogue +
        ".firma f on f.id=b.fid where b.vbid=2 order by b.naziv");
    std::vector<FinanceDatabase> targets;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string name = rows.at(r, "naziv").asString();
        // The current books and any name that fails isValidDatabaseName are left out without a
        // message.
        if (db::sameName(name, current) || !isValidDatabaseName(name)) continue;
        const std::string company = rows.at(r, "firma").asString();
        // With no company name, the company id stands in its place, so a database of company 7
        // with no name shows "FIRMA:7".
        targets.push_back({name, company.empty() ? rows.at(r, "fid").asString() : company,
                           static_cast<int>(rows.at(r, "godina").asInt())});
    }
    return targets;
}

std::string copyStatusText(const FinanceDatabase& target) {
    return "FIRMA:" + target.company + " GODINA:" + std::to_string(target.godina) + " BAZA:" + target.database;
}

CopyToAllResult copyViewToAll(db::Connection& connection, const std::string& finDatabase, long long viewId,
                              const std::vector<FinanceDatabase>& targets, const CopyToAllProgress& progress) {
    const std::string source = requireDatabaseName(finDatabase) + ".fpogidok";
    // columnsOf is called once, before any target, and the same list is used for every target.
    const std::string columns = columnsOf(connection, source);
    const std::string id = std::to_string(viewId);
    // The delete before the insert makes the copy a replacement: a target holding that id loses
    // its old row, and one without it just gains the new row.
    return runCopy(connection, targets, [&](const std::string& target) {
        return std::vector<CopyStatement>{
            {"delete from " + target + ".fpogidok where id=" + id},
            {"insert into " + target + ".fpogidok(" + columns + ") select " + columns + " from " + source + " where id=" + id,
             true}};
    }, progress);
}

CopyToAllResult copySchemeAsNew(db::Connection& connection, const std::string& finDatabase, long long schemeId,
                                const std::vector<FinanceDatabase>& targets, const CopyToAllProgress& progress) {
    const std::string& fin = requireDatabaseName(finDatabase);
    // The id and aktivna columns are left out, so each target generates a new scheme id and the
    // copy is inserted with aktivna "ne". The lines drop id and sfkidok_id because sfkidok_id is
    // taken from that new id.
    const std::string schemeColumns = columnsOf(connection, fin + ".sfkidok", {"id", "aktivna"});
    const std::string lineColumns = columnsOf(connection, fin + ".dsfkidok", {"id", "sfkidok_id"});
    const std::string id = std::to_string(schemeId);
    // The order of the three statements matters: @novaSema must be set right after the scheme
    // insert and before the lines are inserted, or the lines would get another insert's id.
    return runCopy(connection, targets, [&](const std::string& target) {
        // The new scheme's id is the one its own insert generated in this target.
        return std::vector<CopyStatement>{
            {"insert into " + target + ".sfkidok(" + schemeColumns + ",aktivna) select " + schemeColumns +
                 ",\"ne\" from " + fin + ".sfkidok where id=" + id,
             true},
            {"set @novaSema=last_insert_id()"},
            {"insert into " + target + ".dsfkidok(sfkidok_id," + lineColumns + ") select @novaSema," + lineColumns +
             " from " + fin + ".dsfkidok where sfkidok_id=" + id + " order by id"}};
    }, progress);
}

CopyToAllResult copySchemeReplacing(db::Connection& connection, const std::string& finDatabase, long long schemeId,
                                    const std::vector<FinanceDatabase>& targets, const CopyToAllProgress& progress) {
    const std::string& fin = requireDatabaseName(finDatabase);
    // Here every scheme column, id included, is copied, so the target's scheme keeps the source
    // id. The lines drop only their own id, so they keep sfkidok_id and get new line ids.
    const std::string schemeColumns = columnsOf(connection, fin + ".sfkidok");
    const std::string lineColumns = columnsOf(connection, fin + ".dsfkidok", {"id"});
    const std::string id = std::to_string(schemeId);
    // The target's old lines of that scheme id are deleted before the new lines go in, so the
    // lines are not doubled.
    return runCopy(connection, targets, [&](const std::string& target) {
        return std::vector<CopyStatement>{
            {"delete from " + target + ".sfkidok where id=" + id},
            {"insert into " + target + ".sfkidok(" + schemeColumns + ") select " + schemeColumns + " from " + fin +
                 ".sfkidok where id=" + id,
             true},
            {"delete from " + target + ".dsfkidok where sfkidok_id=" + id},
            {"insert into " + target + ".dsfkidok(" + lineColumns + ") select " + lineColumns + " from " + fin +
             ".dsfkidok where sfkidok_id=" + id + " order by id"}};
    }, progress);
}

bool kopirajDetaljeIzDrugeSeme(db::Connection& connection, const std::string& finDatabase, long long target,
                               std::optional<long long> source, UserPrompt& prompt) {
    // Both checks run before the database is touched, so a missing or equal source leaves the
    // books unchanged.
    if (!source) {
        prompt.message("GREŠKA! ID izvorne sheme nije određen, pa kopiranje nije izvršeno!");
        return false;
    }
    if (*source == target) {
        prompt.message("GREŠKA! ID izvorne sheme i ID ciljne sheme su jednaki, a to nije dozvoljeno, pa kopiranje nije izvršeno!");
        return false;
    }
    const std::string& fin = requireDatabaseName(finDatabase);
    try {
        // Only the named line columns are copied, id is null so the server assigns new ids, and
        // sfkidok_id is the target written in as a number. The target's existing lines stay, and
        // the copies follow them in the source's id order.
        connection.execute(
            "insert into " + fin + ".dsfkidok(id,sfkidok_id,adatum,adokument,aopis,akontoid,apartnerid,aduguje,apotrazuje,"
            "redoslijed) select null as id," + std::to_string(target) +
            " as sfkidok_id,adatum,adokument,aopis,akontoid,apartnerid,aduguje,apotrazuje,redoslijed from " + fin +
            ".dsfkidok where sfkidok_id=" + std::to_string(*source) + " order by id");
    } catch (const db::DbError& error) {
        // The server's error text is shown as it is.
        prompt.message(error.what());
        return false;
    }
    return true;
}

}  // namespace tarvo::autopost
