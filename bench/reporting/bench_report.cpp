// The report engine on long reports: 200 pages (8 000 rows) and 10 000 pages (400 000 rows) written to
// PDF, and one preview page redrawn in the middle of a long report. Pages per second, the written size
// and the peak memory of the process are reported.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_server.h"
#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/schema/table_definitions.h"
#include "reporting/core/my_rep.h"
#include "reporting/gui/tform10.h"
#include "util/user_prompt.h"

using namespace tarvo;

namespace {

// Sets up a scratch database with 400 000 detail rows and two report definitions that differ only
// in how many rows their detail query takes. It then times the report engine writing each to PDF,
// loading the long one alone, and redrawing one preview page. books() builds the data once per
// process, and every benchmark wraps that same connection in a fresh Engine whose context points
// all four roles at the scratch database. Peak memory is the process's peak so far, so benchmarks
// run together in one process report the largest peak among them.
constexpr long long kRows = 400000;
const std::string kDatabase = "tarvo_bench_report";

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is in kilobytes on Linux, so 1024 of them make one megabyte here.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A listing as the ledger reports print it: header, six detail columns, page and running totals.
void define(db::Connection& c, int id, long long rows) {
  // replace overwrites any earlier definition with the same id. The detail query takes the first
  // `rows` ids, ordered as the (kontoid, id) index of stavke orders them.
  c.execute("replace into izvjestaj (id, naziv, det_rps, svakastrh, svakastrf, brstrane, diostrh, diostrd, diostrf, "
            "razmakd, upitd) values (" + std::to_string(id) + ", 'Bench', 40, 'da', 'da', 'da', 0.4, 1.5, 20, 0.2, "
            "'select id, kontoid, opis, datum, duguje, potrazuje from stavke where id<=" + std::to_string(rows) +
            " order by kontoid, id')");
  // The layout lines are deleted and written anew, so a repeated setup does not stack duplicates.
  // Two header lines, six detail lines and two footer lines follow.
  c.execute("delete from defiz where iid=" + std::to_string(id));
  const std::string head = "insert into defiz (iid, sekcija, opis, prikaziopis, atribut, kljuc, akfmt, imefonta, "
                           "stilfonta, velfonta, xpos, ypos, linetype, lx, ly, ltox, ltoy) values (" + std::to_string(id);
  c.execute(head + ",'h','KARTICA KONTA','lijevo','','','','Calibri','fsBold',12,3,0,'ne',null,null,null,null)");
  c.execute(head + ",'h','','ne','','','','Courier New','',8,0,0,'prava',0.3,0.9,8,0.9)");
  c.execute(head + ",'d','','ne','','#rbr','%5d.','Courier New','',8,0.3,0,'ne',null,null,null,null)");
  c.execute(head + ",'d','','ne','kontoid','','','Courier New','',8,0.8,0,'ne',null,null,null,null)");
  c.execute(head + ",'d','','ne','opis','','%.30s','Courier New','',8,1.5,0,'ne',null,null,null,null)");
  c.execute(head + ",'d','','ne','datum','','','Courier New','',8,4,0,'ne',null,null,null,null)");
  c.execute(head + ",'d','','ne','duguje','','%12.2f','Courier New','',8,5,0,'ne',null,null,null,null)");
  c.execute(head + ",'d','','ne','potrazuje','','%12.2f','Courier New','',8,6.3,0,'ne',null,null,null,null)");
  c.execute(head + ",'f','Strana:','lijevo','','$duguje','%12.2f','Courier New','fsBold',8,3,0,'ne',null,null,null,null)");
  c.execute(head + ",'f','Ukupno:','lijevo','','$$duguje','%12.2f','Courier New','fsBold',8,5,0,'ne',null,null,null,null)");
}

db::Connection& books() {
  // The lambda runs once, on the first call, and later calls return the same connection.
  static std::unique_ptr<db::Connection> connection = [] {
    db::ConnectionParams params = bench::serverParams();
    auto c = std::make_unique<db::Connection>(params);
    c->execute("create database if not exists " + kDatabase + " character set=utf8");
    c->selectDatabase(kDatabase);
    c->execute(tableDefinition("izvjestaj"));
    c->execute(tableDefinition("defiz"));
    c->execute("create table if not exists stavke(id int not null primary key, kontoid char(9), opis char(60), "
               "datum date, duguje double, potrazuje double, index (kontoid, id))");
    // The rows are reloaded only when the table does not hold exactly kRows, so an existing full
    // table is reused.
    if (c->scalar("select count(*) from stavke").asInt() != kRows) {
      c->execute("truncate stavke");
      db::BulkLoader loader(*c, "stavke", {"id", "kontoid", "opis", "datum", "duguje", "potrazuje"});
      // Row 1 gets account "2001", debit 125.50 and credit 0, and even rows swap the amounts. The
      // accounts cycle through 97 values from 2000 to 2096.
      for (long long i = 1; i <= kRows; ++i)
        loader.add({db::Value(std::to_string(i)), db::Value(std::to_string(2000 + i % 97)),
                    db::Value("Dobavljač Šećerana d.o.o. račun " + std::to_string(i)), db::Value("2024-05-17"),
                    db::Value(i % 2 ? "125.50" : "0"), db::Value(i % 2 ? "0" : "125.50")});
      loader.flush();
    }
    // Report 1 takes the first 8 000 rows and report 2 takes all of them.
    define(*c, 1, 8000);
    define(*c, 2, kRows);
    return c;
  }();
  return *connection;
}

struct Engine {
  ScriptedPrompt prompt;
  TMyRep rep{prompt};
  explicit Engine(db::Connection& c) {
    ReportContext context;
    context.connection = &c;
    context.roles = {kDatabase, kDatabase, kDatabase, kDatabase};
    rep.setContext(context);
  }
};

void BM_ReportToPdf(benchmark::State& state) {
  const int report = static_cast<int>(state.range(0));
  Engine engine(books());
  const auto file = std::filesystem::temp_directory_path() / "tarvo_bench_report.pdf";
  int pages = 0;
  for (auto _ : state) {
    // Each iteration reloads the report by its id and writes it anew over the same temporary file.
    engine.rep.Reload(std::to_string(report));
    if (!engine.rep.writePdf(file, false, 0)) state.SkipWithError("no PDF written");
    pages = engine.rep.nadjiBrojStrana();
  }
  state.counters["pages"] = pages;
  // As a rate counter, pages times iterations is divided by the elapsed time, which gives pages
  // per second.
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
  // This is the size of the file from the last iteration, read before the file is removed.
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["peak_MB"] = peakMegabytes();
  std::filesystem::remove(file);
}

// The rows alone: the long listing's detail query read and counted, for the memory the rows take.
void BM_DetailRows(benchmark::State& state) {
  Engine engine(books());
  for (auto _ : state) {
    engine.rep.Reload("2");
    // No PDF is written here; only the reload and the page count run.
    benchmark::DoNotOptimize(engine.rep.nadjiBrojStrana());
  }
  state.counters["peak_MB"] = peakMegabytes();
}

// The preview at its starting zoom on a 1224-pixel wide window: page 150 of the long listing.
void BM_PreviewPage150(benchmark::State& state) {
  Engine engine(books());
  engine.rep.Reload("2");
  engine.rep.nadjiBrojStrana();
  // One draw is made before the loop, so the timed draws leave out the cost of the first one.
  reporting::TForm10::drawPage(engine.rep, 150, 1101);
  for (auto _ : state) benchmark::DoNotOptimize(reporting::TForm10::drawPage(engine.rep, 150, 1101));
  state.counters["peak_MB"] = peakMegabytes();
}

// Wall-clock time: the server's share of the work counts too. Run one at a time (--benchmark_filter)
// for each one's own peak memory.
BENCHMARK(BM_DetailRows)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportToPdf)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// The long report is written once, while the short one runs as many iterations as the library
// chooses.
BENCHMARK(BM_ReportToPdf)->Arg(2)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPage150)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // This is set before the QApplication is made, so the engine can draw without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
