/*
 * Reads and writes parameters in two stores: the global `gparametri` table of the `names_.ex`
 * database, through the global connection, and a company's `parametar` table, read through an
 * optional local connection. Keys are checked against the 30-character limit before upserts and
 * line writes, and every key and value goes into SQL through sqlQuoted. Long texts are split into
 * numbered rows key0, key1, ...; writeGlobalLines replaces them in one transaction and
 * readGlobalLines joins them back in numeric order.
 */
#include "data/params/distributer.h"

#include <stdexcept>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "util/utf8.h"
#include "util/wrap.h"

namespace tarvo {
namespace {

constexpr int kLineWidth = 100;
// Width of the key column, counted by utf8Length rather than in bytes.
constexpr size_t kKeyWidth = 30;

bool fitsKey(std::string_view key) { return !key.empty() && utf8Length(key) <= kKeyWidth; }

void requireKey(std::string_view key) {
    if (!fitsKey(key)) throw std::invalid_argument("Neispravan ključ parametra: \"" + std::string(key) + "\"");
}

// One statement serves both cases: it inserts the pair, or overwrites only the value when the key
// already exists.
std::string upsert(const std::string& table, std::string_view key, std::string_view value) {
    requireKey(key);
    return "insert into " + table + "(id,value) values(" + sqlQuoted(key) + "," + sqlQuoted(value) +
           ") on duplicate key update value=" + sqlQuoted(value);
}

}  // namespace

TDistributerParametara::TDistributerParametara(db::Connection& global, CatalogueNames names)
    : global_(global), names_(std::move(names)) {
    // Checked once here, because gparametri() later appends to names_.ex without checking again.
    requireDatabaseName(names_.ex);
}

db::Connection& TDistributerParametara::requireLocal() {
    if (!local_) throw db::DbError("Nije otvorena baza firme za lokalne parametre");
    return *local_;
}

std::string TDistributerParametara::gparametri() const { return names_.ex + ".gparametri"; }

std::string TDistributerParametara::readLocal(std::string_view key) {
    db::ResultSet result = requireLocal().query("select value from parametar where id=" + sqlQuoted(key));
    return result.empty() ? std::string() : result.at(0, 0).asString();
}

void TDistributerParametara::writeIntoDatabase(const std::string& database, std::string_view key,
                                               std::string_view value) {
    db::runStatement(global_, upsert(requireDatabaseName(database) + ".parametar", key, value));
}

std::optional<std::string> TDistributerParametara::findGlobal(std::string_view key) {
    db::ResultSet result = global_.query("select value from " + gparametri() + " where id=" + sqlQuoted(key));
    if (result.empty()) return std::nullopt;
    return result.at(0, 0).asString();
}

std::string TDistributerParametara::readGlobal(std::string_view key) { return findGlobal(key).value_or(""); }

void TDistributerParametara::writeGlobal(std::string_view key, std::string_view value) {
    db::runStatement(global_, upsert(gparametri(), key, value));
}

std::string TDistributerParametara::getOrCreateGlobal(std::string_view key, std::string_view defaultValue) {
    if (auto stored = findGlobal(key)) return *stored;
    // A key that cannot be stored still yields the default, and nothing is written.
    if (!fitsKey(key)) return std::string(defaultValue);
    try {
        db::runStatement(global_, "insert into " + gparametri() + "(id,value) values (" + sqlQuoted(key) + "," +
                                      sqlQuoted(defaultValue) + ")");
    } catch (const db::DbError&) {
        if (auto stored = findGlobal(key)) return *stored;
    }
    return std::string(defaultValue);
}

// Exactly key + digits: "like key%" would also take longer keys, and "_" in the key would be a wildcard.
std::string TDistributerParametara::linesCondition(std::string_view key) const {
    // Example: for key "opis" (length 4) this matches "opis0" and "opis12" but not "opis", "opisX"
    // or "opis1a".
    const size_t length = utf8Length(key);
    return "left(id," + std::to_string(length) + ")=" + sqlQuoted(key) + " and substring(id," +
           std::to_string(length + 1) + ") regexp \"^[0-9]+$\"";
}

void TDistributerParametara::writeGlobalLines(std::string_view key, std::string_view text) {
    // Empty text gives no lines, so the write below only deletes the old rows.
    const std::vector<std::string> lines = text.empty() ? std::vector<std::string>{} : wrapToLines(text, kLineWidth, false);
    // The longest key written is the key plus the last index, so that key is checked before
    // anything runs. For key "opis" and 3 lines, "opis2" is checked; with no lines, "opis0" is
    // checked.
    requireKey(std::string(key) + std::to_string(lines.empty() ? 0 : lines.size() - 1));
    std::string insert;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first pair opens the statement and later pairs add a comma, giving a single
        // multi-row insert.
        insert += insert.empty() ? "insert into " + gparametri() + "(id,value) values " : ",";
        insert += "(" + sqlQuoted(std::string(key) + std::to_string(i)) + "," + sqlQuoted(lines[i]) + ")";
    }
    // The old rows go only together with the new ones.
    db::runTransaction(global_, [&] {
        global_.execute("delete from " + gparametri() + " where " + linesCondition(key));
        if (!insert.empty()) global_.execute(insert);
    });
}

std::string TDistributerParametara::readGlobalLines(std::string_view key) {
    const size_t length = utf8Length(key);
    // Casting the suffix sorts the rows numerically, so "key10" comes after "key9"; a text sort
    // would put it right after "key1".
    db::ResultSet result = global_.query("select value from " + gparametri() + " where " + linesCondition(key) +
                                         " order by cast(substring(id," + std::to_string(length + 1) +
                                         ") as unsigned)");
    std::string text;
    // Lines are joined with a space after each one, so a non-empty result ends with a trailing
    // space.
    for (const db::Row& row : result.rows()) text += row[0].asString() + " ";
    return text;
}

}  // namespace tarvo
