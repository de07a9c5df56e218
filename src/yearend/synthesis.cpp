/*
 * Computes the synthesis figures and stores them. computeSynthesis reads the phase-1 definitions
 * and takes each one from one of three places: the current books, another year's books through a
 * database prefix, or one cell of another year's workbook. Prefixes and opened workbooks are
 * cached per group, so each failure warns once. Book positions go through synthesisSumQuery and
 * figuresFromSums, which round every figure to cents. storeSynthesis then replaces finsinpodaci
 * with the figures in their order, so ids follow the order of generation.
 */
#include "yearend/synthesis.h"

#include <fmt/format.h>

#include <map>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "util/amounts.h"
#include "util/numbers.h"
#include "util/sqltext.h"
#include "yearend/workbook/workbook.h"

namespace tarvo {

namespace {

void balance(double debit, double credit, double& debitBalance, double& creditBalance) {
  // Works in whole cents so the two sides compare exactly. For example, debit 150.25 and credit
  // 100.00 give a difference of 5025, so debitBalance is 50.25 and creditBalance is 0. Equal sides
  // give 0 on both, and a larger credit puts the difference on the credit side.
  const long long difference = toCents(debit) - toCents(credit);
  debitBalance = difference > 0 ? static_cast<double>(difference) / 100.0 : 0.0;
  creditBalance = difference > 0 ? 0.0 : static_cast<double>(-difference) / 100.0;
}

double cents(double amount) { return static_cast<double>(toCents(amount)) / 100.0; }

// gledajpstanje counts as true only for the exact text "da"; any other value, including an empty
// one, turns the opening-balance sums off.
std::vector<SynthesisDefinition> readDefinitions(db::Connection& connection) {
  // This order becomes the order of the figures, and so of the ids storeSynthesis gives them.
  const db::ResultSet rows = connection.query(
      "select id,reg_uslov,iznosd,iznosp,gledajpstanje,kor_god,izvor_druge_godine,eid_druga_godina,sheet_ime "
      "from finsinteza where faza_generisanja=1 order by kor_god, izvor_druge_godine, sheet_ime, eid_druga_godina, id");
  std::vector<SynthesisDefinition> definitions;
  for (const db::Row& row : rows.rows()) {
    SynthesisDefinition d;
    d.id = static_cast<int>(row[0].asInt());
    d.regUslov = row[1].asString();
    d.iznosd = row[2].asString();
    d.iznosp = row[3].asString();
    d.gledajPStanje = row[4].asString() == "da";
    d.korGod = static_cast<int>(row[5].asInt());
    d.izvorDrugeGodine = row[6].asString();
    d.eidDrugaGodina = row[7].asString();
    d.sheetIme = row[8].asString();
    definitions.push_back(std::move(d));
  }
  return definitions;
}

SynthesisFigures fromBooks(db::Connection& connection, const SynthesisDefinition& d, const std::string& prefix) {
  // With neither a debit nor a credit expression there is nothing to sum, so the position gets
  // all-zero figures without a query.
  if (d.iznosd.empty() && d.iznosp.empty()) return SynthesisFigures{d.id};
  const db::ResultSet sums = connection.query(synthesisSumQuery(d, prefix));
  const auto sum = [&](const char* column) {
    // Columns are read by name. synthesisSumQuery supplies zero columns for a missing side, and
    // the opening columns are read only when gledajPStanje made the query sum them.
    const db::Value& value = sums.at(0, column);
    return value.isNull() ? 0.0 : value.asDouble();
  };
  return figuresFromSums(d.id, sum("iznosd"), sum("iznosp"), d.gledajPStanje ? sum("psiznosd") : 0.0,
                         d.gledajPStanje ? sum("psiznosp") : 0.0);
}

// A cell's amount: numbers as they are, text by the amount rule, anything else 0.
double cellAmount(const workbook::CellValue& value) {
  // Dates keep their serial number. Text that tryParseAmount cannot read counts as 0, and so do
  // errors, booleans and empty cells.
  switch (value.kind) {
    case workbook::CellKind::Number:
    case workbook::CellKind::Date:
      return value.number;
    case workbook::CellKind::Text:
      return tryParseAmount(value.text, true).value_or(0.0);
    default:
      return 0.0;
  }
}

}  // namespace

SynthesisFigures figuresFromSums(int sintezaId, double iznosd, double iznosp, double psiznosd, double psiznosp) {
  SynthesisFigures f;
  f.sintezaId = sintezaId;
  f.iznosd = cents(iznosd);
  f.iznosp = cents(iznosp);
  f.psiznosd = cents(psiznosd);
  f.psiznosp = cents(psiznosp);
  // Both balance pairs are taken from the already rounded sums, so the saldo always equals the
  // rounded total difference.
  balance(f.iznosd, f.iznosp, f.saldod, f.saldop);
  balance(f.psiznosd, f.psiznosp, f.psaldod, f.psaldop);
  // The period's turnover is the total minus the opening part. For example, iznosd 1000.00 with
  // psiznosd 200.00 gives tpiznosd 800.00.
  f.tpiznosd = cents(f.iznosd - f.psiznosd);
  f.tpiznosp = cents(f.iznosp - f.psiznosp);
  return f;
}

std::string synthesisSumQuery(const SynthesisDefinition& d, const std::string& prefix) {
  std::string select;
  // Each side sums its own SQL expression over the joined rows. With gledajPStanje, a second sum
  // keeps only the rows whose nalog has vnalid 1; these rows make up the opening-balance figures.
  if (!d.iznosd.empty()) {
    select = "ifnull(SUM(" + d.iznosd + "),0) as iznosd";
    if (d.gledajPStanje) select += ",ifnull(SUM(if(d.vnalid=1," + d.iznosd + ",0)),0) as psiznosd";
  }
  if (!d.iznosp.empty()) {
    if (!select.empty()) select += ", ";
    select += "ifnull(SUM(" + d.iznosp + "),0) as iznosp";
    if (d.gledajPStanje) select += ",ifnull(SUM(if(d.vnalid=1," + d.iznosp + ",0)),0) as psiznosp";
  }
  // A side without an expression still yields its two columns, as 0.0, so the result always
  // carries iznosd and iznosp for fromBooks to read.
  if (d.iznosp.empty()) select += ", 0.0 as iznosp, 0.0 as psiznosp";
  if (d.iznosd.empty()) select += ", 0.0 as iznosd, 0.0 as psiznosd";
  // reg_uslov is a regular expression matched against the account id, escaped for the quoted SQL
  // string. An empty one sums every row.
  const std::string condition =
      d.regUslov.empty() ? std::string() : " WHERE kontoid RLIKE \"" + escapeSqlString(d.regUslov) + "\"";
  // The prefix qualifies both tables. "" reads the connection's current database, and "`name`."
  // reads another one.
  return "select " + select + " from " + prefix + "konnal s left join " + prefix + "nalog d on s.nalogid=d.id" +
         condition;
}

SynthesisOutcome computeSynthesis(db::Connection& connection, int year, const SynthesisSources& sources) {
  const std::vector<SynthesisDefinition> definitions = readDefinitions(connection);
  SynthesisOutcome outcome;
  const int total = static_cast<int>(definitions.size());
  // One entry per year offset: the empty prefix for offset 0, the other database's prefix, or
  // nullopt when there is none. With nullopt cached, the warning is given once and every later
  // definition of that offset is skipped; offset 0 never asks financeDatabase.
  std::map<int, std::optional<std::string>> prefixes;  // per year offset
  // Workbooks and failures are keyed by year offset and sheet, so one file may be opened once per
  // sheet. A failed key skips its later definitions without another warning.
  std::map<std::pair<int, std::string>, std::shared_ptr<workbook::Workbook>> workbooks;
  std::map<std::pair<int, std::string>, bool> failedWorkbooks;
  int done = 0;
  for (const SynthesisDefinition& d : definitions) {
    // Progress is reported before each definition with the count done so far, and once more at the
    // end with total of total.
    if (sources.progress) sources.progress(done++, total);
    // A definition whose source is neither "kelma" nor "excel" gives no figure.
    if (d.izvorDrugeGodine == "kelma") {
      auto found = prefixes.find(d.korGod);
      if (found == prefixes.end()) {
        std::optional<std::string> prefix = std::string();
        if (d.korGod != 0) {
          const auto database = sources.financeDatabase ? sources.financeDatabase(year + d.korGod) : std::nullopt;
          if (database) {
            prefix = "`" + *database + "`.";
          } else {
            prefix = std::nullopt;
            outcome.warnings.push_back(fmt::format(
                "Nema baze podataka finansija za {}. godinu!\nStavke koje se formiraju na osnovu nje biće preskočene.",
                year + d.korGod));
          }
        }
        found = prefixes.emplace(d.korGod, prefix).first;
      }
      if (found->second) outcome.figures.push_back(fromBooks(connection, d, *found->second));
    } else if (d.izvorDrugeGodine == "excel") {
      // A definition without a sheet name reads "B.Uspjeha".
      const std::string sheet = d.sheetIme.empty() ? "B.Uspjeha" : d.sheetIme;
      const auto key = std::make_pair(d.korGod, sheet);
      if (failedWorkbooks[key]) continue;
      auto& book = workbooks[key];
      // The path is asked for on every definition, but only the first definition of a key opens
      // it; the path also goes into the warning.
      const std::filesystem::path path = sources.inputWorkbook ? sources.inputWorkbook(year + d.korGod) : "";
      if (!book) {
        try {
          book = std::make_shared<workbook::Workbook>(path);
          // A workbook without the sheet is handled like one that cannot be opened: the catch
          // records the key as failed and empties the cached slot.
          if (!book->hasSheet(sheet)) throw workbook::WorkbookError(fmt::format("Obrazac nema list \"{}\".", sheet));
        } catch (const workbook::WorkbookError& error) {
          failedWorkbooks[key] = true;
          book.reset();
          outcome.warnings.push_back(fmt::format("{}\nObrazac {} ne postoji ili je zauzet!\nStavke koje se formiraju na "
                                                 "osnovu njega biće preskočene.",
                                                 error.what(), path.string()));
          continue;
        }
      }
      const auto cell = workbook::parseCellRef(d.eidDrugaGodina);
      // A cell name that does not parse, or a row beyond the sheet's last row element, gives no
      // figure and no warning.
      if (!cell || cell->row > book->lastRow(sheet)) continue;
      const double amount = cents(cellAmount(book->cell(sheet, *cell)));
      SynthesisFigures f;
      f.sintezaId = d.id;
      // A workbook cell supplies one amount, stored as total, debit balance and turnover alike. A
      // negative amount stays on the debit side, unlike in balance, and the other seven figures
      // stay 0.
      f.iznosd = f.saldod = f.tpiznosd = amount;
      outcome.figures.push_back(f);
    }
  }
  if (sources.progress) sources.progress(total, total);
  return outcome;
}

void storeSynthesis(db::Connection& connection, const std::vector<SynthesisFigures>& figures) {
  db::runTransaction(connection, [&] {
    connection.execute("delete from finsinpodaci");
    // Rows go in multi-row inserts of up to 200. For example, 450 figures make statements of 200,
    // 200 and 50 rows, and no figures leave the table just emptied.
    constexpr std::size_t kBatch = 200;
    for (std::size_t start = 0; start < figures.size(); start += kBatch) {
      std::string sql =
          "insert into finsinpodaci(id,sinteza_id,iznosd,iznosp,saldod,saldop,psiznosd,psiznosp,psaldod,psaldop,"
          "tpiznosd,tpiznosp) values ";
      for (std::size_t i = start; i < std::min(figures.size(), start + kBatch); ++i) {
        const SynthesisFigures& f = figures[i];
        if (i > start) sql += ",";
        // The id is the figure's index plus 1, so ids run 1, 2, 3 in the order of the figures,
        // whatever the table's auto-increment holds.
        sql += fmt::format("({},{}", i + 1, f.sintezaId);
        // The ten amounts follow the insert list's column order, which is also the order of
        // amountsOf and kSynthesisCellColumns.
        for (double amount : {f.iznosd, f.iznosp, f.saldod, f.saldop, f.psiznosd, f.psiznosp, f.psaldod, f.psaldop,
                              f.tpiznosd, f.tpiznosp})
          sql += "," + formatFixed(2, 0, true, amount);
        sql += ")";
      }
      connection.execute(sql);
    }
  });
  // After the commit: DDL would commit an open transaction by itself.
  connection.execute("alter table finsinpodaci auto_increment=0");
}

}  // namespace tarvo
