/*
 * Binds the report engine to the open company year. reportContextOf builds the engine's context
 * from the year's data module, and prepareVoucherPrint sets that context, loads the voucher
 * definition and sets its two keys.
 */
#include "reporting/core/company_reports.h"

#include "data/company_year/tdatamodule1.h"
#include "data/db/error.h"

namespace tarvo {

ReportContext reportContextOf(TDataModule1& data) {
  ReportContext context;
  context.connection = &data.MyConnection1();
  context.roles = data.roles();
  context.prefixes = data.prefixes;
  // The lambda captures `data` by reference, so the context and any engine holding it must not
  // outlive this TDataModule1.
  context.param = [&data](const std::string& key) {
    try {
      return data.getParam(key);
    } catch (const db::DbError&) {
      return std::string();  // a year without its parameter table prints without the value
    }
  };
  return context;
}

bool prepareVoucherPrint(TMyRep& rep, TDataModule1& data, long long voucherId) {
  rep.setContext(reportContextOf(data));
  if (!rep.Reload(kVoucherReport)) return false;
  rep.SetujKljuc("p1", voucherId);
  rep.SetujKljuc("p2", rep.context().param("imeFirme"));
  return true;
}

}  // namespace tarvo
