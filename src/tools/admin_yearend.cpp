// The year-end package of a company year without a display, through the same core as its window.
#include "tools/admin_yearend.h"

#include <cstdio>

#include "data/catalogue/dm_firma.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "data/schema/default_rows.h"
#include "tools/admin_company_year.h"
#include "util/user_prompt.h"
#include "yearend/xml_text.h"
#include "yearend/year_end_run.h"

namespace tarvo::admin {

// Defined here and declared extern in the header, so the top-level usage can print it too.
const char* const kYearEndUsage =
    "  tarvo-admin yearend --company ID --year GGGG [--generate] [--workbook] [--xml]\n"
    "              [--pb800 FAJL --filed DD.MM.GG --received DD.MM.GG --operation prijava|izmjena] [--port P] [--ex KATALOG]\n";

namespace {

int usage() {
  std::fputs("upotreba:\n", stderr);
  std::fputs(kYearEndUsage, stderr);
  return 2;
}


// Company and year start at -1 as "not given"; operation defaults to prijava, so --operation is
// only needed for izmjena.
struct YearEndArgs {
  int company = -1;
  int year = -1;
  bool generate = false, workbook = false, xml = false;
  std::string pb800, filed, received, operation = "prijava";
  unsigned port = 3306;
  std::string ex = "ex";
};

// The three action flags take no value. Every other argument takes the next one as its value
// before its name is checked, so an unknown name fails at the final else and a last option without
// a value fails at once. At least one action is required, and the operation must be prijava or
// izmjena.
bool parse(const std::vector<std::string>& args, YearEndArgs& parsed) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--generate") { parsed.generate = true; continue; }
    if (arg == "--workbook") { parsed.workbook = true; continue; }
    if (arg == "--xml") { parsed.xml = true; continue; }
    if (i + 1 >= args.size()) return false;
    const std::string& value = args[++i];
    if (arg == "--company") parsed.company = std::stoi(value);
    else if (arg == "--year") parsed.year = std::stoi(value);
    else if (arg == "--pb800") parsed.pb800 = value;
    else if (arg == "--filed") parsed.filed = value;
    else if (arg == "--received") parsed.received = value;
    else if (arg == "--operation") parsed.operation = value;
    else if (arg == "--port") parsed.port = static_cast<unsigned>(std::stoul(value));
    else if (arg == "--ex") parsed.ex = value;
    else return false;
  }
  const bool anything = parsed.generate || parsed.workbook || parsed.xml || !parsed.pb800.empty();
  return parsed.company >= 0 && parsed.year > 0 && anything &&
         (parsed.operation == "prijava" || parsed.operation == "izmjena");
}

}  // namespace

int yearEndCommand(const std::vector<std::string>& args) {
  YearEndArgs parsed;
  try {
    // Number conversions throw on non-numeric values; the command then exits 2 without printing
    // the exception.
    if (!parse(args, parsed)) return usage();
  } catch (const std::exception&) {
    return usage();
  }
  StderrPrompt prompt;
  const std::unique_ptr<CompanyYear> opened =
      openCompanyYear(prompt, parsed.ex, parsed.port, parsed.company, parsed.year);
  if (!opened) return 1;
  TDM_firma& catalogue = opened->catalogue;
  TFirma& firma = opened->firma;
  TDataModule1& data = opened->data;
  // Set on the company row before YearEndRun is built over it.
  firma.orgTip = organisationTypeOf(data.getParam("OrganizacioniTip"));

  // Steps run in the fixed order generate, workbook, xml, PB-800-A, whatever the order of the
  // flags. The first failing step exits 1, and the steps after it are not run.
  YearEndRun run(catalogue, data, firma, prompt);
  if (parsed.generate) {
    if (!run.generate()) return 1;
    std::printf("generisani podaci: %lld pozicija\n",
                data.MyConnection2().scalar("select count(*) from finsinpodaci").asInt());
  }
  if (parsed.workbook) {
    if (!run.fillWorkbook()) return 1;
    std::printf("obrazac: %s\n", run.outputWorkbook().c_str());
  }
  if (parsed.xml) {
    if (!run.writeZoXml()) return 1;
    std::printf("xml: %s\n", run.zoXmlPath().c_str());
  }
  if (!parsed.pb800.empty()) {
    Pb800aInput input;
    input.jibJmb = data.getParam("JIB_JMB");
    input.imeFirme = data.getParam("imeFirme");
    // The stored text stays the code unless std::stoi reads a number from it. A numeric id becomes
    // a code, and its name is looked up in the op database's list. A value such as "abc" prints a
    // warning and keeps "abc" with an empty name. An id missing from the list leaves the name
    // empty with no message.
    const std::string stored = data.getParam("opcina");
    input.sifraOpstine = stored;
    try {
      const int id = std::stoi(stored);
      input.sifraOpstine = municipalityCode(id);
      for (const Municipality& m : municipalities(data, firma.db_op))
        if (m.id == id) input.nazivOpstine = m.naziv;
    } catch (const std::exception&) {
      std::fprintf(stderr, "Općina \"%s\" nije pronađena; naziv općine ostaje prazan.\n", stored.c_str());
    }
    input.datumPodnosenja = parsed.filed;
    input.datumPrijema = parsed.received;
    // izmjena maps to Izmjena; anything else, which parse limits to prijava, maps to the
    // taxpayer's own filing.
    input.operacija = parsed.operation == "izmjena" ? "Izmjena" : "Prijava_od_strane_poreznog_obveznika";
    input.year = parsed.year;
    const auto document = run.pb800a(input);
    if (!document) return 1;
    try {
      writeTextFile(parsed.pb800, document->xml);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      return 1;
    }
    std::printf("PB-800-A: %s\n", parsed.pb800.c_str());
  }
  return 0;
}

}  // namespace tarvo::admin
