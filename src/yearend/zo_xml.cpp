/*
 * Builds the year-end XML export with pugixml: a declaration, a root naming its schema file, the
 * company parameters, and one item per synthesis row. Company parameters become elements of
 * osnovniPodaci, named by their key and in the order of zoCompanyParameters. Each synthesis row
 * becomes a SintezaId element with its id, short description and amounts. buildZoXml only produces
 * the text; writeZoXml is the separate step that puts it in a file.
 */
#include "yearend/zo_xml.h"

#include <pugixml.hpp>

#include <algorithm>

#include "util/numbers.h"
#include "yearend/xml_text.h"

namespace tarvo {

const std::vector<std::string_view>& zoCompanyParameters() {
  // A function-local static, built once on first use. Each key is both the parameter read and the
  // element name.
  static const std::vector<std::string_view> keys = {
      "JIB_JMB",          "imeFirme",          "ulica",          "ostatakAdrese",
      "vrstaDjelatnosti", "opcina",            "telefonFirme",   "emailFirme",
      "nazivBanka1",      "racunBanka1",       "nazivBanka2",    "racunBanka2",
      "nazivBanka3",      "racunBanka3",       "porBroj",        "racunovodja_ime",
      "racunovodja_brDozvole", "racunovodja_brTelefona", "racunovodja_adresa", "racunovodja_JMB",
      "firma_kanton",     "firma_vecinskiVlasnik", "firma_procenatVV", "firma_direktor",
      "firma_kantUredPU", "firma_ispostavaPU", "firma_brPoslJed"};
  return keys;
}

std::string buildZoXml(const CompanyParameter& parameter, const std::vector<SynthesisResultRow>& rows) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child("KELMAtoVELTRANIK_ZavrsniObracun");
  root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  root.append_attribute("xsi:noNamespaceSchemaLocation") = "KELMAtoVELTRANIK_ZavrsniObracun.xsd";

  pugi::xml_node company = root.append_child("osnovniPodaci");
  for (std::string_view key : zoCompanyParameters()) {
    std::string value = parameter(key);
    // A decimal comma becomes a dot, but unlike the workbook's F13 the value is not divided by
    // 100.
    if (key == "firma_procenatVV") std::replace(value.begin(), value.end(), ',', '.');
    company.append_child(std::string(key).c_str()).text().set(value.c_str());
  }

  pugi::xml_node items = root.append_child("sintStavke");
  constexpr const char* kAmountElements[] = {"KumDug",   "KumPot",        "SaldoKumDug",   "SaldoKumPot",
                                             "PocStDug", "PocStPot",      "PocStSaldoDug", "PocStSaldoPot",
                                             "TekPromDug", "TekPromPot"};
  for (const SynthesisResultRow& row : rows) {
    pugi::xml_node item = items.append_child("SintezaId");
    // Padded to four digits, so id 37 becomes "0037".
    item.append_child("Id").text().set(zeroPadded(row.figures.sintezaId, 4).c_str());
    item.append_child("KratkiOpis").text().set(row.kratkiOpis.c_str());
    const auto amounts = amountsOf(row.figures);
    // The i-th amount of amountsOf gets the i-th element name of kAmountElements.
    for (std::size_t i = 0; i < amounts.size(); ++i)
      item.append_child(kAmountElements[i]).text().set(formatFixedTrimmed(2, 0, true, amounts[i]).c_str());
  }
  return xmlText(document, true);
}

void writeZoXml(const std::filesystem::path& path, const std::string& document) {
  writeTextFile(path, document);
}

}  // namespace tarvo
