/*
 * Wraps the MariaDB client library in a session that opens one server, or the first that answers
 * from a comma-separated host list, and turns results into Column and Row vectors. Opening runs
 * open, then openFrom over the list, then openServer, which tries each password. Every statement
 * passes through sendQuery, which moves to the next server of a list when the session dropped
 * between transactions; execute then drains all results, query fetches rows unbuffered and stream
 * and streamCells hand them to a callback. Failover messages go to one process-wide listener
 * behind a mutex. Transaction, SingleStatements and DatabaseScope undo a session change when they
 * leave scope.
 */
#include "data/db/connection.h"

#include <mysql.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <cctype>
#include <mutex>

#include "data/db/causal_reads.h"
#include "data/db/error.h"

namespace tarvo::db {
namespace {

// DECIMAL(10,0) counts as Integer and DECIMAL(10,2) as Float; every type not listed, such as
// strings, blobs, TIME or ENUM, falls to Text.
TypeClass typeClassOf(const MYSQL_FIELD& field) {
    switch (field.type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
        case MYSQL_TYPE_BIT:
            return TypeClass::Integer;
        case MYSQL_TYPE_DECIMAL:
        case MYSQL_TYPE_NEWDECIMAL:
            return field.decimals == 0 ? TypeClass::Integer : TypeClass::Float;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
            return TypeClass::Float;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
            return TypeClass::Date;
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
            return TypeClass::DateTime;
        default:
            return TypeClass::Text;
    }
}

// One Column per field, in field order, so a column's index is also the index of its cell in every
// fetched row.
std::vector<Column> columnsOf(MYSQL_RES* result) {
    std::vector<Column> columns;
    unsigned count = mysql_num_fields(result);
    MYSQL_FIELD* fields = mysql_fetch_fields(result);
    columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Column column;
        column.name = fields[i].name;
        column.type = typeClassOf(fields[i]);
        column.length = fields[i].length;
        // The length counts bytes of the connection's character set; a text column holds that many characters.
        const MARIADB_CHARSET_INFO* charset =
            fields[i].charsetnr == 63 ? nullptr : mariadb_get_charset_by_nr(fields[i].charsetnr);
        // Example: a length of 200 with char_maxlen 4 gives 50 characters, rounded down; with no
        // charset found, or a single-byte one, the length is taken as it is.
        column.characters = charset && charset->char_maxlen > 1 ? fields[i].length / charset->char_maxlen
                                                                 : fields[i].length;
        column.decimals = fields[i].decimals;
        column.primaryKey = fields[i].flags & PRI_KEY_FLAG;
        column.autoIncrement = fields[i].flags & AUTO_INCREMENT_FLAG;
        column.notNull = fields[i].flags & NOT_NULL_FLAG;
        columns.push_back(std::move(column));
    }
    return columns;
}

// Frees the result on every way out, also when fail() throws in the middle of fetching; code that
// frees it by hand sets result to nullptr so it is not freed twice.
struct ResultGuard {
    MYSQL_RES* result;
    ~ResultGuard() { if (result) mysql_free_result(result); }
};

std::mutex& failoverMutex() {
    static std::mutex mutex;
    return mutex;
}

FailoverListener& failoverListener() {
    static FailoverListener listener;
    return listener;
}

void tellFailover(const std::string& message) {
    std::lock_guard lock(failoverMutex());
    // The listener runs with the mutex held, so messages from several threads reach it one at a
    // time and a replacement waits until the call returns.
    if (failoverListener()) failoverListener()(message);
}

std::string serverName(const ConnectionParams& server) {
    // Host "db2" with port 3307 gives "db2:3307"; with port 0, the client default, just "db2".
    return server.port == 0 ? server.host : server.host + ":" + std::to_string(server.port);
}

// A line cut without a word (a building's link, a switched-off router) leaves the session waiting for an
// answer that never comes. The kernel's probes find that out in about half a minute, also while a long
// query runs (its server's kernel answers them), and the session then fails over like a closed one.
void watchLine(MYSQL* handle) {
    const int fd = static_cast<int>(mysql_get_socket(handle));
    // Idle 10 s, then a probe every 5 s, and 3 unanswered probes: a silent line is given up after
    // about 10 + 3 × 5 = 25 s. Data sent but unacknowledged for 30 s also ends the session.
    const int on = 1, idleSeconds = 10, probeSeconds = 5, probes = 3;
    const unsigned unacknowledgedMs = 30000;
    setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSeconds, sizeof(idleSeconds));
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &probeSeconds, sizeof(probeSeconds));
    setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof(probes));
    setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledgedMs, sizeof(unacknowledgedMs));
    // A local socket has no line to watch and refuses these options, which is fine.
}

