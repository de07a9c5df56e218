#pragma once

// The electronic tax balance form PB-800-A, built from the sheet "PorBil" of the company's completed
// input workbook.

#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo {

namespace workbook {
class Workbook;
}

struct Pb800aInput {
  std::string jibJmb;
  std::string imeFirme;
  std::string sifraOpstine;  // code and name of one and the same municipality
  std::string nazivOpstine;
  std::string datumPodnosenja;  // as typed, "dd.mm.yy" or "dd.mm.yyyy"
  std::string operacija;        // "Prijava_od_strane_poreznog_obveznika" or "Izmjena"
  std::string datumPrijema;
  int year = 0;
};

struct Pb800aDocument {
  std::string xml;                    // without a declaration, lines ended by CR LF
  std::vector<std::string> messages;  // cells that could not be read
};

// A value the form needs as a number is not one, or the sheet ends before a cell: the message
// names the item; nothing is produced.
class Pb800aError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws Pb800aError, or workbook::WorkbookError when the sheet "PorBil" is missing.
Pb800aDocument buildPb800a(const workbook::Workbook& book, const Pb800aInput& input);

// The amount text of a cell's text: "." removed, "," made ".", a lone "-" made "0".
std::string pbAmountText(const std::string& text);
// A date text longer than 8 characters read as dd.mm.yyyy and written yyyy-mm-dd; shorter ones unchanged.
std::string pbDateText(const std::string& text);

// The name the save dialog proposes: "f41_<JIB>_2020.xml".
std::string pb800aFileName(int companyId, const std::string& jibJmb, int year);

}  // namespace tarvo
