// Automatic posting of outgoing invoices (three lines each) into books of a million lines: the time of one
// automatic run, from the selection of the unprocessed invoices to the posted voucher.
//   bench_autopost [INVOICES] [BOOK_LINES]      (10000 and 1000000 by default)
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "autopost/schemes/automatic_mode.h"
#include "bench_databases.h"
#include "bench_server.h"
#include "data/catalogue/firma.h"
#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/params/parameter_table.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"
#include "lifecycle/demo/demo_books.h"
#include "util/user_prompt.h"

using namespace tarvo;

namespace {

// Builds a scratch sales database, a working copy and large books on the benchmark server, fills
// the sales side with generated invoices, then times one call of the automatic posting over them.
// The voucher-entry object works on the working copy and the books, with its clock pinned to the
// last day of the year, and the posting context ties together the connection, the company and the
// sales parameters. Only the posting call is timed. The lines it posted are counted afterwards,
// and all three databases are dropped before exit whatever the outcome.
constexpr int kYear = 2024;
constexpr Date kDate{std::chrono::year(kYear), std::chrono::month(12), std::chrono::day(31)};
const std::string kBooks = "tarvo_bench_autopost_fin";
const std::string kPr = "tarvo_bench_autopost_pr";
const std::string kWork = "tarvo_bench_autopost_work";

db::Connection connect() { return db::Connection(bench::serverParams()); }

// Invoices of customers 1 to 40, one item each at 17 % VAT.
void writeInvoices(db::Connection& c, long long invoices) {
    db::BulkLoader documents(c, kPr + ".dokument", {"id", "vdokid", "partnerid", "datum", "fracbr", "kif_id"});
    db::BulkLoader items(c, kPr + ".artdok", {"dokumentid", "artikalid", "iznos", "porez"});
    for (long long id = 1; id <= invoices; ++id) {
        // Days run from the 10th to the 29th of November: id 25 gives 10 + 25 % 20 = 15, so
        // "2024-11-15".
        const std::string day = "2024-11-" + std::to_string(10 + id % 20);
        // The partner cycles through 1 to 40 (id 25 gives 1 + 25 % 40 = 26), and the number field
        // takes the id itself.
        documents.add({db::Value(std::to_string(id)), db::Value("1"), db::Value(std::to_string(1 + id % 40)),
                       db::Value(day), db::Value(std::to_string(id)), db::Value("1")});
        // The amount is 10 to 909 plus 35 hundredths, so id 25 gives "35.35". Each invoice gets
        // exactly one item row, keyed by the document id.
        items.add({db::Value(std::to_string(id)), db::Value("1"), db::Value(std::to_string(10 + id % 900) + ".35"),
                   db::Value("17")});
    }
    // Flushing sends whatever each loader still holds, with the documents going before their
    // items.
    documents.flush();
    items.flush();
}

}  // namespace

int main(int argc, char** argv) {
    const long long invoices = argc > 1 ? std::stoll(argv[1]) : 10000;
    const std::size_t bookLines = argc > 2 ? std::stoull(argv[2]) : 1000000;
    db::Connection fin = connect();
    bench::createDatabase(fin, kPr, {"partner", "parametar", "dokument", "artdok", "usldok", "vif"},
                          bench::DefaultRows::Shipped);
    bench::createDatabase(fin, kWork, {"nalog", "konnal"}, bench::DefaultRows::Shipped);
    prepareWorkingCopy(fin, kWork);
    bench::createDatabase(fin, kBooks, {"konto", "vrstanal", "nalog", "konnal", "fpogidok", "sfkidok", "dsfkidok"},
                          bench::DefaultRows::Shipped);
    std::printf("knjige: %zu stavki...\n", bookLines);
    generateLargeBooks(fin, kBooks, bookLines, 2024, kYear);
    writeInvoices(fin, invoices);

    ScriptedPrompt prompt;
    TDMlokalni working{prompt, kWork};
    working.srediKonekciju(bench::serverParams());
    working.otvoriTabele();
    JournalSettings settings;
    VoucherEntry entry(working, fin, BooksNames{kBooks, kPr, "", ""}, kYear, settings, prompt);
    // A fixed today keeps every date the posting derives the same from run to run.
    entry.setToday([] { return kDate; });
    ParameterTable parameters = localParameters(fin, kPr);
    TFirma firma(1, "Bench", kYear, kBooks, kPr, kPr, kPr, "", "", "", "");
    const autopost::SchemePostingContext context{fin, firma, kWork, kYear, &parameters, true, 1, {}, {}, "", {}};

    const auto start = std::chrono::steady_clock::now();
    autopost::AutomaticOutcome outcome;
    // Only this call lies between the two clock readings; outcome collects the vouchers it posted.
    const EntryResult result = autopost::automatskiKontiraj(entry, context, {11}, kDate, prompt, &outcome);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The posted lines are counted in the books after the second clock reading, so the count does
    // not weigh on the seconds.
    const long long lines = fin.scalar("select count(*) from " + kBooks + ".konnal where fpogidokid=11").asInt();
    std::printf("automatsko kontiranje: %lld faktura, %lld stavki, %zu naloga, %.1f s%s\n", invoices, lines,
                outcome.postedVouchers.size(), seconds, result.ok() ? "" : (" GREŠKA: " + result.message).c_str());
    for (const std::string& db : {kBooks, kPr, kWork}) fin.execute("drop database if exists " + db);
    // The databases are dropped above in either case; only the exit code tells a failed posting.
    return result.ok() ? 0 : 1;
}