// A statement that changes nothing, or only the session it runs in (which a new session lacks anyway),
// and which may therefore be sent again.
bool isSafeToResend(std::string_view sql) {
    // Leading blanks and opening parentheses are skipped, so "(select ...)" counts as a select; a
    // text of blanks only is never resent.
    const size_t start = sql.find_first_not_of(" \t\r\n(");
    if (start == std::string_view::npos) return false;
    // Six characters cover the longest verb tested; the lambda is a case-insensitive prefix test
    // against a lowercase word.
    const std::string_view verb = sql.substr(start, 6);
    auto is = [&](std::string_view word) {
        if (verb.size() < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(verb[i])) != word[i]) return false;
        return true;
    };
    // Any ';', even one inside a quoted literal, counts the text as several statements and rules
    // out resending a select or set.
    const bool single = sql.find(';') == std::string_view::npos;
    // "set names utf8mb4" qualifies; "set global x=1" and "settings" do not.
    const bool sessionSetting = is("set") && verb.size() > 3 && std::isspace(static_cast<unsigned char>(verb[3])) &&
                                sql.find("global", start) == std::string_view::npos;
    return (is("select") && single) || is("show") || (sessionSetting && single);
}

}  // namespace

bool isConnectionLost(unsigned errorCode) { return errorCode == 2006 || errorCode == 2013 || errorCode == 1047; }

void setFailoverListener(FailoverListener listener) {
    std::lock_guard lock(failoverMutex());
    failoverListener() = std::move(listener);
}

Connection::~Connection() { close(); }

// The moved-from object loses its handle, so its destructor's close() leaves the session open for
// this one.
Connection::Connection(Connection&& other) noexcept
    : handle_(other.handle_), params_(std::move(other.params_)), password_(std::move(other.password_)),
      affected_(other.affected_), server_(other.server_) {
    other.handle_ = nullptr;
}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // The self-check keeps close() from shutting the very session that is being taken over.
        close();
        handle_ = other.handle_;
        params_ = std::move(other.params_);
        password_ = std::move(other.password_);
        affected_ = other.affected_;
        server_ = other.server_;
        other.handle_ = nullptr;
    }
    return *this;
}

std::vector<ConnectionParams> serversOf(const ConnectionParams& params) {
    // A host without a comma comes back unchanged, port included.
    if (params.host.find(',') == std::string::npos) return {params};
    std::vector<ConnectionParams> servers;
    size_t start = 0;
    // The loop runs while start <= size, so the entry after the last comma is read; entries empty
    // after trimming ("a,,b", a trailing comma) are dropped. Example: "db1, db2:3307" with port
    // 3306 gives db1:3306 and db2:3307.
    while (start <= params.host.size()) {
        size_t end = params.host.find(',', start);
        if (end == std::string::npos) end = params.host.size();
        std::string entry = params.host.substr(start, end - start);
        start = end + 1;
        entry.erase(0, entry.find_first_not_of(' '));
        entry.erase(entry.find_last_not_of(' ') + 1);
        if (entry.empty()) continue;
        ConnectionParams server = params;
        server.host = entry;
        // One colon only: an IPv6 address keeps its colons and takes the common port.
        const size_t colon = entry.find(':');
        const std::string port = colon == std::string::npos ? std::string() : entry.substr(colon + 1);
        // A suffix that is not 1 to 5 digits stays part of the host: "db2:abc" keeps that whole
        // text and the common port.
        if (colon != std::string::npos && entry.find(':', colon + 1) == std::string::npos && !port.empty() &&
            port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos) {
            server.host = entry.substr(0, colon);
            server.port = static_cast<unsigned>(std::stoul(port));
        }
        servers.push_back(std::move(server));
    }
    return servers;
}

void Connection::open(const ConnectionParams& params) {
    // A single server is opened directly; only openFrom applies watchLine.
    if (params.host.find(',') == std::string::npos) return openServer(params);
    openFrom(params, 0);
}

