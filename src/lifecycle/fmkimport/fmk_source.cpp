/*
 * Finds the package's files under folders whose letter case is unknown, and wraps a DBF file so
 * the import reads its live records as converted text, numbers and dates. The constructor checks
 * the required fields up front. It keeps the undeleted records together with their positions in
 * the file, so that `fault` can name the file, the record's number and the field of any malformed
 * value as a DbfError.
 */
#include "lifecycle/fmkimport/fmk_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "util/numbers.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::fmkimport {

namespace fs = std::filesystem;

fs::path findInsensitive(const fs::path& base, const std::vector<std::string>& parts) {
    fs::path path = base;
    for (const std::string& part : parts) {
        std::error_code failed;
        fs::path next = path / part;
        // The folder is scanned only when the name as written is missing and the path so far is a
        // directory. The error codes keep a missing folder from throwing. The first entry matching
        // case-insensitively wins.
        if (!fs::exists(next, failed) && fs::is_directory(path, failed)) {
            const std::string wanted = utf8Lower(part);
            for (const fs::directory_entry& entry : fs::directory_iterator(path, failed)) {
                if (utf8Lower(entry.path().filename().string()) == wanted) {
                    next = entry.path();
                    break;
                }
            }
        }
        // When nothing matches, `next` keeps the part as written, and later parts are appended to
        // that path.
        path = next;
    }
    return path;
}

FmkTable::FmkTable(const fs::path& path, const std::vector<std::string>& required, FmkKodnaStrana kodnaStrana)
    : path_(path), kodnaStrana_(kodnaStrana), table_(DbfTable::read(path)) {
    for (const std::string& field : required)
        if (table_.fieldIndex(field) < 0)
            throw DbfError("Tabela \"" + path.string() + "\" nema polje \"" + utf8Upper(field) + "\".");
    // `numbers_` runs parallel to `records_` and holds 1-based file positions, deleted records
    // included. If record 1 is deleted, the first kept record reports number 2.
    for (size_t i = 0; i < table_.recordCount(); ++i) {
        DbfRecord record = table_.record(i);
        if (record.deleted) continue;
        records_.push_back(std::move(record));
        numbers_.push_back(i + 1);
    }
}

// A field missing from the table turns -1 into a huge index, so `record.values.at` and
// `fields().at` throw std::out_of_range instead of reading.
size_t FmkTable::index(std::string_view field) const { return static_cast<size_t>(table_.fieldIndex(field)); }

void FmkTable::fault(const DbfRecord& record, std::string_view field, const std::string& what) const {
    // The position comes from the record's address within `records_`. Only a reference obtained
    // from `records()` yields its real number; any other record reports 0.
    const size_t position = static_cast<size_t>(&record - records_.data());
    const size_t number = position < numbers_.size() ? numbers_[position] : 0;
    throw DbfError("Tabela \"" + path_.string() + "\", slog " + std::to_string(number) + ", polje \"" +
                   utf8Upper(field) + "\": " + what);
}

const std::string& FmkTable::raw(const DbfRecord& record, std::string_view field) const {
    return record.values.at(index(field));
}

size_t FmkTable::width(std::string_view field) const { return table_.fields().at(index(field)).length; }

std::string FmkTable::text(const DbfRecord& record, std::string_view field) const {
    return trimmed(fmkTextToUtf8(raw(record, field), kodnaStrana_));
}

double FmkTable::number(const DbfRecord& record, std::string_view field) const {
    const std::string value = trimmed(raw(record, field));
    if (value.empty() || std::all_of(value.begin(), value.end(), [](char c) { return c == '*'; })) return 0;
    const std::optional<double> parsed =
        value.find(',') == std::string::npos ? tryParseAmount(value, true) : std::nullopt;
    // `fault` never returns, so `*parsed` is reached only with a finite parsed value.
    if (!parsed || !std::isfinite(*parsed)) fault(record, field, "\"" + value + "\" nije broj.");
    return *parsed;
}

long long FmkTable::integer(const DbfRecord& record, std::string_view field) const {
    const double value = number(record, field);
    // 12.0 gives 12 and 12.5 faults. Magnitudes above 1e15 are refused, so the cast fits in long
    // long and the double still holds every whole number exactly.
    if (value != std::floor(value) || std::fabs(value) > 1e15) fault(record, field, "nije cijeli broj.");
    return static_cast<long long>(value);
}

std::optional<Date> FmkTable::date(const DbfRecord& record, std::string_view field) const {
    const std::string value = trimmed(raw(record, field));
    if (value.empty()) return std::nullopt;
    int y = 0, m = 0, d = 0;
    // Only the 8-digit YYYYMMDD form is accepted; "20120315" becomes 2012-03-15.
    const bool digits = value.size() == 8 && std::all_of(value.begin(), value.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (digits) {
        std::from_chars(value.data(), value.data() + 4, y);
        std::from_chars(value.data() + 4, value.data() + 6, m);
        std::from_chars(value.data() + 6, value.data() + 8, d);
    }
    const Date date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                    std::chrono::day(static_cast<unsigned>(d))};
    // "20120230" fails `date.ok()`, and "00000000" fails the year check. The unchecked date is
    // built first but is never returned, because `fault` throws.
    if (!digits || y < 1000 || !date.ok()) fault(record, field, "\"" + value + "\" nije datum.");
    return date;
}

}  // namespace tarvo::fmkimport
