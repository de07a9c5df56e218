/*
 * Turns a bank's CSV export into one BankStatement. readCsvStatement drops a byte order mark and
 * picks the separator from the first line. records then splits the text into Records, each with
 * the line it starts on. Each field of kFields is resolved to a column of the title row, by
 * position or by title. Every later row is then read through csvAmount and csvDate.
 * CsvMapping::parse builds the mapping from a "field=column" text beforehand, and every fault ends
 * in StatementFormatError through fail, so no half-read statement is returned.
 */
#include "autopost/bank/csv_statement_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "util/amount_check.h"
#include "util/amounts.h"
#include "util/numbers.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::bank {
namespace {

// The only field names a mapping may use, and the titles looked for when the mapping names no
// column; readCsvStatement resolves them in this order.
constexpr std::array<std::string_view, 9> kFields{"datum", "iznos", "duguje", "potrazuje", "naziv",
                                                  "racun", "opis",  "referenca", "izvod"};

struct Record {
    // The 1-based line on which the record begins; a quoted field spanning lines does not change
    // it, so errors point at the record's first line.
    int line;  // where the record starts
    std::vector<std::string> fields;
};

// Every reading error goes through here, so each message names its row in the same wording.
[[noreturn]] void fail(int line, const std::string& problem) {
    throw StatementFormatError("Izvod nije ispravan (red " + std::to_string(line) + "): " + problem + ".");
}

// Counts each candidate in the title line and keeps the most frequent; on a tie the earlier
// candidate in the list wins, and a line with none of them gives ';'. Example: "Datum;Iznos,Opis"
// has one ';' and one ',' and so gives ';'.
char separatorOf(std::string_view firstLine) {
    char best = ';';
    std::size_t most = 0;
    for (char candidate : {';', ',', '\t'}) {
        const auto count = static_cast<std::size_t>(std::count(firstLine.begin(), firstLine.end(), candidate));
        if (count > most) {
            most = count;
            best = candidate;
        }
    }
    return best;
}

// A state machine over the whole text: quoted means inside quotes, fieldStarted means the field
// already has content so a later quote is plain text, any means the current record has seen a
// separator or content. A doubled quote inside quotes yields one quote, and carriage returns
// outside quotes are dropped.
std::vector<Record> records(std::string_view content, char separator) {
    std::vector<Record> rows;
    Record current{1, {}};
    std::string field;
    bool quoted = false, fieldStarted = false, any = false;
    int line = 1;
    auto endField = [&] {
        current.fields.push_back(field);
        field.clear();
        fieldStarted = false;
    };
    auto endRecord = [&] {
        endField();
        // A record holding one blank field is an empty line and is skipped; a line of separators
        // alone has several fields and is kept.
        const bool blank = current.fields.size() == 1 && trimmed(current.fields[0]).empty();
        if (!blank) rows.push_back(std::move(current));
        // The next record starts on the following line, because the ++line after endRecord runs
        // only later.
        current = Record{line + 1, {}};
        any = false;
    };
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (quoted) {
            if (c == '"' && i + 1 < content.size() && content[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Newlines inside quotes stay in the field but still advance the count, so later
                // records keep their true line numbers.
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = fieldStarted = any = true;
        } else if (c == separator) {
            endField();
            any = true;
        } else if (c == '\n') {
            endRecord();
            ++line;
        } else if (c != '\r') {
            field += c;
            fieldStarted = any = true;
        }
    }
    // An unclosed quote is reported at the record where it began.
    if (quoted) fail(current.line, "navodnici nisu zatvoreni");
    // The last record needs no trailing newline; a file ending in a newline has nothing left here
    // and adds no empty record.
    if (any || !field.empty()) endRecord();
    return rows;
}

// Empty text is not digits, so an empty whole or fraction part is refused by the callers.
bool digitsOnly(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "1.234,56" or "1234,56" with a decimal comma, "1234.56" with a decimal dot; nothing for anything else.
std::optional<double> csvAmount(std::string_view raw, char decimal) {
    // An empty cell counts as zero, which lets a row leave one of duguje and potrazuje blank; a
    // field without a column also arrives here as empty text.
    std::string text = trimmed(raw);
    if (text.empty()) return 0.0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    // Only the first decimal separator splits; a second one lands in the fraction and fails
    // digitsOnly.
    const std::size_t point = text.find(decimal);
    std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (point != std::string::npos && !digitsOnly(fraction)) return std::nullopt;
    const char thousands = decimal == ',' ? '.' : ',';
    // Example with decimal ',': "1.234,56" splits into "1" and "234", joins to "1234" and gives
    // 1234.56; "12.34,5" is refused because "34" is not three digits, and so is "1234.56", whose
    // first group has four digits.
    if (whole.find(thousands) != std::string::npos) {
        // Thousands separators only between groups of three digits.
        std::string joined;
        std::size_t start = 0;
        for (std::size_t group = 0;; ++group) {
            const std::size_t end = whole.find(thousands, start);
            const std::string part = whole.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!digitsOnly(part) || (group == 0 ? part.size() > 3 : part.size() != 3)) return std::nullopt;
            joined += part;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        whole = joined;
    }
    if (!digitsOnly(whole)) return std::nullopt;
    // The parts are rejoined with a dot, so stod sees one form whatever the file's decimal
    // separator.
    const double value = std::stod(whole + (fraction.empty() ? "" : "." + fraction));
    // A third decimal would be rounded away unseen: such an amount is refused, not altered.
    if (hasMoreDecimals(value, 2)) return std::nullopt;
    return roundTo(negative ? -value : value, 2);
}

// ISO dates are tried first; any other form is left to parseDate.
std::optional<Date> csvDate(std::string_view raw) {
    const std::string text = trimmed(raw);
    if (std::optional<Date> iso = parseIsoDate(text)) return iso;
    return parseDate(text);
}

}  // namespace

// Pairs are split on commas and each pair on its first '='; empty pairs as in "a=b,,c=d" are
// skipped. The field name is lowercased, the column kept as written, and a field named twice keeps
// its last column. "decimale" names no column but sets the decimal separator.
CsvMapping CsvMapping::parse(std::string_view text) {
    CsvMapping mapping;
    std::string_view rest = text;
    while (!trimmed(rest).empty()) {
        const std::size_t comma = rest.find(',');
        const std::string pair = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos)
            throw StatementFormatError("Neispravno mapiranje kolona: \"" + pair + "\" (očekuje se polje=kolona).");
        const std::string field = utf8Lower(trimmed(pair.substr(0, equals)));
        const std::string column = trimmed(pair.substr(equals + 1));
        if (field == "decimale") {
            if (column != "," && column != ".")
                throw StatementFormatError("Decimalni znak mora biti \",\" ili \".\".");
            mapping.decimalSeparator = column[0];
            continue;
        }
        if (std::find(kFields.begin(), kFields.end(), field) == kFields.end())
            throw StatementFormatError("Nepoznato polje u mapiranju kolona: \"" + field + "\".");
        if (column.empty()) throw StatementFormatError("Za polje " + field + " nije navedena kolona.");
        mapping.columns[field] = column;
    }
    return mapping;
}

BankStatement readCsvStatement(std::string_view content, const CsvStatementOptions& options) {
    // A UTF-8 byte order mark is removed so it does not become part of the first title.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    // Only the title line decides the separator; without a newline the whole content is that line.
    const char separator = separatorOf(content.substr(0, content.find('\n')));
    const std::vector<Record> rows = records(content, separator);
    if (rows.empty()) throw StatementFormatError("Datoteka je prazna.");
    const Record& titles = rows.front();
    // With no decimal separator given, a file separated by ',' reads amounts with a decimal dot
    // and every other file with a decimal comma.
    const char decimal = options.mapping.decimalSeparator ? options.mapping.decimalSeparator
                                                          : (separator == ',' ? '.' : ',');

    // Field -> column index; a field missing from the mapping is looked for under its own name.
    std::map<std::string, std::size_t> index;
    for (std::string_view fieldView : kFields) {
        const std::string field(fieldView);
        const auto given = options.mapping.columns.find(field);
        const std::string wanted = given != options.mapping.columns.end() ? given->second : field;
        // A mapped column of digits alone is a 1-based position checked against the title row's
        // width, so "3" gives index 2; unmapped fields are always searched by title.
        if (given != options.mapping.columns.end() && digitsOnly(wanted)) {
            const std::size_t position = std::stoul(wanted);
            if (position < 1 || position > titles.fields.size())
                fail(titles.line, "kolona " + wanted + " za polje " + field + " ne postoji (ima ih " +
                                      std::to_string(titles.fields.size()) + ")");
            index[field] = position - 1;
            continue;
        }
        // Titles match without case or surrounding spaces; with two equal titles the later column
        // wins, since the loop does not stop.
        for (std::size_t i = 0; i < titles.fields.size(); ++i)
            if (utf8Lower(trimmed(titles.fields[i])) == utf8Lower(wanted)) index[field] = i;
        // Only a column the mapping names must exist; an unmapped field whose title is absent is
        // just left out of index and reads as empty.
        if (given != options.mapping.columns.end() && !index.count(field))
            fail(titles.line, "nema kolone \"" + wanted + "\" za polje " + field);
    }
    if (!index.count("datum")) fail(titles.line, "nema kolone s datumom (polje datum)");
    if (!index.count("iznos") && !index.count("duguje") && !index.count("potrazuje"))
        fail(titles.line, "nema kolone s iznosom (polje iznos, duguje ili potrazuje)");

    BankStatement statement;
    statement.broj = trimmed(options.broj);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Record& row = rows[r];
        // A field without a column reads as empty, and a row shorter than the needed column fails
        // instead of reading past its end.
        auto value = [&](const std::string& field) -> std::string {
            const auto column = index.find(field);
            if (column == index.end()) return {};
            if (column->second >= row.fields.size())
                fail(row.line, "red ima " + std::to_string(row.fields.size()) + " kolona, nedostaje kolona " +
                                   std::to_string(column->second + 1) + " (" + field + ")");
            return trimmed(row.fields[column->second]);
        };
        auto amount = [&](const std::string& field) {
            const std::string text = value(field);
            const std::optional<double> parsed = csvAmount(text, decimal);
            if (!parsed) fail(row.line, "neispravan iznos \"" + text + "\" u koloni " + field);
            return *parsed;
        };
        StatementTransaction t;
        const std::string datum = value("datum");
        const std::optional<Date> date = csvDate(datum);
        if (!date) fail(row.line, "neispravan datum \"" + datum + "\"");
        t.datum = *date;
        // An iznos column takes precedence over duguje and potrazuje: zero or positive goes to
        // duguje, negative to potrazuje as its magnitude. Example: "-15,00" gives potrazuje 15.00.
        if (index.count("iznos")) {
            const double signedAmount = amount("iznos");
            (signedAmount >= 0 ? t.duguje : t.potrazuje) = std::abs(signedAmount);
        } else {
            t.duguje = amount("duguje");
            t.potrazuje = amount("potrazuje");
            // In separate columns a sign is refused, since the column already gives the direction.
            if (amountSign(t.duguje) < 0 || amountSign(t.potrazuje) < 0)
                fail(row.line, "uplata i isplata ne mogu biti negativne");
        }
        if (isZeroAmount(t.duguje) && isZeroAmount(t.potrazuje)) fail(row.line, "stavka nema iznosa");
        t.naziv = value("naziv");
        t.racun = value("racun");
        t.opis = value("opis");
        t.referenca = value("referenca");
        // The number comes from options when given, otherwise from the first row that has one;
        // with options.broj given, differing numbers in the column are not checked.
        if (const std::string number = value("izvod"); !number.empty()) {
            if (statement.broj.empty()) statement.broj = number;
            else if (number != statement.broj && options.broj.empty())
                fail(row.line, "datoteka sadrži više izvoda (" + statement.broj + ", " + number + ")");
        }
        statement.transakcije.push_back(std::move(t));
    }
    if (statement.transakcije.empty()) fail(titles.line, "datoteka nema nijedne stavke");
    if (statement.broj.empty())
        throw StatementFormatError("Broj izvoda nije naveden: ni datoteka ni uvoz ga ne daju.");
    // The number must be one word of at most 15 characters as utf8Length counts them, with no
    // space, '#' or ','.
    if (statement.broj.find_first_of(" #,") != std::string::npos || utf8Length(statement.broj) > 15)
        throw StatementFormatError("Broj izvoda \"" + statement.broj + "\" mora biti jedna riječ do 15 znakova.");
    return statement;
}

}  // namespace tarvo::bank
