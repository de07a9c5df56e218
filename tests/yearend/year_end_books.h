#pragma once

// A company year with known books for the year-end tests. Balances by position, hand-computed:
//   003 fixed assets ^02: debit 50000, credit 11500 (opening 50000 / 10000)  -> 38500 debit
//   012 cash ^20:          debit 11300, credit 5000 (opening 5000)             -> 6300 debit
//   013 receivables ^2[1-3]: debit 14700, credit 6000 (opening 3000)          -> 8700 debit
//   101 share capital ^30: credit 30000 (opening)                             -> 30000 credit
//   104 retained profit ^34: credit 8000 (opening)                            -> 8000 credit
//   107 open result ^[5-7]: debit 7500, credit 10300                          -> 2800 credit
//   110 short-term liabilities ^4[2-8]: debit 5000, credit 27700-10000 = 17700 (opening 10000) -> 12700 credit
//   assets 53500 = liabilities and equity 53500
//   income statement: 202 sales 10000, 205 material 2000, 206 salaries 4000, 208 depreciation 1500,
//   210 financial income 300; result 2800.

#include <string>

#include "data/db/connection.h"
#include "data/schema/table_definitions.h"

namespace tarvo::test {

inline void createYearEndTables(db::Connection& connection) {
  for (const char* table : {"nalog", "konnal", "finsinteza", "finsinpodaci"})
    connection.execute(tableDefinition(table));
}

inline void postKnownBooks(db::Connection& connection) {
  struct Line {
    int voucher;
    const char* account;
    double debit;
    double credit;
  };
  const Line lines[] = {
      {1, "020", 50000, 0},  {1, "0290", 0, 10000}, {1, "200", 5000, 0},   {1, "2110", 3000, 0},
      {1, "300", 0, 30000},  {1, "340", 0, 8000},   {1, "4320", 0, 10000}, {2, "2110", 11700, 0},
      {2, "610", 0, 10000},  {2, "470", 0, 1700},   {3, "511", 2000, 0},   {3, "4320", 0, 2000},
      {4, "520", 4000, 0},   {4, "450", 0, 4000},   {5, "4320", 5000, 0},  {5, "200", 0, 5000},
      {6, "540", 1500, 0},   {6, "0290", 0, 1500},  {7, "200", 300, 0},    {7, "660", 0, 300},
      {8, "200", 6000, 0},   {8, "2110", 0, 6000},  {9, "880", 700, 0},    {9, "890", 0, 700},
  };
  for (int voucher = 1; voucher <= 9; ++voucher)
    connection.execute("insert into nalog(id,vnalid,datum) values(" + std::to_string(voucher) + "," +
                       (voucher == 1 ? "1" : "2") + ",'2024-03-01')");
  int rbr = 0;
  for (const Line& line : lines)
    connection.execute("insert into konnal(nalogid,rbr,kontoid,partnerid,duguje,potrazuje,datum,v1) values(" +
                       std::to_string(line.voucher) + "," + std::to_string(++rbr) + ",'" + line.account + "',0," +
                       std::to_string(line.debit) + "," + std::to_string(line.credit) + ",'2024-03-01','')");
}

}  // namespace tarvo::test
