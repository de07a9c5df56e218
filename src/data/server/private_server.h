#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/db/connection.h"

namespace tarvo::server {

// A failure to reach or start a server, with a message fit for the user.
class ServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Probe {
    Answers,        // a MariaDB server that accepts the user with one of the passwords
    RefusesRoot,    // a MariaDB server that accepts none of them
    NotMariaDb,     // something else holds the port (told within two seconds)
    Nothing,        // nobody listens
};

// Tries the user with the passwords of `server` in order, as the catalogue connection does; "localhost"
// is reached over TCP at 127.0.0.1. A host list answers when one of its servers does.
Probe probe(db::ConnectionParams server);

// The private server's home: data files, socket, pid file and error log all live in this folder.
struct PrivateServer {
    std::filesystem::path dir;
    unsigned port = 3306;

    std::filesystem::path dataDir() const { return dir / "data"; }
    std::filesystem::path socketPath() const { return dir / "mysqld.sock"; }
    std::filesystem::path pidFile() const { return dir / "mysqld.pid"; }
    std::filesystem::path errorLog() const { return dir / "error.log"; }
    std::filesystem::path portFile() const { return dir / "port"; }
};

// Default home of the private server: $XDG_DATA_HOME/tarvo/mariadb (~/.local/share/tarvo/mariadb).
std::filesystem::path defaultServerDir();

// Creates the data folder on first use, starts mariadbd detached (it keeps running after this program
// ends) and waits until it answers. Throws ServerError with a clear message when it cannot.
// `options` go on the server's command line after its own (a cluster node's settings).
void start(const PrivateServer& server, const std::vector<std::string>& options = {});

// Stops the server whose pid file is in `dir` and waits for it to end. False when none runs there.
bool stop(const std::filesystem::path& dir);
// The port the server of `dir` was last started on; 0 when it never was.
unsigned portOf(const std::filesystem::path& dir);

// Makes sure a server answers at the host and port of `server` (port 0: 3306) for its user and passwords:
// when nothing listens on a local host, starts the private one. Returns true when it had to start it.
bool ensureServer(const db::ConnectionParams& server, const std::filesystem::path& dir);

// Tests and benchmarks create databases of their own and must never reach a server that holds real books.
// A server started for one run is marked as throw-away in its folder.
void markThrowaway(const std::filesystem::path& dir);
// Throws ServerError unless the server of `dir` is marked throw-away or the environment variable
// `overrideVariable` is "1" (told so explicitly).
void requireThrowaway(const std::filesystem::path& dir, const char* overrideVariable);

// A port that nobody listens on at the moment.
unsigned freePort();

}  // namespace tarvo::server
