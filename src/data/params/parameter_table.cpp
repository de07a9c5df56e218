/*
 * Wraps a two-column key/value table in a ParameterTable that caches every row in memory after the
 * first read. Table and column names are checked at construction, because they are pasted into
 * SQL; keys and values go through sqlQuoted. Reads come from the cache, which ensureLoaded fills
 * once. Writes go to the server first and only then update the cache through remember, so a failed
 * write leaves the cache unchanged. getParam, sgetParam and both setters map the key through
 * storedParameterKey before using it.
 */
#include "data/params/parameter_table.h"

#include "data/catalogue/identifiers.h"
#include "data/params/parameter_keys.h"
#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "util/utf8.h"

namespace tarvo {
namespace {

// Accepts "table" or "database.table". Only the first dot splits the name, so for "a.b.c", "a" is
// checked as the database and "b.c" is passed to requireTableName.
const std::string& requireQualifiedTable(const std::string& table) {
    const size_t dot = table.find('.');
    if (dot != std::string::npos) requireDatabaseName(table.substr(0, dot));
    requireTableName(dot == std::string::npos ? table : table.substr(dot + 1));
    return table;
}

}  // namespace

ParameterTable::ParameterTable(db::Connection& connection, std::string table, std::string keyColumn,
                               std::string valueColumn, size_t keyWidth)
    : connection_(&connection), table_(std::move(table)), keyColumn_(std::move(keyColumn)),
      valueColumn_(std::move(valueColumn)), keyWidth_(keyWidth) {
    requireQualifiedTable(table_);
    requireTableName(keyColumn_);
    requireTableName(valueColumn_);
}

void ParameterTable::load() {
    // Replaces the whole cache with the rows in the order the server returns them.
    db::ResultSet result = connection_->query("select " + keyColumn_ + "," + valueColumn_ + " from " + table_);
    rows_.clear();
    for (const db::Row& row : result.rows()) rows_.emplace_back(row[0].asString(), row[1].asString());
    // Set only after the query succeeded, so a failed load is tried again on the next access.
    loaded_ = true;
}

// Same limit as the key column: non-empty and at most keyWidth_ characters by utf8Length (20 for
// rbParameters).
bool ParameterTable::fits(std::string_view key) const { return !key.empty() && utf8Length(key) <= keyWidth_; }

void ParameterTable::ensureLoaded() {
    if (!loaded_) load();
}

const std::vector<std::pair<std::string, std::string>>& ParameterTable::rows() {
    ensureLoaded();
    return rows_;
}

// Scans the cache linearly without loading it, so callers run ensureLoaded first.
std::optional<size_t> ParameterTable::find(std::string_view key) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (db::sameText(rows_[i].first, key)) return i;
    return std::nullopt;
}

// Updates the cached row in place or appends a new one, keeping one cache entry per key.
void ParameterTable::remember(std::string_view key, std::string value) {
    if (auto index = find(key)) rows_[*index].second = std::move(value);
    else rows_.emplace_back(std::string(key), std::move(value));
}

std::optional<std::string> ParameterTable::readStored(std::string_view key) {
    db::ResultSet result =
        connection_->query("select " + valueColumn_ + " from " + table_ + " where " + keyColumn_ + "=" + sqlQuoted(key));
    if (result.empty()) return std::nullopt;
    return result.at(0, 0).asString();
}

std::string ParameterTable::getParam(std::string_view key) {
    key = storedParameterKey(key);
    ensureLoaded();
    auto index = find(key);
    // A missing key gives "" and nothing is written.
    return index ? rows_[*index].second : std::string();
}

std::string ParameterTable::sgetParam(std::string_view key, std::string_view defaultValue) {
    key = storedParameterKey(key);
    ensureLoaded();
    if (auto index = find(key)) return rows_[*index].second;
    // A key too long for the column is never inserted; the caller just gets the default.
    if (!fits(key)) return std::string(defaultValue);
    try {
        db::runStatement(*connection_, "insert into " + table_ + "(" + keyColumn_ + "," + valueColumn_ + ") values(" +
                                           sqlQuoted(key) + "," + sqlQuoted(defaultValue) + ")");
        // Cached only after the insert succeeded.
        remember(key, std::string(defaultValue));
        return std::string(defaultValue);
    } catch (const db::DbError&) {
        // Most likely another program wrote the key since the table was read: its value counts.
    }
    // Reads the server directly, because the cache was filled before the other writer's row
    // existed.
    try {
        if (auto stored = readStored(key)) {
            remember(key, *stored);
            return *stored;
        }
    } catch (const db::DbError&) {
        // The table cannot be read at all; the caller still gets its default.
    }
    return std::string(defaultValue);
}

std::string ParameterTable::upsert(std::string_view key, std::string_view value) const {
    return "insert into " + table_ + "(" + keyColumn_ + "," + valueColumn_ + ") values(" + sqlQuoted(key) + "," +
           sqlQuoted(value) + ") on duplicate key update " + valueColumn_ + "=" + sqlQuoted(value);
}

bool ParameterTable::setParam(std::string_view key, std::string_view value) {
    key = storedParameterKey(key);
    // Returns false for a key that does not fit and for any database error, without throwing; the
    // cache keeps its old value in both cases.
    if (!fits(key)) return false;
    try {
        ensureLoaded();
        db::runStatement(*connection_, upsert(key, value));
        remember(key, std::string(value));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

bool ParameterTable::setParams(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<std::pair<std::string_view, std::string_view>> stored;
    for (const auto& [key, value] : values) {
        stored.emplace_back(storedParameterKey(key), value);
        // Every key is checked before any write, so one key that does not fit rejects the whole
        // batch.
        if (!fits(stored.back().first)) return false;
    }
    try {
        ensureLoaded();
        // All upserts run in one transaction, so a failure stores none of the values and none is
        // cached.
        db::runTransaction(*connection_, [&] {
            for (const auto& [key, value] : stored) connection_->execute(upsert(key, value));
        });
    } catch (const db::DbError&) {
        return false;
    }
    // `stored` holds views into `values`, which outlive this loop, so they can still be read here.
    for (const auto& [key, value] : stored) remember(key, std::string(value));
    return true;
}

// The database name is checked before it is joined with ".parametar".
ParameterTable localParameters(db::Connection& connection, const std::string& prDatabase) {
    return ParameterTable(connection, requireDatabaseName(prDatabase) + ".parametar");
}

// The rb table uses columns id and vr, with keys of at most 20 characters.
ParameterTable rbParameters(db::Connection& connection, const CatalogueNames& names) {
    return ParameterTable(connection, requireDatabaseName(names.ex) + ".rb", "id", "vr", 20);
}

}  // namespace tarvo
