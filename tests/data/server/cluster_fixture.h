#pragma once
// The three-node cluster that the test run started (TARVO_TEST_CLUSTER_DIR), shared by the cluster tests,
// which take turns on it.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/db/connection.h"
#include "data/server/galera_cluster.h"
#include "data/server/private_server.h"

namespace tarvo::test {

inline std::filesystem::path clusterDir() {
    const char* dir = std::getenv("TARVO_TEST_CLUSTER_DIR");
    if (!dir || !*dir) throw std::runtime_error("TARVO_TEST_CLUSTER_DIR is not set: run the test through ctest");
    server::requireThrowaway(dir, "TARVO_TEST_FOREIGN_SERVER");
    return dir;
}

inline server::GaleraCluster testCluster() { return server::readCluster(clusterDir()); }

inline db::ConnectionParams nodeParams(const server::GaleraCluster& cluster, size_t index) {
    db::ConnectionParams params;
    params.host = "127.0.0.1";
    params.port = cluster.nodes.at(index).sqlPort;
    return params;
}

}  // namespace tarvo::test
