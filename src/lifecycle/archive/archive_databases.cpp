/*
 * Maps each role to its archive database name and creates the four databases on demand.
 */
#include "lifecycle/archive/archive_databases.h"

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"

namespace tarvo {

const std::string& ArchiveDatabases::of(DbRole role) const {
    switch (role) {
        case DbRole::Pr: return pr;
        case DbRole::Fin: return fin;
        case DbRole::Mat: return mat;
        case DbRole::Op: return op;
    }
    // Reached only for a value outside the four roles.
    return pr;
}

void ArchiveDatabases::ensureExist(db::Connection& connection) const {
    // Each is created with utf8 when absent.
    for (const std::string* name : {&pr, &fin, &mat, &op})
        connection.execute("create database if not exists " + db::quoteIdentifier(*name) + " character set=utf8");
}

}  // namespace tarvo
