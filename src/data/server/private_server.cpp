/*
 * Finds, starts, stops and probes a MariaDB server that runs from a folder of its own, outside any
 * system service. probe uses a TCP connect and a login attempt to tell whether a port holds an
 * accepting server, a refusing one, something else or nothing. ensureServer and start rely on it
 * to decide whether a server must be started at all. Starting installs a data folder on first use,
 * spawns mariadbd detached, records the port and polls until the server answers. stop works from
 * the pid file alone, and the throw-away marker gates servers used by tests.
 */
#include "data/server/private_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::server {
namespace fs = std::filesystem;
namespace {

bool tcpListens(const std::string& host, unsigned port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string name = host == "localhost" ? "127.0.0.1" : host;
    // A name that does not resolve counts as nobody listening.
    if (getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool listens = false;
    for (addrinfo* a = found; a && !listens; a = a->ai_next) {
        int fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd < 0) continue;
        listens = connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        close(fd);
    }
    freeaddrinfo(found);
    return listens;
}

// Searches PATH first and then sbin and bin folders that PATH may leave out. Names are tried in
// order, so the first name found anywhere wins over the second. An empty path means none is
// executable.
fs::path findProgram(const std::vector<std::string>& names) {
    std::vector<fs::path> dirs;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream list(path);
        std::string dir;
        while (std::getline(list, dir, ':'))
            if (!dir.empty()) dirs.emplace_back(dir);
    }
    for (const char* extra : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/sbin"}) dirs.emplace_back(extra);
    for (const auto& name : names)
        for (const auto& dir : dirs)
            if (access((dir / name).c_str(), X_OK) == 0) return dir / name;
    return {};
}

// mariadbd refuses to run as root unless told which user to be.
std::vector<std::string> userOption() {
    if (geteuid() != 0) return {};
    return {"--user=root"};
}

// The pointers point into args, so args must outlive the result unchanged. The trailing null ends
// the list, as execv requires.
std::vector<char*> argv(std::vector<std::string>& args) {
    std::vector<char*> out;
    for (auto& a : args) out.push_back(a.data());
    out.push_back(nullptr);
    return out;
}

// Runs a program with its output appended to `log` and waits for it; returns its exit status, -1 if it did not run.
int runLogged(std::vector<std::string> args, const fs::path& log) {
    auto cargs = argv(args);
    pid_t pid = fork();
    if (pid < 0) return -1;
    // In the child, stdout and stderr go to the log and stdin reads /dev/null, so the program
    // cannot wait for input. If the log cannot be opened, the output stays where it was.
    if (pid == 0) {
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int in = open("/dev/null", O_RDONLY);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        if (in >= 0) dup2(in, 0);
        execv(cargs[0], cargs.data());
        // _exit keeps the child from running the parent's exit handlers or flushing its buffers.
        // 127 marks a program that could not be executed.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A program ended by a signal reports -1, like one that never ran.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts a program that outlives us: double fork, own session, no terminal, no inherited pipes.
bool spawnDetached(std::vector<std::string> args) {
    auto cargs = argv(args);
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // setsid puts the first child in a new session without a terminal. The second fork leaves
        // the daemon as a non-leader whose parent exits at once, so it cannot acquire a
        // controlling terminal.
        setsid();
        if (fork() != 0) _exit(0);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        // Closes descriptors inherited from this program, such as pipes, so the server does not
        // hold them open.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        execv(cargs[0], cargs.data());
        _exit(127);
    }
    int status = 0;
    // Only the short-lived first child is reaped. true means the fork worked, not that the server
    // started; start checks that by probing.
    waitpid(pid, &status, 0);
    return true;
}

std::string tail(const fs::path& file, size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += all[i] + "\n";
    return out;
}

void initialize(const PrivateServer& server) {
    // An existing mysql system folder means the data folder was installed before, so nothing is
    // reinstalled.
    if (fs::exists(server.dataDir() / "mysql")) return;
    fs::path installer = findProgram({"mariadb-install-db", "mysql_install_db"});
    if (installer.empty())
        throw ServerError("Program mariadb-install-db nije pronađen. Instalirajte paket mariadb-server.");
    fs::create_directories(server.dataDir());
    std::vector<std::string> args{installer.string(), "--no-defaults", "--datadir=" + server.dataDir().string(),
                                  "--auth-root-authentication-method=normal", "--skip-test-db"};
    for (auto& option : userOption()) args.push_back(option);
    if (runLogged(args, server.dir / "install.log") != 0) {
        // A failed install is removed so that the mysql folder check does not skip the next
        // attempt.
        fs::remove_all(server.dataDir());
        throw ServerError("Priprema baze podataka nije uspjela:\n" + tail(server.dir / "install.log", 15));
    }
}

// A missing or unreadable pid file gives 0, which alive treats as not running.
pid_t readPid(const fs::path& pidFile) {
    std::ifstream in(pidFile);
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

// Signal 0 only checks that the process exists and can be signalled.
bool alive(pid_t pid) { return pid > 0 && kill(pid, 0) == 0; }

}  // namespace

Probe probe(db::ConnectionParams server) {
    // A host list is probed server by server and the first that answers wins. Otherwise the first
    // result other than Nothing is returned, or Nothing when none listens. For example, Nothing
    // then RefusesRoot gives RefusesRoot.
    if (server.host.find(',') != std::string::npos) {
        Probe first = Probe::Nothing;
        for (const auto& one : db::serversOf(server)) {
            const Probe found = probe(one);
            if (found == Probe::Answers) return found;
            if (first == Probe::Nothing) first = found;
        }
        return first;
    }
    if (server.host.empty() || server.host == "localhost") server.host = "127.0.0.1";
    if (server.port == 0) server.port = 3306;
    // The quick TCP check comes before any login, so a closed port costs no connect timeout.
    if (!tcpListens(server.host, server.port)) return Probe::Nothing;
    // The database is cleared so that a server lacking it still counts as answering. Two-second
    // timeouts tell a foreign listener apart quickly.
    server.database.clear();
    server.connectTimeout = 2;
    server.readTimeout = 2;
    try {
        db::Connection connection(server);
        return Probe::Answers;
    } catch (const db::DbError& error) {
        // 1045 and 1698 are MariaDB access-denied errors, so a server that gives them is MariaDB
        // refusing the user. Any other failure means the listener is not a usable server.
        if (error.code() == 1045 || error.code() == 1698) return Probe::RefusesRoot;
        return Probe::NotMariaDb;
    }
}

fs::path defaultServerDir() {
    // An XDG_DATA_HOME that is set but empty is treated as unset. Without HOME, the folder goes
    // under /tmp.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "tarvo" / "mariadb";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share" / "tarvo" / "mariadb";
}

void start(const PrivateServer& server, const std::vector<std::string>& options) {
    fs::path daemon = findProgram({"mariadbd", "mysqld"});
    if (daemon.empty()) throw ServerError("Program mariadbd nije pronađen. Instalirajte paket mariadb-server.");
    db::ConnectionParams own;
    own.port = server.port;
    switch (probe(own)) {
        case Probe::Answers:
            return;
        case Probe::RefusesRoot:
        case Probe::NotMariaDb:
            throw ServerError("Port " + std::to_string(server.port) +
                              " je zauzet drugim programom. Izaberite drugi port (port_NNNN).");
        case Probe::Nothing:
            break;
    }
    fs::create_directories(server.dir);
    initialize(server);
    // --no-defaults keeps option files of any system server out of the private one.
    std::vector<std::string> args{daemon.string(),
                                  "--no-defaults",
                                  "--datadir=" + server.dataDir().string(),
                                  "--socket=" + server.socketPath().string(),
                                  "--pid-file=" + server.pidFile().string(),
                                  "--log-error=" + server.errorLog().string(),
                                  "--port=" + std::to_string(server.port),
                                  "--bind-address=127.0.0.1",
                                  "--character-set-server=utf8mb3",
                                  "--collation-server=utf8mb3_general_ci",
                                  "--innodb-buffer-pool-size=256M",
                                  "--innodb-flush-log-at-trx-commit=1",
                                  "--max-allowed-packet=256M",
                                  // Cached only where asked for ("select sql_cache"): the books' sums.
                                  "--query-cache-type=2",
                                  "--query-cache-size=32M"};
    for (auto& option : userOption()) args.push_back(option);
    // Caller options come after the common ones, so a cluster node's settings are appended last.
    args.insert(args.end(), options.begin(), options.end());
    if (!spawnDetached(args)) throw ServerError("Server baze podataka se ne može pokrenuti.");
    // The port is recorded as soon as the daemon is spawned, so portOf knows it even when the
    // server then fails to answer.
    std::ofstream(server.portFile()) << server.port << "\n";

    // Polls every 100 ms for up to 90 s. On timeout, the message carries the last 15 lines of the
    // server's error log.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline) {
        if (probe(own) == Probe::Answers) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw ServerError("Server baze podataka se nije javio na portu " + std::to_string(server.port) + ":\n" +
                      tail(server.errorLog(), 15));
}

bool stop(const fs::path& dir) {
    PrivateServer server{dir};
    pid_t pid = readPid(server.pidFile());
    if (!alive(pid)) return false;
    // SIGTERM asks for a clean shutdown, and after 60 s the process is killed outright. true means
    // a process was found, even one that had to be killed.
    kill(pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (alive(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (alive(pid)) kill(pid, SIGKILL);
    return true;
}

unsigned portOf(const fs::path& dir) {
    // A missing or unreadable port file leaves 0.
    unsigned port = 0;
    std::ifstream(PrivateServer{dir}.portFile()) >> port;
    return port;
}

bool ensureServer(const db::ConnectionParams& server, const fs::path& dir) {
    const std::string& host = server.host;
    const bool local = host.empty() || host == "localhost" || host == "127.0.0.1";
    // Port 0 stands for 3306 here, just as probe reads it.
    const unsigned effectivePort = server.port == 0 ? 3306 : server.port;
    switch (probe(server)) {
        case Probe::Answers:
            return false;
        case Probe::RefusesRoot:
            throw ServerError(
                "Server baze podataka na portu " + std::to_string(effectivePort) + " ne prihvata korisnika " +
                server.user + " ni bez lozinke ni sa sačuvanom lozinkom. Omogućite prijavu korisnika " + server.user +
                " lozinkom preko TCP-a (vidi README) ili pokrenite program s drugim portom (port_NNNN).");
        case Probe::NotMariaDb:
            throw ServerError("Port " + std::to_string(effectivePort) +
                              " je zauzet drugim programom. Izaberite drugi port (port_NNNN).");
        case Probe::Nothing:
            break;
    }
    if (!local) throw ServerError("Server baze podataka " + host + " se ne javlja.");
    // The private server takes the caller's port, so later connections with the same parameters
    // reach it.
    start(PrivateServer{dir, effectivePort});
    return true;
}

void markThrowaway(const fs::path& dir) {
    // requireThrowaway checks only that the file exists; the text is for people.
    std::ofstream(dir / "throwaway") << "made for one test or benchmark run\n";
}

void requireThrowaway(const fs::path& dir, const char* overrideVariable) {
    if (fs::exists(dir / "throwaway")) return;
    // The variable must be exactly "1"; any other value is refused.
    if (const char* value = std::getenv(overrideVariable); value && std::string(value) == "1") return;
    throw ServerError("Server u " + dir.string() + " nije pokrenut za testove; postavite " + overrideVariable +
                      "=1 ako ga zaista treba koristiti.");
}

// Binding port 0 lets the kernel pick an unused loopback port, which getsockname reads back. The
// socket is closed before returning, so the port is free only at that moment.
unsigned freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw ServerError("Nije moguće otvoriti mrežnu utičnicu.");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        throw ServerError("Nije moguće naći slobodan port.");
    }
    unsigned port = ntohs(address.sin_port);
    close(fd);
    return port;
}

}  // namespace tarvo::server
