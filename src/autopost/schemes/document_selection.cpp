/*
 * Builds the SQL that selects a view's source documents. Company database placeholders are
 * substituted, a selection flag column is added to the view's own select, and the number, period
 * and kind filters become a having clause. An optional pair of left joins drops documents that
 * already have posting lines. Typed input that cannot be read as whole numbers raises
 * SelectionError carrying the message to show.
 */
#include "autopost/schemes/document_selection.h"

#include <cctype>
#include <vector>

#include "autopost/schemes/posting_view.h"
#include "data/catalogue/firma.h"
#include "data/catalogue/identifiers.h"
#include "journal/field_values.h"
#include "util/strings.h"

namespace tarvo::autopost {
namespace {

void replaceAll(std::string& text, std::string_view from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains the placeholder
    // is not expanded again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Case-insensitive search for the first "select", wherever it appears; npos when the text has
// none.
std::size_t findSelect(const std::string& text) {
    for (std::size_t i = 0; i + 6 <= text.size(); ++i) {
        bool match = true;
        for (std::size_t k = 0; k < 6 && match; ++k)
            match = std::tolower(static_cast<unsigned char>(text[i + k])) == "select"[k];
        if (match) return i;
    }
    return std::string::npos;
}

long long wholeNumber(std::string_view text, const std::string& message) {
    const std::optional<long long> number = parseWholeNumber(trimmed(text));
    if (!number) throw SelectionError(message);
    return *number;
}

// Keeps empty pieces: "10;;13" gives "10", "" and "13", and an empty text gives one empty piece.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); ; at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

std::string withCompanyDatabases(std::string_view upit, const TFirma& firma) {
    std::string sql(upit);
    replaceAll(sql, "#db_pr#", firma.db_pr);
    replaceAll(sql, "#db_op#", firma.db_op);
    replaceAll(sql, "#db_mat#", firma.db_mat);
    replaceAll(sql, "#db_fin#", firma.db_fin);
    return sql;
}

std::string viewStatement(std::string_view upit, const TFirma& firma) {
    std::string sql(upit);
    // The flag goes after the character that follows "select", and only when such a character
    // exists: "select a from t" becomes "select 1 as stavkaOdabrana,a from t".
    if (const std::size_t at = findSelect(sql); at != std::string::npos && at + 7 <= sql.size())
        sql.insert(at + 7, "1 as stavkaOdabrana,");
    return withCompanyDatabases(sql, firma);
}

std::optional<std::string> kindCondition(std::string_view kinds, std::string_view attribute) {
    if (trimmed(kinds).empty()) return std::nullopt;
    const std::string bad = "Uslov za vrste dokumenata nije ispravan: \"" + std::string(kinds) +
                            "\". Navedite brojeve vrsta razdvojene znakom ';' ili intervale oblika 20:23.";
    const std::string column = requireTableName(std::string(trimmed(attribute)));
    std::vector<std::string> single, intervals;
    for (const std::string& item : split(kinds, ';')) {
        // Empty items, such as one after a trailing ';', are skipped; an expression made only of
        // separators throws below.
        if (trimmed(item).empty()) continue;
        const std::vector<std::string> ends = split(item, ':');
        if (ends.size() == 1) {
            single.push_back(std::to_string(wholeNumber(ends[0], bad)));
        } else if (ends.size() == 2) {
            intervals.push_back(column + " between " + std::to_string(wholeNumber(ends[0], bad)) + " and " +
                                std::to_string(wholeNumber(ends[1], bad)));
        } else {
            // Three or more ':'-separated parts, as in 1:2:3, are rejected.
            throw SelectionError(bad);
        }
    }
    if (single.empty() && intervals.empty()) throw SelectionError(bad);
    std::string condition;
    if (!single.empty()) {
        condition = column + " in (";
        for (std::size_t i = 0; i < single.size(); ++i) condition += (i ? "," : "") + single[i];
        condition += ")";
    }
    for (const std::string& interval : intervals) condition += (condition.empty() ? "" : " or ") + interval;
    // With attribute vrsta, "10;13;20:23" gives "(vrsta in (10,13) or vrsta between 20 and 23)".
    return "(" + condition + ")";
}

std::string documentsStatement(const PostingView& view, const DocumentFilter& filter, const TFirma& firma,
                               const std::string& workDatabase, long long voucherId) {
    std::string having;
    auto add = [&having](const std::string& piece) { having += (having.empty() ? " having " : " and ") + piece; };
    if (filter.useNumbers) {
        const std::string bad = "Interval brojeva dokumenata mora biti zadan cijelim brojevima!";
        // The 0+ compares idbroj as a number; the default bounds add "having 0+idbroj between 0
        // and 99999".
        add("0+idbroj between " + std::to_string(wholeNumber(filter.numberFrom, bad)) + " and " +
            std::to_string(wholeNumber(filter.numberTo, bad)));
    }
    if (filter.usePeriod && filter.from && filter.to)
        add("iddatum between \"" + formatIsoDate(*filter.from) + "\" and \"" + formatIsoDate(*filter.to) + "\"");
    if (const std::optional<DocumentKind> kind = kindOf(view.atributvrste))
        if (std::optional<std::string> kinds = kindCondition(filter.kinds, kind->attribute)) add(*kinds);

    // The having clause is appended to the view's own statement, inside the derived table kontab.
    std::string sql = "select kontab.* from (" + viewStatement(view.upit, firma) + having + ") kontab";
    if (filter.onlyUnprocessed) {
        const std::string id = std::to_string(view.id);
        // A document counts as processed when a line for this view carries its number, either in
        // the books' konnal (lines of the voucher being edited excepted) or anywhere in the work
        // database's konnal. Only documents matched by neither join remain.
        sql += " left join " + requireDatabaseName(firma.db_fin) + ".konnal s_g on s_g.idokid=kontab.idbroj" +
               " and s_g.fpogidokid=" + id + " and s_g.nalogid<>" + std::to_string(voucherId) + " left join " +
               requireDatabaseName(workDatabase) + ".konnal s_l on s_l.idokid=kontab.idbroj and s_l.fpogidokid=" + id +
               " where s_g.id is null and s_l.id is null";
    }
    return sql + " order by kontab.idbroj";
}

}  // namespace tarvo::autopost
