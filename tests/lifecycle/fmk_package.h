#pragma once
// A small package of the other program's DBF tables, written by python3-dbf for the import tests: one
// company's chart of accounts, partners, voucher types, articles, company name and vouchers with lines,
// Bosnian letters in code page 852. The books it holds are known line by line.
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {

struct FmkDbfTable {
    std::string path;    // relative to the package's folder
    std::string fields;  // "ID C(7); NAZ C(57)"
    std::vector<std::vector<std::string>> records;
    std::string codepage = "cp852";
};

// One posting line as the books must show it after the import.
struct FmkLine {
    std::string idvn, brnal, rbr, brdok, opis, idkonto, idpartner, dp, iznos, datdok;
};

// Where the package keeps one company's tables: its number, the year's subfolder ("" for the current
// year) and whether the code tables are shared (SIF) or the company's own (SIF + n).
struct FmkLayout {
    int company = 1;
    std::string year;
    bool sharedCodeTables = false;
};

struct FmkPackage {
    static constexpr const char* kCompanyName = "Trgovina Đurđević d.o.o.";
    using Layout = FmkLayout;
    // The company name's pieces lie in the file deliberately out of `rbr` order.
    std::vector<FmkDbfTable> tables(const Layout& layout) const;
    const std::vector<FmkLine>& lines() const;
    // Writes the tables below `folder`; the tables' file names vary in case.
    void write(const std::filesystem::path& folder, const Layout& layout = {}) const;
};

// Writes tables with python3-dbf; a failure is a test failure.
void writeDbfTables(const std::filesystem::path& folder, const std::vector<FmkDbfTable>& tables);

}  // namespace tarvo::test
