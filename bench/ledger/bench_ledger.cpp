// The ledger reports headless to PDF on the generator's books: a year of 100 000 and one of 1 000 000
// posting lines (2 000 partners, 500 expense accounts beside the chart). Every report runs in a process of
// its own, so that its peak memory is its own; seconds and the peak are printed.
//
//   bench_ledger [LINES...]      (default: 100000 1000000)
//
// On a server of one's own (TARVO_BENCH_PORT with TARVO_BENCH_FOREIGN_SERVER=1) the books are kept and
// reused by the next run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_server.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/server_setup.h"
#include "data/company_year/tdatamodule1.h"
#include "lifecycle/demo/demo_books.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/ledger_run.h"
#include "util/user_prompt.h"

using namespace tarvo;

namespace {

// Runs the ledger reports to PDF over generated books of each requested size and prints the time
// and peak memory of every report. The parent connects once, prepares the catalogue server and
// makes or reuses one demo company per size. Each report then runs in a forked child that opens
// its own connections, writes the PDF, prints one line and exits. Sizes map to companies through
// companyFor, and ensureBooks, busiestAccount and measure all derive the same finance database
// name from it.
constexpr int kYear = 2024;
const CatalogueNames kNames{"tarvo_bench_ledger_ex", "tarvo_bench_ledger_pf"};

// Messages of a report run go to the error output.
class PrintingPrompt : public UserPrompt {
 public:
  void message(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  // Every question is answered no, so a report never waits on input.
  bool ask(const std::string&) override { return false; }
};

struct Measurement {
  const char* name;
  LedgerReport report;
  std::function<void(LedgerCriteria&)> criteria;
};

// Sizes of a million or more use company 902 and all others use 901, so any two sizes on the same
// side of a million share one set of books.
int companyFor(long long lines) { return lines >= 1000000 ? 902 : 901; }

// The books of `lines` lines, made once and kept.
bool ensureBooks(TDM_firma& dm, long long lines) {
  const int fid = companyFor(lines);
  const std::string fin = "finansije_" + std::to_string(fid) + "_" + std::to_string(kYear);
  db::Connection& c = dm.MyConnection1();
  try {
    // Books that already hold at least as many lines are reused. A missing database makes the
    // count throw, which is treated as not made.
    if (c.scalar("select count(*) from " + fin + ".konnal").asInt() >= lines) return true;
  } catch (const std::exception&) {
    // not made yet
  }
  // Before the books are made anew, the company's four role databases and its catalogue row are
  // removed.
  for (const char* role : {"prodaja", "finansije", "materijal", "opl"})
    c.execute(std::string("drop database if exists ") + role + "_" + std::to_string(fid) + "_" + std::to_string(kYear));
  c.execute("delete from " + kNames.ex + ".baza where fid=" + std::to_string(fid));
  DemoOptions options;
  options.fid = fid;
  options.naziv = "Bench " + std::to_string(lines);
  options.godina = kYear;
  options.partners = 2000;
  options.accounts = 500;
  options.lines = lines;
  const auto start = std::chrono::steady_clock::now();
  const DemoCompanyReport demo = createDemoCompany(dm, options);
  if (!demo.ok()) {
    for (const std::string& failure : demo.report.failures) std::fprintf(stderr, "%s\n", failure.c_str());
    return false;
  }
  std::printf("knjige %s: %lld naloga, %lld stavki, %.0f s\n", fin.c_str(), demo.books.vouchers, demo.books.lines,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  return true;
}

// The account with the most lines, and how many it has.
std::pair<std::string, long long> busiestAccount(TDM_firma& dm, long long lines) {
  const std::string fin = "finansije_" + std::to_string(companyFor(lines)) + "_" + std::to_string(kYear);
  const db::ResultSet row = dm.MyConnection1().query("select kontoid, count(*) from " + fin +
                                                     ".konnal group by kontoid order by count(*) desc limit 1");
  // This assumes at least one line exists. Among accounts with equal counts, the server picks any
  // one.
  return {row.at(0, 0).asString(), row.at(0, 1).asInt()};
}

// One report in a child process: its own connections, its own peak memory.
void measure(const db::ConnectionParams& server, long long lines, const Measurement& m) {
  // Output is flushed before forking so that text still in the buffer is not written twice, once
  // by each process.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child != 0) {
    int status = 0;
    // The parent waits for the child before the next report, so reports never overlap. The child's
    // status is not examined.
    waitpid(child, &status, 0);
    return;
  }
  PrintingPrompt prompt;
  TDM_firma dm(prompt, {}, server, kNames);
  TDataModule1 data(prompt);
  TFirma firma(companyFor(lines), "", kYear);
  // The child leaves with _exit, which skips the destructors and exit handlers it inherited from
  // the parent.
  if (!dm.srediKonekciju()) _exit(1);
  dm.GetBazeFirme(firma);
  data.setServer(server);
  data.copyFrom(firma);
  if (!data.srediKonekciju()) _exit(1);
  LedgerSettings settings = readLedgerSettings(data, dm, "Bench");
  LedgerCriteria criteria;
  // The criteria start as the whole year, and the measurement's callback then narrows them.
  criteria.od = Date{std::chrono::year(kYear), std::chrono::January, std::chrono::day(1)};
  criteria.doDatuma = Date{std::chrono::year(kYear), std::chrono::December, std::chrono::day(31)};
  m.criteria(criteria);
  TMyRep rep(prompt);
  rep.setContext(reportContextOf(data));
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tarvo_bench_ledger.pdf";
  const auto start = std::chrono::steady_clock::now();
  const bool written = writeLedgerPdf(rep, data, settings, ledgerReport(m.report), criteria, file);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  // ru_maxrss is read in the child, so the peak belongs to this report alone. On Linux it is in
  // kilobytes, hence the division by 1024.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%9lld  %-40s %8.2f s  %7.1f MB  %10.1f MB PDF%s\n", lines, m.name, secs,
              static_cast<double>(usage.ru_maxrss) / 1024.0,
              written ? static_cast<double>(std::filesystem::file_size(file)) / 1e6 : 0.0,
              written ? "" : "  (nije napisan)");
  // _exit does not flush stdio, so the line is flushed here first.
  std::fflush(stdout);
  std::filesystem::remove(file);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> sizes;
  // A non-numeric argument reads as 0 lines.
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000};

