#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::db {

class Connection;

// A table's secondary indexes built once after its rows are in, rather than row by row while they load.
struct DeferredKeys {
    std::string create;   // the CREATE TABLE without its plain KEY lines
    std::string addKeys;  // one ALTER TABLE that adds them back, in their order
};

// Splits a CREATE TABLE as the server prints it (SHOW CREATE TABLE, mariadb-dump): one column or key per
// line. Nothing when the table has no plain secondary key, or when the statement is of any other shape or
// has foreign keys or partitions: such a statement runs as it is.
std::optional<DeferredKeys> deferSecondaryKeys(std::string_view statement);

// Runs the statements of a dump, building each new table's secondary indexes after its rows: they are
// added before the first statement that is not an INSERT, a SET, a table lock or a DISABLE KEYS (usually
// the dump's own ENABLE KEYS or the next table), and when the dump ends.
class DeferredKeysRunner {
public:
    explicit DeferredKeysRunner(Connection& connection) : connection_(connection) {}
    // One statement; a failing one throws DbError after the pending indexes were added where possible, so
    // that a table keeps its whole definition.
    void run(const std::string& statement);
    // Adds the indexes still pending. Throws DbError.
    void finish();

private:
    void addPendingKeys();

    Connection& connection_;
    std::string pending_;
};

}  // namespace tarvo::db
