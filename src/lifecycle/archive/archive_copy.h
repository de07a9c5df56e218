#pragma once
#include <string>
#include <vector>

#include "data/catalogue/roles.h"
#include "lifecycle/archive/archive_databases.h"
#include "lifecycle/archive/archive_file.h"

namespace tarvo {

namespace db {
class Connection;
}

// Databases whose tables a company borrows in its year (articles, partners, chart of accounts); empty
// when it keeps its own.
struct BorrowedTables {
    std::string artikal;
    std::string partner;
    std::string konto;
};

struct ArchiveCopy {
    std::vector<ArchivedTable> tables;  // the archive tables made, in list order, with the query of their rows
    std::vector<std::string> errors;    // one line per statement that failed
};

// Makes every table of the role's list empty in its archive database, with the standard definition, and
// the query that reads its rows from the company's database (or the borrowed one) in the archive table's
// columns; the rows go straight from there into the file. A table the company lacks, or whose columns it
// cannot give, stays empty in the archive; the company's databases are only read. Failing statements are
// collected and the preparation goes on.
ArchiveCopy prepareRoleArchive(db::Connection& connection, const ArchiveDatabases& archive, DbRole role,
                               const std::string& companyDatabase, const BorrowedTables& borrowed);

// Column names of a table joined by ",", read from the server.
std::string columnList(db::Connection& connection, const std::string& qualifiedTable);

// The table's create statement, made for `qualifiedName` ("db.table") instead of the bare name.
std::string definitionFor(const std::string& table, const std::string& qualifiedName);

}  // namespace tarvo
