/*
 * Sets up the fixture for the voucher-entry benchmarks. It makes three fresh databases on one
 * server, fills the books with generated lines and puts a working copy with a voucher entry over
 * them. openLargeVoucher bulk-loads a large voucher into that copy, and drop removes all three
 * databases.
 */
#include "large_books.h"

#include "bench_databases.h"
#include "data/db/bulk_loader.h"
#include "data/schema/creation.h"
#include "lifecycle/demo/demo_books.h"

namespace tarvo::bench {

LargeBooks::LargeBooks(const db::ConnectionParams& server, const std::string& prefix, std::size_t bookLines)
    : books(prefix + "_fin"), partners(prefix + "_pr"), work(prefix + "_work"), fin(server), working(prompt, work) {
    createDatabase(fin, partners, {"partner"});
    createDatabase(fin, work, {"nalog", "konnal"});
    prepareWorkingCopy(fin, work);
    createDatabase(fin, books, {"konto", "vrstanal", "nalog", "konnal"});
    // Type 11 is the voucher type openLargeVoucher starts.
    fin.execute("insert into vrstanal (id, opis) values (11, 'izlazne fakture')");
    // A year of a trading company's books, skewed as real books are: cash, bank and customers carry most lines.
    generateLargeBooks(fin, books, bookLines, kBooksYear, kBooksYear);
    working.srediKonekciju(server);
    working.otvoriTabele();
    JournalSettings settings;
    settings.kontaSaldaPotrazuje = kCashAccount;
    entry = std::make_unique<VoucherEntry>(working, fin, BooksNames{books, partners, "", ""}, kBooksYear, settings,
                                           prompt);
    // A fixed today keeps new vouchers inside the generated year, whatever day the benchmark runs.
    entry->setToday([] { return kBooksDate; });
}

void LargeBooks::openLargeVoucher(long long lines) {
    entry->startVoucher(NewVoucher{11, kBooksDate, "veliki nalog", std::nullopt});
    const std::string id = std::to_string(*entry->voucherId());
    const std::string date = formatIsoDate(kBooksDate);
    db::BulkLoader loader(working.MyConnection1(), "konnal",
                          {"nalogid", "rbr", "dokument", "opis", "kontoid", "partnerid", "duguje", "potrazuje",
                           "datum", "v1"});
    for (long long rbr = 1; rbr <= lines; ++rbr) {
        const bool debit = rbr % 2 == 1;
        loader.add({db::Value(id), db::Value(std::to_string(rbr)), db::Value("F-1"), db::Value("stavka"),
                    db::Value(std::to_string(2000 + rbr % 300)), db::Value("1"), db::Value(debit ? "10.25" : "0"),
                    db::Value(debit ? "0" : "10.25"), db::Value(date), db::Value("")});
    }
    loader.flush();
    // The entry sees the lines only once its working tables are opened again.
    working.zatvoriTabele();
    working.otvoriTabele();
    entry->RekalkUkupno();
}

void LargeBooks::drop() {
    for (const std::string& database : {books, partners, work}) fin.execute("drop database if exists " + database);
}

}  // namespace tarvo::bench
