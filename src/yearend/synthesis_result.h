#pragma once

// The generated figures with their positions, as the year-end window's result grid shows them.

#include <array>
#include <string>
#include <vector>

#include "yearend/synthesis.h"

namespace tarvo {

namespace db {
class Connection;
}

// The ten workbook cells of a position, in the order of the ten amounts of SynthesisFigures:
// iznosd, iznosp, saldod, saldop, psiznosd, psiznosp, psaldod, psaldop, tpiznosd, tpiznosp.
constexpr std::array<const char*, 10> kSynthesisCellColumns = {
    "eid_dug_ukupno",    "eid_pot_ukupno",    "eid_dug_saldo",    "eid_pot_saldo",    "eid_dug_ps_ukupno",
    "eid_pot_ps_ukupno", "eid_dug_ps_saldo",  "eid_pot_ps_saldo", "eid_dug_tp_ukupno", "eid_pot_tp_ukupno"};

struct SynthesisResultRow {
  int id = 0;
  SynthesisFigures figures;
  std::string kratkiOpis;
  std::string dugiOpis;
  std::string izvjSvojstvo;
  std::array<std::string, 10> cells;
};

std::array<double, 10> amountsOf(const SynthesisFigures& figures);

// The result grid's query: `finsinpodaci` with its positions, in the order of generation.
extern const char* const kSynthesisResultQuery;
std::vector<SynthesisResultRow> readSynthesisResult(db::Connection& connection);

}  // namespace tarvo