void Connection::openFrom(const ConnectionParams& params, size_t first) {
    const std::vector<ConnectionParams> servers = serversOf(params);
    // Thrown only when the list yields no entry, as with a host of just ",".
    DbError last("Lista servera je prazna: " + params.host);
    for (size_t tried = 0; tried < servers.size(); ++tried) {
        // Each server is tried once, wrapping around: of three servers with first 2, the order is
        // 2, 0, 1.
        const size_t index = (first + tried) % servers.size();
        try {
            openServer(servers[index]);
            watchLine(handle_);
            // Later sessions opened from these parameters get the whole list again.
            params_ = params;
            server_ = index;
            return;
        } catch (const DbError& error) {
            // The refused-login codes that end openServer's password loop also end the search and
            // are rethrown at once.
            if (error.code() == 1045 || error.code() == 1698) throw;
            last = error;
        }
    }
    throw last;
}

bool Connection::isHostList() const { return params_.host.find(',') != std::string::npos; }

void Connection::reconnect() {
    const std::vector<ConnectionParams> servers = serversOf(params_);
    // Taken before close(), while server_ still names the server being left.
    const std::string left = server_ < servers.size() ? serverName(servers[server_]) : params_.host;
    // A copy: openServer overwrites params_ with one server's parameters during the loop, while
    // openFrom must keep walking the whole list.
    const ConnectionParams params = params_;
    close();
    // Of three servers with server_ 0, the order is 1, 2, 0, so the old server is tried last. If
    // all fail, openFrom throws and no message goes out.
    openFrom(params, server_ + 1);
    awaitEarlierWrites();
    tellFailover("Veza sa serverom " + left + " je prekinuta; rad se nastavlja preko servera " +
                 serverName(servers[server_]) + ".");
}

void Connection::awaitEarlierWrites() {
    {
        // The flag is set while the inner block's CausalReads guard is alive; select 1 runs after
        // the guard is gone.
        CausalReads causal(*this);
        causalAfterFailover_ = true;
    }
    execute("select 1");
}

bool Connection::inTransaction() const {
    if (!handle_) return false;
    unsigned status = 0;
    // Reads the status the client library kept from the server's last reply, without a round trip.
    mariadb_get_infov(handle_, MARIADB_CONNECTION_SERVER_STATUS, &status);
    return status & SERVER_STATUS_IN_TRANS;
}

// Between statements the server sends nothing: anything to read, or a hang-up, is the session's end.
bool Connection::closedByServer() const {
    pollfd socket{static_cast<int>(mysql_get_socket(handle_)), POLLIN | POLLRDHUP, 0};
    // A zero timeout makes this a check that never waits; any event, error or hang-up included,
    // counts as closed.
    return poll(&socket, 1, 0) > 0 && socket.revents != 0;
}

