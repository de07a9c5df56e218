// A package of the other program's tables taken over into a new company: the books equal the package
// line by line, a repeated import gives the same books, and a damaged table changes nothing of its own.
#include "lifecycle/fmkimport/fmk_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "data/catalogue/identifiers.h"
#include "data/schema/voucher_types.h"
#include "fmk_package.h"
#include "test_catalogue.h"
#include "util/files.h"

namespace tarvo::fmkimport {
namespace {

namespace fs = std::filesystem;

constexpr int kYear = 2012;

// Writes the test package into kopija under a unique temporary folder at construction and removes
// the folder afterwards. The catalogue and the company id are new for each test.
class FmkImport : public ::testing::Test {
protected:
    FmkImport() : folder_(fs::temp_directory_path() / test::uniqueName("fmk")) { package.write(folder_ / "kopija"); }
    ~FmkImport() override { fs::remove_all(folder_); }

    // Imports a copy into the fixture's company as the package's company 1, without a refresh, for
    // the current year only, with code page 852. The third callback counts each question and
    // answers yes.
    FmkImportResult run(const fs::path& copy, bool repeat,
                        const std::function<void(FmkImportOptions&)>& adjust = nullptr) {
        FmkImportOptions options;
        options.copy = copy;
        options.refreshCopy = false;
        options.companies = {{1, company}};
        options.currentYear = kYear;
        options.previousYear = false;
        options.repeat = repeat;
        options.kodnaStrana = FmkKodnaStrana::Cp852;
        // adjust runs after the defaults, so a test can override any of them.
        if (adjust) adjust(options);
        // The log is cleared so that each run's checks see only that run's messages.
        log.clear();
        return importFromFmk(catalogue.dm, options,
                             {[&](const std::string& text) { log += text + "\n"; }, nullptr,
                              [&](const std::string&) {
                                  ++questions;
                                  return true;
                              }});
    }
    fs::path copy() const { return folder_ / "kopija"; }
    const fs::path& folder() const { return folder_; }
    // A damaged copy of the package, in a folder of its own.
    fs::path copyOfPackage(const std::string& name) {
        const fs::path to = folder_ / name;
        fs::copy(copy(), to, fs::copy_options::recursive);
        return to;
    }

    // Looks up the catalogue name of the database with this role for a company and year; a fid of
    // 0 means the fixture's company.
    std::string database(const std::string& role, int fid = 0, int godina = kYear) {
        return catalogue.connection()
            .scalar("select b.naziv from " + catalogue.names.ex + ".baza b join " + catalogue.names.ex +
                    ".vbaze v on v.id=b.vbid where v.naziv=" + sqlQuoted(role) + " and b.fid=" +
                    std::to_string(fid ? fid : company) + " and b.godina=" + std::to_string(godina))
            .asString();
    }
    // Renders each row as its values, each followed by "|", with NULL for null values, so whole
    // result sets compare as string vectors.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        const db::ResultSet result = catalogue.connection().query(sql);
        for (const db::Row& row : result.rows()) {
            std::string line;
            for (const db::Value& value : row) line += (value.isNull() ? "NULL" : value.asString()) + "|";
            out.push_back(line);
        }
        return out;
    }
    // The posting lines with their voucher's type and number and their partner's code, in entry order; the
    // code tables may be another company's.
    std::vector<std::string> books(int fid = 0, int godina = kYear, int codesFid = 0) {
        const std::string fin = database("finansije", fid, godina);
        const std::string codesFin = database("finansije", codesFid ? codesFid : fid, godina);
        const std::string codesPr = database("prodaja", codesFid ? codesFid : fid, godina);
        return rows("select v.id2,n.oznaka,k.rbr,k.dokument,k.opis,k.kontoid,ifnull(p.id2,''),"
                    "round(k.duguje*100),round(k.potrazuje*100),ifnull(date_format(k.datum,'%Y%m%d'),'') from " +
                    fin + ".konnal k join " + fin + ".nalog n on n.id=k.nalogid join " + codesFin +
                    ".vrstanal v on v.id=n.vnalid left join " + codesPr +
                    ".partner p on p.id=k.partnerid order by k.id");
    }
    // Builds the same line format from the package. The amount in cents goes to the debit column
    // when dp is "1" and to the credit column otherwise, and the other column gets "0". For
    // example, "1500.00" with dp "1" gives "150000|0|".
    std::vector<std::string> expectedBooks() const {
        std::vector<std::string> out;
        for (const test::FmkLine& l : package.lines()) {
            // llround after multiplying by 100 turns a product such as 20009.999… into 20010
            // rather than cutting it to 20009.
            const std::string cents = std::to_string(std::llround(std::stod(l.iznos) * 100));
            out.push_back(l.idvn + "|" + l.brnal + "|" + l.rbr + "|" + l.brdok + "|" + l.opis + "|" + l.idkonto + "|" +
                          l.idpartner + "|" + (l.dp == "1" ? cents : "0") + "|" + (l.dp == "1" ? "0" : cents) + "|" +
                          l.datdok + "|");
        }
        return out;
    }
    std::string value(const std::string& sql) { return catalogue.connection().scalar(sql).asString(); }

