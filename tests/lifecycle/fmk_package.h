#pragma once
// A small package of the other program's DBF tables, written by python3-dbf for the import tests: one
// company's chart of accounts, partners, voucher types, articles, company name and vouchers with lines,
// Bosnian letters in code page 852. The books it holds are known line by line.
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {

struct FmkTableSpec {
    std::string path;    // relative to the package's folder
    std::string fields;  // "ID C(7); NAZ C(57)"
    std::vector<std::vector<std::string>> records;
    std::string codepage = "cp852";
};

// One posting line as the books must show it after the import.
struct FmkLine {
    std::string idvn, brnal, rbr, brdok, opis, idkonto, idpartner, dp, iznos, datdok;
};

struct FmkPackage {
    static constexpr const char* kCompanyName = "Trgovina Đurđević d.o.o.";
    // The company name's pieces in the file, deliberately not in `rbr` order.
    std::vector<FmkTableSpec> tables() const;
    const std::vector<FmkLine>& lines() const;
    // Writes the tables below `folder` (company 1, current year); the tables' file names vary in case.
    void write(const std::filesystem::path& folder) const;
};

// Writes tables with python3-dbf; a failure is a test failure.
void writeDbfTables(const std::filesystem::path& folder, const std::vector<FmkTableSpec>& tables);

}  // namespace tarvo::test
