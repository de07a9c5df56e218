/*
 * Reads a whole xBase file into memory and validates it before any record is given out. parse
 * takes the record count and the header and record lengths from the 32-byte header, walks the
 * 32-byte field descriptors up to the 0x0D terminator giving each field its offset, and checks
 * that the record length equals the fields plus one deletion-flag byte, that the file holds every
 * counted record and that each record starts with ' ' or '*'. record then slices field values from
 * the kept bytes.
 */
#include "util/dbf_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace tarvo {

namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kDescriptorSize = 32;
constexpr char kHeaderEnd = 0x0D;
constexpr std::string_view kFieldTypes = "CNFLDM";

// The cast through unsigned char keeps bytes above 0x7F from being sign-extended.
size_t byteAt(const std::string& bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }
size_t le16(const std::string& bytes, size_t at) { return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8; }
// 64 bits, so the count times a 16-bit record length cannot overflow.
uint64_t le32(const std::string& bytes, size_t at) {
    return static_cast<uint64_t>(le16(bytes, at)) | static_cast<uint64_t>(le16(bytes, at + 2)) << 16;
}

[[noreturn]] void fail(const std::string& name, const std::string& fault) {
    throw DbfError("Datoteka \"" + name + "\" nije ispravna DBF tabela: " + fault);
}

bool validName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

}  // namespace

DbfTable DbfTable::read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DbfError("Datoteka \"" + path.string() + "\" se ne može otvoriti.");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(std::move(bytes), path.string());
}

DbfTable DbfTable::parse(std::string bytes, const std::string& name) {
    DbfTable table;
    table.name_ = name;
    // At least the 32-byte header and one more byte.
    if (bytes.size() < kHeaderSize + 1) fail(name, "prekratka je i za zaglavlje.");
    // Record count at 4, header length at 8, record length at 10, all little-endian.
    const uint64_t count = le32(bytes, 4);
    table.headerLength_ = le16(bytes, 8);
    table.recordLength_ = le16(bytes, 10);
    // The header must leave room for one descriptor and the terminator and must lie within the
    // file, which keeps the descriptor loop in bounds.
    if (table.headerLength_ < kHeaderSize + kDescriptorSize + 1 || table.headerLength_ > bytes.size())
        fail(name, "zaglavlje navodi dužinu " + std::to_string(table.headerLength_) + " bajtova, a datoteka ima " +
                       std::to_string(bytes.size()) + ".");

    size_t offset = 0;
    size_t at = kHeaderSize;
    // Stops at the terminator or where no whole descriptor fits before the header's end.
    for (; at + kDescriptorSize <= table.headerLength_ && bytes[at] != kHeaderEnd; at += kDescriptorSize) {
        DbfField field;
        // The name is the first 11 bytes, cut at the first NUL; type at 11, length at 16, decimals
        // at 17.
        const std::string_view raw(bytes.data() + at, 11);
        field.name = std::string(raw.substr(0, std::min(raw.find('\0'), raw.size())));
        field.type = bytes[at + 11];
        field.length = byteAt(bytes, at + 16);
        field.decimals = byteAt(bytes, at + 17);
        if (!validName(field.name)) fail(name, "polje broj " + std::to_string(table.fields_.size() + 1) + " nema ispravan naziv.");
        if (kFieldTypes.find(field.type) == std::string_view::npos || field.length == 0)
            fail(name, "polje \"" + field.name + "\" ima nepoznatu vrstu ili dužinu 0.");
        // Fields are packed in descriptor order; offsets leave out the deletion flag.
        field.offset = offset;
        offset += field.length;
        table.fields_.push_back(std::move(field));
    }
    // at >= headerLength_ means no terminator was met inside the header.
    if (at >= table.headerLength_ || bytes[at] != kHeaderEnd || table.fields_.empty())
        fail(name, "opis polja u zaglavlju nije završen kako treba.");
    // Fields of lengths 10 and 8 give offset 18, so the record length must be 19.
    if (offset + 1 != table.recordLength_)
        fail(name, "dužina sloga u zaglavlju je " + std::to_string(table.recordLength_) + ", a polja zauzimaju " +
                       std::to_string(offset + 1) + " bajtova.");
    const uint64_t needed = table.headerLength_ + count * table.recordLength_;
    if (needed > bytes.size())
        fail(name, "zaglavlje navodi " + std::to_string(count) + " slogova, a datoteka je skraćena (" +
                       std::to_string(bytes.size()) + " od " + std::to_string(needed) + " bajtova).");
    table.recordCount_ = static_cast<size_t>(count);
    for (size_t i = 0; i < table.recordCount_; ++i) {
        // Every flag is checked here, before the table is returned.
        const char flag = bytes[table.headerLength_ + i * table.recordLength_];
        if (flag != ' ' && flag != '*') fail(name, "slog broj " + std::to_string(i + 1) + " je oštećen.");
    }
    // The bytes are moved in only once every check has passed.
    table.bytes_ = std::move(bytes);
    return table;
}

DbfRecord DbfTable::record(size_t index) const {
    if (index >= recordCount_) throw std::out_of_range("DBF slog " + std::to_string(index + 1) + " ne postoji.");
    const size_t start = headerLength_ + index * recordLength_;
    DbfRecord record;
    record.deleted = bytes_[start] == '*';
    for (const DbfField& field : fields_) {
        std::string_view value(bytes_.data() + start + 1 + field.offset, field.length);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\0')) value.remove_suffix(1);
        record.values.emplace_back(value);
    }
    return record;
}

int DbfTable::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        const std::string& candidate = fields_[i].name;
        // ASCII case-insensitive through toupper; the first match wins.
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tarvo
