/*
 * Builds dBASE III table images in memory and checks DbfTable::parse against them: field
 * descriptors, record values returned as stored bytes, deletion flags, and out-of-range record
 * access. A second test corrupts single header fields and expects a DbfError that names the file
 * and the fault. A third feeds every prefix of a good file and thousands of randomly mutated
 * copies, each of which must either parse or throw DbfError.
 */
#include "util/dbf_reader.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvo {
namespace {

struct FieldSpec {
    std::string name;
    char type;
    unsigned char length;
    unsigned char decimals = 0;
};

// Writes the value little-endian: low byte at at, high byte at at + 1.
void put16(std::string& bytes, size_t at, size_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

// A dBASE III table with these fields and records (each record's values padded to the field lengths).
std::string dbfBytes(const std::vector<FieldSpec>& fields, const std::vector<std::vector<std::string>>& records,
                     const std::string& deletedFlags = {}) {
    // A 32-byte header whose first byte, 0x03, marks a dBASE III file.
    std::string header(32, '\0');
    header[0] = 0x03;
    // The record length starts at 1 for the deletion-flag byte that leads each record. For kKonto
    // it comes to 1 + 7 + 20 + 12 = 40.
    size_t recordLength = 1;
    for (const FieldSpec& field : fields) {
        std::string descriptor(32, '\0');
        // The name is zero-padded in the descriptor; the type goes at byte 11, the length at 16
        // and the decimals at 17.
        descriptor.replace(0, field.name.size(), field.name);
        descriptor[11] = field.type;
        descriptor[16] = static_cast<char>(field.length);
        descriptor[17] = static_cast<char>(field.decimals);
        header += descriptor;
        recordLength += field.length;
    }
    // 0x0D ends the field descriptors.
    header += '\x0D';
    const size_t count = records.size();
    // The record count is 32-bit little-endian at bytes 4 to 7.
    for (size_t i = 0; i < 4; ++i) header[4 + i] = static_cast<char>(count >> (8 * i) & 0xFF);
    // The header length includes the terminator: 32 + 3 * 32 + 1 = 129 for kKonto.
    put16(header, 8, header.size());
    put16(header, 10, recordLength);
    std::string bytes = header;
    for (size_t r = 0; r < records.size(); ++r) {
        // deletedFlags gives one flag per record, such as '*' for deleted. Records beyond its
        // length get a blank.
        bytes += r < deletedFlags.size() ? deletedFlags[r] : ' ';
        for (size_t f = 0; f < fields.size(); ++f) {
            std::string value = records[r][f];
            // resize pads a value with blanks, or cuts it, to the field's length.
            value.resize(fields[f].length, ' ');
            bytes += value;
        }
    }
    // 0x1A ends the file.
    return bytes + '\x1A';
}

const std::vector<FieldSpec> kKonto{{"ID", 'C', 7}, {"NAZ", 'C', 20}, {"IZNOS", 'N', 12, 2}};
// The second row holds high bytes that the reader must return unchanged.
const std::vector<std::vector<std::string>> kRows{
    {"2110", "Kupci u zemlji", "1234.50"}, {"4320", "Tro\x9Akovi \xA6", "-10.00"}, {"1000", "Blagajna", "0"}};

TEST(DbfReader, ReadsFieldsAndRecordsAsStored) {
    // "  *" flags only the third record as deleted.
    const DbfTable table = DbfTable::parse(dbfBytes(kKonto, kRows, "  *"), "konto.dbf");
    ASSERT_EQ(table.fields().size(), 3u);
    EXPECT_EQ(table.fields()[2].name, "IZNOS");
    EXPECT_EQ(table.fields()[2].type, 'N');
    EXPECT_EQ(table.fields()[2].decimals, 2u);
    // Offsets count from the first field, not from the flag byte: ID takes bytes 0 to 6, so NAZ
    // starts at 7.
    EXPECT_EQ(table.fields()[1].offset, 7u);
    // Lookup ignores case and gives -1 for a missing name.
    EXPECT_EQ(table.fieldIndex("naz"), 1);
    EXPECT_EQ(table.fieldIndex("nema"), -1);
    ASSERT_EQ(table.recordCount(), 3u);
    const DbfRecord second = table.record(1);
    EXPECT_FALSE(second.deleted);
    EXPECT_EQ(second.values, (std::vector<std::string>{"4320", "Tro\x9Akovi \xA6", "-10.00"}));
    EXPECT_TRUE(table.record(2).deleted);
    EXPECT_THROW(table.record(3), std::out_of_range);
}

TEST(DbfReader, RefusesFilesThatDoNotMatchTheirHeader) {
    const std::string good = dbfBytes(kKonto, kRows);
    // 129 bytes, matching the value dbfBytes writes at offset 8.
    const size_t headerLength = 32 + 3 * 32 + 1;
    struct Case {
        const char* fault;
        std::string bytes;
        const char* expected;
    };
    std::vector<Case> cases;
    // The good file is 129 + 3 * 40 + 1 = 250 bytes. Cutting 20 leaves too few bytes for the three
    // records.
    cases.push_back({"truncated records", good.substr(0, good.size() - 20), "skraćena"});
    cases.push_back({"too short for a header", good.substr(0, 20), "prekratka"});
    std::string lyingCount = good;
    // A count of 100 would need 4000 bytes of records.
    lyingCount[4] = 100;
    cases.push_back({"more records than bytes", lyingCount, "skraćena"});
    std::string hugeCount = good;
    // All four count bytes set to 0xFF claim 4294967295 records. The expected error is still the
    // truncation one.
    for (int i = 4; i < 8; ++i) hugeCount[i] = '\xFF';
    cases.push_back({"record count near 2^32", hugeCount, "skraćena"});
    std::string lyingHeader = good;
    put16(lyingHeader, 8, 60000);
    cases.push_back({"header longer than the file", lyingHeader, "zaglavlje navodi dužinu"});
    std::string shortHeader = good;
    // 40 is less than the 32 + 32 + 1 bytes that even one field needs.
    put16(shortHeader, 8, 40);
    cases.push_back({"header shorter than one field", shortHeader, "zaglavlje navodi dužinu"});
    std::string noTerminator = good;
    // Byte 128 should hold 0x0D.
    noTerminator[headerLength - 1] = 'X';
    cases.push_back({"descriptors not terminated", noTerminator, "nije završen"});
    std::string wrongLength = good;
    // 30 does not equal the 40 that the fields add up to.
    put16(wrongLength, 10, 30);
    cases.push_back({"record length does not match the fields", wrongLength, "dužina sloga"});
    std::string badType = good;
    // Byte 43 is the first field's type.
    badType[32 + 11] = 'Q';
    cases.push_back({"unknown field type", badType, "nepoznatu vrstu"});
    std::string badName = good;
    // The first byte of the first field's name.
    badName[32] = '\x01';
    cases.push_back({"garbage field name", badName, "naziv"});
    std::string badFlag = good;
    // This is the first record's flag byte. 'Z' is neither blank nor '*', and the message numbers
    // records from 1.
    badFlag[headerLength] = 'Z';
    cases.push_back({"garbage deletion flag", badFlag, "slog broj 1"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        try {
            // A successful return adds a failure. An exception of any type other than DbfError
            // escapes and fails the test.
            DbfTable::parse(c.bytes, "konto.dbf");
            ADD_FAILURE() << "accepted";
        } catch (const DbfError& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find("konto.dbf"), std::string::npos) << text;
            EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        }
    }
}

TEST(DbfReader, MutatedAndCutFilesNeverReadPastTheirEnd) {
    const std::string good = dbfBytes(kKonto, kRows);
    // The bytes are taken by value and moved into parse, and every record is read. Only DbfError
    // is caught.
    auto readAll = [](std::string bytes) {
        try {
            const DbfTable table = DbfTable::parse(std::move(bytes), "fuzz.dbf");
            for (size_t i = 0; i < table.recordCount(); ++i) table.record(i);
        } catch (const DbfError&) {
        }
    };
    // Every prefix, from the empty string to the full 250 bytes.
    for (size_t length = 0; length <= good.size(); ++length) readAll(good.substr(0, length));
    // A fixed seed makes every run try the same mutations.
    std::mt19937 random(26);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        // One to four random bytes are replaced at random positions.
        for (int i = 0; i < changes; ++i) bytes[random() % bytes.size()] = static_cast<char>(random() & 0xFF);
        readAll(bytes);
    }
}

}  // namespace
}  // namespace tarvo
