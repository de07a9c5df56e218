/*
 * Reads the shipped fpogidok, sfkidok and dsfkidok scripts into a list of INSERT statements and
 * the view and scheme ids they insert, then turns them into one statement list per target database
 * for copyToAll. readShippedSchemes runs first. installSchemes then deletes the shipped ids
 * (lines, then schemes, then views) and replays every insert with the target database written
 * before its table name. Because of that delete-then-insert order, a second run leaves the same
 * rows.
 */
#include "autopost/schemes/scheme_installer.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

#include "data/catalogue/identifiers.h"
#include "data/db/script.h"
#include "util/paths.h"

namespace tarvo::autopost {
namespace {

const std::regex& insertHead() {
    // The pattern is anchored to the start and ignores case. Group 1 is the table name, used both
    // to check a statement and to rewrite its head.
    static const std::regex head(R"(^\s*INSERT\s+INTO\s+(fpogidok|sfkidok|dsfkidok)\s*\()", std::regex::icase);
    return head;
}

// The numbers of the rows: each row starts a line with "(number,".
void collectIds(const std::string& statement, std::vector<long long>& ids) {
    // Only a row whose "(" begins a line after VALUES or after a previous row's ")," is counted:
    // "VALUES\n(12," gives 12 and "),\n(13," gives 13.
    static const std::regex row(R"((?:VALUES|\),)\s*\n\s*\((\d+)\s*,)", std::regex::icase);
    for (auto it = std::sregex_iterator(statement.begin(), statement.end(), row); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoll((*it)[1].str()));
}

void readFile(const std::string& table, ShippedSchemes& shipped) {
    const std::filesystem::path file = findShippedFile("deftabele/" + table + ".sql");
    std::ifstream in(file, std::ios::binary);
    // An empty path and a stream that will not open both count as a missing file.
    if (file.empty() || !in) throw std::runtime_error("Nema fajla s pogledima i šemama: " + table + ".sql");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    db::ScriptSplitter splitter([&](std::string statement) {
        // Statements that are only whitespace, such as the text after the last separator, are
        // skipped.
        if (statement.find_first_not_of(" \t\r\n") == std::string::npos) return;
        std::smatch match;
        // The table captured without regard to case is then compared with the file's table by
        // exact text, so "INSERT INTO FPOGIDOK" in fpogidok.sql is refused.
        if (!std::regex_search(statement, match, insertHead()) || match[1].str() != table)
            throw std::runtime_error("Neispravna naredba u " + table + ".sql: " + statement.substr(0, 60));
        // Line ids from dsfkidok are not collected, because lines are deleted by their scheme id.
        if (table == "fpogidok") collectIds(statement, shipped.viewIds);
        if (table == "sfkidok") collectIds(statement, shipped.schemeIds);
        shipped.statements.push_back(std::move(statement));
    });
    splitter.feed(text);
    splitter.finish();
}

std::string idList(const std::vector<long long>& ids) {
    std::string list;
    for (const long long id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
    return list;
}

}  // namespace

ShippedSchemes readShippedSchemes() {
    ShippedSchemes shipped;
    // The file order puts views before schemes and schemes before lines in statements, which is
    // the order they are replayed in.
    for (const char* table : {"fpogidok", "sfkidok", "dsfkidok"}) readFile(table, shipped);
    // dsfkidok.sql may hold no rows, but a ship with no view or no scheme is refused.
    if (shipped.viewIds.empty() || shipped.schemeIds.empty())
        throw std::runtime_error("fpogidok.sql i sfkidok.sql ne sadrže nijedan pogled ili šemu");
    return shipped;
}

CopyToAllResult installSchemes(db::Connection& connection, const ShippedSchemes& shipped,
                               const std::vector<std::string>& finDatabases, const CopyToAllProgress& progress) {
    const std::string views = idList(shipped.viewIds);
    const std::string schemes = idList(shipped.schemeIds);
    CopyToAllJob job;
    job.targets = finDatabases;
    job.statementsFor = [&](const std::string& target) {
        // The name is checked and back-quoted before it is put into each statement.
        const std::string database = "`" + requireDatabaseName(target) + "`";
        // Lines go first, by the shipped scheme ids, so no line of a shipped scheme is left
        // without its scheme.
        std::vector<CopyStatement> statements{
            {"delete from " + database + ".dsfkidok where sfkidok_id in (" + schemes + ")"},
            {"delete from " + database + ".sfkidok where id in (" + schemes + ")"},
            {"delete from " + database + ".fpogidok where id in (" + views + ")"},
        };
        for (const std::string& statement : shipped.statements)
            statements.push_back({std::regex_replace(statement, insertHead(), "INSERT INTO " + database + ".$1 (",
                                                     std::regex_constants::format_first_only),
                                  true});
        return statements;
    };
    job.logLine = [](const std::string& target) { return "Pogledi i šeme u bazu " + target; };
    job.statusLine = [](std::size_t i, std::size_t n) {
        return "Pogledi i šeme: " + std::to_string(i) + " od " + std::to_string(n);
    };
    return copyToAll(connection, job, progress);
}

}  // namespace tarvo::autopost
