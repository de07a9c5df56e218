#pragma once

// The year-end steps of one company year as the window and tarvo-admin run them: generate the
// synthesis, fill the workbook, write zo.xml, build the PB-800-A filing. Every message goes through
// the prompt.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue/firma.h"
#include "yearend/pb800a.h"
#include "yearend/zo_xml.h"

namespace tarvo {

class TDM_firma;
class TDataModule1;
class UserPrompt;

using Progress = std::function<void(int done, int total)>;

struct Municipality {
  int id = 0;
  std::string naziv;
};

// The municipalities of the payroll database, by name; throws db::DbError when they cannot be read.
std::vector<Municipality> municipalities(TDataModule1& data, const std::string& payrollDatabase);
// The stored municipality code as the forms write it: three digits.
std::string municipalityCode(int id);

class YearEndRun {
 public:
  YearEndRun(TDM_firma& catalogue, TDataModule1& data, const TFirma& firma, UserPrompt& prompt);

  const TFirma& firma() const { return firma_; }
  std::string orgTip() const;
  CompanyParameter parameter() const;
  std::filesystem::path outputWorkbook() const;
  std::filesystem::path inputWorkbook(int year) const;
  std::filesystem::path zoXmlPath() const;

  // Each returns true when it produced its result. A company without synthesis positions gets the
  // standard ones of its type before the first generation.
  bool generate(const Progress& progress = {});
  bool fillWorkbook(const Progress& progress = {});
  bool writeZoXml();
  // The filing from the saved input workbook; municipality code and name are taken from the input.
  std::optional<Pb800aDocument> pb800a(const Pb800aInput& input);

 private:
  void ensurePositions();

  TDM_firma& catalogue_;
  TDataModule1& data_;
  TFirma firma_;
  UserPrompt& prompt_;
};

}  // namespace tarvo
