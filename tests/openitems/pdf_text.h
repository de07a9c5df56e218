#pragma once
// The cash orders and journals read back from the text pdftotext gives of a cash document.
#include <ostream>
#include <string>
#include <vector>

namespace tarvo::test {

struct ReadOrder {
    std::string date;       // beside "Datum:"
    std::string direction;  // "NAPLATITE" or "ISPLATITE"
    std::string number;     // beside "Broj:"
    std::vector<std::string> amounts;
    std::string total;
    bool operator==(const ReadOrder&) const = default;
};

struct ReadJournal {
    std::string title;  // what follows "DNEVNIK BLAGAJNE broj:", blanks collapsed
    std::vector<std::string> rowAmounts;  // the last amount of each row (the running balance of a month)
    std::vector<std::string> summary;     // "label=amount[/amount]" for each summary row
    bool operator==(const ReadJournal&) const = default;
};

void PrintTo(const ReadOrder& order, std::ostream* out);
void PrintTo(const ReadJournal& journal, std::ostream* out);

struct ReadDocument {
    std::vector<ReadOrder> orders;
    std::vector<ReadJournal> journals;
};

// Reads the layout text (pdftotext -layout) of a cash document.
ReadDocument readCashDocument(const std::string& text);

}  // namespace tarvo::test
