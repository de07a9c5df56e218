/*
 * Builds an FMK DBF test package in memory and hands it to an external Python script that writes
 * the DBF files. tables() lists the code tables, the parameters and the voucher headers, derives
 * the suban table's records from kLines, and then rewrites every path for the given layout.
 * write() passes that result to writeDbfTables, which serializes the tables to a JSON file in the
 * target folder, runs the script on it and deletes the file. lines() returns the same kLines, so
 * tests compare imported postings against the very rows that were written.
 */
#include "fmk_package.h"

#include <gtest/gtest.h>

#include <fstream>

#include "util/process.h"

namespace tarvo::test {

namespace {

// Quotes text as a JSON string literal. Only double quotes and backslashes are escaped, and UTF-8
// letters pass through byte for byte. Example: Faktura "Šećer" C:\tmp becomes "Faktura \"Šećer\"
// C:\\tmp".
std::string json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Each line is in FmkLine field order: idvn, brnal, rbr, brdok, opis, idkonto, idpartner, dp,
// iznos, datdok. Every voucher balances to the totals in NALOG.DBF: 1500.00 against 1500.00,
// 300.25 against 300.25, and 200.10 against 100.05 + 100.05. One description carries quotes, a
// backslash and an apostrophe, and the last line has an empty date.
const std::vector<FmkLine> kLines = {
    {"10", "0001", "1", "IZ-1", "Uplata kupca Đurđević", "1000", "", "1", "1500.00", "20120115"},
    {"10", "0001", "2", "IZ-1", "Uplata kupca Đurđević", "2110", "P001", "2", "1500.00", "20120115"},
    {"20", "0001", "1", "UF-7", "Faktura \"Šećer\" C:\\tmp 'ž'", "6500", "", "1", "300.25", "20120203"},
    {"20", "0001", "2", "UF-7", "Faktura \"Šećer\" C:\\tmp 'ž'", "4320", "P002", "2", "300.25", "20120203"},
    {"10", "0002", "1", "IZ-2", "Naplata", "1000", "", "1", "200.10", "20120310"},
    {"10", "0002", "2", "IZ-2", "Naplata Ćorić", "2110", "P002", "2", "100.05", "20120310"},
    {"10", "0002", "3", "IZ-2", "Naplata", "2110", "P001", "2", "100.05", ""},
};

}  // namespace

// Paths start with the placeholder folders SIF1, FIN/11 and FIN/KUM1 and are rewritten for the
// layout at the end. Records are positional strings in the order of the fields spec, with "" for
// an empty value.
std::vector<FmkDbfTable> FmkPackage::tables(const Layout& layout) const {
    std::vector<FmkDbfTable> tables = {
        {"SIF1/KONTO.DBF",
         "ID C(7); NAZ C(57)",
         {{"1000", "Žiro-račun"}, {"2110", "Kupci u zemlji"}, {"4320", "Dobavljači"}, {"6500", "Prihodi od prodaje"}}},
        {"SIF1/partn.dbf",
         "ID C(6); NAZ C(25); PTT C(5); MJESTO C(16); ADRESA C(24); TELEFON C(12); FAX C(12); ZIROR C(22)",
         {{"P001", "Đurđević d.o.o.", "71000", "Sarajevo", "Čekaluša 5", "033/111-222", "", "1610000012345678"},
          {"P002", "Šećerana \"Ćorić\" \\ Žepče", "72230", "Žepče", "Ulica 1", "", "032/222", ""}}},
        {"SIF1/TNAL.DBF", "ID C(2); NAZ C(29)", {{"10", "Izvodi banke"}, {"20", "Ulazne fakture - dobavljači"}}},
        {"SIF1/ROBA.DBF",
         "ID C(10); NAZ C(40); JMJ C(3); VPC N(12,2); MPC N(12,2); IDTARIFA C(6)",
         {{"A1", "Čokolada", "kom", "1.50", "2.00", "N0"}, {"A2", "Šećer", "kg", "", "1.80", "PDV17"}}},
        {"FIN/11/PARAMS.DBF",
         "FH C(1); FSEC C(1); FVAR C(2); RBR C(1); FV C(9)",
         {{"1", "1", "fn", "3", "d.o.o."}, {"1", "1", "fn", "1", "Trgovina "}, {"1", "1", "se", "1", "2012"},
          {"1", "1", "fn", "2", "Đurđević "}}},
        {"FIN/KUM1/NALOG.DBF",
         "IDFIRMA C(2); IDVN C(2); BRNAL C(4); DATNAL D; DUGBHD N(17,2); POTBHD N(17,2)",
         {{"10", "10", "0001", "20120115", "1500.00", "1500.00"},
          {"10", "20", "0001", "20120203", "300.25", "300.25"},
          {"10", "10", "0002", "20120310", "200.10", "200.10"}}},
    };
    // The records come from kLines, so the written postings and lines() cannot disagree. Each
    // record reorders the FmkLine fields into the column order declared here and puts firm id "10"
    // first.
    FmkDbfTable suban{"FIN/KUM1/suban.DBF",
                       "IDFIRMA C(2); IDKONTO C(7); IDPARTNER C(6); IDVN C(2); BRNAL C(4); RBR C(4); BRDOK C(10); "
                       "DATDOK D; D_P C(1); IZNOSBHD N(17,2); OPIS C(40)",
                       {}};
    for (const FmkLine& l : kLines)
        suban.records.push_back({"10", l.idkonto, l.idpartner, l.idvn, l.brnal, l.rbr, l.brdok, l.datdok, l.dp, l.iznos,
                                 l.opis});
    tables.push_back(suban);
    // Worked example for company 3, year "2011" and unshared code tables: "SIF1/KONTO.DBF" becomes
    // "SIF3/2011/KONTO.DBF", "FIN/11/PARAMS.DBF" becomes "FIN/31/2011/PARAMS.DBF", and
    // "FIN/KUM1/suban.DBF" becomes "FIN/KUM3/2011/suban.DBF". With an empty year no subfolder is
    // inserted.
    const std::string n = std::to_string(layout.company);
    const std::string year = layout.year.empty() ? "" : layout.year + "/";
    for (FmkDbfTable& table : tables) {
        // Every path listed above holds a slash, so rfind finds one. The part before the last
        // slash selects the rule below.
        const size_t slash = table.path.rfind('/');
        std::string folder = table.path.substr(0, slash);
        const std::string file = table.path.substr(slash + 1);
        // Any folder other than SIF1 and FIN/11, which here means FIN/KUM1, maps to the company's
        // FIN/KUM folder.
        if (folder == "SIF1") folder = layout.sharedCodeTables ? "SIF" : "SIF" + n;
        else if (folder == "FIN/11") folder = "FIN/" + n + "1";
        else folder = "FIN/KUM" + n;
        table.path = folder + "/" + year + file;
    }
    return tables;
}

// Returns the static table by reference, so it stays valid for the program's whole run.
const std::vector<FmkLine>& FmkPackage::lines() const { return kLines; }

void FmkPackage::write(const std::filesystem::path& folder, const Layout& layout) const {
    writeDbfTables(folder, tables(layout));
}

// Produces a JSON array with one object per table, holding path (joined to folder), fields,
// codepage and records as arrays of strings. It then runs FMK_DBF_WRITER under python3 with that
// file as its argument.
void writeDbfTables(const std::filesystem::path& folder, const std::vector<FmkDbfTable>& tables) {
    std::string text = "[";
    for (size_t t = 0; t < tables.size(); ++t) {
        const FmkDbfTable& table = tables[t];
        text += (t ? "," : "") + std::string("{\"path\":") + json((folder / table.path).string()) +
                ",\"fields\":" + json(table.fields) + ",\"codepage\":" + json(table.codepage) + ",\"records\":[";
        for (size_t r = 0; r < table.records.size(); ++r) {
            text += r ? ",[" : "[";
            for (size_t v = 0; v < table.records[r].size(); ++v) text += (v ? "," : "") + json(table.records[r][v]);
            text += "]";
        }
        text += "]}";
    }
    text += "]";
    // create_directories also makes missing parents and does nothing when the folder already
    // exists.
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / "tables.json";
    std::ofstream(input, std::ios::binary) << text;
    const ProgramRun run = runProgram("/usr/bin/python3", {FMK_DBF_WRITER, input.string()}, true);
    // The input file is removed before the assertion, so it is not left in the package folder even
    // when the script fails. ASSERT_TRUE returns only from this void function.
    std::filesystem::remove(input);
    ASSERT_TRUE(run.succeeded()) << "python3-dbf: " << run.message << " status " << run.exitStatus;
}

}  // namespace tarvo::test
