#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

namespace db {
class Connection;
}

// A table of an archive file: the definition of the table of that name in the archive database, the rows
// `rowsQuery` returns (when empty, the table's own rows).
struct ArchivedTable {
    std::string name;
    std::string rowsQuery;
};

// The tables of one database that go into an archive file.
struct ArchivedDatabase {
    std::string database;
    std::vector<ArchivedTable> tables;
};

// Writes a script that rebuilds the tables in databases of the same names (creating them when missing),
// ids and NULLs as they are. The first line carries the fingerprint of the data the archive was made from,
// when one is given.
void writeArchiveScript(db::Connection& connection, const std::vector<ArchivedDatabase>& databases,
                        const std::string& fingerprint, std::ostream& out,
                        const std::function<void(const std::string&)>& onTable);

// The fingerprint written by writeArchiveScript; nothing for a file without one or that cannot be read.
std::optional<std::string> readArchiveFingerprint(const std::filesystem::path& file);

// A digest of every base table of the databases (CHECKSUM TABLE): equal digests mean equal data.
std::string dataFingerprint(db::Connection& connection, const std::vector<std::string>& databases);

// Moves a finished temporary file to its name; false (the temporary file left in place) when a file of that
// name exists already.
bool publishWithoutOverwrite(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace tarvo
