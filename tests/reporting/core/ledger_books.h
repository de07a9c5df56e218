#pragma once

// A company year made by the program (default rows, shipped report definitions) holding a dozen vouchers
// whose report figures were worked out by hand: an opening voucher of type 1, vouchers over classes 2 to
// 6, two partners, lines before, inside and after the period 1 March to 30 June 2024.

#include <memory>

#include "data/company_year/tdatamodule1.h"
#include "reporting/core/ledger_keys.h"
#include "test_catalogue.h"

namespace tarvo::test {

class LedgerBooks {
 public:
  static constexpr int kYear = 2024;
  static constexpr long long kLines = 30;
  static constexpr const char* kFirma = "Knjige d.o.o.";

  LedgerBooks();
  TDataModule1& data() { return data_; }
  int companyId() const { return fid_; }
  const std::string& catalogue() const { return catalogue_.names.ex; }
  // The period 1 March to 30 June.
  static LedgerCriteria period();

 private:
  TestCatalogue catalogue_;
  int fid_ = uniqueCompanyId();
  ScriptedPrompt prompt_;
  TDataModule1 data_{prompt_};
};

}  // namespace tarvo::test
