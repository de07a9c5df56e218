/*
 * Reads the shipped definition scripts into one list of INSERT statements plus the report numbers
 * they define, then replays them into chosen databases. installReports uses the ids from
 * readShippedReports to delete the old rows, and its statements, retargeted per database, to
 * insert the new ones. Both parts are handed to copyToAll for each target.
 */
#include "reporting/core/report_installer.h"

#include <fstream>
#include <regex>
#include <stdexcept>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/script.h"
#include "util/paths.h"

namespace tarvo {

namespace {

const std::regex& insertHead() {
  // Matching ignores case; the capture is the table name, which readStatements compares with the
  // file's table and installReports reuses as $1 when adding the database.
  static const std::regex head(R"(^\s*INSERT\s+INTO\s+(izvjestaj|defiz)\s*\()", std::regex::icase);
  return head;
}

void readStatements(const std::string& table, ShippedReports& reports) {
  const std::filesystem::path file = findShippedFile("deftabele/" + table + ".sql");
  std::ifstream in(file, std::ios::binary);
  if (file.empty() || !in) throw std::runtime_error("Nema fajla s definicijama izvještaja: " + table + ".sql");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  db::ScriptSplitter splitter([&](std::string statement) {
    if (statement.find_first_not_of(" \t\r\n") == std::string::npos) return;
    std::smatch match;
    // Blank pieces are skipped, but any other statement that is not an INSERT into this file's own
    // table aborts the whole read.
    if (!std::regex_search(statement, match, insertHead()) || match[1].str() != table)
      throw std::runtime_error("Neispravna naredba u " + table + ".sql: " + statement.substr(0, 60));
    if (table == "izvjestaj") {
      // Every row starts a line with "(number,".
      static const std::regex row(R"((?:VALUES|\),)\s*\n\s*\((\d+)\s*,)", std::regex::icase);
      // Each row's leading number is collected, as in "VALUES\n(12," or "),\n(13,", so a row that
      // does not start its own line is not counted.
      for (auto it = std::sregex_iterator(statement.begin(), statement.end(), row); it != std::sregex_iterator(); ++it)
        reports.ids.push_back(std::stoi((*it)[1].str()));
    }
    reports.statements.push_back(std::move(statement));
  });
  splitter.feed(text);
  splitter.finish();
}

}  // namespace

ShippedReports readShippedReports() {
  ShippedReports reports;
  readStatements("izvjestaj", reports);
  readStatements("defiz", reports);
  // izvjestaj is read before defiz, so report rows are inserted before their items; a file with no
  // report numbers is an error.
  if (reports.ids.empty()) throw std::runtime_error("izvjestaj.sql ne sadrži nijedan izvještaj");
  return reports;
}

std::vector<std::string> prDatabases(db::Connection& connection, const std::string& ex) {
  requireDatabaseName(ex);
  std::vector<std::string> names;
  const db::ResultSet rows = connection.query("select distinct naziv from " + ex + ".baza where vbid=1 order by naziv");
  for (const db::Row& row : rows.rows()) names.push_back(row[0].asString());
  return names;
}

CopyToAllResult installReports(db::Connection& connection, const ShippedReports& reports,
                               const std::vector<std::string>& targets, const CopyToAllProgress& progress) {
  std::string ids;
  // The report numbers are joined as "12,13" for the IN lists.
  for (int id : reports.ids) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  CopyToAllJob job;
  job.targets = targets;
  // This lambda captures ids and reports by reference, so the job must run before this function
  // returns, as it does here.
  job.statementsFor = [&](const std::string& target) {
    requireDatabaseName(target);
    // Items are deleted before their report rows, and only for the shipped numbers, so the
    // target's other reports stay.
    std::vector<CopyStatement> statements = {
        {"delete from `" + target + "`.defiz where iid in (" + ids + ")"},
        {"delete from `" + target + "`.izvjestaj where id in (" + ids + ")"},
    };
    for (const std::string& statement : reports.statements)
      statements.push_back({std::regex_replace(statement, insertHead(), "INSERT INTO `" + target + "`.$1 (",
                                               std::regex_constants::format_first_only),
                            true});
    return statements;
  };
  job.logLine = [](const std::string& target) { return "Izvještaji u bazu " + target; };
  job.statusLine = [](std::size_t i, std::size_t n) {
    return "Izvještaji: " + std::to_string(i) + " od " + std::to_string(n);
  };
  return copyToAll(connection, job, progress);
}

}  // namespace tarvo
