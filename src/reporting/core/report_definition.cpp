/*
 * Reads a stored report definition into TIzvjestaj: first the izvjestaj row by number, then its
 * defiz items ordered by section and id. Each NULL column is replaced by the same default that the
 * struct carries. The struct then derives its page rules, orientation, flowing-footer flag and
 * form check from the stored "da"/"ne" words and numbers.
 */
#include "reporting/core/report_definition.h"

#include <cmath>

#include "data/db/connection.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {

namespace {

// A NULL column gives the fallback; integer columns are read through this and then truncated
// toward zero by the cast.
double number(const db::ResultSet& set, std::size_t row, const char* column, double fallback) {
  const db::Value& value = set.at(row, column);
  return value.isNull() ? fallback : value.asDouble();
}

std::string text(const db::ResultSet& set, std::size_t row, const char* column, const char* fallback = "") {
  const db::Value& value = set.at(row, column);
  return value.isNull() ? std::string(fallback) : value.asString();
}

}  // namespace

PageRules TIzvjestaj::pageRules() const {
  PageRules rules;
  rules.detRps = det_rps;
  rules.detRpsMax = det_rps_max;
  // The two flags read their words differently: the header repeats only on an exact "da", while
  // the footer repeats on any value other than an exact "ne".
  rules.headerEveryPage = svakastrh == "da";
  rules.footerEveryPage = svakastrf != "ne";
  rules.diostrd = diostrd;
  rules.razmakd = razmakd;
  return rules;
}

// diostrf is a double read from the database, so it is compared with a tolerance; a value of 20
// marks the flowing footer.
bool TIzvjestaj::flowingFooter() const { return std::abs(diostrf - 20) < 1e-9; }

bool TIzvjestaj::usesPdfForm() const {
  const std::string path = utf8Lower(trimmed(putdoslike));
  // The path is trimmed and lowercased first, so " Obrazac.PDF " counts; only the last three
  // letters are tested, and no dot is required.
  return path.size() >= 3 && path.compare(path.size() - 3, 3, "pdf") == 0;
}

std::optional<TIzvjestaj> loadReportDefinition(db::Connection& connection, int number_) {
  const db::ResultSet head = connection.query("select * from izvjestaj where id=" + std::to_string(number_));
  // Without a head row there is no definition, and the items are not read.
  if (head.empty()) return std::nullopt;
  TIzvjestaj def;
  def.id = number_;
  def.naziv = text(head, 0, "naziv");
  def.det_rps = static_cast<int>(number(head, 0, "det_rps", 40));
  def.det_rps_max = static_cast<int>(number(head, 0, "det_rps_max", 0));
  def.svakastrh = text(head, 0, "svakastrh", "ne");
  def.svakastrf = text(head, 0, "svakastrf", "ne");
  def.brstrane = text(head, 0, "brstrane", "ne");
  def.logotip = text(head, 0, "logotip", "ne");
  def.polozi_stranu = text(head, 0, "polozi_stranu", "ne");
  def.logox = number(head, 0, "logox", 0.2);
  def.logoy = number(head, 0, "logoy", 0.2);
  def.razmakd = number(head, 0, "razmakd", 0.2);
  def.diostrh = number(head, 0, "diostrh", 0);
  def.diostrd = number(head, 0, "diostrd", 3);
  def.diostrf = number(head, 0, "diostrf", 8);
  def.upith = text(head, 0, "upith");
  def.upitd = text(head, 0, "upitd");
  def.upitf = text(head, 0, "upitf");
  def.putdoslike = text(head, 0, "putdoslike");

  const db::ResultSet items =
      connection.query("select * from defiz where iid=" + std::to_string(number_) + " order by iid, sekcija, id");
  for (std::size_t r = 0; r < items.size(); ++r) {
    TDefIz item;
    item.id = static_cast<int>(number(items, r, "id", 0));
    const std::string section = text(items, r, "sekcija", "d");
    // Only the first character of sekcija is kept, and an empty value falls back to 'd' just as
    // NULL does.
    item.sekcija = section.empty() ? 'd' : section[0];
    item.opis = text(items, r, "opis");
    item.opfmt = text(items, r, "opfmt");
    item.prikaziopis = text(items, r, "prikaziopis", "ne");
    item.atribut = text(items, r, "atribut");
    item.kljuc = text(items, r, "kljuc");
    item.akfmt = text(items, r, "akfmt");
    item.imefonta = text(items, r, "imefonta", "Courier New");
    item.stilfonta = text(items, r, "stilfonta");
    item.velfonta = number(items, r, "velfonta", 8);
    item.linetype = text(items, r, "linetype", "ne");
    item.lx = number(items, r, "lx", 0);
    item.ly = number(items, r, "ly", 0);
    item.ltox = number(items, r, "ltox", 0);
    item.ltoy = number(items, r, "ltoy", 0);
    item.xpos = number(items, r, "xpos", 5);
    item.ypos = number(items, r, "ypos", 5);
    item.sirina = number(items, r, "sirina", 15);
    item.redova = static_cast<int>(number(items, r, "redova", 1));
    item.vrvpomak = number(items, r, "vrvpomak", 0.2);
    // Unlike the other columns, spejsing has no fallback: NULL leaves it unset, which is distinct
    // from a stored 0.
    if (!items.at(r, "spejsing").isNull()) item.spejsing = items.at(r, "spejsing").asDouble();
    item.brushcolor = text(items, r, "brushcolor");
    def.items.push_back(std::move(item));
  }
  return def;
}

void insertEmptyDefinition(db::Connection& connection, int number_) {
  // Only id is given, so every other column takes the server's default; loadReportDefinition later
  // replaces any NULL with its own fallback.
  connection.execute("insert into izvjestaj (id) values (" + std::to_string(number_) + ")");
}

}  // namespace tarvo
