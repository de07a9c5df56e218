/*
 * Builds and runs the search dialog's query: one of two set-ups fills the attribute and secondary
 * column lists, and setUp then checks the table name and stores the connection, attribute and
 * mode. search() checks the typed text, runs statement() and joins each row into one display line.
 * choose() then takes `id` and `naziv` from the chosen row of the last result, so it only sees
 * rows of the most recent successful search.
 */
#include "journal/search.h"

#include <stdexcept>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "util/sqltext.h"
#include "util/utf8.h"

namespace tarvo {
namespace {

// Splits at the first dot: "db.t" checks "db" as a database name and "t" as a table name, while a
// name without a dot is checked as a table name only; a failing check throws with the name in the
// message.
std::string requireQualifiedTable(std::string table) {
    const size_t dot = table.find('.');
    const bool valid = dot == std::string::npos
                           ? isValidTableName(table)
                           : isValidDatabaseName(std::string_view(table).substr(0, dot)) &&
                                 isValidTableName(std::string_view(table).substr(dot + 1));
    if (!valid) throw std::invalid_argument("Neispravan naziv tabele: \"" + table + "\"");
    return table;
}

}  // namespace

void TFPretraga::setUp(db::Connection& connection, std::string table, int attribute, int mode) {
    connection_ = &connection;
    table_ = requireQualifiedTable(std::move(table));
    attribute_ = attribute;
    mode_ = mode;
}

// The attribute index picks an entry of this list: 0 is id, 1 id2, 2 naziv, and so on; mode is a
// Mode value.
void TFPretraga::setPartner(db::Connection& connection, std::string table, int attribute, int mode) {
    attributes_ = {{"id", "Šifra (ID)", ""},
                   {"id2", "Šifra (ID2)", ""},
                   {"naziv", "Naziv", ""},
                   {"porbroj", "Poreski broj", ""},
                   {"identbroj", "Identifikacioni broj", ""}};
    secondary_ = {{"mjesto", ""}};
    setUp(connection, std::move(table), attribute, mode);
}

void TFPretraga::setKonto(db::Connection& connection, std::string table, int attribute, int mode) {
    attributes_ = {{"id", "Konto", ""}, {"naziv", "Naziv", ""}};
    secondary_.clear();
    setUp(connection, std::move(table), attribute, mode);
}

std::vector<std::string> TFPretraga::captions() const {
    std::vector<std::string> captions;
    for (const KeyAttribute& a : attributes_) captions.push_back(a.caption);
    return captions;
}

void TFPretraga::setSearchText(std::string text) {
    text_ = std::move(text);
    // "*" alone is stored as the text but runs no search, so the previous result stays shown.
    if (text_ != "*") search();
}

void TFPretraga::setAttribute(int attribute) {
    attribute_ = attribute;
    search();
}

std::string TFPretraga::keyColumn() const {
    // at() throws std::out_of_range for an attribute index outside the list set up for this table.
    const KeyAttribute& a = attributes_.at(static_cast<size_t>(attribute_));
    return a.alias.empty() ? a.column : a.alias + "." + a.column;
}

std::string TFPretraga::statement() const {
    std::string columns;
    auto add = [&columns](const std::string& column) { columns += (columns.empty() ? "" : ",") + column; };
    for (const KeyAttribute& a : attributes_) add(a.alias.empty() ? a.column : a.alias + "." + a.column);
    for (const SecondaryColumn& c : secondary_) add(c.alias.empty() ? c.expression : c.alias + "." + c.expression);
    // An empty text searches for a single space; PocinjeSa anchors the escaped text with "^", so
    // "ab" with mode 0 gives "^ab" and with mode 1 gives "ab" anywhere in the key column.
    const std::string pattern = (mode_ == PocinjeSa ? "^" : "") + escapeRegex(text_.empty() ? " " : text_);
    const std::string key = keyColumn();
    return "select " + columns + " from " + table_ + " where " + key + " rlike \"" + pattern + "\" order by " + key;
}

void TFPretraga::search() {
    // Without a set-up there is nothing to search, and the previous result, lines and error are
    // left as they were.
    if (!connection_ || attributes_.empty()) return;
    result_ = db::ResultSet();
    lines_.clear();
    error_.clear();
    // Every character is decoded before querying; a code point above 0xFFFF stops the search with
    // an empty result and the error text set.
    for (size_t pos = 0; pos < text_.size();) {
        const Utf8Char c = decodeUtf8(text_, pos);
        if (c.codePoint > 0xFFFF) {
            error_ = "Traženi tekst sadrži znak koji se u podacima ne može naći (npr. emotikon).";
            return;
        }
        pos += c.size;
    }
    try {
        result_ = connection_->query(statement());
    } catch (const db::DbError& error) {
        error_ = error.what();
        return;
    }
    // Each row becomes one line of its key columns followed by its secondary columns, in select
    // order, joined by ";".
    for (const db::Row& row : result_.rows()) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) line += (i ? ";" : "") + row[i].asString();
        lines_.push_back(std::move(line));
    }
}

bool TFPretraga::choose(size_t row) {
    // result_ holds the last search's rows; on a failed or empty search every row index is
    // refused.
    if (row >= result_.size()) return false;
    id_ = result_.at(row, "id").asString();
    naziv_ = result_.at(row, "naziv").asString();
    return true;
}

}  // namespace tarvo
