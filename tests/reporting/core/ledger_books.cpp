/*
 * Builds the LedgerBooks company year: registers it in the test catalogue, opens its connections,
 * and writes two partners, the accounts used, and the vouchers with their lines. Each voucher's
 * totals are summed from its lines. LedgerBooks::period() gives the window in which the report
 * figures are checked.
 */
#include "ledger_books.h"

#include <fmt/format.h>

#include <vector>

#include "data/catalogue/server_setup.h"

namespace tarvo::test {

namespace {

// Partner 0 marks a line with no partner.
struct Line {
  const char* konto;
  int partner;
  double duguje, potrazuje;
};

struct Voucher {
  int id, vnalid;
  const char* datum;
  std::vector<Line> lines;
};

// The figures the reports are checked against follow from these lines alone.
const std::vector<Voucher> kVouchers = {
    {1, 1, "2024-01-01", {{"2000", 0, 1000.00, 0}, {"2100", 1, 500.50, 0}, {"4320", 2, 0, 300.25}, {"3400", 0, 0, 1200.25}}},
    {2, 11, "2024-01-15", {{"2100", 1, 1170.00, 0}, {"6120", 0, 0, 1000.00}, {"4700", 0, 0, 170.00}}},
    {3, 26, "2024-02-20", {{"5010", 0, 400.00, 0}, {"2700", 0, 68.00, 0}, {"4320", 2, 0, 468.00}}},
    {4, 6, "2024-03-10", {{"2000", 0, 1170.00, 0}, {"2100", 1, 0, 1170.00}}},
    {5, 2, "2024-03-12", {{"5010", 0, 50.00, 0}, {"2000", 0, 0, 50.00}}},
    {6, 6, "2024-04-10", {{"4320", 2, 300.25, 0}, {"2000", 0, 0, 300.25}}},
    {7, 11, "2024-05-05", {{"2100", 2, 234.00, 0}, {"6120", 0, 0, 200.00}, {"4700", 0, 0, 34.00}}},
    {8, 26, "2024-05-15", {{"5010", 0, 100.10, 0}, {"4320", 1, 0, 100.10}}},
    {9, 6, "2024-06-20", {{"2000", 0, 117.00, 0}, {"2100", 2, 0, 117.00}}},
    {10, 11, "2024-06-25", {{"2100", 1, 585.00, 0}, {"6120", 0, 0, 500.00}, {"4700", 0, 0, 85.00}}},
    {11, 6, "2024-07-01", {{"2000", 0, 117.00, 0}, {"2100", 2, 0, 117.00}}},
    {12, 6, "2024-08-03", {{"2000", 0, 9.99, 0}, {"6120", 0, 0, 9.99}}},
};

}  // namespace

LedgerBooks::LedgerBooks() {
  // Without a catalogue connection nothing is created; a failure stops setup after one reported
  // message.
  if (!catalogue_.connected) return;
  const CreationReport created = registerCompanyYear(catalogue_.dm, fid_, kFirma, kYear);
  if (!created.ok()) {
    ADD_FAILURE() << created.failures.front();
    return;
  }
  TFirma firma(fid_, kFirma, kYear);
  catalogue_.dm.GetBazeFirme(firma);
  data_.setServer(catalogue_.dm.connectionParams());
  data_.copyFrom(firma);
  if (!data_.srediKonekciju()) {
    ADD_FAILURE() << "company year not opened";
    return;
  }
  // Partners go through the first connection, accounts and lines through the second.
  data_.MyConnection1().execute(
      "insert into partner (id, naziv, id2) values (1, '\"Alfa\" d.o.o.', 'A1'), (2, 'Beta d.o.o.', 'B2')");
  db::Connection& fin = data_.MyConnection2();
  // replace overwrites default account rows of the same id.
  fin.execute("replace into konto (id, naziv) values ('2000','Transakcijski račun'), ('2100','Kupci u zemlji'), "
              "('2700','Ulazni PDV'), ('3400','Neraspoređeni dobitak'), ('4320','Dobavljači u zemlji'), "
              "('4700','Izlazni PDV'), ('5010','Nabavna vrijednost robe'), ('6120','Prihodi od prodaje robe')");
  for (const Voucher& v : kVouchers) {
    double dug = 0, pot = 0;
    int rbr = 0;
    for (const Line& l : v.lines) {
      // Each line gets its order number within the voucher, document D-<id>, two-decimal amounts
      // and an empty, open v1. The 30 lines match kLines.
      fin.execute(fmt::format("insert into konnal (nalogid, rbr, dokument, opis, kontoid, partnerid, duguje, "
                              "potrazuje, datum, v1) values ({}, {}, 'D-{}', 'stavka {}', '{}', {}, {:.2f}, {:.2f}, "
                              "'{}', '')",
                              v.id, ++rbr, v.id, v.id, l.konto, l.partner, l.duguje, l.potrazuje, v.datum));
      dug += l.duguje;
      pot += l.potrazuje;
    }
    // Voucher 1, for example, sums to 1500.50 debit and 1500.50 credit, with label 1/24.
    fin.execute(fmt::format("insert into nalog (id, vnalid, oznaka, opis, datum, ukdug, ukpot) values ({}, {}, "
                            "'{}/24', 'nalog {}', '{}', {:.2f}, {:.2f})",
                            v.id, v.vnalid, v.id, v.id, v.datum, dug, pot));
  }
}

// Vouchers 4 to 10 fall inside this window, 1 to 3 before it and 11 and 12 after it.
LedgerCriteria LedgerBooks::period() {
  LedgerCriteria criteria;
  criteria.od = Date{std::chrono::year(kYear), std::chrono::month(3), std::chrono::day(1)};
  criteria.doDatuma = Date{std::chrono::year(kYear), std::chrono::month(6), std::chrono::day(30)};
  return criteria;
}

}  // namespace tarvo::test
