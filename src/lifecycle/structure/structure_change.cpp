/*
 * Collects the databases a structure change goes to and runs one SQL script against each, filing
 * every outcome in a StructureLog instead of stopping. structureTargets builds the target list
 * from the catalogue's register table, the company's own databases and the shared ones.
 * applyStructureChange connects to each target through a TargetConnector. By mode, it either
 * splits the script once with splitByLineRule and runs it statement by statement, or hands the
 * whole script file to db::runScript for each target.
 */
#include "lifecycle/structure/structure_change.h"

#include <fstream>

#include <fmt/format.h>

#include "data/catalogue/catalogue_names.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/firma.h"
#include "data/db/error.h"
#include "data/db/script.h"
#include "lifecycle/archive/archive_databases.h"

namespace tarvo::lifecycle {

namespace {

// MySQL server error numbers, compared with DbError::code(): 1146 is a missing table, 1049 an
// unknown database.
constexpr unsigned kNoSuchTable = 1146;
constexpr unsigned kUnknownDatabase = 1049;

std::string okLine(const StructureTarget& target) {
    return fmt::format("OK: host=\"{}\", baza=\"{}\"", target.server, target.database);
}
std::string failLine(const StructureTarget& target) {
    return fmt::format("Greška: host=\"{}\", baza=\"{}\"", target.server, target.database);
}
// Differs from failLine only by the comma after "Greška": a comma marks a target that could not be
// reached, a colon a failed statement.
std::string unreachableLine(const StructureTarget& target) {
    return fmt::format("Greška, host=\"{}\", baza=\"{}\"", target.server, target.database);
}
std::string failureDetail(size_t number, size_t line, std::string_view message) {
    return fmt::format("        upit broj {} (red {}): {}", number, line, message);
}

// Only spaces, tabs and CR are stripped, so a CRLF line ending in ";\r" still counts as
// terminated.
std::string_view rightTrimmed(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// Whitespace and semicolons alone count as blank, so a stray ";" line produces no statement.
bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n;") == std::string_view::npos; }

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Datoteka " + path.string() + " se ne može otvoriti.");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The same statement list runs on every target, and each statement stands alone. A failure adds
// three lines to the failed log and the loop goes on with the next statement.
void runByStatement(db::Connection& connection, const StructureTarget& target,
                    const std::vector<LineStatement>& statements, StructureLog& log) {
    for (const LineStatement& statement : statements) {
        // The text after the last ";" is never sent to the server; it is only reported as
        // unterminated.
        if (!statement.terminated) {
            log.failed.push_back(failLine(target));
            log.failed.push_back("        upit=\"" + statement.text + "\"");
            log.failed.push_back(failureDetail(statement.number, statement.line, "nije završen znakom \";\""));
            continue;
        }
        try {
            connection.execute(statement.text);
            log.ok.push_back(okLine(target));
            log.ok.push_back("    upit=\"" + statement.text + "\"");
        } catch (const db::DbError& error) {
            log.failed.push_back(failLine(target));
            log.failed.push_back("        upit=\"" + statement.text + "\"");
            log.failed.push_back(failureDetail(statement.number, statement.line, error.serverMessage()));
        }
    }
}

// OnError::Continue makes runScript collect every failed statement instead of stopping. A clean
// run logs a single ok pair naming the script path rather than each statement.
void runWhole(db::Connection& connection, const StructureTarget& target, const std::filesystem::path& script,
              StructureLog& log) {
    std::ifstream in(script, std::ios::binary);
    if (!in) throw std::runtime_error("Datoteka " + script.string() + " se ne može otvoriti.");
    const std::vector<db::ScriptError> errors = db::runScript(connection, in, db::OnError::Continue);
    if (errors.empty()) {
        log.ok.push_back(okLine(target));
        log.ok.push_back("    upit=\"" + script.string() + "\"");
        return;
    }
    for (const db::ScriptError& error : errors) {
        log.failed.push_back(failLine(target));
        log.failed.push_back("        upit=\"" + error.statement + "\"");
        log.failed.push_back("        " + error.message);
    }
}

}  // namespace

std::vector<StructureTarget> structureTargets(db::Connection& catalogue, const CatalogueNames& names,
                                              const TFirma& firma, StructureMode mode,
                                              const SharedDatabases& shared, const ArchiveDatabases& archive) {
    std::vector<StructureTarget> targets;
    try {
        const db::ResultSet registers = catalogue.query(fmt::format(
            "select k.godina,k.firma,k.imebaze,k.imeservera from {}.kasa k where k.firma={} and k.godina={}",
            names.ex, firma.id, firma.godina));
        for (size_t row = 0; row < registers.size(); ++row)
            targets.push_back({registers.at(row, "imeservera").asString(), registers.at(row, "imebaze").asString(), true});
    } catch (const db::DbError& error) {
        // An installation without the kasa table just has no register targets; every other
        // catalogue error propagates.
        if (error.code() != kNoSuchTable) throw;
    }
    targets.push_back({firma.hostPr, firma.db_pr});
    targets.push_back({firma.hostFin, firma.db_fin});
    targets.push_back({firma.hostMat, firma.db_mat});
    targets.push_back({firma.hostOp, firma.db_op});
    // Named from the company's year, e.g. godina 2024 gives "virman_2024" on the op host, and
    // marked optional.
    targets.push_back({firma.hostOp, "virman_" + std::to_string(firma.godina), false, true});
    targets.push_back({"localhost", shared.materijal, false, true});
    // Unlike the other two shared databases, finansije is required, so if it is missing it is
    // logged as failed, not skipped.
    targets.push_back({"localhost", shared.finansije});
    targets.push_back({"localhost", shared.prodaja, false, true});
    if (mode == StructureMode::ByStatement)
        for (const std::string* database : {&archive.pr, &archive.fin, &archive.mat, &archive.op})
            targets.push_back({"localhost", *database, false, true});
    return targets;
}

std::vector<LineStatement> splitByLineRule(std::string_view script) {
    if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);
    std::vector<LineStatement> statements;
    std::string current;
    size_t startLine = 0;
    size_t lineNumber = 0;
    auto close = [&](bool terminated) {
        if (!blank(current))
            statements.push_back({statements.size() + 1, startLine, std::move(current), terminated});
        current.clear();
        startLine = 0;
    };
    while (!script.empty()) {
        const size_t end = script.find('\n');
        const std::string_view line = rightTrimmed(script.substr(0, end));
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        ++lineNumber;
        // The start line is the first non-blank line, so blank lines between statements do not
        // shift the reported line number.
        if (startLine == 0 && !blank(line)) startLine = lineNumber;
        if (!current.empty()) current += '\n';
        current += line;
        // The rule sees only text, so a comment line ending in ";" also closes a statement.
        if (!line.empty() && line.back() == ';') close(true);
    }
    close(false);
    return statements;
}

TargetConnector catalogueConnector(const TDM_firma& catalogue) {
    // The catalogue's connection parameters and host rule are captured by value when the connector
    // is made, and each call starts from that copy.
    return [base = catalogue.connectionParams(), host = catalogue.hostArgument()](const StructureTarget& target) {
        db::ConnectionParams params = base;
        // An empty server name keeps the catalogue's own host.
        if (!target.server.empty()) params.host = host.hostFor(target.server);
        if (target.pointOfSale) params.connectTimeout = kPointOfSaleConnectTimeout;
        params.database = target.database;
        return db::Connection(params);
    };
}

// In ByStatement mode the script is read and split once, before any connection is opened. In
// WholeScript mode runWhole opens the script again for each target.
StructureLog applyStructureChange(const std::vector<StructureTarget>& targets, const std::filesystem::path& script,
                                  StructureMode mode, const TargetConnector& connect) {
    StructureLog log;
    std::vector<LineStatement> statements;
    if (mode == StructureMode::ByStatement) statements = splitByLineRule(readWhole(script));
    for (const StructureTarget& target : targets)
        if (target.pointOfSale) {
            log.ok.push_back(target.server);
            log.ok.push_back(target.database);
        }
    for (const StructureTarget& target : targets) {
        // Declared outside the try so the connection outlives it once assigned.
        db::Connection connection;
        try {
            connection = connect(target);
        } catch (const db::DbError& error) {
            // Only an optional target with an unknown database is skipped. Any other connect
            // error, or an unknown database on a required target, counts as unreachable.
            if (target.optional && error.code() == kUnknownDatabase)
                log.skipped.push_back(fmt::format("baza \"{}\" ne postoji", target.database));
            else
                log.failed.push_back(unreachableLine(target));
            continue;
        } catch (const std::exception&) {
            log.failed.push_back(unreachableLine(target));
            continue;
        }
        if (mode == StructureMode::ByStatement) runByStatement(connection, target, statements, log);
        else runWhole(connection, target, script, log);
    }
    return log;
}

}  // namespace tarvo::lifecycle
