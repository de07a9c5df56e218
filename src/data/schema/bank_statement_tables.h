#pragma once
#include <span>

#include "data/schema/table_definitions.h"

namespace tarvo {

// The bank-statement tables of the catalogue (`racunfirma`, `izvod`, `transakcija`, `rjecnik_konta`,
// `rjecnik_partnera`). The bank's program of the family owns them; they are created with the catalogue so
// that statements can be imported and posted where that program does not run. They are kept apart from
// tableDefinitions() because the catalogue's `izvod` is not the invoicing table of the same name.
std::span<const TableDefinition> bankStatementTableDefinitions();

}  // namespace tarvo
