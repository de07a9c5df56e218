/*
 * Builds the PB-800-A filing XML from the PorBil sheet of a workbook plus typed inputs. Company
 * and municipality come from the input; address, amounts and signatories come from fixed cells.
 * The totals part walks kAmounts in order: sections and groups open nodes that later rows are
 * appended to, amounts and numbers are read from their cells, and three computed items are
 * derived. An unreadable text cell adds a message and leaves its element empty. A cell past the
 * sheet's last row, or a non-numeric number, throws Pb800aError.
 */
#include "yearend/pb800a.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <map>

#include "util/dates.h"
#include "util/numbers.h"
#include "util/utf8.h"
#include "yearend/workbook/workbook.h"
#include "yearend/xml_text.h"

namespace tarvo {

namespace {

constexpr const char* kSheet = "PorBil";
constexpr const char* kNamespace = "urn:ObrazacPorezniBilans_V1_0.xsd";
constexpr const char* kBlankDate = "    -  -  ";

// Section and Group open nodes; Amount copies the cell's normalised text; Number must parse fully
// and is rewritten with two decimals; Computed is derived from other cells.
enum class PbKind { Section, Group, Amount, Number, Computed };

struct PbElement {
  int depth;  // 0: a section of PodaciOUkupnomIznosu, 1: its child, 2: a child of a group
  const char* name;
  const char* cell;
  PbKind kind;
};

// clang-format off
const PbElement kAmounts[] = {
#include "yearend/pb800a_elements.inc"
};
// clang-format on

std::string isoDateOrBlank(const std::string& typed) {
  const auto date = parseDate(typed);
  // Typed dates that do not parse become the fixed blank date text instead of failing.
  return date ? formatIsoDate(*date) : kBlankDate;
}

std::optional<double> exactNumber(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Accepts only text that parses to its end: "12.5" gives 12.5, while "12.5x" and "" give no
  // value.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string twoDecimals(double value) { return formatFixedTrimmed(2, 0, true, value); }

class SheetReader {
 public:
  SheetReader(const workbook::Workbook& book, std::vector<std::string>& messages)
      : book_(book), lastRow_(book.lastRow(kSheet)), messages_(messages) {}

  workbook::CellRef reach(const std::string& cell, const std::string& item) const {
    const auto ref = workbook::parseCellRef(cell);
    if (ref->row > lastRow_)
      throw Pb800aError(fmt::format("List {} završava prije reda {}: stavka {} nije pročitana.", kSheet, ref->row, item));
    return *ref;
  }

  // The cell's text; an unreadable cell gives "" and a message.
  std::string text(const std::string& cell, const std::string& item) {
    const auto ref = reach(cell, item);
    const workbook::CellValue value = book_.cell(kSheet, ref);
    const auto text = workbook::cellText(value);
    if (!text) {
      messages_.push_back(fmt::format("WorkbookError Greška! {} Ćelija {} ({}) se ne može pročitati.", item, cell,
                                      value.text.empty() ? "greška" : value.text));
      return {};
    }
    return *text;
  }

  std::string amount(const std::string& cell, const std::string& item) { return pbAmountText(text(cell, item)); }

  double number(const std::string& cell, const std::string& item) {
    const std::string amountText = amount(cell, item);
    const auto value = exactNumber(amountText);
    // Number cells are first normalised as amounts, so "1.234,50" is checked as "1234.50".
    if (!value)
      throw Pb800aError(fmt::format("Stavka {} (ćelija {} lista {}) nije broj: \"{}\".", item, cell, kSheet, amountText));
    return *value;
  }

 private:
  const workbook::Workbook& book_;
  int lastRow_;
  std::vector<std::string>& messages_;
};

void append(pugi::xml_node parent, const char* name, const std::string& value) {
  parent.append_child(name).text().set(value.c_str());
}

}  // namespace

std::string pbAmountText(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '.') continue;
    // Dots are dropped and the comma becomes the decimal point: "1.234,50" gives "1234.50", and a
    // lone "-" gives "0".
    result += c == ',' ? '.' : c;
  }
  return result == "-" ? "0" : result;
}

std::string pbDateText(const std::string& text) {
  // Text of eight characters or fewer, or under ten bytes, is returned unchanged. Otherwise
  // "DD.MM.YYYY" becomes "YYYY-MM-DD" by position, ignoring anything after the tenth byte.
  if (utf8Length(text) <= 8 || text.size() < 10) return text;
  return text.substr(6, 4) + "-" + text.substr(3, 2) + "-" + text.substr(0, 2);
}

std::string pb800aFileName(int companyId, const std::string& jibJmb, int year) {
  // Company 3, JIB "J" and year Y give "f3_J_Y.xml".
  return fmt::format("f{}_{}_{}.xml", companyId, jibJmb, year);
}

