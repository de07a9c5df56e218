#include "data/schema/amount_columns.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "data/schema/bank_statement_tables.h"
#include "data/schema/table_definitions.h"

namespace tarvo {
namespace {

std::string_view definitionOf(std::string_view table) {
    for (const auto& definitions : {tableDefinitions(), bankStatementTableDefinitions()})
        for (const TableDefinition& definition : definitions)
            if (definition.name == table) return definition.sql;
    return {};
}

}  // namespace

AmountColumn definedAmountColumn(std::string_view table, std::string_view column) {
    const std::string_view sql = definitionOf(table);
    const std::string declaration = "\n  " + std::string(column) + " double(";
    const std::size_t at = sql.find(declaration);
    AmountColumn range;
    if (at != std::string_view::npos) {
        const char* begin = sql.data() + at + declaration.size();
        const char* end = sql.data() + sql.size();
        const auto digits = std::from_chars(begin, end, range.digits);
        if (digits.ec == std::errc() && digits.ptr < end && *digits.ptr == ',') {
            const auto decimals = std::from_chars(digits.ptr + 1, end, range.decimals);
            if (decimals.ec == std::errc() && decimals.ptr < end && *decimals.ptr == ')') return range;
        }
    }
    throw std::logic_error("No amount column " + std::string(table) + "." + std::string(column));
}

}  // namespace tarvo
