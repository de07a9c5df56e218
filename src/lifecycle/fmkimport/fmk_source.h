#pragma once
// Reading the other package's DBF tables: where they lie and what their fields hold.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lifecycle/fmkimport/fmk_text.h"
#include "util/dates.h"
#include "util/dbf_reader.h"

namespace tarvo::fmkimport {

// `base` followed by the parts, each part matched case-insensitively when it is not there as written (the
// package's folders and files arrive in any case). Parts not found are kept as written.
std::filesystem::path findInsensitive(const std::filesystem::path& base, const std::vector<std::string>& parts);

// A table of the package opened for import: every field the import needs is there, and its values read as
// the field's kind says. Faults of a value name the record and the field (DbfError), so that the table is
// refused before anything is written.
class FmkTable {
public:
    // Throws DbfError when the file cannot be read or lacks one of `required`.
    FmkTable(const std::filesystem::path& path, const std::vector<std::string>& required, FmkKodnaStrana kodnaStrana);

    const std::filesystem::path& path() const { return path_; }
    // Records not marked deleted, in the file's order.
    const std::vector<DbfRecord>& records() const { return records_; }

    // The bytes as stored.
    const std::string& raw(const DbfRecord& record, std::string_view field) const;
    // The field's width in the file (values come with trailing blanks removed).
    size_t width(std::string_view field) const;
    // The text converted to UTF-8, blanks trimmed.
    std::string text(const DbfRecord& record, std::string_view field) const;
    // Bytes of this table converted to UTF-8.
    std::string convert(std::string_view raw) const { return fmkTextToUtf8(raw, kodnaStrana_); }
    // A number; blank or "*"-filled is 0.
    double number(const DbfRecord& record, std::string_view field) const;
    long long integer(const DbfRecord& record, std::string_view field) const;
    // A date; blank is none.
    std::optional<Date> date(const DbfRecord& record, std::string_view field) const;

    // Throws DbfError naming the file, the record's number in it and the field.
    [[noreturn]] void fault(const DbfRecord& record, std::string_view field, const std::string& what) const;

private:
    size_t index(std::string_view field) const;

    std::filesystem::path path_;
    FmkKodnaStrana kodnaStrana_;
    DbfTable table_;
    std::vector<DbfRecord> records_;
    std::vector<size_t> numbers_;  // the record number in the file, for messages
};

}  // namespace tarvo::fmkimport
