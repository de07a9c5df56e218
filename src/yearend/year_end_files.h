#pragma once

// Where the year-end package of a company year lives: its workbooks and the other years' books.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

namespace db {
class Connection;
}

// The type the year-end forms know: "PRED" or "UDR"; sole traders ("SDT") file as "UDR".
std::string yearEndOrgTip(std::string_view orgTip);

// A workbook path pattern ("c:\kelma\zavrsni\f%s\ZO_%s_%s.xlsx") filled with the company id, the
// organisation type and the year, mapped onto the family folder.
std::filesystem::path yearEndWorkbookPath(std::string_view pattern, int companyId, std::string_view orgTip, int year);

// The company's finance database of a business year as the catalogue `ex` registers it, when it
// exists on the server; nothing otherwise (no message).
std::optional<std::string> financeDatabaseOfYear(db::Connection& connection, const std::string& catalogue,
                                                 int companyId, int year);

}  // namespace tarvo
