#include "data/server/galera_cluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/server/private_server.h"

namespace tarvo::server {
namespace fs = std::filesystem;
namespace {

// galeraInstalled checks that this library is readable, and every node is started with it as its
// provider.
constexpr const char* kProvider = "/usr/lib/galera/libgalera_smm.so";

// The file holds one line per node: the folder name, then the SQL, group, IST and SST ports,
// separated by spaces. writePlan and readCluster use the same order.
fs::path planFile(const fs::path& dir) { return dir / "cluster"; }

db::ConnectionParams nodeParams(const ClusterNode& node) {
    db::ConnectionParams params;
    params.host = "127.0.0.1";
    params.port = node.sqlPort;
    params.connectTimeout = 2;
    params.readTimeout = 5;
    return params;
}

// Nobody listens on the port and it can be bound now.
bool portFree(unsigned port) {
    // A failed socket counts as busy. A bind on loopback that succeeds means no socket holds the
    // port, but the socket is closed at once, so the answer holds only for this moment.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return free;
}

bool answers(const ClusterNode& node) { return probe(nodeParams(node)) == Probe::Answers; }

// An empty string comes back when the server has no such status variable.
std::string statusValue(db::Connection& connection, const std::string& name) {
    const db::ResultSet rows = connection.query("show status like '" + name + "'");
    return rows.empty() ? std::string() : rows.at(0, 1).asString();
}

std::vector<std::string> nodeOptions(const GaleraCluster& cluster, const ClusterNode& node, bool newCluster) {
    std::string members;
    for (const auto& other : cluster.nodes)
        members += (members.empty() ? "" : ",") + std::string("127.0.0.1:") + std::to_string(other.groupPort);
    const std::string group = "127.0.0.1:" + std::to_string(node.groupPort);
    std::vector<std::string> options{
        "--wsrep-on=ON",
        std::string("--wsrep-provider=") + kProvider,
        "--wsrep-cluster-name=tarvo",
        "--wsrep-cluster-address=gcomm://" + members,
        "--wsrep-node-name=" + node.dir.filename().string(),
        "--wsrep-node-address=" + group,
        "--wsrep-node-incoming-address=127.0.0.1:" + std::to_string(node.sqlPort),
        "--wsrep-provider-options=gmcast.listen_addr=tcp://" + group + ";ist.recv_addr=127.0.0.1:" +
            std::to_string(node.istPort) + ";gcache.size=64M",
        "--wsrep-sst-method=rsync",
        "--wsrep-sst-receive-address=127.0.0.1:" + std::to_string(node.sstPort),
        // Galera replicates rows of InnoDB tables only, and needs interleaved auto-increment locks.
        "--binlog-format=ROW",
        "--default-storage-engine=InnoDB",
        "--innodb-autoinc-lock-mode=2",
        "--innodb-buffer-pool-size=64M",
    };
    // Only the bootstrap node gets this option, which makes it form a new cluster instead of
    // looking for one.
    if (newCluster) options.push_back("--wsrep-new-cluster");
    return options;
}

// The node that may start the cluster: the one Galera marked safe when the cluster last stopped, or the
// first when no node has ever run.
const ClusterNode& bootstrapNode(const GaleraCluster& cluster) {
    // A node without grastate.dat is skipped. A node that has the file but no safe_to_bootstrap: 1
    // line is noted as having run but is not eligible.
    bool anyState = false;
    for (const auto& node : cluster.nodes) {
        std::ifstream state(node.dir / "data" / "grastate.dat");
        if (!state) continue;
        anyState = true;
        for (std::string line; std::getline(state, line);)
            if (line.rfind("safe_to_bootstrap: 1", 0) == 0) return node;
    }
    // The first node is chosen only when no node has a state file. If some node ran but none is
    // marked safe, starting is refused rather than guessing which copy is newest.
    if (!anyState) return cluster.nodes.front();
    throw ServerError("Nijedan čvor klastera u " + cluster.dir.string() +
                      " nije siguran za ponovno pokretanje (klaster nije uredno zaustavljen). Postavite "
                      "safe_to_bootstrap: 1 u grastate.dat čvora s najnovijim podacima.");
}

// A joiner receives the whole data folder from its donor, so a new one gets no database of its own. The
// rsync daemon that receives it drops to "nobody" when it runs as root: that user must be able to write
// there, also into the folders of a node that rejoins after a crash and gets a full copy again.
void prepareJoiner(const ClusterNode& node) {
    // The PrivateServer value serves only to reach the node's data folder path.
    const PrivateServer server{node.dir, node.sqlPort};
    // Creating the mysql folder makes the start step's initialize see an existing data folder and
    // skip installing a database.
    fs::create_directories(server.dataDir() / "mysql");
    // Ownership changes only when running as root, the case in which the receiver drops to nobody.
    // Without a nobody user, nothing is changed.
    if (geteuid() != 0) return;
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return;
    // lchown changes symbolic links themselves rather than their targets. Any failure aborts the
    // start with ServerError.
    auto handOver = [&](const fs::path& path) {
        if (lchown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
            throw ServerError("Nije moguće pripremiti folder " + server.dataDir().string() + " za prijem podataka.");
    };
    handOver(server.dataDir());
    // The walk covers every file and folder already present, so a rejoining node's old data is
    // handed over too.
    for (const auto& entry : fs::recursive_directory_iterator(server.dataDir())) handOver(entry.path());
}

void startNode(const GaleraCluster& cluster, const ClusterNode& node, bool newCluster) {
    // Only joiners are prepared; the bootstrap node keeps its data folder as it is.
    if (!newCluster) prepareJoiner(node);
    // start returns at once when the node already answers. Otherwise it waits until the node
    // answers on its SQL port, so nodes come up one after another.
    start(PrivateServer{node.dir, node.sqlPort}, nodeOptions(cluster, node, newCluster));
}

void writePlan(const GaleraCluster& cluster) {
    fs::create_directories(cluster.dir);
    // The file is rewritten on each start, so it matches the plan last started.
    std::ofstream out(planFile(cluster.dir));
    for (const auto& node : cluster.nodes)
        out << node.dir.filename().string() << ' ' << node.sqlPort << ' ' << node.groupPort << ' ' << node.istPort
            << ' ' << node.sstPort << '\n';
}

// True only when every node answers, reports Synced and counts all planned nodes in its cluster. A
// node that cannot be reached counts as not synced rather than as an error.
bool synced(const GaleraCluster& cluster) {
    for (const auto& node : cluster.nodes) {
        try {
            db::Connection connection(nodeParams(node));
            if (statusValue(connection, "wsrep_local_state_comment") != "Synced") return false;
            if (statusValue(connection, "wsrep_cluster_size") != std::to_string(cluster.nodes.size())) return false;
        } catch (const db::DbError&) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string GaleraCluster::hostList() const {
    std::string list;
    for (const auto& node : nodes)
        list += (list.empty() ? "" : ",") + std::string("127.0.0.1:") + std::to_string(node.sqlPort);
    return list;
}

bool galeraInstalled() { return access(kProvider, R_OK) == 0; }

// Node i, counted from 0, gets folder node<i+1>. For example, firstPort 10000 and three nodes give
// SQL ports 10000–10002, group 11100–11102, IST 11200–11202 and SST 11300–11302. The ranges stay
// apart for up to 100 nodes.
GaleraCluster planCluster(const fs::path& dir, unsigned nodes, unsigned firstPort) {
    GaleraCluster cluster{dir, {}};
    for (unsigned i = 0; i < nodes; ++i)
        cluster.nodes.push_back({dir / ("node" + std::to_string(i + 1)), firstPort + i, firstPort + 1100 + i,
                                 firstPort + 1200 + i, firstPort + 1300 + i});
    return cluster;
}

GaleraCluster planClusterOnFreePorts(const fs::path& dir, unsigned nodes) {
    // Below the kernel's range for outgoing connections: a port taken from that range may be handed to
    // somebody's client socket before the node binds it. Runs started at the same time begin apart.
    constexpr unsigned kLowest = 10000, kHighest = 30000;
    // A slot covers the SQL ports and the three replication ranges, 1300 + nodes ports. For
    // example, 3 nodes give a span of 1303 and 20000/1303 = 15 slots, with slot k starting at
    // 10000 + 1303k.
    const unsigned span = 1300 + nodes;
    const unsigned slots = (kHighest - kLowest) / span;
    // The process id picks the starting slot, so concurrent runs usually probe different slots
    // first. The search then wraps around all slots once.
    const unsigned first = static_cast<unsigned>(getpid()) % slots;
    for (unsigned tried = 0; tried < slots; ++tried) {
        GaleraCluster cluster = planCluster(dir, nodes, kLowest + ((first + tried) % slots) * span);
        bool free = true;
        for (const auto& node : cluster.nodes)
            for (unsigned port : {node.sqlPort, node.groupPort, node.istPort, node.sstPort})
                free = free && portFree(port);
        if (free) return cluster;
    }
    throw ServerError("Nema slobodnih portova za klaster.");
}

void startCluster(const GaleraCluster& cluster) {
    if (cluster.nodes.empty()) throw ServerError("Klaster mora imati bar jedan čvor.");
    if (!galeraInstalled())
        throw ServerError(std::string("Galera nije instalirana (nema ") + kProvider + "). Instalirajte paket galera-4.");
    // The plan is written before any node starts, so stopCluster and clusterStatus can find the
    // nodes even when startup fails later.
    writePlan(cluster);
    bool running = false;
    // If any node already answers, the cluster counts as running and no node is bootstrapped; the
    // others join it. bootstrapNode may throw before anything starts.
    for (const auto& node : cluster.nodes) running = running || answers(node);
    if (!running) startNode(cluster, bootstrapNode(cluster), true);
    // One joiner at a time: a donor serves one full state transfer at once.
    for (const auto& node : cluster.nodes)
        if (!answers(node)) startNode(cluster, node, false);

    // start waits only until a node accepts SQL logins, and a state transfer may still be running.
    // So sync is polled every 200 ms for up to 120 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!synced(cluster)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw ServerError("Čvorovi klastera u " + cluster.dir.string() + " se nisu uskladili na vrijeme.");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

GaleraCluster readCluster(const fs::path& dir) {
    std::ifstream in(planFile(dir));
    if (!in) throw ServerError("U " + dir.string() + " nema klastera.");
    GaleraCluster cluster{dir, {}};
    // Lines that do not parse as a name and four numbers are skipped. An empty file gives a
    // cluster with no nodes.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        ClusterNode node;
        if (fields >> name >> node.sqlPort >> node.groupPort >> node.istPort >> node.sstPort) {
            node.dir = dir / name;
            cluster.nodes.push_back(node);
        }
    }
    return cluster;
}

void stopCluster(const fs::path& dir) {
    const GaleraCluster cluster = readCluster(dir);
    // Nodes are stopped in reverse plan order, one at a time, because stop waits for each process
    // to end. A node that is not running is passed over.
    for (auto node = cluster.nodes.rbegin(); node != cluster.nodes.rend(); ++node) stop(node->dir);
}

std::vector<NodeStatus> clusterStatus(const fs::path& dir) {
    std::vector<NodeStatus> statuses;
    for (const auto& node : readCluster(dir).nodes) {
        // A node that cannot be connected keeps answers false, an empty state and size 0, and it
        // still gets its entry.
        NodeStatus status;
        status.sqlPort = node.sqlPort;
        try {
            db::Connection connection(nodeParams(node));
            status.answers = true;
            status.state = statusValue(connection, "wsrep_local_state_comment");
            // The leading "0" turns an empty value into 0, and "3" becomes "03", which is 3.
            status.clusterSize = std::stoll("0" + statusValue(connection, "wsrep_cluster_size"));
        } catch (const db::DbError&) {
        }
        statuses.push_back(status);
    }
    return statuses;
}

}  // namespace tarvo::server
