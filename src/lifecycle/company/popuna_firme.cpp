/*
 * Names the template database of each role and creates a company's four databases from table sets.
 * pocetnePopune builds the initial tabs of the populate window from each application's set.
 * kreirajIPreuzmi first checks every template that a confirmed tab would use, then creates the
 * four databases, and then creates each listed table once in its role's database. It copies
 * template rows only for ticked tables that did not exist yet.
 */
#include "lifecycle/company/popuna_firme.h"

#include <algorithm>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/db/error.h"
#include "data/schema/own_indexes.h"
#include "data/schema/table_definitions.h"
#include "data/schema/table_sets.h"

namespace tarvo {
namespace {

// Names are passed as quoted values into information_schema, not as identifiers.
bool tableExists(db::Connection& connection, const std::string& database, const std::string& table) {
    return connection
               .scalar("select count(*) from information_schema.tables where table_schema=" + sqlQuoted(database) +
                       " and table_name=" + sqlQuoted(table))
               .asInt() > 0;
}

}  // namespace

const std::vector<IzvornaBaza>& izvorneBaze() {
    // Built once; the order of the entries (Tarvo, Kvedo, Rulenbaro, Zelu) is the tab order used
    // by pocetnePopune.
    static const std::vector<IzvornaBaza> sources = {
        {DbRole::Fin, "Tarvo", "ImeDBIzvoraTarvo", "finansije"},
        {DbRole::Mat, "Kvedo", "ImeDBIzvoraKvedo", "materijal"},
        {DbRole::Pr, "Rulenbaro", "ImeDBIzvoraRulenbaro", "prodaja"},
        {DbRole::Op, "Zelu", "ImeDBIzvoraZelu", "opl"},
    };
    return sources;
}

std::vector<PopunaLista> pocetnePopune() {
    std::vector<PopunaLista> lists;
    for (const IzvornaBaza& source : izvorneBaze()) {
        PopunaLista list{source.aplikacija, false, {}};
        for (const TableSetEntry& entry : tableSet(source.aplikacija))
            list.tabele.emplace_back(std::string(entry.name), entry.carryOver);
        lists.push_back(std::move(list));
    }
    return lists;
}

void kreirajIPreuzmi(TDM_firma& catalogue, const TFirma& firma, const std::vector<PopunaLista>& liste,
                     const std::map<DbRole, std::string>& izvori, const std::function<void(const std::string&)>& log) {
    db::Connection& connection = catalogue.MyConnection1();
    // Logs before executing, so when a statement is refused it is the last line in the log.
    auto execute = [&](const std::string& sql) {
        if (log) log(sql);
        connection.execute(sql);
    };
    auto sourceOf = [&](DbRole role) {
        const auto found = izvori.find(role);
        // A role with no entry in `izvori` yields an empty name.
        return found == izvori.end() ? std::string() : found->second;
    };
    // Templates typed by the user reach SQL only when they are real databases.
    for (const PopunaLista& list : liste) {
        if (!list.potvrdjeno) continue;
        // Every table of a confirmed tab's set is checked, ticked or not, so an unusable template
        // stops the run before any database is created.
        for (const TableSetEntry& entry : tableSet(list.aplikacija)) {
            const auto role = roleOfName(entry.role);
            if (!role) continue;
            const std::string source = sourceOf(*role);
            if (!isValidDatabaseName(source) || !databaseExists(connection, source))
                throw db::DbError("Izvorna baza \"" + source + "\" ne postoji!");
        }
    }
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op})
        execute("create database if not exists " + requireDatabaseName(firma.db(role)) + " character set=utf8;");

    db::DatabaseScope restore(connection);
    // Tables already handled; when a later tab names the same table, the first confirmed tab has
    // already decided its tick.
    std::vector<std::string> processed;
    for (const PopunaLista& list : liste) {
        if (!list.potvrdjeno) continue;
        const auto entries = tableSet(list.aplikacija);
        for (const auto& [table, ticked] : list.tabele) {
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const TableSetEntry& e) { return e.name == table; });
            // A table that is not in the tab's application set, or whose role is unknown, is
            // skipped.
            const auto role = entry == entries.end() ? std::nullopt : roleOfName(entry->role);
            if (!role || std::find(processed.begin(), processed.end(), table) != processed.end()) continue;
            processed.push_back(table);
            const std::string& target = firma.db(*role);
            connection.selectDatabase(target);
            // Existence is checked before the create statement, so a table that was already there
            // is never filled again from the template.
            const bool copy = ticked && !tableExists(connection, target, table);
            execute(tableDefinition(table) + (copy ? " select * from " + sourceOf(*role) + "." + table : ""));
            // Indexes are added after each table's statement, while that table's database is still
            // selected.
            addOwnIndexes(connection, {}, table);
        }
    }
}

}  // namespace tarvo
