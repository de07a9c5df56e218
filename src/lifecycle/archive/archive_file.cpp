/*
 * Writes, fingerprints and publishes archive files. writeArchiveScript emits a SQL script per
 * database and table through dumpTableAs, optionally headed by a fingerprint line that
 * readArchiveFingerprint recovers. dataFingerprint condenses the server's table checksums into
 * such a fingerprint, so an archive can be compared with live data. publishWithoutOverwrite puts a
 * finished file in place only when its name is free.
 */
#include "lifecycle/archive/archive_file.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/dump.h"
#include "data/db/error.h"

namespace tarvo {
namespace {

// Prefix of the script's first line; the fingerprint runs from after it to the end of that line.
constexpr std::string_view kFingerprintMark = "-- tarvo-arhiva otisak=";

// FNV-1a over the bytes: each byte is xored in, then the hash is multiplied. The 64-bit result
// becomes 16 lowercase hex digits, filled from the right one nibble at a time, so a hash of 255
// would print as fourteen zeros then "ff".
std::string fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) out[static_cast<size_t>(i)] = digits[hash & 15];
    return out;
}

}  // namespace

void writeArchiveScript(db::Connection& connection, const std::vector<ArchivedDatabase>& databases,
                        const std::string& fingerprint, std::ostream& out,
                        const std::function<void(const std::string&)>& onTable) {
    if (!fingerprint.empty()) out << kFingerprintMark << fingerprint << "\n";
    // Rows with id 0 must keep it.
    out << "SET SQL_MODE='NO_AUTO_VALUE_ON_ZERO,NO_ENGINE_SUBSTITUTION';\n";
    for (const ArchivedDatabase& archived : databases) {
        const std::string name = db::quoteIdentifier(archived.database);
        // Each database's tables are preceded by its creation and a USE, so the script restores
        // into databases of the same names.
        out << "CREATE DATABASE IF NOT EXISTS " << name << " character set=utf8;\nUSE " << name << ";\n";
        // Foreign key and uniqueness checks are off while the rows load, so tables can be filled
        // in any order; they are switched back on after each database.
        out << "SET NAMES utf8mb4;\nSET FOREIGN_KEY_CHECKS=0;\nSET UNIQUE_CHECKS=0;\n";
        for (const ArchivedTable& table : archived.tables) {
            const std::string own = name + "." + db::quoteIdentifier(table.name);
            db::dumpTableAs(connection, table.name, own,
                            table.rowsQuery.empty() ? "select * from " + own : table.rowsQuery, out);
            // Called once per written table, with the name as database.table.
            if (onTable) onTable(archived.database + "." + table.name);
        }
        out << "SET FOREIGN_KEY_CHECKS=1;\nSET UNIQUE_CHECKS=1;\n";
    }
    out.flush();
    // Stream failures anywhere during the write show up in the state checked after the final
    // flush.
    if (!out) throw db::DbError("Greška pri pisanju fajla arhive");
}

std::optional<std::string> readArchiveFingerprint(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string first;
    // rfind at position 0 only tests whether the line starts with the mark.
    if (!in || !std::getline(in, first) || first.rfind(kFingerprintMark, 0) != 0) return std::nullopt;
    return first.substr(kFingerprintMark.size());
}

std::string dataFingerprint(db::Connection& connection, const std::vector<std::string>& databases) {
    std::string list;
    for (const std::string& database : databases) {
        // Empty names are skipped; with none left, the digest is that of empty input and no query
        // is run.
        if (database.empty()) continue;
        if (!list.empty()) list += ',';
        list += "'" + connection.escape(database) + "'";
    }
    if (list.empty()) return fnv1a("");
    const db::ResultSet tables = connection.query(
        "select table_schema,table_name from information_schema.tables where table_type='BASE TABLE' and "
        "table_schema in (" + list + ") order by table_schema,table_name");
    std::string digestInput;
    for (const db::Row& row : tables.rows()) {
        const std::string qualified = db::quoteIdentifier(row[0].asString()) + "." +
                                      db::quoteIdentifier(row[1].asString());
        const db::ResultSet sum = connection.query("checksum table " + qualified);
        digestInput += row[0].asString() + "." + row[1].asString() + "=" +
                       (sum.empty() ? std::string("?") : sum.at(0, 1).asString()) + ";";
    }
    return fnv1a(digestInput);
}

bool publishWithoutOverwrite(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    // link() refuses an existing name, where rename() would replace it.
    if (::link(temporary.c_str(), target.c_str()) != 0) return false;
    std::error_code ignored;
    // Once the link exists, the target is in place; a leftover temporary name is not treated as a
    // failure.
    std::filesystem::remove(temporary, ignored);
    return true;
}

}  // namespace tarvo