  const db::ConnectionParams server = bench::serverParams();
  ScriptedPrompt prompt;
  TDM_firma dm(prompt, {}, server, kNames);
  if (!dm.srediKonekciju() || !prepareServer(dm).ok()) return 1;
  // All books are made before any timing, so the generator never runs beside a report.
  for (const long long lines : sizes)
    if (!ensureBooks(dm, lines)) return 1;

  for (const long long lines : sizes) {
    const auto [account, accountLines] = busiestAccount(dm, lines);
    const std::string cardName = "kartica " + account + " (" + std::to_string(accountLines) + " stavki)";
    // cardName lives through each iteration together with the vector, so its c_str() stays valid.
    // The card's lambda copies the account through an init-capture, since a structured binding
    // cannot be captured directly before C++20.
    const std::vector<Measurement> measurements = {
        {"bruto bilans 45", LedgerReport::BrutoBilans, [](LedgerCriteria&) {}},
        {"sintetički bruto bilans 1141", LedgerReport::SintetickiBrutoBilans, [](LedgerCriteria&) {}},
        {"specifikacija 44", LedgerReport::Specifikacija, [](LedgerCriteria&) {}},
        {cardName.c_str(), LedgerReport::Kartica, [account = account](LedgerCriteria& c) { c.konto = account; }},
        {"sve kartice (konto x partner, nove strane)", LedgerReport::Kartica,
         [](LedgerCriteria& c) { c.novaStranica = true; }},
        {"zaključni list 50", LedgerReport::ZakljucniList, [](LedgerCriteria&) {}},
    };
    for (const Measurement& m : measurements) measure(server, lines, m);
  }
  return 0;
}
