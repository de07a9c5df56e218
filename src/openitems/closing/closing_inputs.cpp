/*
 * Checks and rewrites the closing window's typed fields before they go into SQL. The threshold is
 * read with either decimal mark, and the partner list is reduced to digits and commas. The two
 * account expressions are joined only after a scan that refuses an empty alternative. That scan
 * keeps one Group per open parenthesis and tracks whether the current alternative has held
 * anything but anchors.
 */
#include "openitems/closing/closing_inputs.h"

#include <algorithm>
#include <vector>

#include "util/numbers.h"
#include "util/strings.h"

namespace tarvo::closing {
namespace {

// An alternative that holds nothing but anchors matches every account.
bool isAnchor(char c) { return c == '^' || c == '$'; }

// Whether some alternative of the expression, at any depth of parentheses, is empty.
bool hasEmptyAlternative(std::string_view expression) {
    struct Group {
        bool content = false;  // the current alternative holds more than anchors
        bool alternatives = false;
    };
    // The bottom entry is the whole expression; a ")" without its "(" falls through and counts as
    // content.
    std::vector<Group> groups(1);
    for (size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        // An escaped character is content and is skipped, so "\|" does not split an alternative.
        if (c == '\\') {
            ++i;
            groups.back().content = true;
        } else if (c == '[') {
            // A bracket class is content; a "]" right after "[" or "[^" belongs to it.
            size_t end = i + 1;
            if (end < expression.size() && expression[end] == '^') ++end;
            if (end < expression.size() && expression[end] == ']') ++end;
            while (end < expression.size() && expression[end] != ']') end += expression[end] == '\\' ? 2 : 1;
            i = end;
            groups.back().content = true;
        } else if (c == '(') {
            groups.push_back({});
            if (i + 1 < expression.size() && expression[i + 1] == '?') {
                // "(?:", "(?i)" and the like: the flags are not content.
                while (i + 1 < expression.size() && expression[i + 1] != ':' && expression[i + 1] != ')') ++i;
                if (i + 1 < expression.size() && expression[i + 1] == ':') ++i;
            }
        } else if (c == ')' && groups.size() > 1) {
            const Group closed = groups.back();
            groups.pop_back();
            // A group that had a "|" and closes on an empty alternative, as in "(^7|)", matches
            // everything.
            if (closed.alternatives && !closed.content) return true;
            groups.back().content = groups.back().content || closed.content;
        } else if (c == '|') {
            // An alternative that ends before holding content, as in "|^6" or "^6||^5", is empty.
            if (!groups.back().content) return true;
            groups.back().alternatives = true;
            groups.back().content = false;
        } else if (!isAnchor(c)) {
            groups.back().content = true;
        }
    }
    // A trailing "|", as in "^6|", leaves the last alternative empty; an expression with no
    // top-level "|", even an empty one, passes.
    return groups.front().alternatives && !groups.front().content;
}

}  // namespace

std::string thresholdText(double threshold) { return formatFixed(2, 15, false, threshold); }

std::optional<double> parseThreshold(std::string_view text) {
    std::string typed(text);
    // With this replacement "0.5" and "0,5" read alike.
    std::replace(typed.begin(), typed.end(), '.', ',');
    return tryParseAmount(typed, false);
}

NormalisedThreshold normaliseThreshold(std::string_view text) {
    const std::optional<double> value = parseThreshold(text);
    // An unreadable text shows the default 0,10 and is flagged as invalid.
    return {thresholdText(value.value_or(kDefaultThreshold)), value.has_value()};
}

std::optional<std::string> partnerIdList(std::string_view text) {
    std::string list;
    size_t start = 0;
    // The loop runs to <= so the item after the last separator is read too; empty items, as in
    // "12;;15;", are skipped.
    while (start <= text.size()) {
        size_t end = text.find_first_of(";,", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string item = trimmed(text.substr(start, end - start));
        if (!item.empty()) {
            if (!std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            // Leading zeros would make "012" a different text of the same id.
            const size_t digits = item.find_first_not_of('0');
            // Example: " 12; 015" gives "12,15", and "000" gives "0".
            list += (list.empty() ? "" : ",") + (digits == std::string::npos ? "0" : item.substr(digits));
        }
        start = end + 1;
    }
    return list;
}

AccountPattern revenueExpensePattern(std::string_view prihodi, std::string_view rashodi) {
    // Both expressions are checked before they are joined, so "^6|" is refused even when the other
    // one is empty.
    for (std::string_view expression : {prihodi, rashodi})
        if (hasEmptyAlternative(expression))
            return {std::nullopt, "Regularni izraz \"" + std::string(expression) +
                                      "\" sadrži praznu alternativu i obuhvatio bi sva konta!"};
    std::string pattern;
    for (std::string_view expression : {prihodi, rashodi}) {
        if (trimmed(expression).empty()) continue;
        pattern += (pattern.empty() ? "" : "|") + std::string(expression);
    }
    if (pattern.empty()) return {std::nullopt, "Unesite konta prihoda ili konta rashoda!"};
    return {pattern, {}};
}

}  // namespace tarvo::closing
