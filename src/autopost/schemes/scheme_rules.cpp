/*
 * Reads the active scheme lines of a view from the finance database, then turns each line's rules
 * into values taken from one document row: whether the line applies, its description, account,
 * partner and amounts. readSchemeLines returns the lines in posting order. The other functions
 * each read one rule of one line against a DocumentRow, which gives NULL for any column the view
 * does not return. roundContribution rounds an amount to a number of decimals, either upwards or
 * to the nearest.
 */
#include "autopost/schemes/scheme_rules.h"

#include <cmath>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "journal/field_values.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::autopost {

std::vector<SchemeLine> readSchemeLines(db::Connection& connection, const std::string& finDatabase, long long viewId) {
    const std::string& fin = requireDatabaseName(finDatabase);
    // The where clause tests the scheme's own columns, so only lines whose scheme exists and is
    // marked active come back. Ordering by id after redoslijed keeps lines of equal order in the
    // same sequence on every run.
    const db::ResultSet rows = connection.query(
        "select d.*,s.uslov from " + fin + ".dsfkidok d left join " + fin +
        ".sfkidok s on s.id=d.sfkidok_id where s.aktivna=\"da\" and s.fpogidok_id=" + std::to_string(viewId) +
        " order by d.redoslijed asc, d.id asc");
    std::vector<SchemeLine> lines;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Every rule is trimmed, so a rule made only of spaces reads as empty and counts as no
        // rule further on.
        auto text = [&](const char* column) { return trimmed(rows.at(r, column).asString()); };
        // The values follow SchemeLine's field order, from id to redoslijed; a change to that
        // struct's fields needs the same change here.
        lines.push_back({rows.at(r, "id").asInt(), rows.at(r, "sfkidok_id").asInt(), text("uslov"), text("adatum"),
                         text("adokument"), text("aopis"), text("akontoid"), text("apartnerid"), text("aduguje"),
                         text("apotrazuje"), rows.at(r, "redoslijed").asInt()});
    }
    return lines;
}

db::Value DocumentRow::value(std::string_view column) const {
    // An empty rule reads as NULL without a column lookup.
    if (column.empty()) return db::Value::null();
    const std::optional<std::size_t> index = rows_.columnIndex(column);
    return index ? rows_.at(row_, *index) : db::Value::null();
}

std::optional<long long> nonNegativeNumber(std::string_view text) {
    // The text is trimmed first, so " 12 " gives 12. A negative number gives nothing, so callers
    // treat a rule such as "-5" as a column name.
    const std::optional<long long> number = parseWholeNumber(trimmed(text));
    if (!number || *number < 0) return std::nullopt;
    return number;
}

bool conditionHolds(const SchemeLine& line, const DocumentRow& document) {
    if (line.uslov.empty()) return true;
    // A column the view does not return reads as NULL, so the condition then fails for every
    // document.
    const db::Value value = document.value(line.uslov);
    return !value.isNull() && !value.asString().empty();
}

bool isBalancing(std::string_view rule) { return utf8Lower(rule) == "izravnaj"; }

std::string lineDescription(const SchemeLine& line, const DocumentRow& document, std::string& lastPlainValue) {
    const std::string key = "AK:" + document.text("idbroj");
    if (line.aopis.empty()) return key;
    const std::string rest = utf8Substr(line.aopis, 1, 20);
    // With '#', the rest of the rule is literal text and is followed by the value of the scheme's
    // condition column. With '*', the rest names a column. For example, idbroj 42 and the rule
    // "*brdok" with brdok "F-7" give "AK:42 F-7".
    if (line.aopis[0] == '#') return key + " " + rest + document.text(line.uslov);
    if (line.aopis[0] == '*') return key + " " + document.text(rest);
    // A plain rule is itself a column name. Its value replaces the idbroj key in the description
    // and is also handed back to the caller.
    lastPlainValue = document.text(line.aopis);
    return "AK:" + lastPlainValue;
}

std::string lineAccount(const SchemeLine& line, const DocumentRow& document) {
    if (line.akontoid.empty()) return "";
    // A rule such as "2110" is the account itself. Any other rule names a column, and that
    // column's value is trimmed.
    if (nonNegativeNumber(line.akontoid)) return line.akontoid;
    return trimmed(document.text(line.akontoid));
}

long long linePartner(const SchemeLine& line, const DocumentRow& document) {
    if (line.apartnerid.empty()) return 0;
    // A numeric rule is the partner id itself. Otherwise the named column's value is used, and a
    // column the view does not return reads as NULL.
    if (const std::optional<long long> id = nonNegativeNumber(line.apartnerid)) return *id;
    return document.value(line.apartnerid).asInt();
}

double lineAmount(std::string_view rule, const DocumentRow& document) {
    return rule.empty() ? 0.0 : document.value(rule).asDouble();
}

double roundContribution(double amount, int decimals, bool upwards) {
    const double scale = std::pow(10.0, decimals);
    // The product carries the binary error of the amount (0.07 * 100 = 7.000000000000001): a step is
    // only taken up when the amount really exceeds it.
    const double scaled = amount * scale;
    // For example, with 2 decimals, 0.071 scales to 7.1 and goes up to 8, giving 0.08. Because
    // ceil moves toward zero on negatives, -0.071 gives -0.07.
    if (upwards) {
        const double nearest = std::nearbyint(scaled);
        const double steps = std::fabs(scaled - nearest) < 1e-6 ? nearest : std::ceil(scaled);
        return steps / scale;
    }
    // This uses the current rounding mode, which by default rounds ties to even: 0.125 scales to
    // 12.5, goes to 12 and gives 0.12.
    return std::nearbyint(scaled) / scale;
}

}  // namespace tarvo::autopost
