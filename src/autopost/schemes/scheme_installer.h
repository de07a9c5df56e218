#pragma once
// The views and schemes that ship with the program (`deftabele/fpogidok.sql`, `sfkidok.sql`,
// `dsfkidok.sql`). New companies get them as default rows; existing ones through this installer, which
// replaces the shipped views and schemes by their numbers (a shipped scheme with all its lines) and leaves
// every other view and scheme alone. Running it twice changes nothing more.
#include <string>
#include <vector>

#include "data/copy_to_all.h"

namespace tarvo::autopost {

struct ShippedSchemes {
    std::vector<long long> viewIds;
    std::vector<long long> schemeIds;
    std::vector<std::string> statements;  // the INSERT statements of the three files, without a database
};

// Throws std::runtime_error when a file is missing or holds anything but INSERTs into its table.
ShippedSchemes readShippedSchemes();

// Each finance database in one transaction.
CopyToAllResult installSchemes(db::Connection& connection, const ShippedSchemes& shipped,
                               const std::vector<std::string>& finDatabases, const CopyToAllProgress& progress = {});

}  // namespace tarvo::autopost
