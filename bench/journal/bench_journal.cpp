// Voucher entry against large books: posting a 1000-line voucher into books of a million lines, confirming
// one line with the account balance control on (on the cash account, which carries the most lines), and
// adding 10 000 lines to one voucher through the voucher-entry class, line by line and at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_server.h"
#include "large_voucher.h"
#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/schema/creation.h"
#include "journal/voucher_entry.h"
#include "journal/working_database.h"
#include "lifecycle/demo/demo_books.h"
#include "util/user_prompt.h"

using namespace tarvo;

namespace {

constexpr std::size_t kBookLines = 1000000;
constexpr long long kVoucherLines = 1000;
constexpr int kYear = 2024;
constexpr Date kDate{std::chrono::year(kYear), std::chrono::month(6), std::chrono::day(1)};
const std::string kBooks = "tarvo_bench_journal_fin";
const std::string kPartners = "tarvo_bench_journal_pr";
const std::string kWork = "tarvo_bench_journal_work";
// The cash desk's account: in the demo books it carries the most lines of any account.
const std::string kCash = "2050";

db::Connection connect(const std::string& database = {}) {
    db::ConnectionParams params = bench::serverParams();
    params.database = database;
    return db::Connection(params);
}

struct Books {
    db::Connection fin;
    ScriptedPrompt prompt;
    TDMlokalni working{prompt, kWork};
    std::unique_ptr<VoucherEntry> entry;

    Books() : fin(connect()) {
        bench::createDatabase(fin, kPartners, {"partner"});
        bench::createDatabase(fin, kWork, {"nalog", "konnal"});
        addWorkingOwnerColumn(fin, kWork);
        bench::createDatabase(fin, kBooks, {"konto", "vrstanal", "nalog", "konnal"});
        fin.execute("insert into vrstanal (id, opis) values (11, 'izlazne fakture')");
        // A year of a trading company's books, skewed as real books are: cash, bank and customers
        // carry most lines.
        generateLargeBooks(fin, kBooks, kBookLines, 2024, kYear);
        working.srediKonekciju(bench::serverParams());
        working.otvoriTabele();
        JournalSettings settings;
        settings.kontaSaldaPotrazuje = kCash;
        entry = std::make_unique<VoucherEntry>(working, fin, BooksNames{kBooks, kPartners, "", ""}, kYear, settings,
                                               prompt);
        entry->setToday([] { return kDate; });
    }

    // An open voucher whose 1000 balanced lines were loaded straight into the working copy.
    void openLargeVoucher() { bench::openLargeVoucher(*entry, working, kDate, kVoucherLines); }
};

Books& books() {
    static Books instance;
    return instance;
}

void BM_PostThousandLineVoucher(benchmark::State& state) {
    Books& b = books();
    for (auto _ : state) {
        state.PauseTiming();
        b.openLargeVoucher();
        state.ResumeTiming();
        const EntryResult posted = b.entry->Auriraj1Click();
        if (!posted) state.SkipWithError(posted.message.c_str());
    }
    state.counters["book lines"] = static_cast<double>(b.fin.scalar("select count(*) from " + kBooks + ".konnal").asInt());
}
BENCHMARK(BM_PostThousandLineVoucher)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg 0: the books unchanged between lines (the server keeps their sum); arg 1: the server's cache emptied
// before every line, as after another workstation's posting.
void BM_ConfirmLineWithBalanceControl(benchmark::State& state) {
    Books& b = books();
    b.openLargeVoucher();
    LineInput line;
    line.kontoid = kCash;
    line.duguje = 1;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            b.fin.execute("reset query cache");
            state.ResumeTiming();
        }
        const EntryResult confirmed = b.entry->addLine(line);
        if (!confirmed) state.SkipWithError(confirmed.message.c_str());
    }
    state.counters["account lines"] = static_cast<double>(
        b.fin.scalar("select count(*) from " + kBooks + ".konnal where kontoid='" + kCash + "'").asInt());
    b.entry->brisiNalog();
}
BENCHMARK(BM_ConfirmLineWithBalanceControl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_AddLines(benchmark::State& state) {
    Books& b = books();
    JournalSettings settings;
    b.entry->setSettings(settings);
    LineInput line;
    line.kontoid = "2000";
    line.duguje = 10.25;
    for (auto _ : state) {
        state.PauseTiming();
        b.entry->startVoucher(NewVoucher{11, kDate, "automatsko knjiženje", std::nullopt});
        state.ResumeTiming();
        for (long long i = 0; i < state.range(0); ++i) {
            const EntryResult added = b.entry->addLine(line);
            if (!added) state.SkipWithError(added.message.c_str());
        }
        state.PauseTiming();
        b.entry->brisiNalog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddLines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same lines written at once, as automatic posting, the opening balances and the closings write them.
void BM_AddLinesAtOnce(benchmark::State& state) {
    Books& b = books();
    b.entry->setSettings(JournalSettings{});
    LineInput line;
    line.kontoid = "2000";
    line.duguje = 10.25;
    line.datum = kDate;
    const std::vector<LineInput> lines(static_cast<std::size_t>(state.range(0)), line);
    for (auto _ : state) {
        state.PauseTiming();
        b.entry->startVoucher(NewVoucher{11, kDate, "automatsko knjiženje", std::nullopt});
        state.ResumeTiming();
        const EntryResult added = b.entry->addLines(lines);
        if (!added) state.SkipWithError(added.message.c_str());
        state.PauseTiming();
        b.entry->brisiNalog();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddLinesAtOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
