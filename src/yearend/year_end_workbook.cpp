/*
 * Builds the cell lists of the official year-end workbook and writes them into a copy of the
 * year's template. companyData turns company parameters into cells through fixed tables keyed by
 * period. yearEndLists adds the synthesis amounts, splits them between the data sheet and the
 * previous-year sheet, and sorts all three lists. fillYearEndWorkbook refuses when a lock file
 * shows the output is open. It then ensures the year's template exists, deriving it recursively
 * from earlier years through ensureTemplate and prilagodiDefaultObrazac, writes the lists and
 * saves to the output. Any type other than "PRED" is handled as "UDR".
 */
#include "yearend/year_end_workbook.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

#include "util/amounts.h"
#include "util/files.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/utf8.h"
#include "yearend/workbook/workbook.h"

namespace tarvo {

namespace {

// The periods of the company-data cells.
enum Period { UpTo2015, Udr2016, Pred2016, Y2017, Y2018, Y2019, From2020, kPeriods };

// Selects the column of kCompanyCells. Only 2016 is split by type. For example, 2014 gives
// UpTo2015, 2016 with "UDR" gives Udr2016, and 2023 gives From2020.
Period periodOf(std::string_view orgTip, int year) {
  if (year <= 2015) return UpTo2015;
  if (year == 2016) return orgTip == "PRED" ? Pred2016 : Udr2016;
  if (year == 2017) return Y2017;
  if (year == 2018) return Y2018;
  if (year == 2019) return Y2019;
  return From2020;
}

// One company parameter with its cell for each Period, indexed by the Period value.
struct CompanyCell {
  const char* parameter;
  const char* cells[kPeriods];  // "" where the year has no cell
  int count;                    // 0: the whole value in one cell
  bool codeOnly;                // ".", "," and blanks removed first
  bool padded;                  // one blank before and after
};

// clang-format off
const CompanyCell kCompanyCells[] = {
  {"racunovodja_brDozvole",       {"AB3",  "AB3",  "AE3",  "AB3",  "AB3",  "AB3",  "AB3"},  0, false, false},
  {"racunovodja_brTelefona",      {"AM3",  "AM3",  "AP3",  "AM3",  "",     "",     ""},     0, false, false},
  {"racunovodja_JMB",             {"AB4",  "AB4",  "AE4",  "AB4",  "AB4",  "",     ""},     13, false, false},
  {"racunovodja_email",           {"AF5",  "AF5",  "AI5",  "AF5",  "",     "",     ""},     0, false, false},
  {"JIB_JMB",                     {"AB8",  "AB8",  "AE8",  "AB8",  "AB8",  "AB8",  "AB8"},  13, false, false},
  {"vrstaDjelatnosti_staraSifra", {"AB10", "AB10", "AE10", "AB10", "AB10", "AB10", "AB10"}, 5, true, false},
  {"vrstaDjelatnosti_novaSifra",  {"AB11", "AB11", "AE11", "AB11", "AB11", "AB11", "AB11"}, 4, true, false},
  {"opcina",                      {"AB12", "AB12", "AE12", "AB12", "AB12", "AB12", "AB12"}, 3, false, false},
  {"nazivBanka1",                 {"AB13", "AB13", "AE13", "AB13", "AB13", "AB13", "AB13"}, 0, false, false},
  {"racunBanka1",                 {"AB14", "AB14", "AE14", "AB14", "AB14", "AB14", "AB14"}, 16, false, false},
  {"nazivBanka2",                 {"AB15", "AB15", "AE15", "AB15", "AB15", "AB15", "AB15"}, 0, false, false},
  {"racunBanka2",                 {"AB16", "AB16", "AE16", "AB16", "AB16", "AB16", "AB16"}, 16, false, false},
  {"nazivBanka3",                 {"AB17", "AB17", "AE17", "AB17", "AB17", "AB17", "AB17"}, 0, false, false},
  {"racunBanka3",                 {"AB18", "AB18", "AE18", "AB18", "AB18", "AB18", "AB18"}, 16, false, false},
  {"firma_kanton",                {"F11",  "F11",  "F11",  "F11",  "F11",  "F11",  "F11"},  0, false, false},
  {"emailFirme",                  {"",     "F19",  "F19",  "F19",  "F19",  "F19",  "F19"},  0, false, true},
  {"telefonFirme",                {"",     "F20",  "F20",  "F20",  "F20",  "F20",  "F20"},  0, false, true},
};
// clang-format on

struct FixedCell {
  const char* cell;
  const char* parameter;
};
// Written for every year and type, each whole value in one cell.
const FixedCell kFixedCells[] = {{"F3", "racunovodja_ime"},   {"F4", "racunovodja_adresa"},
                                 {"F8", "imeFirme"},          {"F9", "ostatakAdrese"},
                                 {"F10", "ulica"},            {"F12", "firma_vecinskiVlasnik"},
                                 {"F15", "vrstaDjelatnosti"}, {"F16", "firma_kantUredPU"},
                                 {"F18", "firma_brPoslJed"}};

// Accepts only a trimmed text that from_chars parses to its very end. "51.5" gives 51.5, while
// "51,5", "51.5%" and "" give nullopt. Because from_chars ignores the locale, the caller turns
// commas into dots first.
std::optional<double> strictNumber(std::string text) {
  text = trimmed(text);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void companyData(CellList& list, const CompanyParameter& parameter, std::string_view orgTip, int year) {
  for (const FixedCell& fixed : kFixedCells) list.emplace_back(fixed.cell, Value(parameter(fixed.parameter)));
  std::string share = parameter("firma_procenatVV");
  std::replace(share.begin(), share.end(), ',', '.');
  // A missing or unparsable share counts as 100. From 2014 on it is divided by 100, so "51,5" puts
  // 0.515 in F13 and a missing share puts 1.0. Up to 2013 the figure stays as typed.
  double percent = strictNumber(share).value_or(100.0);
  if (year > 2013) percent /= 100.0;
  list.emplace_back("F13", Value(percent));

  const Period period = periodOf(orgTip, year);
  for (const CompanyCell& c : kCompanyCells) {
    std::string cell = c.cells[period];
    const std::string_view name = c.parameter;
    const bool early = year <= 2015;
    // Net effect: the new activity code and the canton are skipped only for non-"PRED" companies
    // in years up to 2013, since 2014 and 2015 satisfy year > 2013.
    if ((name == "vrstaDjelatnosti_novaSifra" || name == "firma_kanton") && early && !(orgTip == "PRED" || year > 2013))
      continue;
    // For "UDR" up to 2013 the municipality moves to AB11, the cell the new activity code takes in
    // other years; that code is skipped for them by the test above.
    if (name == "opcina" && early && orgTip == "UDR" && year < 2014) cell = "AB11";
    // From 2020 only "UDR" writes the municipality on this sheet. "PRED" gets it on the third
    // sheet at D4 instead, in yearEndLists.
    if (name == "opcina" && period == From2020 && orgTip != "UDR") continue;
    if (cell.empty()) continue;
    std::string value = parameter(c.parameter);
    if (c.codeOnly) value = removeChars(value, true, true, true);
    if (c.padded) value = " " + value + " ";
    if (c.count > 0) {
      // Spread over count cells, one character each. A 13-character JMB fills exactly 13 cells
      // from AB4 on; a shorter value leaves empty items that are not written.
      znakPoZnakNizCelija(list, cell, value, c.count);
    } else {
      list.emplace_back(cell, Value(value));
    }
  }
}

int daysOfFebruary(int year) {
  using namespace std::chrono;
  // year_month_day_last gives the last day of February, so 2024 gives 29 and 2025 gives 28.
  return static_cast<int>(static_cast<unsigned>((year_month_day_last{std::chrono::year{year} / February / last}).day()));
}

}  // namespace

void znakPoZnakNizCelija(CellList& list, std::string_view startCell, std::string_view text, int count) {
  // The start cell is split into its column letters and row digits. The row stays fixed while the
  // column advances through nextLetterCode, once per item. Text past count characters is dropped,
  // and missing characters become empty strings. Length and slices go through the utf8 helpers, so
  // a letter such as "č" takes one cell.
  std::string letters = leadingLetters(startCell);
  const std::string row(startCell.substr(letters.size()));
  const std::string value = trimmed(text);
  const std::size_t length = utf8Length(value);
  for (int i = 0; i < count; ++i) {
    const std::string character =
        static_cast<std::size_t>(i) < length ? utf8Substr(value, static_cast<std::size_t>(i), 1) : std::string();
    list.emplace_back(letters + row, Value(character));
    letters = nextLetterCode(letters);
  }
}

void sortCells(CellList& list) {
  // stable_sort keeps the insertion order of items for the same cell. A later item for a cell is
  // therefore written after an earlier one and replaces it.
  std::stable_sort(list.begin(), list.end(), [](const TSintetickiPodatak& a, const TSintetickiPodatak& b) {
    return a.red() != b.red() ? a.red() < b.red() : a.kolona() < b.kolona();
  });
}

YearEndLists yearEndLists(const CompanyParameter& parameter, std::string_view orgTip, int year,
                          const std::vector<SynthesisResultRow>& rows) {
  YearEndLists lists;
  companyData(lists.unosPod, parameter, orgTip, year);
  for (const SynthesisResultRow& row : rows) {
    // Rows marked "->PretGod" go to the previous-year list, and up to 2013 they are dropped
    // entirely. The i-th amount goes to the cell named at index i of row.cells, and a blank cell
    // name skips that amount.
    const bool previous = row.izvjSvojstvo == "->PretGod";
    if (previous && year <= 2013) continue;
    CellList& list = previous ? lists.pretGod : lists.unosPod;
    const auto amounts = amountsOf(row.figures);
    for (std::size_t i = 0; i < amounts.size(); ++i)
      if (!trimmed(row.cells[i]).empty()) list.emplace_back(trimmed(row.cells[i]), Value(amounts[i]));
  }
  lists.kelma.emplace_back("B2", Value(parameter("firma_direktor")));
  lists.kelma.emplace_back("B3", Value(parameter("firma_ispostavaPU")));
  // Only "PRED" from 2020 on: the municipality, three characters from D4, matching the skip in
  // companyData.
  if (orgTip == "PRED" && year > 2019) znakPoZnakNizCelija(lists.kelma, "D4", parameter("opcina"), 3);
  sortCells(lists.unosPod);
  sortCells(lists.pretGod);
  sortCells(lists.kelma);
  return lists;
}

// Returns the count of cells actually set. Empty texts and values that are neither number nor text
// neither count nor call written, so the progress may stop short of the total given to it.
int writeCells(workbook::Workbook& book, const std::string& sheet, const CellList& list,
               const std::function<void()>& written) {
  int count = 0;
  for (const TSintetickiPodatak& item : list) {
    const Value& value = item.vrijednost();
    const workbook::CellRef ref{item.red(), item.kolona()};
    if (value.isNumber()) {
      book.setNumber(sheet, ref, roundTo(value.toNumber(), 4));
    } else if (value.isText()) {
      if (value.text().empty()) continue;
      book.setText(sheet, ref, value.text());
    } else {
      continue;
    }
    ++count;
    if (written) written();
  }
  return count;
}

void prilagodiDefaultObrazac(const std::filesystem::path& templatePath, std::string_view orgTip, int year) {
  // For year 2024 as "UDR", Q6 and J6 get "2024". The following February of 2025 gives "28" and
  // next is "2025", so AC20 gets "8", AH20 "2" and AI20 "5".
  const std::string february = std::to_string(daysOfFebruary(year + 1));
  const std::string next = std::to_string(year + 1);
  const std::string y = std::to_string(year);
  CellList list;
  const auto lastDigits = [&] {
    list.emplace_back("AC20", Value(std::string(1, february.back())));
    list.emplace_back("AH20", Value(std::string(1, next[next.size() - 2])));
    list.emplace_back("AI20", Value(std::string(1, next.back())));
  };
  if (orgTip == "UDR" && year < 2014) {
    list.emplace_back("AC1", Value(y));
    list.emplace_back("P6", Value(y + "."));
    list.emplace_back("AB20", Value(february + ".02." + next + "."));
  } else if (orgTip == "UDR") {
    list.emplace_back("Q6", Value(y));
    list.emplace_back("J6", Value(y));
    lastDigits();
  } else if (year < 2014) {
    list.emplace_back("U1", Value(y));
    list.emplace_back("I6", Value(y + "."));
    list.emplace_back("P6", Value(y + "."));
    lastDigits();
  } else if (year < 2020) {
    list.emplace_back("J6", Value(y + "."));
    list.emplace_back("Q6", Value(y + "."));
    lastDigits();
  }
  // "PRED" from 2020 on matches no branch, so the template is left untouched and never opened.
  if (list.empty()) return;
  sortCells(list);
  workbook::Workbook book(templatePath);
  writeCells(book, "UnosPod", list);
  book.save();
}

std::filesystem::path templatePathOf(const std::filesystem::path& output) {
  return output.parent_path().parent_path() / "default" / output.filename();
}

bool workbookIsOpenElsewhere(const std::filesystem::path& path) {
  std::error_code ec;
  // "Book.xlsm" is looked for as ".~lock.Book.xlsm#" in the same folder. An error while checking
  // counts as not open.
  return std::filesystem::exists(path.parent_path() / (".~lock." + path.filename().string() + "#"), ec);
}

namespace {

// Replaces every occurrence, searching again one position after each match. For example,
// "ZO_PRED_2024.xlsm" from 2024 to 2023 gives "ZO_PRED_2023.xlsm".
std::string withYear(const std::string& fileName, int from, int to) {
  std::string name = fileName;
  const std::string needle = std::to_string(from);
  for (std::size_t at = name.find(needle); at != std::string::npos; at = name.find(needle, at + 1))
    name.replace(at, needle.size(), std::to_string(to));
  return name;
}

// Makes sure the year's template exists: the family folder's own, the shipped one, or the previous
// year's (itself found the same way) copied and prepared for the year.
bool ensureTemplate(const std::filesystem::path& templatePath, std::string_view orgTip, int year, int depth,
                    std::vector<std::string>& messages) {
  std::error_code ec;
  // Tried in order: the existing template, a copy of the shipped one, then the previous year's
  // template. copy_file with an error code returns false on failure, which falls through to the
  // next source.
  if (std::filesystem::exists(templatePath, ec)) return true;
  std::filesystem::create_directories(templatePath.parent_path(), ec);
  const std::filesystem::path shipped = findShippedFile("zavrsni/default/" + templatePath.filename().string());
  if (!shipped.empty() && std::filesystem::copy_file(shipped, templatePath, ec)) return true;
  // Stops the recursion without a message; the caller then adds a generic one.
  if (depth == 0) return false;
  const std::filesystem::path previous =
      templatePath.parent_path() / withYear(templatePath.filename().string(), year, year - 1);
  // The previous year's template is itself ensured, and it stays in the folder for later runs. It
  // is then copied under this year's name.
  if (!ensureTemplate(previous, orgTip, year - 1, depth - 1, messages) ||
      !std::filesystem::copy_file(previous, templatePath, ec)) {
    messages.push_back(fmt::format("NEUSPJEŠNO KOPIRANJE OBRASCA {} -> {}", previous.string(), templatePath.string()));
    return false;
  }
  try {
    prilagodiDefaultObrazac(templatePath, orgTip, year);
  } catch (const workbook::WorkbookError& error) {
    // A copy whose year cells could not be written is removed, so the next run derives it again.
    std::filesystem::remove(templatePath, ec);
    messages.push_back(error.what());
    return false;
  }
  return true;
}

}  // namespace

YearEndWorkbookOutcome fillYearEndWorkbook(const YearEndWorkbookRequest& request) {
  YearEndWorkbookOutcome outcome;
  const std::string orgTip = request.orgTip == "PRED" ? "PRED" : "UDR";
  if (workbookIsOpenElsewhere(request.output)) {
    outcome.messages.push_back(fmt::format("Obrazac {} je otvoren u drugom programu (zauzet). Zatvorite ga pa pokušajte ponovo.",
                                           request.output.string()));
    return outcome;
  }
  std::error_code ec;
  std::filesystem::create_directories(request.output.parent_path(), ec);
  const std::filesystem::path templatePath = templatePathOf(request.output);
  // Down to the first year the forms have cells for.
  if (!ensureTemplate(templatePath, orgTip, request.year, std::max(0, request.year - 2013), outcome.messages)) {
    // ensureTemplate can fail without a message, for example at depth 0 with no shipped file. A
    // generic copy-failure message is then added.
    if (outcome.messages.empty())
      outcome.messages.push_back(fmt::format("NEUSPJEŠNO KOPIRANJE OBRASCA {} -> {}", templatePath.string(),
                                             request.output.string()));
    return outcome;
  }
  const YearEndLists lists = yearEndLists(request.parameter, orgTip, request.year, request.rows);
  // The total counts every item, including those writeCells will skip. done starts at 1, so the
  // first report is (1, total) before any cell is written.
  const int total = static_cast<int>(lists.unosPod.size() + lists.pretGod.size() + lists.kelma.size());
  int done = 1;
  if (request.progress) request.progress(done, total);
  const auto advance = [&] {
    if (request.progress) request.progress(++done, total);
  };
  try {
    workbook::Workbook book(templatePath);
    // Both sheets are checked before any write, so a template lacking one fails with nothing
    // written.
    for (const char* sheet : {"UnosPod", "KELMA"})
      if (!book.hasSheet(sheet)) throw workbook::WorkbookError(fmt::format("Obrazac {} nema list \"{}\".", templatePath.string(), sheet));
    if (request.year > 2013) writeCells(book, "PretGod", lists.pretGod, advance);
    writeCells(book, "UnosPod", lists.unosPod, advance);
    writeCells(book, "KELMA", lists.kelma, advance);
    // Saved to the output path only; the template on disk keeps its unfilled cells for the next
    // run.
    book.save(request.output);
    outcome.written = true;
  } catch (const workbook::WorkbookError& error) {
    outcome.messages.push_back(error.what());
  }
  return outcome;
}

}  // namespace tarvo
