// Reports without a display: any stored definition through the same engine as the program, into a PDF, or
// into the text print of the dot-matrix printers when the output file ends in ".txt".
#include "tools/admin_report.h"

#include <cstdio>
#include <utility>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/host_argument.h"
#include "data/catalogue/identifiers.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/ledger_run.h"
#include "reporting/core/my_rep.h"
#include "reporting/core/report_installer.h"
#include "reporting/textprint/ledger_text.h"
#include "tools/admin_company_year.h"
#include "tools/admin_ledger_report.h"
#include "util/user_prompt.h"
#include "util/dates.h"
#include "util/utf8.h"

namespace tarvo::admin {

namespace {

// Prints the report syntax, the ledger report options and the report-install syntax to stderr. The
// return value 2 is what a malformed report or report-install command exits with.
int usage() {
  std::fputs(
      "upotreba:\n"
      "  tarvo-admin report BROJ --company ID --year GGGG [--port P] [--ex KATALOG] [--key IME=VRIJEDNOST]...\n"
      "              [--master SQL --master-key IME=PREDLOZAK... [--flowing]] -o FAJL.pdf\n",
      stderr);
  std::fputs(kLedgerReportUsage, stderr);
  std::fputs(
      "  (-o FAJL.txt: tekstualni ispis za matrični štampač, izvještaji 41, 42, 43, 44, 45, 50)\n"
      "  tarvo-admin report-install [--port P] [--ex KATALOG]\n",
      stderr);
  return 2;
}


// Case-insensitive suffix test that chooses the dot-matrix text print over the PDF: "OUT.TXT"
// lowercases to ".txt" and matches, while a bare ".txt" has only 4 characters and fails the length
// test.
bool textOutput(const std::string& file) {
  return file.size() > 4 && utf8Lower(file.substr(file.size() - 4)) == ".txt";
}

textprint::TextPrintCompany textCompany(const CompanyYear& opened) {
  return {std::to_string(opened.firma.id), opened.firma.naziv};
}

// The character conversion for the text print comes from the catalogue's global parameter
// konvZnakovaZaDos, read on each call.
textprint::KonvZnakova textMode(CompanyYear& opened) {
  return textprint::konvZnakovaFrom(opened.catalogue.izGlobPar("konvZnakovaZaDos"));
}

// Splits at the first '=', so the value keeps any later '=': "konto=2110=a" gives ("konto",
// "2110=a"). A text with no '=' or with nothing before it is rejected; an empty value is allowed.
bool splitPair(const std::string& text, std::pair<std::string, std::string>& pair) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return false;
  pair = {text.substr(0, equals), text.substr(equals + 1)};
  return true;
}

// Company and year start at -1 so that parse can tell they were never given. ledgerOptions records
// whether the ledger option parser took any argument.
struct ReportArgs {
  std::string number;
  int company = -1;
  int year = -1;
  unsigned port = 3306;
  std::vector<std::pair<std::string, std::string>> keys, masterKeys;
  std::string masterSql;
  std::string ex = "ex";
  bool flowing = false;
  std::string output;
  LedgerArgs ledger;
  bool ledgerOptions = false;
};

// The first argument is the report number, kept as text until reportCommand converts it. A --key
// or --master-key whose pair fails splitPair falls through to the final else and rejects the whole
// command.
bool parse(const std::vector<std::string>& args, ReportArgs& parsed) {
  if (args.empty()) return false;
  parsed.number = args[0];
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    std::pair<std::string, std::string> pair;
    // Tried first on every argument; whatever it accepts marks a ledger run and is not matched
    // against the options below.
    if (parseLedgerOption(args, i, parsed.ledger)) parsed.ledgerOptions = true;
    else if (arg == "--flowing") parsed.flowing = true;
    else if (!hasValue) return false;
    else if (arg == "--company") parsed.company = std::stoi(args[++i]);
    else if (arg == "--year") parsed.year = std::stoi(args[++i]);
    else if (arg == "--port") parsed.port = static_cast<unsigned>(std::stoul(args[++i]));
    else if (arg == "--ex") parsed.ex = args[++i];
    else if (arg == "-o") parsed.output = args[++i];
    else if (arg == "--master") parsed.masterSql = args[++i];
    else if (arg == "--key" && splitPair(args[++i], pair)) parsed.keys.push_back(pair);
    else if (arg == "--master-key" && splitPair(args[++i], pair)) parsed.masterKeys.push_back(pair);
    else return false;
  }
  // Resolved even when no ledger option was given, so a ledger report number with no --key and no
  // --master still takes the ledger path in reportCommand.
  parsed.ledger.report = ledgerReportByNumber(parsed.number);
  // The ledger options belong to a ledger report, and its keys come from them alone.
  if (parsed.ledgerOptions && (!parsed.ledger.report || !parsed.keys.empty() || !parsed.masterSql.empty()))
    return false;
  // --master and --master-key come together or not at all.
  return parsed.company >= 0 && parsed.year > 0 && !parsed.output.empty() &&
         parsed.masterKeys.empty() == parsed.masterSql.empty();
}


}  // namespace

