#pragma once
#include <string>
#include <vector>

#include "data/catalogue/roles.h"
#include "lifecycle/archive/archive_databases.h"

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
    std::vector<std::string> tables;  // the archive tables made, unqualified, in list order
    std::vector<std::string> errors;  // one line per statement that failed
};

// Rebuilds every table of the role's list in its archive database from the company's database (or the
// borrowed one). A table the company lacks stays empty in the archive; the company's databases are only
// read. Failing statements are collected and the copy goes on.
ArchiveCopy copyRoleIntoArchive(db::Connection& connection, const ArchiveDatabases& archive, DbRole role,
                                const std::string& companyDatabase, const BorrowedTables& borrowed);

// Column names of a table joined by ",", read from the server.
std::string columnList(db::Connection& connection, const std::string& qualifiedTable);

// The table's create statement, made for `qualifiedName` ("db.table") instead of the bare name.
std::string definitionFor(const std::string& table, const std::string& qualifiedName);

}  // namespace tarvo
