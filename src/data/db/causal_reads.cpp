#include "data/db/causal_reads.h"

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::db {
namespace {

constexpr unsigned kUnknownSystemVariable = 1193;

}  // namespace

CausalReads::CausalReads(Connection& connection) : connection_(connection) {
    try {
        connection_.execute("set session wsrep_sync_wait=1");
        set_ = true;
    } catch (const DbError& error) {
        if (error.code() != kUnknownSystemVariable) throw;
    }
}

CausalReads::~CausalReads() {
    if (!set_ || connection_.keepsCausalReads()) return;
    try {
        connection_.execute("set session wsrep_sync_wait=default");
    } catch (const DbError&) {
        // A lost connection starts its next session with the default anyway.
    }
}

}  // namespace tarvo::db
