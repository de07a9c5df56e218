#pragma once
// A statement cut by a failover may or may not have run on the server that went away. What the entry writes
// row by row is finished on the next server so that each row is there exactly once.
#include <string>
#include <string_view>

#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/error.h"

namespace tarvo {

// Whether the session moved to another server of its host list while the statement was on its way.
bool cutByFailover(const db::DbError& error, const db::Connection& connection);

// Runs a statement whose second run changes nothing its first did not (values computed from other rows):
// one cut by a failover runs again on the next server.
unsigned long long runRepeatable(db::Connection& connection, const std::string& sql);

// Finishes the dataset's post that a failover cut. An update runs again; an insert is looked up first by
// `countWritten` (a count of the rows it would have written), and when the old server wrote it, the
// dataset shows that row (found by `keyField`) instead of writing it twice.
void finishPostCutByFailover(db::Dataset& dataset, db::Connection& connection, const std::string& countWritten,
                             std::string_view keyField);

}  // namespace tarvo
