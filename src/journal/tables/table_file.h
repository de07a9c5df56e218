#pragma once
// "snimi tabelu u fajl" and "učitaj tabelu iz fajla": the whole table as a script of SQL statements in the
// family folder's "tabele", and back. A load builds the new table beside the live one and swaps it in only
// when the whole file ran, so a failure or a kill leaves the table as it was.
#include <filesystem>
#include <string>

namespace tarvo::db {
class Connection;
}

namespace tarvo::tables {

// Where a data set's table lives: "finansije_3_2024.konto" names its database, a bare name lives in the
// connection's current one.
struct TableLocation {
    std::string database;
    std::string table;
};
TableLocation locateTable(db::Connection& connection, const std::string& datasetTable);

// tabele/<table><suffix>.sql
std::filesystem::path tableFilePath(const std::string& table, const std::string& suffix);

// Writes the dump through a temporary file, so that a failed save keeps the previous file.
// Throws db::DbError or std::runtime_error.
void saveTable(db::Connection& connection, const TableLocation& location, const std::filesystem::path& file);

struct TableLoadResult {
    enum class Outcome { Loaded, Refused, Failed };
    Outcome outcome = Outcome::Loaded;
    unsigned long long rows = 0;  // rows of the loaded table
    std::string error;            // why the file was refused or the load failed
    std::string statement;        // the statement that failed, cut to a readable length

    bool ok() const { return outcome == Outcome::Loaded; }
    // "OK" with the rows loaded, or "GREŠKA!" with the reason, the statement and that the table is unchanged.
    std::string message() const;
};

// Refuses a file that is cut or whose statements do anything but rebuild the table; otherwise runs it into a
// staging copy and swaps that in (db::replaceTableFromScript).
TableLoadResult loadTable(db::Connection& connection, const TableLocation& location,
                          const std::filesystem::path& file);

}  // namespace tarvo::tables
