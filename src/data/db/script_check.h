#pragma once
// What a dump file may do when it is loaded: rebuild tables of the database it is loaded into and nothing
// else. Only the statements of a dump are accepted (session settings, drop, create, insert of literal rows,
// lock and key switches), each read to its end, with unqualified table names: no database or user
// statement, no other database, no function call in the rows, no second statement hidden behind a
// DELIMITER. The table load and the restore share this check.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db {

class DumpCheck {
public:
    // A table file: only statements about `table` (names compare exactly).
    static DumpCheck ofTable(std::string table);
    // A database's dump: any table; `database` names the database in messages.
    static DumpCheck ofDatabase(std::string database);

    // Why the statement may not run, or nothing when it may. Statements are given in their order.
    std::optional<std::string> refusal(std::string_view statement);
    // After the last statement: why the whole file is refused (no table in it, or it was cut).
    std::optional<std::string> refusalAtEnd() const;

private:
    DumpCheck(std::string table, std::string database) : table_(std::move(table)), database_(std::move(database)) {}

    std::string table_;     // empty: any table
    std::string database_;
    bool touchesTable_ = false;
    bool lastIsSetting_ = false;
    std::string last_;
};

// Every statement through the check, then its end.
std::optional<std::string> refusalForScript(const std::vector<std::string>& statements, DumpCheck check);

}  // namespace tarvo::db
