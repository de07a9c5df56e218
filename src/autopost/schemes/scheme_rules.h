#pragma once
// The rules of a scheme line (`dsfkidok`) and how they read one document row of a view.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/db/result_set.h"

namespace tarvo {
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::autopost {

// A line of an active scheme, with its scheme's condition.
struct SchemeLine {
    long long id = 0;
    long long sfkidok_id = 0;
    std::string uslov;
    std::string adatum, adokument, aopis, akontoid, apartnerid, aduguje, apotrazuje;
    long long redoslijed = 10;
};

// The lines of every active scheme of the view in one sequence by `redoslijed` (then by line id).
std::vector<SchemeLine> readSchemeLines(db::Connection& connection, const std::string& finDatabase, long long viewId);

// One document: a row of the documents result. A column the view does not return reads as NULL.
class DocumentRow {
public:
    DocumentRow(const db::ResultSet& rows, std::size_t row) : rows_(rows), row_(row) {}
    db::Value value(std::string_view column) const;
    std::string text(std::string_view column) const { return value(column).asString(); }
    bool has(std::string_view column) const { return rows_.columnIndex(column).has_value(); }
    long long idbroj() const { return value("idbroj").asInt(); }

private:
    const db::ResultSet& rows_;
    std::size_t row_;
};

// A text that reads as a whole number of 0 or more, with nothing after it.
std::optional<long long> nonNegativeNumber(std::string_view text);

// The scheme's condition holds for the document: no condition, or its column is neither NULL nor empty.
bool conditionHolds(const SchemeLine& line, const DocumentRow& document);

bool isBalancing(std::string_view rule);

// The line's description; a plain column rule remembers its value in `lastPlainValue`.
std::string lineDescription(const SchemeLine& line, const DocumentRow& document, std::string& lastPlainValue);

// The account: the rule itself when it is a number of 0 or more, otherwise the document's column.
std::string lineAccount(const SchemeLine& line, const DocumentRow& document);
long long linePartner(const SchemeLine& line, const DocumentRow& document);
double lineAmount(std::string_view rule, const DocumentRow& document);

// Contribution amounts to `decimals` places: upwards (to the next whole step, exact at the step itself)
// or to the nearest with ties to even.
double roundContribution(double amount, int decimals, bool upwards);

}  // namespace tarvo::autopost
