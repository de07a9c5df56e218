#pragma once

// A report definition as stored: one `izvjestaj` row and its `defiz` items.

#include <optional>
#include <string>
#include <vector>

#include "reporting/core/pagination.h"

namespace tarvo {

namespace db {
class Connection;
}

struct TDefIz {
  int id = 0;
  char sekcija = 'd';  // 'h', 'd', 'f'
  std::string opis, opfmt, prikaziopis = "ne", atribut, kljuc, akfmt, imefonta = "Courier New", stilfonta;
  double velfonta = 8;
  std::string linetype = "ne";
  double lx = 0, ly = 0, ltox = 0, ltoy = 0;
  double xpos = 5, ypos = 5, sirina = 15;
  int redova = 1;
  double vrvpomak = 0.2;
  std::optional<double> spejsing;
  std::string brushcolor;
};

struct TIzvjestaj {
  int id = 0;
  std::string naziv;
  int det_rps = 40;
  int det_rps_max = 0;
  std::string svakastrh = "ne", svakastrf = "ne", brstrane = "ne", logotip = "ne", polozi_stranu = "ne";
  double logox = 0.2, logoy = 0.2;
  double razmakd = 0.2, diostrh = 0, diostrd = 3, diostrf = 8;
  std::string upith, upitd, upitf, putdoslike;
  std::vector<TDefIz> items;  // in section and id order

  PageRules pageRules() const;
  bool landscape() const { return polozi_stranu == "da"; }
  bool flowingFooter() const;
  // `putdoslike` names a PDF form rather than a picture.
  bool usesPdfForm() const;
};

// Reads report `number` from the connection's current database; nullopt when there is no such row.
std::optional<TIzvjestaj> loadReportDefinition(db::Connection& connection, int number);
// Inserts the empty definition row a missing report gets (every column at its default).
void insertEmptyDefinition(db::Connection& connection, int number);

}  // namespace tarvo
