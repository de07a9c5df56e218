/*
 * Fills a company year with small hand-checked books for the text-print tests. All accounts,
 * voucher types, vouchers and voucher lines go in through one connection, and partners go in
 * through the other. Two local helpers insert a voucher header and its lines. The ids of the three
 * vouchers are returned so that tests can select them.
 */
#include "books_fixture.h"

namespace tarvo::test {

FixtureBooks writeFixtureBooks(CompanyYear& year) {
  db::Connection& fin = year.data.MyConnection2();
  db::Connection& pr = year.data.MyConnection1();
  // Lines, vouchers, voucher types and accounts are deleted in that order before the fixture rows
  // go in.
  for (const char* table : {"konnal", "nalog", "vrstanal", "konto"}) fin.execute(std::string("delete from ") + table);
  pr.execute("delete from partner");
  fin.execute(
      "insert into konto (id, naziv) values ('2000', 'Kupci u zemlji'), ('2050', 'Blagajna'), "
      "('4320', 'Dobavljači u zemlji'), ('5201', 'Troškovi materijala za izradu proizvoda i pružanje usluga'), "
      "('6000', 'Prihodi od prodaje')");
  fin.execute("insert into vrstanal (id, opis) values (1, 'Početno stanje'), (6, 'Izvodi'), (26, 'Ulazne fakture')");
  pr.execute(
      "insert into partner (id, naziv, id2) values (1, 'Čelik d.d. Zenica', 'KUP1'), "
      "(2, 'Đurđević i sinovi, trgovina građevinskim materijalom', null)");

  // The header stores the same amount as total debit and total credit. It returns the id generated
  // on this same connection, which the voucher's lines then refer to.
  const auto voucher = [&](int type, const char* number, const char* date, const char* description, double total) {
    // {:.2f} writes each amount with two decimals, so 250.40 goes in as 250.40.
    fin.execute(fmt::format("insert into nalog (vnalid, oznaka, opis, datum, ukdug, ukpot) values ({}, '{}', '{}', '{}', "
                            "{:.2f}, {:.2f})",
                            type, number, description, date, total, total));
    return fin.scalar("select last_insert_id()").asInt();
  };
  // A partner of 0 marks a line that has no partner.
  const auto line = [&](long long voucherId, int rbr, const char* account, int partner, const char* document,
                        const char* description, const char* date, double debit, double credit) {
    fin.execute(fmt::format("insert into konnal (nalogid, rbr, dokument, opis, kontoid, partnerid, duguje, potrazuje, "
                            "datum, v1) values ({}, {}, '{}', '{}', '{}', {}, {:.2f}, {:.2f}, '{}', '')",
                            voucherId, rbr, document, description, account, partner, debit, credit, date));
  };
  FixtureBooks books;
  books.openingVoucher = voucher(1, "0001", "2024-01-01", "Početno stanje", 500);
  // The opening voucher balances with 500 debit on 2000 against 500 credit on 4320.
  line(books.openingVoucher, 1, "2000", 1, "PS", "Početno stanje", "2024-01-01", 500, 0);
  line(books.openingVoucher, 2, "4320", 2, "PS", "Početno stanje", "2024-01-01", 0, 500);
  books.invoiceVoucher = voucher(26, "0002", "2024-03-14", "Ulazne fakture", 1020.75);
  // The invoice debits 820.75 + 200 = 1020.75, which matches the single credit line and the header
  // total.
  line(books.invoiceVoucher, 1, "5201", 0, "UF-17/2024", "Materijal po ugovoru broj 17/2024 za radove u Žepču",
       "2024-03-14", 820.75, 0);
  line(books.invoiceVoucher, 2, "5201", 0, "UF-18/2024", "Kancelarijski pribor", "2024-03-15", 200, 0);
  line(books.invoiceVoucher, 3, "4320", 2, "UF-17/2024", "Dobavljač za materijal", "2024-03-14", 0, 1020.75);
  books.statementVoucher = voucher(6, "0003", "2024-03-28", "Izvod 12", 250.40);
  // The statement balances with 250.40 on each side.
  line(books.statementVoucher, 1, "2050", 0, "Izvod 12", "Polog pazara", "2024-03-28", 250.40, 0);
  line(books.statementVoucher, 2, "2000", 1, "Izvod 12", "Uplata kupca", "2024-03-28", 0, 250.40);
  return books;
}

}  // namespace tarvo::test
