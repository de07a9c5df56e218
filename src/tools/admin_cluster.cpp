/*
 * Runs the `cluster start|stop|status` subcommand for a local Galera cluster kept under one
 * folder, handing the real work to the server layer. The first argument picks the subcommand and
 * the options after it are read the same way for all three, though only `start` uses `--nodes`,
 * `--port` and `--fresh`. `status` returns 0 only when every node answers and reports "Synced".
 * `start` checks the node count and port range, can wipe the folder, plans the nodes on a fixed
 * first port or on free ports, starts them, and marks a fresh cluster as throwaway.
 */
#include "tools/admin_cluster.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "data/server/galera_cluster.h"
#include "data/server/private_server.h"

namespace tarvo::admin {

const char* const kClusterUsage =
    "  tarvo-admin cluster start --nodes N --dir FOLDER [--port P] [--fresh]   (Galera klaster na 127.0.0.1,\n"
    "                   portovi P..P+N-1; P = 0: slobodni portovi; --fresh: novi, prazan klaster za testove)\n"
    "  tarvo-admin cluster stop --dir FOLDER\n"
    "  tarvo-admin cluster status --dir FOLDER\n";

namespace {

constexpr unsigned kDefaultFirstPort = 3461;

int usage() {
    std::fputs("upotreba:\n", stderr);
    std::fputs(kClusterUsage, stderr);
    return 2;
}

// Numbers the nodes from 1 in the order clusterStatus returns them. If it returns no nodes,
// allSynced stays true and the exit code is 0.
int printStatus(const std::filesystem::path& dir) {
    int number = 0;
    bool allSynced = true;
    for (const auto& node : server::clusterStatus(dir)) {
        ++number;
        if (node.answers)
            std::printf("čvor %d: 127.0.0.1:%u, %s, čvorova u klasteru: %lld\n", number, node.sqlPort,
                        node.state.c_str(), node.clusterSize);
        else
            std::printf("čvor %d: 127.0.0.1:%u, ne radi\n", number, node.sqlPort);
        allSynced = allSynced && node.answers && node.state == "Synced";
    }
    return allSynced ? 0 : 1;
}

}  // namespace

int clusterCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    std::filesystem::path dir;
    unsigned nodes = 0;
    unsigned port = kDefaultFirstPort;
    bool fresh = false;
    // The loop starts at 1 because args[0] is the subcommand. An option this loop does not know,
    // or one given without its value, ends in usage.
    for (size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--dir" && hasValue) dir = args[++i];
        else if (args[i] == "--nodes" && hasValue) nodes = static_cast<unsigned>(std::stoul(args[++i]));
        else if (args[i] == "--port" && hasValue) port = static_cast<unsigned>(std::stoul(args[++i]));
        else if (args[i] == "--fresh") fresh = true;
        else return usage();
    }
    if (dir.empty()) return usage();
    if (args[0] == "stop") {
        server::stopCluster(dir);
        return 0;
    }
    if (args[0] == "status") return printStatus(dir);
    // Requires at least one node, and the highest port plus 1300 must fit in 65535. With the
    // default first port 3461 and 3 nodes: 3461 + 3 - 1 + 1300 = 4763, which passes. Port 0 (free
    // ports) always passes this check.
    if (args[0] != "start" || nodes == 0 || port + nodes - 1 + 1300 > 65535) return usage();
    if (fresh) {
        // A running cluster is stopped before its folder is deleted. The folder is removed whole,
        // so planning starts from an empty directory.
        if (std::filesystem::exists(dir / "cluster")) server::stopCluster(dir);
        std::filesystem::remove_all(dir);
    }
    const server::GaleraCluster cluster =
        port == 0 ? server::planClusterOnFreePorts(dir, nodes) : server::planCluster(dir, nodes, port);
    server::startCluster(cluster);
    // Marked only after the start succeeded, so the mark lands in the new folder.
    if (fresh) server::markThrowaway(dir);
    std::printf("klaster: %s, %s\n", cluster.hostList().c_str(), dir.c_str());
    return 0;
}

}  // namespace tarvo::admin