int reportCommand(const std::vector<std::string>& args) {
  ReportArgs parsed;
  try {
    // Number conversions in parse throw on non-numeric text; the message is printed and the
    // command exits 2.
    if (!parse(args, parsed)) return usage();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return usage();
  }
  StderrPrompt prompt;
  const std::unique_ptr<CompanyYear> opened =
      openCompanyYear(prompt, parsed.ex, parsed.port, parsed.company, parsed.year);
  if (!opened) return 1;
  TDataModule1& data = opened->data;

  TMyRep rep(prompt);
  rep.setContext(reportContextOf(data));
  // The report must exist in the izvjestaj table before either path runs. std::stoi reads the
  // leading digits, so "41x" is looked up as 41. A number with no leading digit throws here,
  // outside the try above, and main prints it and exits 1.
  const long long known = data.MyConnection1().scalar("select count(*) from izvjestaj where id=" +
                                                      std::to_string(std::stoi(parsed.number))).asInt();
  if (known == 0) {
    std::fprintf(stderr, "Nepoznat izvještaj: %s\n", parsed.number.c_str());
    return 1;
  }
  // Any --key or --master sends even a ledger report through the generic definition below.
  if (parsed.ledger.report && parsed.keys.empty() && parsed.masterSql.empty()) {
    LedgerCriteria criteria = ledgerCriteria(parsed.ledger, parsed.number, parsed.year);
    // The options give no order for free ordering; it is taken from the company year parameter
    // finKartica_ob.
    if (criteria.ordering == CardOrdering::Slobodno) criteria.slobodniPoredak = data.getParam("finKartica_ob");
    const LedgerSettings settings = readLedgerSettings(data, opened->catalogue, opened->firma.naziv);
    const bool written =
        textOutput(parsed.output)
            ? textprint::writeLedgerText(rep, data, settings, *parsed.ledger.report, criteria, textCompany(*opened),
                                         textMode(*opened), today(), parsed.output)
            : writeLedgerPdf(rep, data, settings, *parsed.ledger.report, criteria, parsed.output);
    if (!written) return 1;
    // The printed number comes from ledgerNumber with the criteria, not straight from the command
    // line.
    std::printf("izvještaj %s: %s\n", std::string(ledgerNumber(*parsed.ledger.report, criteria)).c_str(),
                parsed.output.c_str());
    return 0;
  }
  if (!rep.Reload(parsed.number)) return 1;
  for (const auto& [key, value] : parsed.keys) rep.SetujKljuc(key, value);
  if (!parsed.masterSql.empty()) {
    // --flowing passes false here. The keys are set before the master SQL goes through
    // UbaciParametre, and the master keys are defined before otvoriMaster opens it.
    rep.startMaster(!parsed.flowing);
    for (const auto& [key, templateText] : parsed.masterKeys) rep.defMasterKey(key, templateText);
    if (!rep.otvoriMaster(rep.UbaciParametre(parsed.masterSql))) return 1;
  }
  const bool written = textOutput(parsed.output)
                           ? textprint::writeTextPrint(rep, textCompany(*opened), textMode(*opened), today(),
                                                       parsed.output)
                           : rep.writePdf(parsed.output, false, 0);
  rep.endMaster();
  if (!written) return 1;
  std::printf("izvještaj %s: %s\n", parsed.number.c_str(), parsed.output.c_str());
  return 0;
}

// Accepts only --port and --ex with their values; anything else exits 2. Each failure line is
// printed: with 5 targets and 1 failure it prints "4 od 5" and exits 1.
int reportInstallCommand(const std::vector<std::string>& args) {
  unsigned port = 3306;
  CatalogueNames names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--port" && i + 1 < args.size()) port = static_cast<unsigned>(std::stoul(args[++i]));
    else if (args[i] == "--ex" && i + 1 < args.size()) names.ex = requireDatabaseName(args[++i]);
    else return usage();
  }
  StderrPrompt prompt;
  TDM_firma catalogue(prompt, adminHost(), localServer(port), names);
  if (!catalogue.srediKonekciju()) return 1;
  const ShippedReports reports = readShippedReports();
  const std::vector<std::string> targets = prDatabases(catalogue.MyConnection1(), catalogue.names().ex);
  const CopyToAllResult result = installReports(catalogue.MyConnection1(), reports, targets);
  for (const std::string& line : result.failureLines()) std::fprintf(stderr, "%s\n", line.c_str());
  std::printf("izvještaji instalirani u %zu od %zu baza\n", result.targets.size() - result.failures(),
              result.targets.size());
  return result.failures() == 0 ? 0 : 1;
}

}  // namespace tarvo::admin
