/*
 * Loads a table's default rows from a shipped dump file and converts organisation types between
 * their stored parameter form and the short codes that choose the file. readRows splits the file
 * into statements with db::ScriptSplitter and checks the whole of it before anything is run.
 * Inserts and replaces into the table are kept, other dump statements are passed over, and
 * anything else refuses the file. akoTrebaDodajDefaultZapise loads only into an empty table,
 * inside a transaction that checks for rows once more.
 */
#include "data/schema/default_rows.h"

#include <fstream>
#include <regex>
#include <vector>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/db/script.h"
#include "util/paths.h"
#include "util/utf8.h"

namespace tarvo {
namespace {

// "insert [ignore] [into] `t` ..." or "replace [into] t(...": the statement writes into `table`.
bool writesInto(const std::string& statement, const std::string& table) {
    // Group 4 is the table name, with or without backquotes, followed by a blank or "(". For
    // example, "INSERT INTO `Konto` (" yields "Konto", lower-cased to "konto".
    static const std::regex head(R"(^\s*(insert|replace)\s+(ignore\s+)?(into\s+)?`?([A-Za-z0-9_]+)`?[\s(])",
                                 std::regex::icase);
    std::smatch match;
    // Only the first 200 bytes are searched: enough for the statement's head without scanning a
    // long multi-row insert whole.
    const std::string start = statement.substr(0, 200);
    return std::regex_search(start, match, head) && utf8Lower(match[4].str()) == table;
}

enum class StatementKind { Load, Skip, Unknown };

// The rows of `table` are loaded; what a dump writes around them (session settings, locks, key switches,
// the table's definition, other tables' rows) is passed over; anything else means the file is not what it
// should be.
StatementKind kindOf(const std::string& statement, const std::string& table) {
    if (writesInto(statement, table)) return StatementKind::Load;
    static const std::regex dumpStatement(R"(^\s*(/\*!|(set|lock|unlock|alter|drop|create|insert|replace)\b))",
                                          std::regex::icase);
    return std::regex_search(statement.substr(0, 40), dumpStatement) ? StatementKind::Skip : StatementKind::Unknown;
}

// The statements to run, or a refusal that names the file and the line; the whole file is read first so
// that nothing of a bad file is loaded.
std::vector<std::string> readRows(const std::filesystem::path& file, const std::string& table, std::string& refusal) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        refusal = "Fajl " + file.string() + " se ne može otvoriti";
        return {};
    }
    std::vector<std::string> rows;
    // The callback must ask the splitter for the statement's line and whether it was terminated.
    // The lambda is built before the splitter exists, so it reaches the splitter through this
    // pointer, which is set before the first feed.
    db::ScriptSplitter* splitter = nullptr;
    db::ScriptSplitter reader([&](std::string statement) {
        // Once a refusal is set, later statements are ignored, so the refusal names the first bad
        // line.
        if (!refusal.empty()) return;
        const std::string where = "Fajl " + file.string() + ", red " + std::to_string(splitter->statementLine());
        if (!splitter->statementTerminated()) {
            refusal = where + ": fajl je prekinut usred naredbe";
            return;
        }
        switch (kindOf(statement, table)) {
            case StatementKind::Load: rows.push_back(std::move(statement)); break;
            case StatementKind::Skip: break;
            case StatementKind::Unknown:
                refusal = where + ": neispravna naredba: " + utf8Substr(statement, 0, 60);
                break;
        }
    });
    splitter = &reader;
    // Reads in 64 KiB chunks. The loop condition also feeds the last partial chunk, whose gcount
    // is positive although read reported end of file.
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) reader.feed({buffer, size_t(in.gcount())});
    // finish hands over whatever statement is still buffered, so an unfinished tail is checked
    // too.
    reader.finish();
    // bad() tells a read error apart from plain end of file; the caller stops on the refusal and
    // ignores the rows.
    if (in.bad()) refusal = "Fajl " + file.string() + " se ne može pročitati";
    return rows;
}

}  // namespace

std::string organisationTypeOf(std::string_view organizacioniTip, std::string_view fallback) {
    const std::string value = utf8Lower(organizacioniTip);
    if (value.empty()) return std::string(fallback);
    // Any other non-empty value becomes "UDR". For example, "Preduzece" gives "PRED" and
    // "SamostalnaDjelatnost" gives "SDT".
    if (value == "preduzece") return "PRED";
    if (value == "samostalnadjelatnost") return "SDT";
    return "UDR";
}

// Maps the three codes back to their stored values; any other code gives "preduzece".
std::string organizacioniTipOf(std::string_view orgTip) {
    if (orgTip == "UDR") return "udruzenje";
    if (orgTip == "SDT") return "samostalnaDjelatnost";
    return "preduzece";
}

std::string defaultRowsFileName(std::string_view table, std::string_view orgTip) {
    const std::string name(table);
    if (name == "konto") return name + "_" + std::string(orgTip) + ".sql";
    // For example, "SDT" gives "finsinteza.sql" and "UDR" gives "finsinteza_UDR.sql"; konto always
    // carries the type.
    if (name == "finsinteza") return orgTip == "SDT" ? name + ".sql" : name + "_" + std::string(orgTip) + ".sql";
    return name + ".sql";
}

std::filesystem::path defaultRowsFile(std::string_view table, std::string_view orgTip) {
    return findShippedFile("deftabele/" + defaultRowsFileName(table, orgTip));
}

DefaultRowsResult akoTrebaDodajDefaultZapise(db::Connection& connection, const std::string& table,
                                             std::string_view orgTip) {
    DefaultRowsResult result;
    try {
        requireTableName(table);
        // The table name is pasted into SQL, so it is checked before the first query.
        const auto hasRows = [&] { return !connection.query("select 1 from " + table + " limit 1").empty(); };
        if (hasRows()) {
            result.outcome = DefaultRowsResult::HasRows;
            return result;
        }
        const std::filesystem::path file = defaultRowsFile(table, orgTip);
        // Without a file the result keeps its default outcome, NoFile.
        if (file.empty()) return result;
        std::string refusal;
        const std::vector<std::string> rows = readRows(file, table, refusal);
        if (!refusal.empty()) {
            result.outcome = DefaultRowsResult::Failed;
            result.error = refusal;
            return result;
        }
        // Asked again inside: a rerun finds the rows another workstation loaded meanwhile.
        result = db::runTransaction(connection, [&] {
            // Each run of the transaction starts from a fresh result, so a rerun does not count
            // statements twice.
            DefaultRowsResult attempt;
            // With rerunsOnDuplicateKey, a duplicate key caused by rows another workstation just
            // inserted runs the transaction again. This check then returns HasRows instead of
            // loading a second time.
            if (hasRows()) {
                attempt.outcome = DefaultRowsResult::HasRows;
                return attempt;
            }
            for (const std::string& statement : rows) {
                connection.execute(statement);
                ++attempt.statements;
            }
            attempt.outcome = DefaultRowsResult::Loaded;
            return attempt;
        }, {.rerunsOnDuplicateKey = true});
    } catch (const db::DbError& error) {
        result.outcome = DefaultRowsResult::Failed;
        result.error = error.serverMessage();
    } catch (const std::invalid_argument& error) {
        result.outcome = DefaultRowsResult::Failed;
        result.error = error.what();
    }
    return result;
}

}  // namespace tarvo