    test::TestCatalogue catalogue;
    const int company = test::uniqueCompanyId();
    test::FmkPackage package;
    std::string log;
    int questions = 0;

private:
    fs::path folder_;
};

TEST_F(FmkImport, NewCompanyGetsTheBooksLineByLineAndARepeatedImportGivesTheSame) {
    const FmkImportResult first = run(copy(), false);
    ASSERT_TRUE(first.ok()) << log;
    EXPECT_NE(log.find(kPrenosZavrsen), std::string::npos);
    // A first import into a new company asks no question.
    EXPECT_EQ(questions, 0);
    const std::string fin = database("finansije"), pr = database("prodaja");
    EXPECT_EQ(books(), expectedBooks());
    EXPECT_EQ(rows("select id,naziv from " + fin + ".konto where id in ('1000','2110','4320','6500') order by id"),
              (std::vector<std::string>{"1000|Žiro-račun|", "2110|Kupci u zemlji|", "4320|Dobavljači|",
                                        "6500|Prihodi od prodaje|"}))
        << "the package's accounts replace the default chart's of the same code";
    // The whole posting table balances to the cent.
    EXPECT_EQ(value("select sum(round(duguje*100))-sum(round(potrazuje*100)) from " + fin + ".konnal"), "0");
    EXPECT_EQ(rows("select oznaka,opis,round(ukdug*100),round(ukpot*100),date_format(datum,'%Y%m%d') from " + fin +
                   ".nalog order by id"),
              (std::vector<std::string>{"0001|prenos FIN->Tarvo|150000|150000|20120115|",
                                        "0001|prenos FIN->Tarvo|30025|30025|20120203|",
                                        "0002|prenos FIN->Tarvo|20010|20010|20120310|"}));
    // Letters of the code page, double quotes and a backslash must all survive conversion and
    // storage.
    EXPECT_EQ(value("select naziv from " + pr + ".partner where id2='P002'"), "Šećerana \"Ćorić\" \\ Žepče");
    EXPECT_EQ(rows("select kat_br,asortimanid,round(cijenabp*100),round(cijena*100) from " + pr + ".artikal order by id"),
              (std::vector<std::string>{"A1|3|150|200|", "A2|1|0|180|"}));
    EXPECT_EQ(value("select value from " + pr + ".parametar where id='imeFirme'"), test::FmkPackage::kCompanyName);
    EXPECT_EQ(value("select value from " + pr + ".parametar where id='godinaRada'"), std::to_string(kYear));
    EXPECT_EQ(value("select naziv from " + catalogue.names.ex + ".firma where id=" + std::to_string(company)),
              test::FmkPackage::kCompanyName);
    EXPECT_EQ(value("select group_concat(distinct status) from " + catalogue.names.ex + ".baza where fid=" +
                    std::to_string(company)),
              "tekuca");

    // The repeat asks one question, which is answered yes, and replaces the books instead of
    // adding to them, so the counts below stay those of one import.
    const FmkImportResult again = run(copy(), true);
    ASSERT_TRUE(again.ok()) << log;
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(books(), expectedBooks());
    EXPECT_EQ(value("select count(*) from " + fin + ".nalog"), "3");
    EXPECT_EQ(value("select count(*) from " + pr + ".partner"), "2");
    // After the repeat, the chart holds exactly the package's four accounts.
    EXPECT_EQ(rows("select id,naziv from " + fin + ".konto order by id"),
              (std::vector<std::string>{"1000|Žiro-račun|", "2110|Kupci u zemlji|", "4320|Dobavljači|",
                                        "6500|Prihodi od prodaje|"}));
}

TEST_F(FmkImport, ADamagedOrMissingTableIsRefusedAndChangesNothing) {
    // A first import is made so that every damaged run below is a repeat over existing books.
    ASSERT_TRUE(run(copy(), true).ok()) << log;
    const std::string fin = database("finansije"), pr = database("prodaja");
    const std::vector<std::string> tables = {fin + ".konto", fin + ".vrstanal", fin + ".nalog", fin + ".konnal",
                                             pr + ".partner", pr + ".artikal"};
    // Concatenates the rows of the six tables, each ordered by its first column, so that any
    // change in any of them shows up.
    auto snapshot = [&] {
        std::vector<std::string> all;
        for (const std::string& table : tables) {
            const std::vector<std::string> content = rows("select * from " + table + " order by 1");
            all.insert(all.end(), content.begin(), content.end());
        }
        return all;
    };
    const std::vector<std::string> before = snapshot();

    // If the text is not found, the ASSERT returns only from this lambda, which leaves the bytes
    // unchanged.
    auto replace = [](std::string& bytes, const std::string& from, const std::string& to) {
        const size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        const char* file;
        std::function<void(std::string&)> damage;
    };
    // The cases are: a truncated file, a changed record count, a changed record length, field
    // descriptors overwritten, a malformed number, a month 13, a file of filler bytes, and a
    // missing table.
    const Case cases[] = {
        {"cut", "SIF1/partn.dbf", [](std::string& b) { b.resize(b.size() * 2 / 3); }},
        {"count", "FIN/KUM1/NALOG.DBF", [](std::string& b) { b[4] = static_cast<char>(b[4] + 7); }},
        {"recordlength", "FIN/KUM1/suban.DBF", [](std::string& b) { b[10] = static_cast<char>(b[10] + 1); }},
        {"header", "SIF1/TNAL.DBF", [](std::string& b) { std::fill(b.begin() + 32, b.begin() + 64, '\xFF'); }},
        {"number", "FIN/KUM1/suban.DBF", [&](std::string& b) { replace(b, "1500.00", "15x0.00"); }},
        {"date", "FIN/KUM1/NALOG.DBF", [&](std::string& b) { replace(b, "20120203", "20121303"); }},
        {"garbage", "SIF1/ROBA.DBF", [](std::string& b) { b.assign(b.size(), '\x1A'); }},
        {"missing", "SIF1/KONTO.DBF", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path damaged = copyOfPackage(c.name);
        const fs::path file = damaged / c.file;
        // A case without a damage function removes the file instead.
        if (c.damage) {
            std::string bytes = readFileToString(file);
            c.damage(bytes);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        } else {
            fs::remove(file);
        }
        // A repeat run would replace the existing books, so an accepted damaged table would show
        // up in the snapshot.
        const FmkImportResult result = run(damaged, true);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(log.find("GREŠKA PRI PREUZIMANJU"), std::string::npos) << log;
        // The log must name the damaged file and must not report it as taken.
        EXPECT_NE(log.find(file.string()), std::string::npos) << log;
        EXPECT_EQ(log.find("Preuzeto iz " + file.string()), std::string::npos) << log;
        // A refusal leaves every one of the six tables exactly as the first import left them.
        EXPECT_EQ(snapshot(), before) << log;
    }
}

// The connection's lenient SQL mode would store an amount too large for its column as the column's limit.
TEST_F(FmkImport, AnAmountItsColumnCannotHoldIsRefusedAndChangesNothing) {
    ASSERT_TRUE(run(copy(), true).ok()) << log;
    const std::string fin = database("finansije");
    auto snapshot = [&] {
        std::vector<std::string> all = rows("select * from " + fin + ".nalog order by id");
        const std::vector<std::string> lines = rows("select * from " + fin + ".konnal order by id");
        all.insert(all.end(), lines.begin(), lines.end());
        return all;
    };
    const std::vector<std::string> before = snapshot();
    struct Case {
        const char* name;
        const char* file;
        const char* amount;   // the 17 characters of the first amount of 1500.00
        const char* refusal;  // part of the message; nullptr: taken
    };
    // Amounts beyond the column's range are refused with their message. The last case, at the
    // column's limit, is taken and changes the books, so it must stay last: a refusal after it
    // would compare against a stale snapshot.
    const Case cases[] = {
        {"line1e14", "FIN/KUM1/suban.DBF", "100000000000000.0", "\"konnal.duguje\" prima iznose od"},
        {"line1e13", "FIN/KUM1/suban.DBF", "10000000000000.00", "a iznos je 10.000.000.000.000,00"},
        {"negative", "FIN/KUM1/suban.DBF", "-10000000000000.0", "a iznos je -10.000.000.000.000,00"},
        {"header", "FIN/KUM1/NALOG.DBF", "10000000000000.00", "\"nalog.ukdug\" prima iznose od"},
        {"dash", "FIN/KUM1/suban.DBF", "                -", "\"-\" nije broj"},
        {"limit", "FIN/KUM1/suban.DBF", " 9999999999999.99", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path changed = copyOfPackage(c.name);
        const fs::path file = changed / c.file;
        std::string bytes = readFileToString(file);
        const size_t at = bytes.find("1500.00");
        ASSERT_NE(at, std::string::npos);
        // "1500.00" ends a 17-character amount field, so starting 10 characters before it covers
        // the whole field: 10 leading characters plus the 7 of "1500.00".
        bytes.replace(at - 10, 17, c.amount);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const FmkImportResult result = run(changed, true);
        // A case without a refusal must import and store exactly one line at the limit.
        if (!c.refusal) {
            ASSERT_TRUE(result.ok()) << log;
            EXPECT_EQ(value("select count(*) from " + fin + ".konnal where duguje=9999999999999.99"), "1");
            continue;
        }
        EXPECT_FALSE(result.ok());
        EXPECT_NE(log.find("GREŠKA PRI PREUZIMANJU"), std::string::npos) << log;
        EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
        EXPECT_EQ(snapshot(), before) << log;
    }
}

// The package changed table by table and written to a folder of its own.
class ChangedFmkImport : public FmkImport {
protected:
    // Finds a table by the end of its path and throws if no table matches.
    test::FmkDbfTable& table(const std::string& file) {
        for (test::FmkDbfTable& candidate : tables)
            if (candidate.path.ends_with(file)) return candidate;
        throw std::runtime_error("no table " + file);
    }
    // Every call writes to the same folder, izmijenjen, replacing the tables written there before.
    fs::path write() {
        const fs::path to = folder() / "izmijenjen";
        test::writeDbfTables(to, tables);
        return to;
    }

    // The package's tables with default options, edited in place by each test before write.
    std::vector<test::FmkDbfTable> tables = package.tables({});
};

TEST_F(ChangedFmkImport, LinesWithoutTheirVoucherAndUnbalancedVouchersAreNamedInTheLog) {
    // SUBAN: IDFIRMA, IDKONTO, IDPARTNER, IDVN, BRNAL, RBR, BRDOK, DATDOK, D_P, IZNOSBHD, OPIS
    std::vector<std::vector<std::string>>& lines = table("suban.DBF").records;
    // A line of voucher 10-0009, which NALOG does not contain.
    lines.push_back({"10", "2110", "P001", "10", "0009", "1", "IZ-9", "20120320", "1", "10.00", "bez naloga"});
    lines[4][9] = "200.20";  // voucher 10-0002 now debits 0,10 more than it credits
    ASSERT_TRUE(run(write(), true).ok()) << log;
    const std::string fin = database("finansije");
    // The orphan line is dropped: no stored line points to a missing voucher, and the count stays
    // that of the original package.
    EXPECT_EQ(value("select count(*) from " + fin + ".konnal where nalogid not in (select id from " + fin + ".nalog)"),
              "0");
    EXPECT_EQ(value("select count(*) from " + fin + ".konnal"), std::to_string(package.lines().size()));
    for (const char* told : {"Stavka 1 naloga 10-0009 iz ", " nema svoj nalog i nije preuzeta.",
                             "UPOZORENJE: 1 stavki iz ", "Nalog 10-0002 nije u ravnoteži: razlika duguje - potražuje je 0,10.",
                             "UPOZORENJE: 1 naloga iz "})
        EXPECT_NE(log.find(told), std::string::npos) << told << "\n" << log;
}

// The package's type "00" holds its opening balances: its vouchers take the books' opening type, into a new
// company's default types and into emptied ones alike.
TEST_F(ChangedFmkImport, ThePackagesOpeningBalancesTakeTheBooksOpeningType) {
    table("TNAL.DBF").records.push_back({"00", "Početno stanje"});
    table("NALOG.DBF").records.push_back({"10", "00", "0001", "20120101", "50.00", "50.00"});
    std::vector<std::vector<std::string>>& lines = table("suban.DBF").records;
    lines.push_back({"10", "2110", "P001", "00", "0001", "1", "PS", "20120101", "1", "50.00", "početno stanje"});
    lines.push_back({"10", "1000", "", "00", "0001", "2", "PS", "20120101", "2", "50.00", "početno stanje"});
    const fs::path changed = write();
    // The first run fills a new company's default types; the repeat fills types that were emptied
    // first.
    for (const bool repeat : {false, true}) {
        SCOPED_TRACE(repeat ? "emptied types" : "default types");
        ASSERT_TRUE(run(changed, repeat).ok()) << log;
        const std::string fin = database("finansije");
        // Exactly one opening type exists, and the voucher of 50.00 takes the type that
        // openingVoucherType reports for the books.
        EXPECT_EQ(value("select count(*) from " + fin + ".vrstanal where lower(opis) like 'početno%'"), "1");
        EXPECT_EQ(value("select vnalid from " + fin + ".nalog where ukdug=50"),
                  std::to_string(openingVoucherType(catalogue.connection(), fin)));
    }
}

TEST_F(FmkImport, ARefreshThatWouldDeleteInTheOriginalStopsTheRunBeforeAnything) {
    // The files' bytes are kept, to prove the refused refresh changed nothing.
    const std::vector<std::string> files = {readFileToString(copy() / "FIN/KUM1/NALOG.DBF"),
                                            readFileToString(copy() / "SIF1/KONTO.DBF")};
    const FmkImportResult result = run(copy(), true, [&](FmkImportOptions& options) {
        options.refreshCopy = true;
        // The original is the copy itself written as "FIN/..", so a refresh would delete inside
        // the original. The run must stop before asking, before creating any database, and without
        // touching the files.
        options.original = copy() / "FIN" / "..";
    });
    EXPECT_FALSE(result.ok());
    EXPECT_NE(log.find(kPrenosNijeIzvrsen), std::string::npos) << log;
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(value("select count(*) from " + catalogue.names.ex + ".baza where fid=" + std::to_string(company)), "0");
    EXPECT_EQ((std::vector<std::string>{readFileToString(copy() / "FIN/KUM1/NALOG.DBF"),
                                        readFileToString(copy() / "SIF1/KONTO.DBF")}),
              files);
}

TEST_F(FmkImport, SharedCodeTablesServeEveryCompanyOfThePass) {
    // Company 1's package goes into the shared folder, followed by company 2's tables without the
    // SIF code tables, so both companies use the same code tables.
    const fs::path shared = folder() / "zajednicki";
    package.write(shared, {1, "", true});
    std::vector<test::FmkDbfTable> second = package.tables({2, "", true});
    std::erase_if(second, [](const test::FmkDbfTable& table) { return table.path.starts_with("SIF"); });
    test::writeDbfTables(shared, second);
    // Gives a different company id: 42 becomes 43. The two can never be equal, since that would
    // need a multiple of 99999 to equal 1.
    const int secondCompany = company % 99999 + 1;
    const FmkImportResult result = run(shared, false, [&](FmkImportOptions& options) {
        options.companies = {{1, company}, {2, secondCompany}};
        // With a shared code target, the code tables go only into the first company, so the second
        // company's books are read with the first company's codes.
        options.separateCodeTables = false;
        options.sharedCodeTarget = company;
    });
    ASSERT_TRUE(result.ok()) << log;
    EXPECT_EQ(books(company), expectedBooks());
    EXPECT_EQ(books(secondCompany, kYear, company), expectedBooks());
}

// The command's own run: the copy refreshed from the package's folder, the previous year first.
TEST_F(FmkImport, HeadlessCommandRefreshesTheCopyAndTakesBothYears) {
    const fs::path original = folder() / "SIGMA", kopija = folder() / "SIGKOPI";
    package.write(original);
    package.write(original, {1, std::to_string(kYear - 1)});
    // Paths are quoted for the shell, and 2>&1 brings error output into the captured text.
    const std::string command = std::string(TARVO_ADMIN) + " import-fmk '" + kopija.string() + "' --original '" +
                                original.string() + "' --kodna-strana 852 --firma 1:" + std::to_string(company) +
                                " --godina " + std::to_string(kYear) + " --port " +
                                std::to_string(test::serverParams().port) + " --ex " + catalogue.names.ex + " 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (char buffer[512]; fgets(buffer, sizeof buffer, pipe);) output += buffer;
    // pclose returns the command's exit status, and that status must be 0.
    ASSERT_EQ(pclose(pipe), 0) << output;
    // The refreshed copy contains the previous year's folder from the original.
    EXPECT_TRUE(fs::exists(kopija / "FIN/KUM1" / std::to_string(kYear - 1) / "NALOG.DBF"));
    EXPECT_EQ(books(company, kYear - 1), expectedBooks());
    EXPECT_EQ(books(company, kYear), expectedBooks());
    // The previous year's heading must be printed before the current year's.
    EXPECT_LT(output.find("GODINA: " + std::to_string(kYear - 1)), output.find("GODINA: " + std::to_string(kYear)));
    // The previous year's databases end up with status stara and the current year's with tekuca.
    EXPECT_EQ(rows("select godina,status from " + catalogue.names.ex + ".baza where fid=" + std::to_string(company) +
                   " group by godina,status order by godina"),
              (std::vector<std::string>{std::to_string(kYear - 1) + "|stara|", std::to_string(kYear) + "|tekuca|"}));
}

}  // namespace
}  // namespace tarvo::fmkimport
