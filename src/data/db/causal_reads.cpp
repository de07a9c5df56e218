/*
 * Turns on causal reads for a session and, as a scope guard, turns them back to the default when
 * done.
 */
#include "data/db/causal_reads.h"

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::db {
namespace {

constexpr unsigned kUnknownSystemVariable = 1193;

}  // namespace

bool makeReadsCausal(Connection& connection) {
    try {
        connection.execute("set session wsrep_sync_wait=1");
        return true;
    } catch (const DbError& error) {
        // Any other server error is rethrown.
        if (error.code() != kUnknownSystemVariable) throw;
        return false;
    }
}

CausalReads::CausalReads(Connection& connection) : connection_(connection), set_(makeReadsCausal(connection)) {}

CausalReads::~CausalReads() {
    // The reset is skipped when nothing was set or the connection keeps causal reads on purpose.
    if (!set_ || connection_.keepsCausalReads()) return;
    try {
        connection_.execute("set session wsrep_sync_wait=default");
    } catch (const DbError&) {
        // A lost connection starts its next session with the default anyway.
    }
}

}  // namespace tarvo::db
