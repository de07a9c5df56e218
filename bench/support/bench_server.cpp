/*
 * Gives the benchmarks the connection parameters of a server on 127.0.0.1. By default that is a
 * private server started once, on a free port and in a temporary directory named after the
 * process, and stopped at exit. An outside port is used only when a second variable allows it.
 */
#include "bench_server.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "data/server/private_server.h"

namespace tarvo::bench {
namespace {

struct OwnServer {
    server::PrivateServer server;
    OwnServer() {
        server.dir = std::filesystem::temp_directory_path() / ("tarvo-bench-" + std::to_string(getpid()));
        server.port = server::freePort();
        server::start(server);
    }
    ~OwnServer() {
        server::stop(server.dir);
        std::error_code ignored;
        std::filesystem::remove_all(server.dir, ignored);
    }
};

}  // namespace

db::ConnectionParams serverParams() {
    db::ConnectionParams params;
    params.host = "127.0.0.1";
    // A variable that is set but empty counts as unset and falls through to the private server.
    if (const char* port = std::getenv("TARVO_BENCH_PORT"); port && *port) {
        const char* allowed = std::getenv("TARVO_BENCH_FOREIGN_SERVER");
        if (!allowed || std::string(allowed) != "1")
            throw server::ServerError("TARVO_BENCH_PORT vodi na server koji benchmark nije pokrenuo; postavite i "
                                      "TARVO_BENCH_FOREIGN_SERVER=1 ako ga zaista treba koristiti.");
        params.port = static_cast<unsigned>(std::stoul(port));
        return params;
    }
    // A function-local static: only the first call starts the server, every later call reuses its
    // port, and its destructor stops it and removes its directory when the program exits.
    static OwnServer own;
    params.port = own.server.port;
    return params;
}

}  // namespace tarvo::bench
