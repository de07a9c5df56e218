/*
 * Sets up the shared world for the voucher-entry tests: scratch databases get their tables, a few
 * voucher types, accounts and partners are inserted, the lookup datasets are opened, and a
 * VoucherEntry is built over the working copy. The constructor's order carries the setup: the
 * datasets are only declared in the initializer list and are opened after their tables exist and
 * hold rows, and the working connection must succeed before recreateEntry builds the entry on it.
 * The helpers let a test rebuild the entry with other settings, write vouchers straight through
 * the fin connection without the entry, open a voucher through the entry's own calls, and count
 * rows with any scalar query.
 */
#include "journal_fixture.h"

#include "data/schema/creation.h"
#include "data/schema/table_definitions.h"
#include "journal/dataset_reload.h"

namespace tarvo::test {
namespace {

// Each call opens its own connection and runs the stored definition of every named table in the
// order given. The connection ends when the function returns.
void createTables(const ScratchDatabase& database, std::initializer_list<const char*> tables) {
    db::Connection connection = database.connect();
    for (const char* table : tables) connection.execute(tableDefinition(table));
}

}  // namespace

JournalFixture::JournalFixture()
    : fin(finDb.connect()),
      konto(db::Dataset::query(fin, "select * from " + finDb.name() + ".konto")),
      partner(db::Dataset::query(fin, "select * from " + prDb.name() + ".partner")),
      vrstanal(db::Dataset::query(fin, "select * from " + finDb.name() + ".vrstanal")) {
    // workDb gets only nalog and konnal, the tables the tests use as the working copy, while the
    // lookup tables exist only in finDb and prDb.
    createTables(finDb, {"konto", "vrstanal", "nalog", "konnal"});
    createTables(prDb, {"partner", "parametar"});
    createTables(workDb, {"nalog", "konnal"});
    // This runs after the workDb tables are created and before any rows are inserted.
    prepareWorkingCopy(fin, workDb.name());
    // Voucher types 1, 2, 6 and 11 are the only ones the tests use. Type 2 is the one the
    // numbering tests expect to be treated as a cash voucher.
    fin.execute("insert into vrstanal (id, opis, id2) values (1,'početno stanje','PS'),(2,'blagajna','BL'),"
                "(6,'izvodi','IZ'),(11,'izlazne fakture','IF')");
    fin.execute("insert into konto (id, naziv) values ('2000','Žiro račun'),('2050','Blagajna'),"
                "('4320','Dobavljači'),('5201','Troškovi'),('6000','Prihodi')");
    fin.execute("insert into " + prDb.name() + ".partner (id, naziv, id2) values (1,'Alfa d.o.o.','A1'),"
                "(2,'Beta','B2')");
    // The datasets are opened only here, so they see the rows inserted just above.
    konto.open();
    partner.open();
    vrstanal.open();
    // Throwing here fails the fixture at construction instead of letting every test run against an
    // entry without a working connection.
    if (!working.srediKonekciju(serverParams())) throw std::runtime_error("no working connection");
    working.setLookupTables(konto, partner, vrstanal);
    working.otvoriTabele();
    // The entry starts from the default-constructed settings member, which tests later pass back
    // to recreateEntry to reset the entry.
    recreateEntry(settings);
}

// The old entry is dropped and a new one is built on the same working connection and prompt. Its
// clock is pinned to kToday, so every date default in the tests is fixed. A test that needs
// another day calls setToday after this.
void JournalFixture::recreateEntry(const JournalSettings& newSettings) {
    settings = newSettings;
    entry = std::make_unique<VoucherEntry>(working, fin, BooksNames{finDb.name(), prDb.name(), "", ""}, kYear,
                                           settings, prompt);
    entry->setToday([] { return kToday; });
}

// Writes a voucher without going through the entry: the lines first, numbered 1..n in order, then
// the header. The header totals are the sums of the lines, so {{"2000",100,0},{"6000",0,100}}
// gives ukdug 100 and ukpot 100. An empty list gives a header with zero totals. Partner, line
// description and date are fixed values.
void JournalFixture::postDirectly(long long id, long long vnalid, const std::string& oznaka, const std::string& opis,
                                  const std::vector<BookLine>& lines) {
    double ukdug = 0, ukpot = 0;
    int rbr = 0;
    for (const BookLine& line : lines) {
        ukdug += line.duguje;
        ukpot += line.potrazuje;
        fin.execute("insert into konnal (nalogid, rbr, dokument, opis, kontoid, partnerid, duguje, potrazuje, datum,"
                    " v1) values (" + std::to_string(id) + "," + std::to_string(++rbr) + ",'" + line.dokument +
                    "','knjiženo','" + line.kontoid + "',0," + std::to_string(line.duguje) + "," +
                    std::to_string(line.potrazuje) + ",'2024-02-01','')");
    }
    fin.execute("insert into nalog (id, vnalid, oznaka, opis, datum, ukdug, ukpot) values (" + std::to_string(id) +
                "," + std::to_string(vnalid) + ",'" + oznaka + "','" + opis + "','2024-02-01'," +
                std::to_string(ukdug) + "," + std::to_string(ukpot) + ")");
}

// Starts a voucher dated kToday with the description "test" and adds each line through addLine. A
// line's document replaces the default only when it is non-empty. EXPECT rather than ASSERT lets
// the test go on and report its own checks. The result is 0 when the entry holds no voucher id.
long long JournalFixture::openVoucher(long long vnalid, const std::vector<BookLine>& lines) {
    NewVoucher voucher;
    voucher.vnalid = vnalid;
    voucher.datum = kToday;
    voucher.opis = "test";
    EXPECT_TRUE(entry->startVoucher(voucher).ok());
    for (const BookLine& line : lines) {
        LineInput input = lineOf(line.kontoid, line.duguje, line.potrazuje);
        if (!line.dokument.empty()) input.dokument = line.dokument;
        EXPECT_TRUE(entry->addLine(input).ok());
    }
    return entry->voucherId().value_or(0);
}

// Used after SQL changed the lines behind the entry's back: the lines dataset is reloaded and
// moved to its first row, so lineValue reads the new data.
void JournalFixture::reloadLines() {
    reloadDataset(entry->lines());
    entry->lines().first();
}

// Returns the first column of the first row as an integer, so it also serves for max(id) and
// min(id) queries, not only counts.
long long JournalFixture::count(const std::string& sql) { return fin.scalar(sql).asInt(); }

// Only the account and the two amounts are set; every other field keeps the LineInput default.
LineInput lineOf(const std::string& kontoid, double duguje, double potrazuje) {
    LineInput line;
    line.kontoid = kontoid;
    line.duguje = duguje;
    line.potrazuje = potrazuje;
    return line;
}

}  // namespace tarvo::test
