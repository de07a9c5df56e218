/*
 * Runs the year-end steps of one company year: generating the synthesis figures, filling the
 * output workbook, writing the XML export, and building the PB-800-A filing from the input
 * workbook. YearEndRun holds references to the catalogue, the company-year data module and the
 * prompt, plus its own copy of the company record. That record's id, type and year choose the
 * workbook paths and the finance databases. Each step catches its expected error type, shows it
 * through the prompt, and returns false or an empty optional. The workbook and XML steps both read
 * the stored synthesis result, which generate writes.
 */
#include "yearend/year_end_run.h"

#include <fmt/format.h>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/error.h"
#include "data/schema/default_rows.h"
#include "util/numbers.h"
#include "util/paths.h"
#include "util/user_prompt.h"
#include "yearend/synthesis.h"
#include "yearend/synthesis_result.h"
#include "yearend/workbook/workbook.h"
#include "yearend/year_end_files.h"
#include "yearend/year_end_workbook.h"

namespace tarvo {

std::vector<Municipality> municipalities(TDataModule1& data, const std::string& payrollDatabase) {
  // The database name passes through requireDatabaseName before it is placed between backquotes.
  // Rows come back ordered by name, and a db::DbError from the query goes up to the caller.
  const db::ResultSet rows = data.MyConnection2().query("select id,naziv from `" + requireDatabaseName(payrollDatabase) +
                                                        "`.opcina order by naziv");
  std::vector<Municipality> list;
  // Column 0 is the id, narrowed to int, and column 1 is the name. An empty table gives an empty
  // list.
  for (const db::Row& row : rows.rows()) list.push_back({static_cast<int>(row[0].asInt()), row[1].asString()});
  return list;
}

// zeroPadded to width 3, so an id of 7 gives "007".
std::string municipalityCode(int id) { return zeroPadded(id, 3); }

YearEndRun::YearEndRun(TDM_firma& catalogue, TDataModule1& data, const TFirma& firma, UserPrompt& prompt)
    : catalogue_(catalogue), data_(data), firma_(firma), prompt_(prompt) {}

std::string YearEndRun::orgTip() const { return yearEndOrgTip(firma_.orgTip); }

CompanyParameter YearEndRun::parameter() const {
  // The lambda captures this, so the returned CompanyParameter must not outlive this YearEndRun.
  // Each call copies the key into a std::string for getParam.
  return [this](std::string_view key) { return data_.getParam(std::string(key)); };
}

std::filesystem::path YearEndRun::outputWorkbook() const {
  // Always the company's own year. The input path below takes any year, so the synthesis sources
  // can reach earlier years' input workbooks.
  return yearEndWorkbookPath(firma_.zoIzlazniObrazac, firma_.id, firma_.orgTip, firma_.godina);
}

std::filesystem::path YearEndRun::inputWorkbook(int year) const {
  return yearEndWorkbookPath(firma_.zoUlazniObrazac, firma_.id, firma_.orgTip, year);
}

std::filesystem::path YearEndRun::zoXmlPath() const {
  // The fixed per-company folder f<id> is passed through mapStoredPath before use.
  return mapStoredPath("c:\\kelma\\zavrsni\\f" + std::to_string(firma_.id) + "\\zo.xml");
}

// A company made before the positions shipped has none: it gets the standard ones of its type first.
void YearEndRun::ensurePositions() {
  const DefaultRowsResult loaded = akoTrebaDodajDefaultZapise(data_.MyConnection2(), "finsinteza", firma_.orgTip);
  // Only the Loaded and Failed outcomes are reported; any other outcome is silent.
  if (loaded.outcome == DefaultRowsResult::Loaded)
    prompt_.message(fmt::format("Pozicije sintetičkih podataka nisu bile definisane: učitane su standardne pozicije ({}).",
                                defaultRowsFileName("finsinteza", firma_.orgTip)));
  else if (loaded.outcome == DefaultRowsResult::Failed)
    prompt_.message("Standardne pozicije sintetičkih podataka nisu učitane: " + loaded.error);
}

bool YearEndRun::generate(const Progress& progress) {
  // Positions are loaded first, so that computeSynthesis finds a position set even for a company
  // created without one.
  ensurePositions();
  SynthesisSources sources;
  // Both sources are resolved per requested year, only when the synthesis asks for them. The
  // finance database of a year is looked up through the catalogue connection.
  sources.financeDatabase = [this](int year) {
    return financeDatabaseOfYear(catalogue_.MyConnection1(), catalogue_.names().ex, firma_.id, year);
  };
  sources.inputWorkbook = [this](int year) { return inputWorkbook(year); };
  sources.progress = progress;
  try {
    // Warnings are shown before the figures are stored. A DbError from either the computation or
    // the store becomes a message and a false result.
    const SynthesisOutcome outcome = computeSynthesis(data_.MyConnection2(), firma_.godina, sources);
    for (const std::string& warning : outcome.warnings) prompt_.message(warning);
    storeSynthesis(data_.MyConnection2(), outcome.figures);
    return true;
  } catch (const db::DbError& error) {
    prompt_.message(fmt::format("Generisanje nije uspjelo, prethodni podaci su zadržani.\n{}", error.what()));
    return false;
  }
}

bool YearEndRun::fillWorkbook(const Progress& progress) {
  YearEndWorkbookRequest request;
  request.output = outputWorkbook();
  request.orgTip = orgTip();
  request.year = firma_.godina;
  request.parameter = parameter();
  request.progress = progress;
  try {
    // Only reading the stored result is guarded here. fillYearEndWorkbook returns its own failures
    // as messages in its outcome.
    request.rows = readSynthesisResult(data_.MyConnection2());
  } catch (const db::DbError& error) {
    prompt_.message(error.what());
    return false;
  }
  const YearEndWorkbookOutcome outcome = fillYearEndWorkbook(request);
  for (const std::string& message : outcome.messages) prompt_.message(message);
  return outcome.written;
}

bool YearEndRun::writeZoXml() {
  try {
    // Anything derived from std::exception is shown and turned into false. This covers reading the
    // stored result, building the document and writing it.
    const std::string document = buildZoXml(parameter(), readSynthesisResult(data_.MyConnection2()));
    const std::filesystem::path path = zoXmlPath();
    std::error_code ec;
    // The error_code overload does not throw. If the folder cannot be made, the failure surfaces
    // when the file is written.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Qualified with the namespace so that it calls the free function rather than this member of
    // the same name.
    tarvo::writeZoXml(path, document);
    return true;
  } catch (const std::exception& error) {
    prompt_.message(error.what());
    return false;
  }
}

std::optional<Pb800aDocument> YearEndRun::pb800a(const Pb800aInput& input) {
  // Always the input workbook of the company's own year. A WorkbookError produces two messages, a
  // Pb800aError one; both end in std::nullopt.
  const std::filesystem::path path = inputWorkbook(firma_.godina);
  try {
    const workbook::Workbook book(path);
    Pb800aDocument document = buildPb800a(book, input);
    for (const std::string& message : document.messages) prompt_.message(message);
    return document;
  } catch (const workbook::WorkbookError& error) {
    prompt_.message(fmt::format("WorkbookError greška {}, KOMANDA:Select * from [PorBil$]", error.what()));
    prompt_.message("Obrazac " + path.string() +
                    " ne postoji ili je zauzet!\r\nStavke koje se formiraju na osnovu njega biće preskočene.");
  } catch (const Pb800aError& error) {
    prompt_.message(error.what());
  }
  return std::nullopt;
}

}  // namespace tarvo
