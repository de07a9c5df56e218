/*
 * Saves a table to a script file and loads it back. locateTable and tableFilePath say where the
 * table and its file are. saveTable writes the dump to a ".tmp" file and renames it over the
 * target. loadTable reads the whole file and refuses it when the script check objects; otherwise
 * db::replaceTableFromScript runs it, and the outcome becomes a TableLoadResult whose message() is
 * the text for the user.
 */
#include "journal/tables/table_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "data/db/connection.h"
#include "data/db/dump.h"
#include "data/db/script.h"
#include "data/db/script_check.h"
#include "data/db/table_swap.h"
#include "util/paths.h"

namespace tarvo::tables {
namespace fs = std::filesystem;
namespace {

// Reads in binary so the script reaches the checker byte for byte. A file that cannot be opened,
// and a read error, each throw with the file name; loadTable turns that into a refusal.
std::string readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Ne mogu otvoriti fajl " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Ne mogu pročitati fajl " + file.string());
    return text.str();
}

}  // namespace

TableLocation locateTable(db::Connection& connection, const std::string& datasetTable) {
    // Splits at the first dot: "finansije_3_2024.konto" gives database "finansije_3_2024" and
    // table "konto". A name without a dot lives in the connection's current database.
    const size_t dot = datasetTable.find('.');
    if (dot != std::string::npos) return {datasetTable.substr(0, dot), datasetTable.substr(dot + 1)};
    return {connection.currentDatabase(), datasetTable};
}

fs::path tableFilePath(const std::string& table, const std::string& suffix) {
    // For example, table "konto" with suffix "_PRED" gives tabele/konto_PRED.sql.
    return familySubfolder("tabele") / (table + suffix + ".sql");
}

void saveTable(db::Connection& connection, const TableLocation& location, const fs::path& file) {
    // The dump goes to file + ".tmp" first. The rename runs only after the dump was written and
    // closed without error, so an exception before it leaves the previous file in place.
    fs::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Ne mogu otvoriti fajl " + temporary.string());
        db::dumpTables(connection, location.database, {location.table}, out);
        // close() flushes the stream; checking the stream after it catches a write failure that
        // shows only on that flush.
        out.close();
        if (!out) throw std::runtime_error("Ne mogu upisati fajl " + temporary.string());
    }
    fs::rename(temporary, file);
}

std::string TableLoadResult::message() const {
    switch (outcome) {
        case Outcome::Loaded: return "OK\nUčitano redova: " + std::to_string(rows);
        case Outcome::Refused: return "GREŠKA!\n" + error + "\nTabela nije mijenjana.";
        case Outcome::Failed: break;
    }
    // Failed adds the statement that failed when there is one. Refused never has one, since
    // nothing ran.
    return "GREŠKA!\n" + error + (statement.empty() ? "" : "\nNaredba: " + statement) + "\nTabela nije mijenjana.";
}

TableLoadResult loadTable(db::Connection& connection, const TableLocation& location, const fs::path& file) {
    TableLoadResult result;
    std::string script;
    try {
        // A file that cannot be read counts as Refused rather than Failed, because nothing was run
        // against the database.
        script = readWhole(file);
    } catch (const std::exception& error) {
        result.outcome = TableLoadResult::Outcome::Refused;
        result.error = error.what();
        return result;
    }
    // Every statement is checked before any of them runs, so a refusal returns here with the table
    // untouched.
    if (auto refusal = db::refusalForScript(db::splitScript(script), db::DumpCheck::ofTable(location.table))) {
        result.outcome = TableLoadResult::Outcome::Refused;
        result.error = *refusal;
        return result;
    }
    std::istringstream in(script);
    const db::TableSwapResult swap = db::replaceTableFromScript(connection, location.database, location.table, in);
    // rows is copied whatever the outcome. Only a swap that did not happen turns the result into
    // Failed, with its error and statement.
    result.rows = swap.rows;
    if (!swap.replaced) {
        result.outcome = TableLoadResult::Outcome::Failed;
        result.error = swap.error;
        result.statement = swap.statement;
    }
    return result;
}

}  // namespace tarvo::tables
