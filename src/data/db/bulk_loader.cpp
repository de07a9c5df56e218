/*
 * Builds multi-row insert statements and sends them in batches. The constructor fixes the head,
 * with the table and columns quoted in backticks. add appends one row of escaped literals and
 * flushes once the text reaches batchBytes. flush sends the pending rows, counts them in loaded_,
 * and starts empty.
 */
#include "data/db/bulk_loader.h"

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::db {

std::string quoteIdentifier(std::string_view name) {
    std::string out = "`";
    for (char c : name) {
        // A backtick inside a name is doubled: a`b becomes `a``b`.
        if (c == '`') out += '`';
        out += c;
    }
    out += '`';
    return out;
}

std::string quoteQualified(std::string_view name) {
    size_t dot = name.find('.');
    // Only the first dot splits the name: "a.b.c" becomes `a`.`b.c`.
    if (dot == std::string_view::npos) return quoteIdentifier(name);
    return quoteIdentifier(name.substr(0, dot)) + "." + quoteIdentifier(name.substr(dot + 1));
}

void appendLiteral(std::string& out, const Connection& connection, const Value& value) {
    if (value.isNull()) {
        out += "NULL";
        return;
    }
    // Every non-null value, numbers included, becomes a quoted string escaped by the connection.
    out += '\'';
    connection.appendEscaped(out, value.asString());
    out += '\'';
}

BulkLoader::BulkLoader(Connection& connection, std::string table, std::vector<std::string> columns,
                       size_t batchBytes)
    : connection_(connection), columnCount_(columns.size()), batchBytes_(batchBytes) {
    head_ = "insert into " + quoteQualified(table) + " (";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i) head_ += ',';
        head_ += quoteIdentifier(columns[i]);
    }
    head_ += ") values ";
}

void BulkLoader::add(const std::vector<Value>& row) {
    if (row.size() != columnCount_) throw DbError("Broj vrijednosti ne odgovara broju kolona");
    statement_ += pending_ ? ",(" : "(";
    // The head is added with the first row of each batch, so statement_ holds only rows until
    // then.
    if (!pending_) statement_.insert(0, head_);
    for (size_t i = 0; i < row.size(); ++i) {
        if (i) statement_ += ',';
        appendLiteral(statement_, connection_, row[i]);
    }
    statement_ += ')';
    ++pending_;
    // The size is checked after the row is added, so a batch can exceed batchBytes by one row.
    if (statement_.size() >= batchBytes_) flush();
}

void BulkLoader::flush() {
    if (!pending_) return;
    connection_.execute(statement_);
    loaded_ += pending_;
    pending_ = 0;
    statement_.clear();
}

}  // namespace tarvo::db
