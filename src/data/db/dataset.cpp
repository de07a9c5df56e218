/*
 * Keeps a query's rows in memory and moves a cursor over visible_, a list of row indexes the
 * filter let through, ordered by the sort fields. Reads go through currentRow, which during insert
 * or edit returns the edit buffer instead of a cached row. post checks the buffer with
 * valueRefusal, writes it as an insert or an update keyed by the "id" column, then puts it into
 * the cached rows without reloading the whole query; remove deletes the same way. A write that
 * touches no row reloads the data and throws RecordGone. Lookup fields take their value from
 * another Dataset by matching a key.
 */
#include "data/db/dataset.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "util/amounts.h"
#include "util/collation.h"
#include "util/utf8.h"

namespace tarvo::db {
namespace {

// Only spaces are trimmed, not tabs or newlines.
std::string_view withoutTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The server reports this many decimals for a floating-point column declared without them.
constexpr unsigned kNotFixedDecimals = 31;

// A number as the program writes it into SQL text; nothing for any other text.
std::optional<double> numberOf(const std::string& text) {
    // The whole text must parse: "12.50" gives 12.5, while "12,50", " 12" or an empty text give
    // nothing.
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

// NULL equals NULL and sorts before any value. Texts compare case-insensitively without trailing
// spaces, so "Abc " equals "abc"; only the result's sign counts.
int compareValues(const Value& a, const Value& b, bool numeric) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (numeric) {
        double x = a.asDouble(), y = b.asDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    std::string x = utf8Lower(withoutTrailingSpaces(a.asString()));
    std::string y = utf8Lower(withoutTrailingSpaces(b.asString()));
    return x.compare(y);
}

}  // namespace

RecordGone::RecordGone()
    : DbError("Slog više ne postoji onakav kakav je prikazan: drugi korisnik ga je obrisao ili mu je promijenio "
              "ključ. Podaci su ponovo učitani.") {}

std::optional<AmountColumn> amountColumnOf(const Column& column) {
    // Only a Float-class column with fixed decimals qualifies: a DECIMAL with 0 decimals is
    // Integer class, and a FLOAT or DOUBLE declared without decimals reports 31.
    if (column.type != TypeClass::Float || column.decimals >= kNotFixedDecimals || column.length < column.decimals)
        return std::nullopt;
    return AmountColumn{static_cast<int>(column.length), static_cast<int>(column.decimals)};
}

std::string amountLiteral(std::string_view field, double value, AmountColumn column) {
    if (std::optional<std::string> refusal = amountRefusal(field, value, column)) throw DbError(*refusal);
    return roundedDecimalText(value, column.decimals);
}

std::optional<std::string> valueRefusal(const Column& column, const Value& value) {
    // NULL is never refused. An amount must parse as a number before amountRefusal checks it;
    // columns that are neither amounts nor Text are not checked.
    if (value.isNull()) return std::nullopt;
    const std::string& text = value.asString();
    const std::string field = "Polje \"" + column.name + "\"";
    if (const std::optional<AmountColumn> amount = amountColumnOf(column)) {
        const std::optional<double> number = numberOf(text);
        if (!number) return field + ": \"" + text + "\" nije broj.";
        return amountRefusal(column.name, *number, *amount);
    }
    if (column.type != TypeClass::Text) return std::nullopt;
    size_t characters = 0;
    // Counts code points, not bytes: "ab€" is 3 characters in 5 bytes. Any code point above U+FFFF
    // is refused outright.
    for (size_t pos = 0; pos < text.size(); ++characters) {
        const Utf8Char c = decodeUtf8(text, pos);
        if (c.codePoint > 0xFFFF)
            return field + " sadrži znak koji se ne može sačuvati (npr. emotikon). Uklonite ga.";
        pos += c.size;
    }
    // A characters value of 0 means no length check.
    if (column.characters > 0 && characters > column.characters)
        return field + " prima najviše " + std::to_string(column.characters) + " znakova, a unijeto je " +
               std::to_string(characters) + ". Skratite vrijednost.";
    return std::nullopt;
}

bool sameText(std::string_view a, std::string_view b) {
    return utf8Lower(withoutTrailingSpaces(a)) == utf8Lower(withoutTrailingSpaces(b));
}

Dataset::Dataset(Connection& connection, std::string sql, std::string table)
    : connection_(&connection), sql_(std::move(sql)), table_(std::move(table)) {}

Dataset Dataset::table(Connection& connection, std::string table) {
    std::string sql = "select * from " + quoteQualified(table);
    return Dataset(connection, std::move(sql), std::move(table));
}

// An empty table leaves the dataset read-only: requireTable throws on insert, edit, post and
// remove.
Dataset Dataset::query(Connection& connection, std::string sql, std::string table) {
    return Dataset(connection, std::move(sql), std::move(table));
}

void Dataset::setSql(std::string sql) {
    sql_ = std::move(sql);
    if (isOpen()) refresh();
}

void Dataset::open() {
    // The query runs first, so a failed one leaves the old rows and state as they were. An unknown
    // sort field throws after the rows are loaded.
    result_ = connection_->query(sql_);
    state_ = State::Browse;
    visible_.clear();
    sortColumns_ = resolveSortColumns(indexFields_);
    rebuildVisible();
    first();
}

void Dataset::close() {
    result_ = ResultSet();
    visible_.clear();
    state_ = State::Closed;
}

void Dataset::refresh() {
    // Taken before open() moves the cursor. The record is found again by id; otherwise the old
    // position is clamped: position 7 with 5 rows left becomes 4, and 0 with none.
    std::optional<Value> id = currentId();
    size_t oldPosition = position_;
    open();
    if (id) {
        if (auto row = findRowById(*id)) {
            placeOnRow(*row);
            return;
        }
    }
    moveTo(std::min(oldPosition, visible_.empty() ? 0 : visible_.size() - 1));
}

bool Dataset::hasField(std::string_view name) const {
    return result_.columnIndex(name).has_value() || lookups_.count(name);
}

size_t Dataset::requireColumn(std::string_view name) const {
    if (auto index = result_.columnIndex(name)) return *index;
    throw DbError("Nepoznata kolona: " + std::string(name), sql_);
}

std::vector<size_t> Dataset::resolveSortColumns(std::string_view fields) const {
    std::vector<size_t> columns;
    size_t start = 0;
    // "name; amount" gives two column indexes; empty parts are skipped and an unknown name throws.
    // The loop runs while start <= size so the last part is read.
    while (start <= fields.size()) {
        size_t end = fields.find(';', start);
        if (end == std::string_view::npos) end = fields.size();
        std::string_view name = fields.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) columns.push_back(requireColumn(name));
        start = end + 1;
    }
    return columns;
}

void Dataset::setIndexFields(std::string_view fields) {
    if (!isOpen()) {
        indexFields_ = std::string(fields);
        return;
    }
    // Resolved before anything changes, so an unknown field throws and the old order stays. The
    // cursor keeps its record by id, else goes to the first row.
    std::vector<size_t> columns = resolveSortColumns(fields);
    std::optional<Value> id = currentId();
    indexFields_ = std::string(fields);
    sortColumns_ = std::move(columns);
    rebuildVisible();
    if (id) {
        if (auto row = findRowById(*id)) return placeOnRow(*row);
    }
    first();
}

void Dataset::setFilter(Filter filter) {
    filter_ = std::move(filter);
    if (isOpen()) {
        rebuildVisible();
        first();
    }
}

void Dataset::rebuildVisible() {
    const auto& rows = result_.rows();
    visible_.clear();
    visible_.reserve(rows.size());
    // visible_ briefly lists every row so that position_ i names row i, and Browse makes
    // currentRow read cached rows, not buffer_. After the first swap, all holds the old, cleared
    // list; matching rows are pushed onto it and swapped back. position_ is left on the last row
    // tested, and callers move the cursor afterwards.
    if (filter_) {
        // The filter reads the row through the cursor, so walk it over every row.
        State saved = state_;
        state_ = State::Browse;
        std::vector<size_t> all(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) all[i] = i;
        visible_.swap(all);
        for (size_t i = 0; i < visible_.size(); ++i) {
            position_ = i;
            if (filter_(*this)) all.push_back(visible_[i]);
        }
        visible_.swap(all);
        state_ = saved;
    } else {
        for (size_t i = 0; i < rows.size(); ++i) visible_.push_back(i);
    }
    if (!sortColumns_.empty()) sortVisible();
}

// Sort keys are read once per row, not once per comparison.
void Dataset::sortVisible() {
    // Keys are indexed by row index, not by position in visible_, and sized for all rows; only
    // visible rows get filled.
    const auto& rows = result_.rows();
    const auto& columns = result_.columns();
    struct Key {
        bool numeric;
        std::vector<double> numbers;
        std::vector<std::string> texts;
        std::vector<char> nulls;
    };
    std::vector<Key> keys;
    for (size_t column : sortColumns_) {
        Key key{columns[column].isNumeric(), {}, {}, std::vector<char>(rows.size())};
        if (key.numeric) key.numbers.resize(rows.size());
        else key.texts.resize(rows.size());
        for (size_t row : visible_) {
            const Value& value = rows[row][column];
            key.nulls[row] = value.isNull();
            if (key.numeric) key.numbers[row] = value.asDouble();
            else key.texts[row] = bosnianSortKey(withoutTrailingSpaces(value.asString()));
        }
        keys.push_back(std::move(key));
    }
    std::stable_sort(visible_.begin(), visible_.end(), [&](size_t a, size_t b) {
        for (const Key& key : keys) {
            // NULL sorts first; texts compare by their bosnianSortKey, byte by byte. stable_sort
            // keeps the query's order among equal keys.
            if (key.nulls[a] != key.nulls[b]) return key.nulls[a] > key.nulls[b];
            if (key.numeric) {
                if (key.numbers[a] != key.numbers[b]) return key.numbers[a] < key.numbers[b];
            } else if (int c = key.texts[a].compare(key.texts[b]); c != 0) {
                return c < 0;
            }
        }
        return false;
    });
}

void Dataset::first() {
    position_ = 0;
    bof_ = true;
}

void Dataset::next() {
    // position_ can reach visible_.size(), one past the last row, and stops there.
    if (position_ < visible_.size()) ++position_;
    bof_ = false;
}

void Dataset::prior() {
    if (position_ == 0) {
        bof_ = true;
    } else {
        --position_;
        bof_ = false;
    }
}

void Dataset::last() {
    // An empty list leaves position 0 with bof_ set.
    position_ = visible_.empty() ? 0 : visible_.size() - 1;
    bof_ = visible_.empty();
}

void Dataset::moveTo(size_t position) {
    position_ = std::min(position, visible_.size());
    bof_ = position_ == 0;
}

// A row added at the end of the order (a voucher's next line) joins the shown rows without sorting them
// all again, so that adding lines one by one stays linear.
bool Dataset::appendVisible(size_t rowIndex) {
    // The cursor goes onto the new row so that the filter, which reads through the cursor, sees
    // it. The row stays only if it does not sort before the previous last row and passes the
    // filter; otherwise it is popped and false tells the caller to rebuild. Example: ordered by
    // number, a new 7 after 6 stays, a new 3 does not.
    visible_.push_back(rowIndex);
    moveTo(visible_.size() - 1);
    const bool last = visible_.size() < 2 || !sortsBefore(rowIndex, visible_[visible_.size() - 2]);
    if (last && (!filter_ || filter_(*this))) return true;
    visible_.pop_back();
    return false;
}

// Same order as sortVisible, but keys are computed on each call. Equal rows give false, so a new
// row tying with the last one stays at the end.
bool Dataset::sortsBefore(size_t a, size_t b) const {
    const auto& rows = result_.rows();
    const auto& columns = result_.columns();
    for (size_t column : sortColumns_) {
        const Value& x = rows[a][column];
        const Value& y = rows[b][column];
        if (x.isNull() != y.isNull()) return x.isNull();
        if (x.isNull()) continue;
        if (columns[column].isNumeric()) {
            if (x.asDouble() != y.asDouble()) return x.asDouble() < y.asDouble();
        } else if (int c = bosnianSortKey(withoutTrailingSpaces(x.asString()))
                               .compare(bosnianSortKey(withoutTrailingSpaces(y.asString())));
                   c != 0) {
            return c < 0;
        }
    }
    return false;
}

void Dataset::placeOnRow(size_t rowIndex) {
    // A row the filter hides puts the cursor on the first position.
    auto it = std::find(visible_.begin(), visible_.end(), rowIndex);
    moveTo(it == visible_.end() ? 0 : static_cast<size_t>(it - visible_.begin()));
}

bool Dataset::locate(std::string_view name, std::string_view value) {
    size_t column = requireColumn(name);
    const bool numeric = result_.columns()[column].isNumeric();
    for (size_t i = 0; i < visible_.size(); ++i) {
        const Value& cell = result_.rows()[visible_[i]][column];
        // Numeric columns compare the strtod value and never match a NULL cell or an empty value;
        // others use sameText, so "AB " finds "ab". The first match in shown order wins.
        bool match = numeric ? (!cell.isNull() && !value.empty() &&
                                cell.asDouble() == std::strtod(std::string(value).c_str(), nullptr))
                             : sameText(cell.asString(), value);
        if (match) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

const Row& Dataset::currentRow() const {
    if (state_ == State::Insert || state_ == State::Edit) return buffer_;
    if (state_ == State::Closed) throw DbError("Skup podataka nije otvoren", sql_);
    if (eof()) throw DbError("Nema tekućeg sloga", sql_);
    return result_.rows()[visible_[position_]];
}

Value Dataset::field(std::string_view name) const { return valueOf(currentRow(), name); }

Value Dataset::valueAt(size_t position, std::string_view name) const {
    return valueOf(result_.rows().at(visible_.at(position)), name);
}

Value Dataset::valueOf(const Row& row, std::string_view name) const {
    // Real columns win over a lookup of the same name. The key is read through valueOf, so it may
    // itself be a lookup. All the source's rows are scanned, its filter ignored, and the first
    // equal key gives the result; a closed source or no match gives NULL.
    if (auto column = result_.columnIndex(name)) return row[*column];
    auto lookup = lookups_.find(name);
    if (lookup == lookups_.end()) throw DbError("Nepoznata kolona: " + std::string(name), sql_);
    const Lookup& l = lookup->second;
    const Value key = valueOf(row, l.keyField);
    const Dataset& source = *l.source;
    if (!source.isOpen()) return Value::null();
    size_t keyColumn = source.requireColumn(l.sourceKey);
    size_t resultColumn = source.requireColumn(l.resultField);
    const bool numeric = source.columns()[keyColumn].isNumeric();
    for (const auto& candidate : source.result_.rows()) {
        if (compareValues(candidate[keyColumn], key, numeric) == 0) return candidate[resultColumn];
    }
    return Value::null();
}

void Dataset::addLookupField(std::string name, std::string keyField, const Dataset& lookup, std::string lookupKey,
                             std::string resultField) {
    // Only a pointer is kept, so the lookup dataset must outlive this one; the same name again
    // replaces the entry.
    lookups_[std::move(name)] = Lookup{std::move(keyField), &lookup, std::move(lookupKey), std::move(resultField)};
}

std::string Dataset::requireTable() const {
    if (table_.empty()) throw DbError("Skup podataka se ne može mijenjati", sql_);
    return table_;
}

void Dataset::insert() {
    requireTable();
    if (state_ == State::Closed) throw DbError("Skup podataka nije otvoren", sql_);
    // Fields start NULL and unchanged; only changed ones are named in the insert, so the others
    // take the server's defaults.
    buffer_.assign(result_.columns().size(), Value::null());
    changed_.assign(buffer_.size(), false);
    state_ = State::Insert;
}

void Dataset::edit() {
    requireTable();
    // A second call keeps the edits already in the buffer.
    if (state_ == State::Insert || state_ == State::Edit) return;
    buffer_ = currentRow();
    changed_.assign(buffer_.size(), false);
    state_ = State::Edit;
}

void Dataset::setField(std::string_view name, Value value) {
    if (state_ != State::Insert && state_ != State::Edit) throw DbError("Slog nije u izmjeni", sql_);
    size_t column = requireColumn(name);
    buffer_[column] = std::move(value);
    // Marked changed even when the value equals the old one, so it is still written.
    changed_[column] = true;
}

std::optional<Value> Dataset::currentId() const {
    if (!isOpen() || eof() || !result_.columnIndex("id")) return std::nullopt;
    return result_.rows()[visible_[position_]][*result_.columnIndex("id")];
}

std::string Dataset::idCondition(const Value& id) const {
    const size_t column = requireColumn("id");
    // Id 42 gives " where id = 42"; any non-numeric id is quoted by appendLiteral.
    if (result_.columns()[column].isNumeric()) return " where id = " + std::to_string(id.asInt());
    std::string condition = " where id = ";
    appendLiteral(condition, *connection_, id);
    return condition;
}

std::optional<size_t> Dataset::findRowById(const Value& id) const {
    auto column = result_.columnIndex("id");
    if (!column) return std::nullopt;
    const bool numeric = result_.columns()[*column].isNumeric();
    const auto& rows = result_.rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Value& cell = rows[i][*column];
        // Searches all cached rows, those the filter hides included, and returns a row index, not
        // a position.
        if (numeric ? cell.asInt() == id.asInt() : compareValues(cell, id, false) == 0) return i;
    }
    return std::nullopt;
}

void Dataset::reloadRow(size_t rowIndex, const Value& id) {
    // Fetches the stored row so values the server filled in, such as defaults, appear; with no row
    // found, the inserted copy stays.
    ResultSet fresh = connection_->query("select * from " + quoteQualified(table_) + idCondition(id));
    if (fresh.empty()) return;
    // The table's columns may be ordered differently from the query's: copy by name.
    Row& row = result_.rows()[rowIndex];
    for (size_t i = 0; i < result_.columns().size(); ++i)
        if (auto source = fresh.columnIndex(result_.columns()[i].name)) row[i] = fresh.rows()[0][*source];
}

void Dataset::post() {
    if (state_ != State::Insert && state_ != State::Edit) return;
    const std::string table = quoteQualified(requireTable());
    const auto& columns = result_.columns();
    // Every changed value is checked before any SQL is sent. Amounts are replaced by their rounded
    // text so the cache holds what was written; numberOf cannot fail here because valueRefusal
    // already refused non-numbers.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!changed_[i]) continue;
        if (std::optional<std::string> refusal = valueRefusal(columns[i], buffer_[i])) throw DbError(*refusal);
        if (const std::optional<AmountColumn> amount = amountColumnOf(columns[i]); amount && !buffer_[i].isNull())
            buffer_[i] = Value(roundedDecimalText(*numberOf(buffer_[i].asString()), amount->decimals));
    }
    if (state_ == State::Insert) {
        std::string names, values;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!changed_[i]) continue;
            if (!names.empty()) {
                names += ',';
                values += ',';
            }
            names += quoteIdentifier(columns[i].name);
            appendLiteral(values, *connection_, buffer_[i]);
        }
        std::string sql = names.empty() ? "insert into " + table + " () values ()"
                                        : "insert into " + table + " (" + names + ") values (" + values + ")";
        runStatement(*connection_, sql);
        auto idColumn = result_.columnIndex("id");
        // The auto-increment value, unless the id was set explicitly.
        Value id(std::to_string(connection_->lastInsertId()));
        if (idColumn && changed_[*idColumn]) id = buffer_[*idColumn];
        result_.rows().push_back(buffer_);
        size_t rowIndex = result_.rows().size() - 1;
        if (idColumn) {
            result_.rows()[rowIndex][*idColumn] = id;
            reloadRow(rowIndex, id);
        }
        // Back to Browse before appendVisible, whose filter reads through the cursor and would
        // otherwise see buffer_.
        state_ = State::Browse;
        if (!appendVisible(rowIndex)) {
            rebuildVisible();
            placeOnRow(rowIndex);
        }
        return;
    }
    const size_t idColumn = requireColumn("id");
    const Row& original = result_.rows()[visible_[position_]];
    std::string assignments;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!changed_[i]) continue;
        if (!assignments.empty()) assignments += ',';
        assignments += quoteIdentifier(columns[i].name) + "=";
        appendLiteral(assignments, *connection_, buffer_[i]);
    }
    // With no changed field no statement runs. Zero affected rows means no row matched the id, as
    // the session counts matched rows: the data are reloaded and RecordGone thrown.
    if (!assignments.empty() &&
        runStatement(*connection_, "update " + table + " set " + assignments + idCondition(original[idColumn])) == 0) {
        state_ = State::Browse;
        refresh();
        throw RecordGone();
    }
    size_t rowIndex = visible_[position_];
    // The cached row takes the buffer without a reload; rows are filtered and sorted again and the
    // cursor follows the row, or goes to the first position if the filter now hides it.
    result_.rows()[rowIndex] = buffer_;
    state_ = State::Browse;
    rebuildVisible();
    placeOnRow(rowIndex);
}

void Dataset::cancel() {
    if (state_ == State::Insert || state_ == State::Edit) state_ = State::Browse;
}

void Dataset::remove() {
    const std::string table = quoteQualified(requireTable());
    if (state_ != State::Browse) cancel();
    const size_t idColumn = requireColumn("id");
    // at() throws std::out_of_range when the cursor is past the last row.
    size_t rowIndex = visible_.at(position_);
    if (runStatement(*connection_, "delete from " + table + idCondition(result_.rows()[rowIndex][idColumn])) == 0) {
        refresh();
        throw RecordGone();
    }
    // Erasing shifts later row indexes, so the shown list is rebuilt; the cursor keeps its
    // position, clamped: deleting the last of 5 rows at position 4 leaves it at 3.
    result_.rows().erase(result_.rows().begin() + static_cast<long>(rowIndex));
    size_t keep = position_;
    rebuildVisible();
    moveTo(std::min(keep, visible_.empty() ? 0 : visible_.size() - 1));
}

}  // namespace tarvo::db