Pb800aDocument buildPb800a(const workbook::Workbook& book, const Pb800aInput& input) {
  Pb800aDocument result;
  SheetReader sheet(book, result.messages);
  const std::string filed = isoDateOrBlank(input.datumPodnosenja);

  pugi::xml_document document;
  pugi::xml_node root = document.append_child("PaketniUvozObrazaca");
  root.append_attribute("xmlns") = kNamespace;

  pugi::xml_node employer = root.append_child("PodaciOPoslodavcu");
  append(employer, "JIBPoslodavca", input.jibJmb);
  append(employer, "NazivPoslodavca", input.imeFirme);
  append(employer, "BrojZahtjeva", "1");
  append(employer, "DatumPodnosenja", filed);

  pugi::xml_node form = root.append_child("ObrazacPorezniBilans");
  pugi::xml_node payer = form.append_child("PodaciOPoreznomObvezniku");
  append(payer, "Jib", input.jibJmb);
  append(payer, "Naziv", input.imeFirme);
  append(payer, "Adresa", sheet.text("O3", "ulica"));
  append(payer, "Grad", sheet.text("O5", "grad"));
  append(payer, "SifraOpstine", input.sifraOpstine);
  append(payer, "NazivOpstine", input.nazivOpstine);
  append(payer, "PeriodOd", fmt::format("{}-01-01", input.year));
  append(payer, "PeriodDo", fmt::format("{}-12-31", input.year));

  pugi::xml_node totals = form.append_child("PodaciOUkupnomIznosu");
  pugi::xml_node section, group;
  // Read before the loop, so a non-numeric AE115 throws before any totals are written; the value
  // is one tenth of that cell.
  const double ix67 = sheet.number("AE115", "IX_66_UkupnaNetoPoreznaOsnovica") * 0.1;
  double x70 = 0;
  for (const PbElement& element : kAmounts) {
    // Depth 2 elements go under the latest group and all others under the latest section, so the
    // table must open these nodes before their children.
    pugi::xml_node parent = element.depth == 2 ? group : section;
    switch (element.kind) {
      case PbKind::Section:
        section = totals.append_child(element.name);
        break;
      case PbKind::Group:
        group = section.append_child(element.name);
        break;
      case PbKind::Amount:
        append(parent, element.name, sheet.amount(element.cell, element.name));
        break;
      case PbKind::Number:
        append(parent, element.name, twoDecimals(sheet.number(element.cell, element.name)));
        break;
      case PbKind::Computed: {
        const std::string_view name = element.name;
        if (name.starts_with("IX_67")) {
          append(parent, element.name, twoDecimals(ix67));
        } else if (name.starts_with("X_70")) {
          double credits = 0;
          for (const char* cell : {"AE117", "AE118", "AE119", "AE120"}) credits += sheet.number(cell, "IX_68_UkupniPorezniKredit");
          const double s = ix67 + sheet.number("AE121", "IX_69") - credits;
          // X_70 is ix67 plus AE121 minus the four credit cells, floored at zero: 100 + 0 - 30
          // gives 70.
          x70 = s >= 0 ? s : 0;
          append(parent, element.name, s >= 0 ? twoDecimals(s) : "0");
        } else {
          // Uses x70 as left by the X_70 element, so that element must come earlier in kAmounts.
          // With x70 at 70 and AE125 at 90, the result is floored to "0".
          const double due = x70 - sheet.number("AE125", "X_72_UkupneUplateAkontacijaIPretplateIzPrethodnogPerioda");
          append(parent, element.name, due >= 0 ? twoDecimals(due) : "0");
        }
        break;
      }
    }
  }

  pugi::xml_node documentInfo = form.append_child("Dokument");
  append(documentInfo, "TipObrasca", "PB-800-A");
  append(documentInfo, "Operacija", input.operacija);
  append(documentInfo, "DatumPrijema", isoDateOrBlank(input.datumPrijema));

  pugi::xml_node statement = form.append_child("IzjavaOvlastenoLice");
  // A signature date that cannot be read falls back to the typed filing date and adds two
  // messages; an unparsable filing date gives an empty element.
  const auto signedOn = [&](const char* cell, const char* item) {
    const auto text = workbook::cellText(book.cell(kSheet, sheet.reach(cell, item)));
    if (text) return pbDateText(*text);
    result.messages.push_back(fmt::format("WorkbookError Greška! {} Ćelija {} se ne može pročitati.", item, cell));
    result.messages.push_back("Preuzimam datum podnošenja prijave!");
    const auto date = parseDate(input.datumPodnosenja);
    return pbDateText(date ? formatDate(*date) + "." : std::string());
  };
  append(statement, "ImePrezimeOdgovornogLica", sheet.text("F134", "ImePrezimeOdgovornogLica"));
  append(statement, "DatumUnosaOdgovornoLice", signedOn("W133", "DatumUnosaOdgovornoLice"));
  append(statement, "FunkcijaOdgovornoLice", sheet.text("AC133", "FunkcijaOdgovornoLice"));
  append(statement, "ImePrezimeObracunIzvrsio", sheet.text("F139", "ImePrezimeObracunIzvrsio"));
  append(statement, "DatumUnosaObracunIzvrsio", signedOn("W138", "DatumUnosaObracunIzvrsio"));
  append(statement, "FunkcijaObracunIzvrsio", sheet.text("AC138", "FunkcijaObracunIzvrsio"));

  result.xml = xmlText(document, false);
  return result;
}

}  // namespace tarvo
