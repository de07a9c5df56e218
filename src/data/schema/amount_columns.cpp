#include "data/schema/amount_columns.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/schema/bank_statement_tables.h"
#include "data/schema/table_definitions.h"

namespace tarvo {
namespace {

// "<column> double(digits,decimals)" in a create statement; nothing when the statement has no such column.
std::optional<AmountColumn> declaredIn(std::string_view sql, std::string_view column) {
    const std::string declaration = "\n  " + std::string(column) + " double(";
    const std::size_t at = sql.find(declaration);
    if (at == std::string_view::npos) return std::nullopt;
    const char* end = sql.data() + sql.size();
    AmountColumn range;
    const auto digits = std::from_chars(sql.data() + at + declaration.size(), end, range.digits);
    if (digits.ec != std::errc() || digits.ptr == end || *digits.ptr != ',') return std::nullopt;
    const auto decimals = std::from_chars(digits.ptr + 1, end, range.decimals);
    if (decimals.ec != std::errc() || decimals.ptr == end || *decimals.ptr != ')') return std::nullopt;
    return range;
}

}  // namespace

// The catalogue's bank statement `izvod` and the invoicing `izvod` share a name: the one with the column counts.
AmountColumn definedAmountColumn(std::string_view table, std::string_view column) {
    for (const auto& definitions : {tableDefinitions(), bankStatementTableDefinitions()})
        for (const TableDefinition& definition : definitions)
            if (definition.name == table)
                if (const std::optional<AmountColumn> range = declaredIn(definition.sql, column)) return *range;
    throw std::logic_error("No amount column " + std::string(table) + "." + std::string(column));
}

}  // namespace tarvo
