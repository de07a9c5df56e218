#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "autopost/bank/bank_statement.h"

namespace tarvo::bank {

// Which column of a bank's CSV file holds what. A column is given by its title in the file's first row or
// by its position (1 = first). Fields: `datum` (required), `iznos` (signed: positive in, negative out) or
// `duguje` (in) and/or `potrazuje` (out), and optionally `naziv`, `racun`, `opis`, `referenca` and `izvod`
// (the statement's number).
struct CsvMapping {
    std::map<std::string, std::string> columns;
    // "," or "."; 0: "," unless the file's values are separated by ",".
    char decimalSeparator = 0;

    // "datum=Datum,duguje=Uplata,potrazuje=3"; without a text every field is looked for under its own name.
    // Throws StatementFormatError for an unknown field or a pair without "=".
    static CsvMapping parse(std::string_view text);
};

struct CsvStatementOptions {
    CsvMapping mapping;
    std::string broj;  // the statement's number when no column holds it
};

// One statement from a CSV file whose first row holds the titles; the separator (";", "," or tab) is the
// one the title row uses. Throws StatementFormatError naming the row and column of the first fault.
BankStatement readCsvStatement(std::string_view content, const CsvStatementOptions& options);

}  // namespace tarvo::bank
