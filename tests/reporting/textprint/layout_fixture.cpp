/*
 * Builds small in-memory result sets and the report inputs that the text layout tests print, one
 * builder per report number: 41, 42, 43, 44, 45 and 50. `table` turns compact column specs and
 * string cells into a `db::ResultSet`. `fixtureInput` fills in the company, today and period that
 * every builder shares. Each builder then fills header and detail blocks with edge cases: NULL
 * cells, long wrapping texts, tiny amounts that round to cents, and subtotal rows.
 */
#include "layout_fixture.h"

#include <chrono>

namespace tarvo::textprint::test {

// A column spec is split at its first ':'. With no colon, `substr(0, npos)` keeps the whole name
// and the type stays at its default. Any letter after the colon other than 'i' gives Float, so
// "ukdug:f" becomes name "ukdug" with type Float.
db::ResultSet table(std::initializer_list<const char*> columns, std::vector<std::vector<std::string>> rows) {
  std::vector<db::Column> metadata;
  for (std::string named : columns) {
    db::Column column;
    const auto colon = named.find(':');
    column.name = named.substr(0, colon);
    if (colon != std::string::npos) column.type = named[colon + 1] == 'i' ? db::TypeClass::Integer : db::TypeClass::Float;
    metadata.push_back(column);
  }
  std::vector<db::Row> data;
  for (const auto& row : rows) {
    db::Row values;
    // The C++ literal "\\N" is the two characters backslash and N, matching the "\N" marker in the
    // header comment. Every other cell, including the empty string, becomes a text value.
    for (const std::string& cell : row) values.push_back(cell == "\\N" ? db::Value::null() : db::Value(cell));
    data.push_back(std::move(values));
  }
  return db::ResultSet(std::move(metadata), std::move(data));
}

// Every layout fixture prints the same company "7"/Šumarija Žepče, today 15.03.2024 and the period
// 01.01.2024 to 31.03.2024. Only the report number and the blocks vary.
TextReportInput fixtureInput(int report, std::vector<TextBlock> blocks) {
  TextReportInput input;
  input.reportNumber = report;
  input.companyNumber = "7";
  input.companyName = "Šumarija Žepče d.o.o.";
  input.today = std::chrono::year{2024} / 3 / 15;
  input.dOd = "01.01.2024";
  input.dDo = "31.03.2024";
  input.blocks = std::move(blocks);
  return input;
}

// Row i is a partner line on account 4320 when i % 3 == 1, and it takes the amount as credit.
// Other rows are on 5201 and take it as debit. Only odd partner lines (1, 7, 13, …) carry partner
// code "DOB1"; row 4 is a partner line with a NULL code. Odd rows get the long description so that
// the layout has to wrap it.
TextReportInput voucherInput(int rows) {
  TextBlock block;
  block.header = table({"idn:i", "idvn:i", "brnal", "datn", "nopis", "vnopis", "ukdug:f", "ukpot:f", "saldo:f"},
                       {{"12", "26", "0003", "14.03.2024", "Ulazne fakture", "Ulazne fakture", "0", "0", "0"}});
  std::vector<std::vector<std::string>> lines;
  // These totals use the same number as the amount string, 100*i + 0.25. For 4 rows: credit =
  // 100.25 + 400.25 = 500.5 and debit = 200.25 + 300.25 = 500.5, so the voucher balances.
  double debit = 0, credit = 0;
  for (int i = 1; i <= rows; ++i) {
    const bool partnerLine = i % 3 == 1;
    const std::string amount = std::to_string(100 * i) + ".25";
    lines.push_back({std::to_string(i), partnerLine ? "4320" : "5201", partnerLine ? (i % 2 ? "DOB1" : "\\N") : "\\N",
                     partnerLine ? std::to_string(40 + i) : "0", partnerLine ? "Dobavljači u zemlji" : "Troškovi materijala",
                     partnerLine ? "Đurđević i sinovi, trgovina građevinskim materijalom" : "\\N",
                     i % 2 ? "Račun za isporučeni materijal po ugovoru broj 17/2024" : "Kancelarijski pribor",
                     "UF-" + std::to_string(1000 + i), "14.03.2024", partnerLine ? "0" : amount, partnerLine ? amount : "0"});
    (partnerLine ? credit : debit) += 100 * i + 0.25;
  }
  // Columns 6 and 7 of the header are ukdug and ukpot in the spec above. They are replaced after
  // the loop with the computed sums. `std::to_string` gives six decimals, e.g. "500.500000". saldo
  // stays "0".
  block.header.rows()[0][6] = db::Value(std::to_string(debit));
  block.header.rows()[0][7] = db::Value(std::to_string(credit));
  // The eleven detail columns line up with the eleven cells pushed per row above: rbr, kontoid,
  // pid2, partnerid, knaz, pnaz, opis, dok12, dats, duguje, potrazuje.
  block.detail = table({"rbr:i", "kontoid", "pid2", "partnerid:i", "knaz", "pnaz", "opis", "dok12", "dats", "duguje:f",
                        "potrazuje:f"},
                       std::move(lines));
  return fixtureInput(41, {block});
}

// Report 42 has only a detail block. Its debit column adds up to 15230.5 + 1200.1 + 0.005 =
// 16430.605 and its credit column to 15230.5 + 1200.1 − 0.004 = 16430.596. The rounding test
// expects these printed as 16430.61 and 16430.60. The last row has NULL totals.
TextReportInput vouchersOfPeriodInput() {
  TextBlock block;
  block.detail = table({"vnalid2", "oznaka", "opis", "datn", "ukdug:f", "ukpot:f"},
                       {{"1", "0001", "Početno stanje", "01.01.2024", "15230.5", "15230.5"},
                        {"26", "0002", "Ulazne fakture za januar i februar, dobavljači iz Tuzle i Zenice", "31.01.2024",
                         "1200.1", "1200.1"},
                        {"11", "0003", "Izlazne fakture", "15.02.2024", "0.005", "-0.004"},
                        {"6", "0004", "Izvod 12 - Raiffeisen", "28.03.2024", "\\N", "\\N"}});
  return fixtureInput(42, {block});
}

TextReportInput accountCardInput() {
  // Each call builds one card block for report 43. The header is a single row naming the account
  // and partner, and the detail rows hold running saldo values.
  const auto card = [](const char* account, const char* name, const char* partnerCode, const char* partner,
                       std::vector<std::vector<std::string>> rows) {
    TextBlock block;
    block.header = table({"kontoid", "knaz", "pid2", "pnaz"}, {{account, name, partnerCode, partner}});
    block.detail = table({"vnalid2", "brnal2", "rbr:i", "dokument", "datd", "opis", "duguje:f", "potrazuje:f", "saldo:f"},
                         std::move(rows));
    return block;
  };
  // The second card passes "\N" for both partner fields, so its header has NULL partner columns.
  return fixtureInput(
      43, {card("2000", "Kupci u zemlji", "KUP1", "Čelik d.d. Zenica",
                {{"1", "0001", "3", "PS", "01.01.2024", "Početno stanje", "500", "0", "500"},
                 {"11", "0003", "1", "IF-17/2024", "15.02.2024", "Isporuka robe", "1170.3", "0", "1670.3"},
                 {"6", "0004", "2", "Izvod 12", "28.03.2024", "Uplata kupca po fakturi IF-17/2024 i avansu", "0",
                  "1670.3", "0"}}),
           card("2050", "Blagajna", "\\N", "\\N",
                {{"2", "0005", "1", "BL-1", "05.03.2024", "Polog pazara", "250.4", "0", "250.4"}})});
}

// Report 44 rows cover a partner code, NULL pid2, a partner name long enough to wrap, a NULL
// partner name, and NULL balance columns.
TextReportInput specificationInput() {
  TextBlock block;
  block.detail = table({"kontoid", "pid2", "pid:i", "knaz", "pnaz", "udug:f", "upot:f", "sdug:f", "spot:f"},
                       {{"2000", "KUP1", "3", "Kupci u zemlji", "Čelik d.d. Zenica", "1670.3", "1670.3", "\\N", "\\N"},
                        {"2000", "\\N", "9", "Kupci u zemlji",
                         "Udruženje građana za zaštitu okoliša i razvoj ruralnih područja Srednje Bosne", "300", "100",
                         "200", "\\N"},
                        {"4320", "\\N", "0", "Dobavljači u zemlji", "\\N", "0", "820.75", "\\N", "820.75"}});
  return fixtureInput(44, {block});
}

// For report 45, a non-empty ototal marks a total row and carries its label: group 20, class 2 and
// the final REKAPITULACIJA/SVEUKUPNO. Rows with an empty ototal are accounts; one has a ten-digit
// number and a long name. The test that swaps in "nije broj" writes into row 0, column 4, which is
// pd.
TextReportInput grossBalanceInput() {
  TextBlock block;
  block.detail = table(
      {"kontoid", "knaz1", "knaz2", "ototal", "pd:f", "pp:f", "td:f", "tp:f", "kd:f", "kp:f", "sd:f", "sp:f"},
      {{"2000", "Kupci u zemlji", "\\N", "", "500", "0", "1170.3", "1670.3", "1670.3", "1670.3", "0", "0"},
       {"2050", "Blagajna", "\\N", "", "0", "0", "250.4", "0", "250.4", "0", "250.4", "0"},
       {"20", "", "\\N", "Ukupno grupa 20", "500", "0", "1420.7", "1670.3", "1920.7", "1670.3", "250.4", "0"},
       {"2", "", "\\N", "Ukupno klasa 2", "500", "0", "1420.7", "1670.3", "1920.7", "1670.3", "250.4", "0"},
       {"5201123456", "Troškovi materijala za izradu proizvoda i pružanje usluga", "\\N", "", "0", "0", "820.75", "0",
        "820.75", "0", "820.75", "0"},
       {"REKAPITULACIJA", "", "\\N", "SVEUKUPNO", "500", "0", "2241.45", "1670.3", "2741.45", "1670.3", "1071.15", "0"}});
  return fixtureInput(45, {block});
}

// For report 50, each row fills at most one of saldod/saldop and one of
// aktiva/pasiva/rashod/prihod, leaving the rest NULL. The row for 5201 carries kp 0.004, a
// sub-cent amount.
TextReportInput closingSheetInput() {
  TextBlock block;
  block.detail = table({"kontoid", "knaz1", "kd:f", "kp:f", "saldod:f", "saldop:f", "aktiva:f", "pasiva:f", "rashod:f",
                        "prihod:f"},
                       {{"2000", "Kupci u zemlji", "1670.3", "1670.3", "\\N", "\\N", "\\N", "\\N", "\\N", "\\N"},
                        {"2050", "Blagajna", "250.4", "0", "250.4", "\\N", "250.4", "\\N", "\\N", "\\N"},
                        {"4320", "Dobavljači u zemlji", "0", "820.75", "\\N", "820.75", "\\N", "820.75", "\\N", "\\N"},
                        {"5201", "Troškovi materijala za izradu proizvoda i pružanje usluga", "820.75", "0.004", "820.75",
                         "\\N", "\\N", "\\N", "820.75", "\\N"}});
  return fixtureInput(50, {block});
}

}  // namespace tarvo::textprint::test
