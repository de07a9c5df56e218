#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::server {

// One node of a local Galera cluster: a private server with its replication ports.
struct ClusterNode {
    std::filesystem::path dir;
    unsigned sqlPort = 0;
    unsigned groupPort = 0;  // group communication between the nodes
    unsigned istPort = 0;    // incremental state transfer to a node that rejoins
    unsigned sstPort = 0;    // full state transfer (rsync) to a new node
};

// A Galera cluster on 127.0.0.1, every node in a folder of its own under `dir` (node1, node2, ...).
struct GaleraCluster {
    std::filesystem::path dir;
    std::vector<ClusterNode> nodes;

    // "127.0.0.1:P1,127.0.0.1:P2,...": the host argument that reaches every node.
    std::string hostList() const;
};

// Whether the Galera provider library is installed (Debian's galera-4).
bool galeraInstalled();

// Nodes on consecutive SQL ports from `firstPort`; the replication ports are firstPort + 1100, + 1200, + 1300
// onwards, so that they stay clear of the SQL ports of neighbouring servers.
GaleraCluster planCluster(const std::filesystem::path& dir, unsigned nodes, unsigned firstPort);
// Ports that nobody uses at the moment, below the range of outgoing connections (for test runs).
GaleraCluster planClusterOnFreePorts(const std::filesystem::path& dir, unsigned nodes);

// Records the plan in the folder, starts the nodes that do not run (the first through a new cluster when
// none runs), and waits until every node is synced in a cluster of all of them. Throws ServerError.
void startCluster(const GaleraCluster& cluster);
// The cluster recorded in `dir`; throws ServerError when there is none.
GaleraCluster readCluster(const std::filesystem::path& dir);
// Stops the nodes, the first one last so that it can start the cluster again.
void stopCluster(const std::filesystem::path& dir);

struct NodeStatus {
    unsigned sqlPort = 0;
    bool answers = false;
    std::string state;        // wsrep_local_state_comment: "Synced", "Donor/Desynced", ...
    long long clusterSize = 0;
};
std::vector<NodeStatus> clusterStatus(const std::filesystem::path& dir);

}  // namespace tarvo::server
