#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/result_set.h"

struct st_mysql;

namespace tarvo::db {

struct ConnectionParams {
    std::string host = "localhost";
    unsigned port = 0;                  // 0: the client default; any port forces TCP
    std::string user = "root";
    std::vector<std::string> passwords{""};  // tried in order until one is accepted
    std::string database;               // empty: none selected
    std::string socket;                 // used only when no port is given
    unsigned connectTimeout = 10;       // seconds to reach the server and read its greeting
    unsigned readTimeout = 0;           // seconds to wait for any answer; 0: as long as it takes
};

// The servers a host names: one, or a list "host1,host2:3307,..." tried in order, where a server
// without a port takes `params.port`. Every entry returned names one server.
std::vector<ConnectionParams> serversOf(const ConnectionParams& params);

// Whether a failure means the server no longer serves this session: the connection is gone (2006, 2013),
// or a cluster node left the cluster's primary component (1047) and refuses work until it is back.
bool isConnectionLost(unsigned errorCode);

// Told, with a message for the user, whenever a session of a host list moved to another server. The
// window shows it in its status bar; it may be called from any thread.
using FailoverListener = std::function<void(const std::string& message)>;
void setFailoverListener(FailoverListener listener);

// One session with the server. Every session uses utf8mb4 and the lenient SQL mode the stored SQL is written for.
class Connection {
public:
    Connection() = default;
    explicit Connection(const ConnectionParams& params) { open(params); }
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Tries the passwords in order; throws DbError with the last server message when none works. Of a host
    // list the first server that answers is taken; one that answers but refuses the login ends the search.
    void open(const ConnectionParams& params);
    void close();
    // Of a host list, the servers after the present one are tried in turn (then the ones before it), the
    // selected database kept; throws DbError when none answers. Between transactions this happens on its
    // own when the server closed the session; a transaction cut in the middle is the caller's to rerun.
    void reconnect();
    bool isHostList() const;
    // After a failover the session's reads stay causal: the workstation's other sessions may have moved to
    // another node, and a read here must see what they committed there.
    bool keepsCausalReads() const { return causalAfterFailover_; }
    // Whether a transaction is open on the session (begun and neither committed nor rolled back yet).
    bool inTransaction() const;
    bool isOpen() const { return handle_ != nullptr; }
    const ConnectionParams& params() const { return params_; }
    // The password the server accepted.
    const std::string& password() const { return password_; }

    // One statement, or several separated by ";": every result is drained and discarded, the first error
    // throws. Returns the affected rows of the last statement.
    unsigned long long execute(std::string_view sql);
    // A statement that returns rows, fetched whole.
    ResultSet query(std::string_view sql);
    Value scalar(std::string_view sql) { return query(sql).scalar(); }
    // Rows one at a time, without holding the whole result (for dumps of large tables).
    using RowSink = std::function<void(const std::vector<Column>& columns, const Row& row)>;
    void stream(std::string_view sql, const RowSink& onRow);
    // The same without a copy of each cell: the cells (nullptr for NULL) and their lengths stay valid only
    // during the call.
    using CellSink =
        std::function<void(const std::vector<Column>& columns, const char* const* cells, const unsigned long* lengths)>;
    void streamCells(std::string_view sql, const CellSink& onRow);

    std::string escape(std::string_view text) const;
    // Appends the text escaped for a quoted literal.
    void appendEscaped(std::string& out, std::string_view text) const;
    unsigned long long lastInsertId() const;
    unsigned long long affectedRows() const { return affected_; }
    unsigned warningCount() const;

    void selectDatabase(const std::string& database);
    // Whether one text may hold several statements (on when the session opens). Throws DbError.
    void setMultiStatements(bool on);
    std::string currentDatabase();

    void begin() { execute("start transaction"); }
    void commit() { execute("commit"); }
    void rollback() { execute("rollback"); }

private:
    void openServer(const ConnectionParams& params);
    void openFrom(const ConnectionParams& params, size_t first);
    // A cluster node applies what another node committed a moment after the commit: the session's reads
    // wait for that from now on, so the new server first catches up with everything committed before the
    // old one went away.
    void awaitEarlierWrites();
    bool closedByServer() const;
    st_mysql* require() const;
    void sendQuery(std::string_view sql);
    void drainResults(std::string_view sql);
    [[noreturn]] void fail(std::string_view sql) const;

    st_mysql* handle_ = nullptr;
    ConnectionParams params_;
    std::string password_;
    unsigned long long affected_ = 0;
    size_t server_ = 0;  // of a host list, the index of the server in use
    bool causalAfterFailover_ = false;
};

// While it lives the session takes one statement per text: the server refuses a text that holds a second
// one. For statements read from a file.
class SingleStatements {
public:
    explicit SingleStatements(Connection& connection);
    ~SingleStatements();
    SingleStatements(const SingleStatements&) = delete;
    SingleStatements& operator=(const SingleStatements&) = delete;

private:
    Connection& connection_;
};

// Rolls back on scope exit unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& connection_;
    bool done_ = false;
};

// Restores the connection's current database on scope exit.
class DatabaseScope {
public:
    explicit DatabaseScope(Connection& connection);
    ~DatabaseScope();
    DatabaseScope(const DatabaseScope&) = delete;
    DatabaseScope& operator=(const DatabaseScope&) = delete;

private:
    Connection& connection_;
    std::string saved_;
};

}  // namespace tarvo::db
