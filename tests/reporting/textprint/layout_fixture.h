#pragma once

// Small in-memory results shaped like the ledger definitions' queries, for the text layouts.

#include <initializer_list>
#include <string>
#include <vector>

#include "data/db/result_set.h"
#include "reporting/textprint/text_layouts.h"

namespace tarvo::textprint::test {

// Columns as "name" (text), "name:i" (integer) or "name:f" (floating); "\N" in a row is NULL.
db::ResultSet table(std::initializer_list<const char*> columns, std::vector<std::vector<std::string>> rows);

// The input of a layout with the fixture company, today 15.03.2024 and the period of the first quarter.
TextReportInput fixtureInput(int report, std::vector<TextBlock> blocks);

// The fixture rows of each layout's report.
TextReportInput voucherInput(int rows);
TextReportInput vouchersOfPeriodInput();
TextReportInput accountCardInput();
TextReportInput specificationInput();
TextReportInput grossBalanceInput();
TextReportInput closingSheetInput();

}  // namespace tarvo::textprint::test
