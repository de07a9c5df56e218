// Tests and benchmarks write databases of their own, so they must never run against a server with real books.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench_server.h"
#include "data/server/private_server.h"
#include "test_server.h"

using namespace tarvo;

namespace {

// A folder holding only a port file is refused unless TARVO_TEST_FOREIGN_SERVER is set or the
// folder is marked as throwaway; each case is tried in turn.
TEST(ThrowawayServer, TestsRunOnlyOnAServerStartedForThem) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / test::uniqueName("server");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "port") << "3306\n";
    setenv("TARVO_TEST_SERVER_DIR", dir.c_str(), 1);
    unsetenv("TARVO_TEST_FOREIGN_SERVER");
    EXPECT_THROW(test::serverParams(), server::ServerError) << "a folder of a server the run did not start";

    setenv("TARVO_TEST_FOREIGN_SERVER", "1", 1);
    EXPECT_EQ(test::serverParams().port, 3306u) << "told so explicitly";

    unsetenv("TARVO_TEST_FOREIGN_SERVER");
    // The mark alone, with the flag unset again, is enough to accept the server.
    server::markThrowaway(dir);
    EXPECT_EQ(test::serverParams().port, 3306u);
    std::filesystem::remove_all(dir);
}

// A benchmark port alone is refused, and only the TARVO_BENCH_FOREIGN_SERVER flag lets it through.
TEST(ThrowawayServer, BenchmarksRunOnlyOnTheirOwnServerUnlessTold) {
    setenv("TARVO_BENCH_PORT", "3306", 1);
    unsetenv("TARVO_BENCH_FOREIGN_SERVER");
    EXPECT_THROW(bench::serverParams(), server::ServerError);
    setenv("TARVO_BENCH_FOREIGN_SERVER", "1", 1);
    EXPECT_EQ(bench::serverParams().port, 3306u);
}

}  // namespace