void Connection::openServer(const ConnectionParams& params) {
    // Closing first means a failed open leaves the object closed, not on its old session.
    close();
    // These stand when the password list is empty; the error then has code 0.
    std::string lastError = "Nema lozinke za prijavu na server";
    unsigned lastCode = 0;
    for (const auto& password : params.passwords) {
        MYSQL* handle = mysql_init(nullptr);
        if (!handle) throw DbError("Nedovoljno memorije za vezu sa serverom");
        mysql_optionsv(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        mysql_optionsv(handle, MYSQL_INIT_COMMAND, "set sql_mode='NO_ENGINE_SUBSTITUTION'");
        unsigned timeout = params.connectTimeout;
        mysql_optionsv(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        if (params.readTimeout != 0) {
            unsigned readTimeout = params.readTimeout;
            mysql_optionsv(handle, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
        }
        if (params.port != 0) {
            unsigned protocol = MYSQL_PROTOCOL_TCP;
            mysql_optionsv(handle, MYSQL_OPT_PROTOCOL, &protocol);
        }
        const char* socket = params.port == 0 && !params.socket.empty() ? params.socket.c_str() : nullptr;
        const char* database = params.database.empty() ? nullptr : params.database.c_str();
        // CLIENT_FOUND_ROWS makes an update report the rows it matched, not only those it changed,
        // so rewriting the same values still returns 1; Dataset::post treats 0 as no row matched.
        // CLIENT_MULTI_STATEMENTS lets execute send several statements in one text.
        if (mysql_real_connect(handle, params.host.c_str(), params.user.c_str(), password.c_str(), database,
                               params.port, socket, CLIENT_MULTI_STATEMENTS | CLIENT_FOUND_ROWS)) {
            // params_ holds this single server's parameters here; openFrom replaces them with the
            // whole list afterwards.
            handle_ = handle;
            params_ = params;
            password_ = password;
            return;
        }
        lastError = mysql_error(handle);
        lastCode = mysql_errno(handle);
        mysql_close(handle);
        // Only a refused login is worth another password; anything else fails at once.
        if (lastCode != 1045 && lastCode != 1698) break;
    }
    throw DbError(lastError, {}, lastCode);
}

void Connection::close() {
    // A second call, or one on a moved-from object, does nothing.
    if (handle_) {
        mysql_close(handle_);
        handle_ = nullptr;
    }
}

MYSQL* Connection::require() const {
    if (!handle_) throw DbError("Veza sa serverom nije otvorena");
    return handle_;
}

void Connection::fail(std::string_view sql) const {
    throw DbError(mysql_error(handle_), std::string(sql), mysql_errno(handle_));
}

void Connection::sendQuery(std::string_view sql) {
    // After a failed reconnect the handle is null; a host-list session then tries the servers
    // again before sending.
    if (!handle_ && isHostList()) reconnect();
    require();
    // Only between transactions: inside one, a closed session surfaces as the statement's error,
    // for the caller to rerun.
    if (isHostList() && !inTransaction() && closedByServer()) reconnect();
    if (mysql_real_query(handle_, sql.data(), sql.size()) == 0) return;
    const unsigned code = mysql_errno(handle_);
    // Captured before reconnect replaces handle_ and with it the server's message.
    const DbError error(mysql_error(handle_), std::string(sql), code);
    // Outside a transaction the next statement goes to another server. A read or a session setting is sent
    // there once more; whether a write ran is unknown, so it is reported rather than sent again.
    if (isConnectionLost(code) && isHostList() && !inTransaction()) {
        try {
            reconnect();
        } catch (const DbError&) {
            // When no server answers, the statement's own error is reported, not the reconnect's.
            throw error;
        }
        // A resend that fails also ends in the first error.
        if (isSafeToResend(sql) && mysql_real_query(handle_, sql.data(), sql.size()) == 0) return;
    }
    throw error;
}

void Connection::drainResults(std::string_view sql) {
    // mysql_next_result returns 0 when another result follows, -1 after the last, above 0 on
    // error. A stored result is freed unread; a null result with fields means the fetch failed.
    // Only statements without results set affected_, so "insert ...; update ..." keeps the
    // update's count.
    MYSQL* handle = handle_;
    for (;;) {
        if (MYSQL_RES* result = mysql_store_result(handle)) {
            mysql_free_result(result);
        } else if (mysql_field_count(handle) != 0) {
            fail(sql);
        } else {
            affected_ = mysql_affected_rows(handle);
        }
        int next = mysql_next_result(handle);
        if (next > 0) fail(sql);
        if (next < 0) break;
    }
}

unsigned long long Connection::execute(std::string_view sql) {
    sendQuery(sql);
    // Reset after sending, so a text of selects only returns 0.
    affected_ = 0;
    drainResults(sql);
    return affected_;
}

ResultSet Connection::query(std::string_view sql) {
    sendQuery(sql);
    // Rows are read as they arrive: a second, client-side copy of a large result would cost as much again.
    ResultGuard guard{mysql_use_result(handle_)};
    // Without a result set a statement such as an update yields an empty ResultSet once drained;
    // fields without a result set mean the fetch failed.
    if (!guard.result) {
        if (mysql_field_count(handle_) != 0) fail(sql);
        drainResults(sql);
        return {};
    }
    std::vector<Column> columns = columnsOf(guard.result);
    const unsigned count = static_cast<unsigned>(columns.size());
    std::vector<Row> rows;
    while (MYSQL_ROW raw = mysql_fetch_row(guard.result)) {
        unsigned long* lengths = mysql_fetch_lengths(guard.result);
        Row row;
        row.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            // Copied with their length, so bytes after an embedded zero are kept; NULL becomes the
            // default Value.
            if (raw[i]) row.emplace_back(raw[i], lengths[i]);
            else row.emplace_back();
        }
        rows.push_back(std::move(row));
    }
    // mysql_fetch_row returns null both at the end and on a read error; only the error number
    // tells them apart.
    if (mysql_errno(handle_) != 0) fail(sql);
    // The unbuffered result must be freed before the next result can be read, so the guard is
    // disarmed here.
    mysql_free_result(guard.result);
    guard.result = nullptr;
    // A statement sent together with others leaves further results behind.
    while (mysql_more_results(handle_)) {
        if (mysql_next_result(handle_) > 0) fail(sql);
        if (MYSQL_RES* extra = mysql_store_result(handle_)) mysql_free_result(extra);
    }
    return ResultSet(std::move(columns), std::move(rows));
}

void Connection::stream(std::string_view sql, const RowSink& onRow) {
    // One Row is reused, so the row handed to onRow is valid only during that call.
    Row row;
    streamCells(sql, [&](const std::vector<Column>& columns, const char* const* cells, const unsigned long* lengths) {
        row.resize(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) row[i] = cells[i] ? Value(cells[i], lengths[i]) : Value::null();
        onRow(columns, row);
    });
}

void Connection::streamCells(std::string_view sql, const CellSink& onRow) {
    sendQuery(sql);
    ResultGuard guard{mysql_use_result(handle_)};
    if (!guard.result) {
        if (mysql_field_count(handle_) != 0) fail(sql);
        return;
    }
    const std::vector<Column> columns = columnsOf(guard.result);
    while (MYSQL_ROW raw = mysql_fetch_row(guard.result)) onRow(columns, raw, mysql_fetch_lengths(guard.result));
    if (mysql_errno(handle_) != 0) fail(sql);
}

std::string Connection::escape(std::string_view text) const {
    std::string out;
    appendEscaped(out, text);
    return out;
}

void Connection::appendEscaped(std::string& out, std::string_view text) const {
    const size_t start = out.size();
    // Room for the worst case, every byte escaped to two plus a terminating zero, then cut to the
    // returned length: "a'b" reserves 7 bytes and keeps 4. require() throws when the session is
    // closed.
    out.resize(start + text.size() * 2 + 1);
    const unsigned long length = mysql_real_escape_string(require(), out.data() + start, text.data(), text.size());
    out.resize(start + length);
}

unsigned long long Connection::lastInsertId() const { return mysql_insert_id(require()); }

unsigned Connection::warningCount() const { return mysql_warning_count(require()); }

void Connection::selectDatabase(const std::string& database) {
    if (mysql_select_db(require(), database.c_str()) != 0) fail("use " + database);
    // Changed only after the server accepted it, so a reconnect reopens into this database.
    params_.database = database;
}

void Connection::setMultiStatements(bool on) {
    if (mysql_set_server_option(require(), on ? MYSQL_OPTION_MULTI_STATEMENTS_ON : MYSQL_OPTION_MULTI_STATEMENTS_OFF) != 0)
        fail(on ? "multi-statements on" : "multi-statements off");
}

std::string Connection::currentDatabase() {
    Value value = scalar("select database()");
    return value.asString();
}

Transaction::~Transaction() {
    // done_ is set only after commit() returns, so a commit that throws leaves the rollback to
    // this destructor.
    if (!done_) {
        try {
            connection_.rollback();
        } catch (const DbError&) {
            // The connection is gone; the server rolls back on its own.
        }
    }
}

void Transaction::commit() {
    connection_.commit();
    done_ = true;
}

SingleStatements::SingleStatements(Connection& connection) : connection_(connection) {
    // The destructor switches multi-statements back on, whatever the setting was before.
    connection_.setMultiStatements(false);
}

SingleStatements::~SingleStatements() {
    try {
        connection_.setMultiStatements(true);
    } catch (const DbError&) {
        // The connection is broken; its next use reports it.
    }
}

DatabaseScope::DatabaseScope(Connection& connection)
    : connection_(connection), saved_(connection.currentDatabase()) {}

DatabaseScope::~DatabaseScope() {
    // An empty saved name restores nothing.
    if (saved_.empty()) return;
    try {
        connection_.selectDatabase(saved_);
    } catch (const DbError&) {
        // Nothing sensible to do in a destructor; the next statement reports the broken connection.
    }
}

}  // namespace tarvo::db
