#pragma once

// The financial synthesis: every position of `finsinteza` (phase 1) computed from the books, from
// another year's books or from a cell of another year's workbook, into `finsinpodaci`.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

namespace db {
class Connection;
}  // namespace db

struct SynthesisDefinition {
  int id = 0;
  std::string regUslov;
  std::string iznosd = "duguje";
  std::string iznosp = "potrazuje";
  bool gledajPStanje = true;
  int korGod = 0;
  std::string izvorDrugeGodine = "kelma";
  std::string eidDrugaGodina;
  std::string sheetIme;
};

struct SynthesisFigures {
  int sintezaId = 0;
  double iznosd = 0, iznosp = 0, saldod = 0, saldop = 0;
  double psiznosd = 0, psiznosp = 0, psaldod = 0, psaldop = 0;
  double tpiznosd = 0, tpiznosp = 0;
};

// The ten figures of a position from its totals and opening-balance totals, rounded to cents.
SynthesisFigures figuresFromSums(int sintezaId, double iznosd, double iznosp, double psiznosd, double psiznosp);

// The SUM query of a position over the books of `prefix` ("" or "`database`.").
std::string synthesisSumQuery(const SynthesisDefinition& definition, const std::string& prefix);

struct SynthesisSources {
  // The finance database of another business year of the company; nothing when the catalogue has none.
  std::function<std::optional<std::string>(int year)> financeDatabase;
  // The input workbook of another business year.
  std::function<std::filesystem::path(int year)> inputWorkbook;
  std::function<void(int done, int total)> progress;
};

struct SynthesisOutcome {
  std::vector<SynthesisFigures> figures;
  std::vector<std::string> warnings;  // positions skipped, each group once
};

// Reads the phase-1 definitions of the connection's current database and computes them, touching
// no table. A failing query throws db::DbError.
SynthesisOutcome computeSynthesis(db::Connection& connection, int year, const SynthesisSources& sources);

// Replaces the rows of `finsinpodaci` with the figures in one transaction, ids from 1; on failure
// the previous rows stay and db::DbError is thrown.
void storeSynthesis(db::Connection& connection, const std::vector<SynthesisFigures>& figures);

}  // namespace tarvo
