/*
 * Fills year-end workbook path patterns and finds a company's finance database for a year in a
 * catalogue, returning nothing on any failed lookup.
 */
#include "yearend/year_end_files.h"

#include "data/catalogue/identifiers.h"
#include "data/catalogue/roles.h"
#include "data/db/connection.h"
#include "util/paths.h"
#include "util/sqltext.h"

namespace tarvo {

// Any type other than exactly "PRED", including an empty one, becomes "UDR".
std::string yearEndOrgTip(std::string_view orgTip) { return orgTip == "PRED" ? "PRED" : "UDR"; }

std::filesystem::path yearEndWorkbookPath(std::string_view pattern, int companyId, std::string_view orgTip, int year) {
  const std::string values[] = {std::to_string(companyId), yearEndOrgTip(orgTip), std::to_string(year)};
  std::string filled;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Each "%s" takes the next of company id, type and year; a fourth "%s" and any other '%' stay
    // as they are. For example, "f%s\ZO_%s_%s.xlsx" with 12, "SDT" and year Y gives
    // "f12\ZO_UDR_Y.xlsx".
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && next < std::size(values)) {
      filled += values[next++];
      ++i;
    } else {
      filled += pattern[i];
    }
  }
  return mapStoredPath(filled);
}

std::optional<std::string> financeDatabaseOfYear(db::Connection& connection, const std::string& catalogue,
                                                 int companyId, int year) {
  // The catalogue name is placed into the query between backticks, so it is checked first.
  if (!isValidDatabaseName(catalogue)) return std::nullopt;
  const db::ResultSet rows = connection.query(
      "select naziv from `" + catalogue + "`.baza where fid=" + std::to_string(companyId) +
      " and vbid=" + std::to_string(roleInfo(DbRole::Fin).vbid) + " and godina=" + std::to_string(year) + " order by id");
  if (rows.empty()) return std::nullopt;
  // When several rows match, the one with the lowest id is used; its name is checked as well and
  // then looked up in information_schema, so a registered but absent database gives nothing.
  const std::string name = rows.at(0, 0).asString();
  if (!isValidDatabaseName(name)) return std::nullopt;
  const db::ResultSet exists = connection.query(
      "select schema_name from information_schema.schemata where schema_name=\"" + escapeSqlString(name) + "\"");
  if (exists.empty()) return std::nullopt;
  return name;
}

}  // namespace tarvo
