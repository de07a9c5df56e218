/*
 * Reads the stored figures together with their position texts and cell names for the result grid.
 * The query's column order fixes the indices readSynthesisResult uses, and amountsOf gives the ten
 * amounts in the order of kSynthesisCellColumns.
 */
#include "yearend/synthesis_result.h"

#include "data/db/connection.h"

namespace tarvo {

// Columns 0 to 3 hold the ids and descriptions, 4 to 13 the ten amounts, 14 izvj_svojstvo, and 15
// to 24 the ten cell names.
const char* const kSynthesisResultQuery =
    "select p.id,p.sinteza_id,f.dugi_opis,f.kratki_opis,p.iznosd,p.iznosp,p.saldod,p.saldop,p.psiznosd,p.psiznosp,"
    "p.psaldod,p.psaldop,p.tpiznosd,p.tpiznosp,f.izvj_svojstvo,f.eid_dug_ukupno,f.eid_pot_ukupno,f.eid_dug_saldo,"
    "f.eid_pot_saldo,f.eid_dug_ps_ukupno,f.eid_pot_ps_ukupno,f.eid_dug_ps_saldo,f.eid_pot_ps_saldo,"
    "f.eid_dug_tp_ukupno,f.eid_pot_tp_ukupno from finsinpodaci p left join finsinteza f on f.id=p.sinteza_id "
    "order by p.id";

std::array<double, 10> amountsOf(const SynthesisFigures& f) {
  return {f.iznosd, f.iznosp, f.saldod, f.saldop, f.psiznosd, f.psiznosp, f.psaldod, f.psaldop, f.tpiznosd, f.tpiznosp};
}

std::vector<SynthesisResultRow> readSynthesisResult(db::Connection& connection) {
  const db::ResultSet rows = connection.query(kSynthesisResultQuery);
  std::vector<SynthesisResultRow> result;
  for (const db::Row& row : rows.rows()) {
    SynthesisResultRow r;
    r.id = static_cast<int>(row[0].asInt());
    r.figures.sintezaId = static_cast<int>(row[1].asInt());
    r.dugiOpis = row[2].asString();
    r.kratkiOpis = row[3].asString();
    // Points at the ten amounts in query order, so one loop fills them from column 4 onward.
    double* amounts[] = {&r.figures.iznosd,   &r.figures.iznosp,   &r.figures.saldod,  &r.figures.saldop,
                         &r.figures.psiznosd, &r.figures.psiznosp, &r.figures.psaldod, &r.figures.psaldop,
                         &r.figures.tpiznosd, &r.figures.tpiznosp};
    for (std::size_t i = 0; i < 10; ++i) *amounts[i] = row[4 + i].asDouble();
    r.izvjSvojstvo = row[14].asString();
    for (std::size_t i = 0; i < 10; ++i) r.cells[i] = row[15 + i].asString();
    result.push_back(std::move(r));
  }
  return result;
}

}  // namespace tarvo
