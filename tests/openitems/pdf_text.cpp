/*
 * Turns the layout text of a cash document back into comparable values. Each "NALOG BLAGAJNI" head
 * starts an order whose date, direction, number, row amounts and total are picked from the lines
 * that follow. Each "DNEVNIK BLAGAJNE broj:" head starts or continues a journal whose row amounts
 * and summary rows are collected. Blanks are collapsed first, and PrintTo gives gtest readable
 * values on failure.
 */
#include "pdf_text.h"

#include <regex>
#include <sstream>

namespace tarvo::test {
namespace {

// Splits on whitespace and rejoins with single blanks, so leading and trailing blanks go.
std::string collapsed(const std::string& text) {
    std::istringstream words(text);
    std::string word, out;
    while (words >> word) out += (out.empty() ? "" : " ") + word;
    return out;
}

// A row starts with a number and ends in a dot-decimal amount with two places; the last amount is
// captured.
const std::regex kRow(R"(^\s*\d+\s+\S.*\s(-?\d+\.\d\d)\s*$)");
// A summary label followed by one amount and an optional second one.
const std::regex kSummary(
    R"(^\s*(Promet blagajne|Saldo od \S+|Saldo prethodne god\.|Ukupni promet|Odbija se izdatak)\s+(-?\d+\.\d\d)(?:\s+(-?\d+\.\d\d))?)");

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : ", ") + text;
    return out;
}

}  // namespace

void PrintTo(const ReadOrder& o, std::ostream* out) {
    *out << "{" << o.date << " " << o.direction << " " << o.number << " [" << joined(o.amounts) << "] " << o.total
         << "}";
}

void PrintTo(const ReadJournal& j, std::ostream* out) {
    *out << "{" << j.title << " [" << joined(j.rowAmounts) << "] [" << joined(j.summary) << "]}";
}

ReadDocument readCashDocument(const std::string& text) {
    ReadDocument document;
    std::istringstream lines(text);
    std::string line;
    // Decides which kind of line is read next; heads switch it, Ukupno KM: and the end of the text
    // close it.
    enum class Part { None, OrderHead, OrderRows, Journal } part = Part::None;
    bool numberNext = false, dateNext = false;
    while (std::getline(lines, line)) {
        if (line.find("NALOG BLAGAJNI") != std::string::npos) {
            document.orders.emplace_back();
            part = Part::OrderHead;
            dateNext = true;
            continue;
        }
        if (line.find("DNEVNIK BLAGAJNE broj:") != std::string::npos) {
            const std::string title = collapsed(line.substr(line.find(':') + 1));
            // The head repeats on a new page: the same journal goes on.
            const bool continued = !document.journals.empty() && document.journals.back().title == title &&
                                   document.journals.back().summary.empty();
            // A repeated head with the same title, before any summary row, continues the last
            // journal.
            if (!continued) document.journals.push_back({title, {}, {}});
            part = Part::Journal;
            continue;
        }
        const std::string words = collapsed(line);
        if (words.empty()) continue;
        std::smatch match;
        if (part == Part::OrderHead) {
            ReadOrder& order = document.orders.back();
            if (dateNext) {
                order.date = words;
                dateNext = false;
            } else if (words.rfind("NAPLATITE", 0) == 0 || words.rfind("ISPLATITE", 0) == 0) {
                // Both words are nine letters, so only the direction word is kept.
                order.direction = words.substr(0, 9);
                numberNext = true;
            } else if (numberNext) {
                order.number = words;
                numberNext = false;
            } else if (words.rfind("SADRŽAJ", 0) == 0) {
                part = Part::OrderRows;
            }
        } else if (part == Part::OrderRows) {
            ReadOrder& order = document.orders.back();
            // rfind(..., 0) == 0 tests for a prefix; the ten characters of "Ukupno KM:" are cut
            // off.
            if (words.rfind("Ukupno KM:", 0) == 0) {
                order.total = collapsed(words.substr(10));
                part = Part::None;
            } else if (std::regex_search(line, match, kRow)) {
                order.amounts.push_back(match[1]);
            }
        } else if (part == Part::Journal) {
            ReadJournal& journal = document.journals.back();
            if (std::regex_search(line, match, kSummary)) {
                std::string entry = collapsed(match[1].str()) + "=" + match[2].str();
                // For example "Saldo od 01.03.24 100.00 50.00" gives "Saldo od
                // 01.03.24=100.00/50.00".
                if (match[3].matched) entry += "/" + match[3].str();
                journal.summary.push_back(entry);
            } else if (journal.summary.empty() && std::regex_search(line, match, kRow)) {
                journal.rowAmounts.push_back(match[1]);
            }
        }
    }
    return document;
}

}  // namespace tarvo::test
