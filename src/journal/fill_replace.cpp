/*
 * Implements the find-and-replace window over one column. It checks that the column may be
 * changed, prepares both inputs from the current row, and turns the inputs into a single SQL
 * update limited to the scope. The column's metadata, read once in the constructor, sets the kind.
 * The kind decides how text becomes a literal and how a stored float is compared. izvrsiPromjenu
 * validates the replacement, builds the where clause from the scope's condition, the optional
 * special condition and, in replace mode, the found value. It then runs the statement and
 * refreshes the shown rows before calling afterChange.
 */
#include "journal/fill_replace.h"

#include <algorithm>
#include <stdexcept>

#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/error.h"
#include "journal/field_values.h"
#include "util/amount_check.h"
#include "util/amount_text.h"
#include "util/amounts.h"
#include "util/numbers.h"
#include "util/sqltext.h"
#include "util/user_prompt.h"

namespace tarvo {
namespace {

// The server reports this many decimals for a floating-point column declared without them.
constexpr unsigned kNotFixedDecimals = 31;

// Looks up the dataset's own columns, so a lookup field without a column of its own yields null.
const db::Column* realColumn(const db::Dataset& rows, std::string_view name) {
    for (const db::Column& column : rows.columns())
        if (db::sameName(column.name, name)) return &column;
    return nullptr;
}

// Datetime columns are edited as dates. Text, and any type class not named here, fall back to
// Text.
TFFillAndReplace::Kind kindOf(const db::Column& column) {
    switch (column.type) {
        case db::TypeClass::Integer: return TFFillAndReplace::Kind::Integer;
        case db::TypeClass::Float: return TFFillAndReplace::Kind::Float;
        case db::TypeClass::Date:
        case db::TypeClass::DateTime: return TFFillAndReplace::Kind::Date;
        case db::TypeClass::Text: break;
    }
    return TFFillAndReplace::Kind::Text;
}

}  // namespace

bool TFFillAndReplace::isChangeableColumn(const db::Dataset& rows, std::string_view column,
                                          const FillReplaceScope& scope) {
    const auto refused = [column](const std::string& name) { return db::sameName(name, column); };
    // The column must exist in the dataset before the scope is consulted, and refused names are
    // compared with db::sameName.
    return realColumn(rows, column) && !scope.table.empty() &&
           std::none_of(scope.refusedColumns.begin(), scope.refusedColumns.end(), refused);
}

TFFillAndReplace::TFFillAndReplace(db::Connection& connection, db::Dataset& rows, std::string column,
                                   FillReplaceScope scope, UserPrompt& prompt, std::function<void()> afterChange)
    : connection_(connection),
      rows_(rows),
      column_(std::move(column)),
      scope_(std::move(scope)),
      prompt_(prompt),
      afterChange_(std::move(afterChange)) {
    if (!isChangeableColumn(rows_, column_, scope_))
        throw std::invalid_argument("Kolona se ne može mijenjati: " + column_);
    // isChangeableColumn above has confirmed that the column exists, so this lookup finds it.
    // meta_ keeps a copy of it for the object's lifetime.
    meta_ = *realColumn(rows_, column_);
    kind_ = kindOf(meta_);
    // A column named "id" counts as a key even when its metadata does not mark it as one, which
    // blocks fill mode for it.
    keyColumn_ = meta_.primaryKey || db::sameName(column_, "id");
}

void TFFillAndReplace::ukljuciPosebniUslov(std::string column, std::string value) {
    // Only a column of the dataset may carry the special condition. Its value is compared as
    // quoted text in izvrsiPromjenu.
    if (!realColumn(rows_, column)) throw std::invalid_argument("Nepoznata kolona: " + column);
    conditionVisible_ = true;
    conditionColumn_ = std::move(column);
    conditionValue_ = std::move(value);
}

std::string_view TFFillAndReplace::groupCaption() const {
    switch (kind_) {
        case Kind::Integer: return "CIJELI BROJ";
        case Kind::Float: return "DECIMALNI BROJ";
        case Kind::Date: return "DATUM";
        case Kind::Text: break;
    }
    return "TEKST";
}

void TFFillAndReplace::FormActivate(Date today) {
    // With no open dataset or no current row, the value is NULL, so the window starts as it would
    // for a NULL value.
    const db::Value value = rows_.isOpen() && !rows_.eof() ? rows_.field(column_) : db::Value::null();
    std::optional<Date> date = kind_ == Kind::Date ? dateOf(value) : std::nullopt;
    // A date column whose text does not parse as a date is handled the same way as NULL.
    findIsNull_ = value.isNull() || (kind_ == Kind::Date && !date);
    if (findIsNull_) {
        find_.clear();
        switch (kind_) {
            case Kind::Integer:
            case Kind::Float: replace_ = "0"; break;
            case Kind::Date: replace_ = formatDate(today); break;
            case Kind::Text: replace_.clear(); break;
        }
        return;
    }
    switch (kind_) {
        // Floats are shown at the column's decimals without trailing zeros. For example, 12.5 in a
        // two-decimal column shows as "12,5".
        case Kind::Float: find_ = generalNumberText(value.asDouble(), decimals()); break;
        case Kind::Date: find_ = formatDate(*date); break;
        case Kind::Integer:
        case Kind::Text: find_ = value.asString(); break;
    }
    replace_ = find_;
}

std::string TFFillAndReplace::findLabel() const { return findIsNull_ ? "traži NULL vrijednost" : "traži"; }

std::string TFFillAndReplace::replaceLabel() const { return mode_ == Mode::Fill ? "popuni sa" : "zamijeni sa"; }

std::optional<std::string> TFFillAndReplace::literal(const std::string& text) const {
    switch (kind_) {
        case Kind::Integer:
            if (auto number = parseWholeNumber(text)) return std::to_string(*number);
            return std::nullopt;
        case Kind::Float:
            // An empty input reads as zero. Text that is neither a number nor empty yields
            // nothing. For example, "1,5" in a two-decimal column becomes "1.50".
            if (const TypedAmount amount = readTypedAmount(text); amount.value || amount.empty())
                return roundedDecimalText(amount.value.value_or(0), decimals());
            return std::nullopt;
        case Kind::Date:
            // Dates are read from the input form and written as quoted ISO text.
            if (auto date = parseDate(text)) return "\"" + formatIsoDate(*date) + "\"";
            return std::nullopt;
        case Kind::Text: break;
    }
    // Text is escaped and quoted with double quotes, the same form the special condition uses.
    return "\"" + escapeSqlString(text) + "\"";
}

// Stored doubles are shown and compared at the column's own decimals; without them, at whole cents.
int TFFillAndReplace::decimals() const {
    // A column declared with 4 decimals compares at 4. One declared without decimals reports 31
    // and falls back to 2.
    return meta_.decimals < kNotFixedDecimals ? static_cast<int>(meta_.decimals) : 2;
}

std::string TFFillAndReplace::comparedColumn() const {
    const std::string column = db::quoteIdentifier(column_);
    // Rounding the stored float to the shown decimals lets a row shown as "12,5" match the literal
    // "12.50", even when the stored double is not exactly that value.
    return kind_ == Kind::Float ? "round(" + column + "," + std::to_string(decimals()) + ")" : column;
}

std::optional<unsigned long long> TFFillAndReplace::izvrsiPromjenu() {
    auto refuse = [this](const std::string& text) {
        prompt_.message("Neispravna vrijednost \"" + text + "\" za kolonu " + column_ + "!");
        return std::nullopt;
    };
    // A fill on a key column is refused before any input is read.
    if (mode_ == Mode::Fill && !fillAllowed()) {
        prompt_.message("Ključnu kolonu \"" + column_ + "\" nije moguće popuniti istom vrijednošću u svim slogovima!");
        return std::nullopt;
    }
    const std::optional<std::string> replacement = literal(replace_);
    if (!replacement) return refuse(replace_);
    if (kind_ == Kind::Text) {
        // Text is checked against the column's own limits before anything is sent to the server.
        if (std::optional<std::string> refusal = db::valueRefusal(meta_, db::Value(replace_))) {
            prompt_.message(*refusal);
            return std::nullopt;
        }
    }
    // Amount columns also get the range check of readAmountFor, and its error text is shown as it
    // is.
    if (const std::optional<AmountColumn> range = db::amountColumnOf(meta_)) {
        if (const TypedAmount amount = readAmountFor(column_, replace_, *range); !amount.error.empty()) {
            prompt_.message(amount.error);
            return std::nullopt;
        }
    }
    std::vector<std::string> conditions;
    if (!scope_.condition.empty()) conditions.push_back(scope_.condition);
    // An empty special value adds no condition, so clearing that value widens the change to the
    // whole scope.
    if (conditionVisible_ && !conditionValue_.empty())
        conditions.push_back(db::quoteIdentifier(conditionColumn_) + "=\"" + escapeSqlString(conditionValue_) + "\"");
    if (mode_ == Mode::Replace) {
        // A NULL value cannot be matched with "=", so replace mode searches with "is null"
        // instead.
        if (findIsNull_) {
            conditions.push_back(db::quoteIdentifier(column_) + " is null");
        } else {
            const std::optional<std::string> found = literal(find_);
            if (!found) return refuse(find_);
            conditions.push_back(comparedColumn() + "=" + *found);
        }
    }
    std::string sql = "update " + db::quoteQualified(scope_.table) + " set " + db::quoteIdentifier(column_) + "=" +
                      *replacement;
    // The first condition gets "where" and the rest get "and". With no conditions at all (fill
    // mode with an empty scope condition), every row of the table changes.
    for (size_t i = 0; i < conditions.size(); ++i) sql += (i == 0 ? " where " : " and ") + conditions[i];
    unsigned long long changed = 0;
    try {
        changed = connection_.execute(sql);
        // The refresh is inside the try block, so a failing re-read is also reported, and nothing
        // is returned even though the update has already run.
        rows_.refresh();
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
        return std::nullopt;
    }
    // afterChange runs only after both the update and the refresh have succeeded.
    if (afterChange_) afterChange_();
    return changed;
}

}  // namespace tarvo
