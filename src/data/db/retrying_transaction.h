#pragma once
// Several workstations write the same tables. When two transactions wait for each other the server rolls
// one of them back whole ("Deadlock found when trying to get lock"); that one can simply run again. A
// cluster node answers the same when another node committed a conflicting write first (a certification
// failure). A transaction cut off with its server is rerun on the next server of a host list.
#include <chrono>
#include <string_view>
#include <thread>
#include <type_traits>

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::db {

inline constexpr unsigned kDeadlockError = 1213;
inline constexpr unsigned kDuplicateKeyError = 1062;

enum class Isolation {
    ServerDefault,
    // No gap locks: deleting a row that is not there blocks nobody's insert.
    ReadCommitted,
};

struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommitted;
    int attempts = 8;
    // The body finds its own work done and leaves it as it is, so it may run again after a commit whose
    // answer was lost with the server (the commit may have been done).
    bool rerunsAfterLostCommit = false;
    // The body writes keys it chose from what it read (new ids above the highest, rows of an empty table):
    // a duplicate key means another session wrote the same ones at that moment, and a rerun reads again.
    bool rerunsOnDuplicateKey = false;
};

// Runs `body()` in one transaction and commits. A deadlock victim is rolled back and `body` runs again, up to
// `attempts` times in all; so does a transaction whose server went away before its commit, once the
// connection reached another server of its host list. A commit cut off that way may or may not have been
// done: unless the body may run again, that is reported. Any other failure rolls back and throws. `body`
// must read what it needs inside, since a rerun starts from scratch. Called inside a transaction already
// open, `body` simply joins it: the enclosing transaction is the one that commits and reruns.
template <class Body>
auto runTransaction(Connection& connection, Body&& body, TransactionOptions options = {}) -> decltype(body()) {
    if (connection.inTransaction()) return body();
    for (int attempt = 1;; ++attempt) {
        bool committing = false;
        try {
            if (options.isolation == Isolation::ReadCommitted)
                connection.execute("set transaction isolation level read committed");
            Transaction transaction(connection);
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                committing = true;
                transaction.commit();
                return;
            } else {
                auto result = body();
                committing = true;
                transaction.commit();
                return result;
            }
        } catch (const DbError& error) {
            if (attempt >= options.attempts) throw;
            if (isConnectionLost(error.code()) && connection.isHostList()) {
                connection.reconnect();
                if (committing && !options.rerunsAfterLostCommit)
                    throw DbError("Veza sa serverom je prekinuta dok je promjena potvrđivana: provjerite da li je "
                                  "upisana prije nego što je ponovite.",
                                  error.statement(), error.code());
            } else if (error.code() != kDeadlockError &&
                       !(options.rerunsOnDuplicateKey && error.code() == kDuplicateKeyError)) {
                throw;
            }
        }
        // The other transaction usually needs only a moment to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

// One statement that writes on its own (autocommit). Chosen as a deadlock victim, or refused by a cluster
// node because another node wrote the same rows first, it left nothing behind and simply runs again. Inside
// an open transaction it runs once: the whole transaction is then the one to rerun. Returns the affected rows.
inline unsigned long long runStatement(Connection& connection, std::string_view sql, int attempts = 8) {
    if (connection.inTransaction()) return connection.execute(sql);
    for (int attempt = 1;; ++attempt) {
        try {
            return connection.execute(sql);
        } catch (const DbError& error) {
            if (error.code() != kDeadlockError || attempt >= attempts) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

}  // namespace tarvo::db
