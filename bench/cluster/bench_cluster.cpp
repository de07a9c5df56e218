// Voucher entry on a three-node Galera cluster beside a single server, in one run: posting a 1000-line
// voucher and confirming one line, each on books of the same size, with the figures and their ratio.
// Starts its own single server and its own cluster in temporary folders, and stops them at the end.
//
//   bench_cluster [BOOK_LINES] [POSTINGS] [CONFIRMATIONS]      (defaults 100000, 5, 50)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_server.h"
#include "large_books.h"
#include "data/db/connection.h"
#include "data/server/galera_cluster.h"

using namespace tarvo;

namespace {

constexpr long long kVoucherLines = 1000;

struct Figures {
    double postMs = 0;     // one 1000-line voucher posted, on average
    double confirmMs = 0;  // one line confirmed with the balance control, on average
};

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Waits until every other node has applied what was written so far. Galera certifies a commit on all nodes
// but applies it on the others afterwards; a timed step that starts while they are still applying the books
// or the previous voucher shares the two cores with them and meets their flow control, which an office
// posting a voucher now and then does not.
void waitUntilApplied(const std::vector<db::ConnectionParams>& otherNodes, const std::string& books) {
    for (const db::ConnectionParams& node : otherNodes) {
        db::Connection connection(node);
        connection.execute("set session wsrep_sync_wait=1");
        connection.execute("select 1 from " + books + ".nalog limit 1");
    }
}

Figures measure(const db::ConnectionParams& server, const std::vector<db::ConnectionParams>& otherNodes,
                std::size_t bookLines, int postings, int confirmations) {
    bench::LargeBooks books(server, "tarvo_bench_cluster", bookLines);
    Figures figures;
    for (int i = 0; i < postings; ++i) {
        books.openLargeVoucher(kVoucherLines);
        waitUntilApplied(otherNodes, books.books);
        const auto start = std::chrono::steady_clock::now();
        const EntryResult posted = books.entry->Auriraj1Click();
        figures.postMs += millisecondsSince(start) / postings;
        if (!posted) throw std::runtime_error("knjiženje nije uspjelo: " + posted.message);
    }
    books.openLargeVoucher(kVoucherLines);
    waitUntilApplied(otherNodes, books.books);
    LineInput line;
    line.kontoid = bench::kCashAccount;
    line.duguje = 1;
    for (int i = 0; i < confirmations; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const EntryResult confirmed = books.entry->addLine(line);
        figures.confirmMs += millisecondsSince(start) / confirmations;
        if (!confirmed) throw std::runtime_error("potvrda stavke nije uspjela: " + confirmed.message);
    }
    books.entry->brisiNalog();
    books.drop();
    return figures;
}

// The cluster of this run, stopped and removed at the end.
struct OwnCluster {
    server::GaleraCluster cluster;
    OwnCluster() {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("tarvo-bench-cluster-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        cluster = server::planClusterOnFreePorts(dir, 3);
        server::startCluster(cluster);
    }
    ~OwnCluster() {
        server::stopCluster(cluster.dir);
        std::error_code ignored;
        std::filesystem::remove_all(cluster.dir, ignored);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::size_t bookLines = argc > 1 ? std::stoul(argv[1]) : 100000;
    const int postings = argc > 2 ? std::stoi(argv[2]) : 5;
    const int confirmations = argc > 3 ? std::stoi(argv[3]) : 50;
    try {
        const Figures single = measure(bench::serverParams(), {}, bookLines, postings, confirmations);
        OwnCluster own;
        std::vector<db::ConnectionParams> nodes;
        for (const server::ClusterNode& clusterNode : own.cluster.nodes) {
            db::ConnectionParams node;
            node.host = "127.0.0.1";
            node.port = clusterNode.sqlPort;
            nodes.push_back(node);
        }
        const std::vector<db::ConnectionParams> otherNodes(nodes.begin() + 1, nodes.end());
        const Figures cluster = measure(nodes.front(), otherNodes, bookLines, postings, confirmations);
        std::printf("knjige: %zu stavki; knjiženje naloga od %lld stavki (prosjek od %d), potvrda stavke (prosjek od %d)\n",
                    bookLines, kVoucherLines, postings, confirmations);
        std::printf("%-28s %12s %12s %8s\n", "", "jedan server", "klaster (3)", "omjer");
        std::printf("%-28s %9.1f ms %9.1f ms %7.2fx\n", "knjiženje 1000 stavki", single.postMs, cluster.postMs,
                    cluster.postMs / single.postMs);
        std::printf("%-28s %9.2f ms %9.2f ms %7.2fx\n", "potvrda stavke", single.confirmMs, cluster.confirmMs,
                    cluster.confirmMs / single.confirmMs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
