#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// A DBF file that cannot be read as it claims to be; the text names the file and the fault.
class DbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DbfField {
    std::string name;
    char type = 'C';  // C, N, F, L, D, M
    size_t length = 0;
    size_t decimals = 0;
    size_t offset = 0;  // within the record, after the deletion flag
};

struct DbfRecord {
    bool deleted = false;
    // Each field's bytes as stored, trailing blanks and NULs removed; code pages are the caller's business.
    std::vector<std::string> values;
};

// An xBase table, read whole and checked against its own header before any record is given out: a file
// shorter than its header says, a header that lies about its length or its fields, or a record length
// that does not match the fields is refused with DbfError. Read-only.
class DbfTable {
public:
    static DbfTable read(const std::filesystem::path& path);
    // `name` is what messages call the file.
    static DbfTable parse(std::string bytes, const std::string& name);

    const std::vector<DbfField>& fields() const { return fields_; }
    size_t recordCount() const { return recordCount_; }
    // Throws std::out_of_range for an index past the last record.
    DbfRecord record(size_t index) const;
    // The index of a field by name, case-insensitive; -1 when there is none.
    int fieldIndex(std::string_view name) const;

private:
    std::string name_;
    std::string bytes_;
    std::vector<DbfField> fields_;
    size_t recordCount_ = 0;
    size_t headerLength_ = 0;
    size_t recordLength_ = 0;
};

}  // namespace tarvo
