#pragma once

// The report definitions that ship with the program (`deftabele/izvjestaj.sql` and `defiz.sql`). New
// companies get them as default rows; existing ones through this installer, which replaces every shipped
// report by its number and leaves the others alone. Running it twice changes nothing more.

#include <string>
#include <vector>

#include "data/copy_to_all.h"

namespace tarvo {

namespace db {
class Connection;
}

struct ShippedReports {
  std::vector<int> ids;                 // report numbers of izvjestaj.sql
  std::vector<std::string> statements;  // the INSERT statements of both files, without a database
};

// Throws std::runtime_error when a file is missing or a statement is not an INSERT into its table.
ShippedReports readShippedReports();

// The pr databases (role 1) registered in catalogue `ex`.
std::vector<std::string> prDatabases(db::Connection& connection, const std::string& ex);

// Each target in one transaction: the shipped reports' items and rows deleted by number, then inserted.
CopyToAllResult installReports(db::Connection& connection, const ShippedReports& reports,
                               const std::vector<std::string>& targets, const CopyToAllProgress& progress = {});

}  // namespace tarvo
