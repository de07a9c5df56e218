/*
 * Gives tests a connection to the throwaway database server run by ctest: serverParams reads the
 * server's folder from TARVO_TEST_SERVER_DIR and its port from the "port" file in that folder, and
 * connect adds a database name to those parameters. ScratchDatabase creates a database on
 * construction and drops it on destruction, named from a hint, the process id and a counter.
 */
#include "test_server.h"

#include "data/server/private_server.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarvo::test {

db::ConnectionParams serverParams() {
    const char* dir = std::getenv("TARVO_TEST_SERVER_DIR");
    // An unset or empty variable throws before any file is opened.
    if (!dir || !*dir) throw std::runtime_error("TARVO_TEST_SERVER_DIR is not set: run the test through ctest");
    // The folder goes to server::requireThrowaway before its port file is read.
    server::requireThrowaway(dir, "TARVO_TEST_FOREIGN_SERVER");
    std::ifstream in(std::filesystem::path(dir) / "port");
    unsigned port = 0;
    // A missing port file or a non-numeric one fails the extraction, so this throws instead of
    // returning port 0.
    if (!(in >> port)) throw std::runtime_error(std::string("no test server port in ") + dir);
    db::ConnectionParams params;
    params.host = "127.0.0.1";
    params.port = port;
    return params;
}

db::Connection connect(const std::string& database) {
    db::ConnectionParams params = serverParams();
    params.database = database;
    return db::Connection(params);
}

std::string uniqueName(const std::string& hint) {
    // The counter is static and atomic, so repeated calls in one process get new suffixes, and the
    // pid separates test processes: hint "t" in process 4321 gives t_4321_1, then t_4321_2.
    static std::atomic<int> counter{0};
    return hint + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

ScratchDatabase::ScratchDatabase(const std::string& hint) : name_(uniqueName(hint)) {
    // If the create fails, the constructor throws, so no destructor runs and no drop is tried.
    test::connect().execute("create database `" + name_ + "` character set=utf8");
}

ScratchDatabase::~ScratchDatabase() {
    // "if exists" makes the drop harmless when the database is already gone.
    try {
        test::connect().execute("drop database if exists `" + name_ + "`");
    } catch (...) {
        // The server is gone at the end of a broken run; nothing to clean then.
    }
}

}  // namespace tarvo::test
