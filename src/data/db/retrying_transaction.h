#pragma once
// Several workstations write the same tables. When two transactions wait for each other the server rolls
// one of them back whole ("Deadlock found when trying to get lock"); that one can simply run again.
#include <chrono>
#include <thread>
#include <type_traits>

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::db {

inline constexpr unsigned kDeadlockError = 1213;

enum class Isolation {
    ServerDefault,
    // No gap locks: deleting a row that is not there blocks nobody's insert.
    ReadCommitted,
};

// Runs `body()` in one transaction and commits. A deadlock victim is rolled back and `body` runs again, up to
// `attempts` times in all; any other failure rolls back and throws. `body` must read what it needs inside,
// since a rerun starts from scratch.
template <class Body>
auto runTransaction(Connection& connection, Body&& body, Isolation isolation = Isolation::ReadCommitted,
                    int attempts = 8) -> decltype(body()) {
    for (int attempt = 1;; ++attempt) {
        try {
            if (isolation == Isolation::ReadCommitted)
                connection.execute("set transaction isolation level read committed");
            Transaction transaction(connection);
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                transaction.commit();
                return;
            } else {
                auto result = body();
                transaction.commit();
                return result;
            }
        } catch (const DbError& error) {
            if (error.code() != kDeadlockError || attempt >= attempts) throw;
        }
        // The other transaction usually needs only a moment to finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
}

}  // namespace tarvo::db
