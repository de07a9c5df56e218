// Voucher entry against large books: posting a 1000-line voucher into books of a million lines, confirming
// one line with the account balance control on (on the cash account, which carries the most lines), and
// adding 10 000 lines to one voucher through the voucher-entry class, line by line and at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_server.h"
#include "large_books.h"
#include "journal/voucher_entry.h"

using namespace tarvo;

namespace {

constexpr std::size_t kBookLines = 1000000;
constexpr long long kVoucherLines = 1000;

bench::LargeBooks& books() {
    static bench::LargeBooks instance(bench::serverParams(), "tarvo_bench_journal", kBookLines);
    return instance;
}

void BM_PostThousandLineVoucher(benchmark::State& state) {
    bench::LargeBooks& b = books();
    for (auto _ : state) {
        state.PauseTiming();
        b.openLargeVoucher(kVoucherLines);
        state.ResumeTiming();
        const EntryResult posted = b.entry->Auriraj1Click();
        if (!posted) state.SkipWithError(posted.message.c_str());
    }
    state.counters["book lines"] =
        static_cast<double>(b.fin.scalar("select count(*) from " + b.books + ".konnal").asInt());
}
BENCHMARK(BM_PostThousandLineVoucher)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg 0: the books unchanged between lines (the server keeps their sum); arg 1: the server's cache emptied
// before every line, as after another workstation's posting.
void BM_ConfirmLineWithBalanceControl(benchmark::State& state) {
    bench::LargeBooks& b = books();
    b.openLargeVoucher(kVoucherLines);
    LineInput line;
    line.kontoid = bench::kCashAccount;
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
        b.fin.scalar("select count(*) from " + b.books + ".konnal where kontoid='" + bench::kCashAccount + "'").asInt());
    b.entry->brisiNalog();
}
BENCHMARK(BM_ConfirmLineWithBalanceControl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_AddLines(benchmark::State& state) {
    bench::LargeBooks& b = books();
    JournalSettings settings;
    b.entry->setSettings(settings);
    LineInput line;
    line.kontoid = "2000";
    line.duguje = 10.25;
    for (auto _ : state) {
        state.PauseTiming();
        b.entry->startVoucher(NewVoucher{11, bench::kBooksDate, "automatsko knjiženje", std::nullopt});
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
    bench::LargeBooks& b = books();
    b.entry->setSettings(JournalSettings{});
    LineInput line;
    line.kontoid = "2000";
    line.duguje = 10.25;
    line.datum = bench::kBooksDate;
    const std::vector<LineInput> lines(static_cast<std::size_t>(state.range(0)), line);
    for (auto _ : state) {
        state.PauseTiming();
        b.entry->startVoucher(NewVoucher{11, bench::kBooksDate, "automatsko knjiženje", std::nullopt});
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
