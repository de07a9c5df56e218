/*
 * Extends the journal fixture with the cash desk's accounts and two partners. It writes vouchers
 * by plain SQL, either into the books (post) or into the working copy (prepare). tables() gives
 * the cash classes the database and table names these writes use.
 */
#include "cash_fixture.h"

#include <fmt/format.h>

#include "util/dates.h"

namespace tarvo::test {
CashFixture::CashFixture() {
    fin.execute("insert into konto (id, naziv) values ('20091','Prelazni račun polog'),('20092','Prelazni račun ček'),"
                "('20093','Prelazni račun povrat'),('2110','Kupci gotovina'),('3000','Kapital')");
    fin.execute("insert into " + prDb.name() + ".partner (id, naziv, id2) values (3,'Kupac Gotovinski','1GOT01'),"
                "(4,'Dobavljač Gotovinski','1GOT02')");
    konto.refresh();
    partner.refresh();
}

void CashFixture::post(long long id, long long vnalid, const std::string& opis, Date datum,
                       const std::vector<Line>& lines) {
    // Header totals are summed from the lines, so each posted header matches its lines. For
    // example, voucher 10 of the cash test gets 290 on each side. Lines are numbered from 1 and
    // written before the header.
    double ukdug = 0, ukpot = 0;
    int rbr = 0;
    for (const Line& line : lines) {
        ukdug += line.duguje;
        ukpot += line.potrazuje;
        fin.execute(fmt::format("insert into konnal (nalogid,rbr,dokument,opis,kontoid,partnerid,duguje,potrazuje,datum,"
                                "v1) values ({},{},'{}','knjiženo','{}',{},{},{},'{}','')",
                                id, ++rbr, line.dokument, line.kontoid, line.partnerid, line.duguje, line.potrazuje,
                                formatIsoDate(line.datum)));
    }
    // oznaka repeats the voucher id.
    fin.execute(fmt::format("insert into nalog (id,vnalid,oznaka,opis,datum,ukdug,ukpot) values ({},{},'{}','{}','{}',{},{})",
                            id, vnalid, id, opis, formatIsoDate(datum), ukdug, ukpot));
}

void CashFixture::prepare(long long id, long long vnalid, const std::string& opis, const std::vector<Line>& lines,
                          int firstRbr) {
    // The header is dated 1 Mar 2024 whatever the lines' dates, and it gets no totals.
    fin.execute(fmt::format("insert into {}.nalog (id,vnalid,oznaka,opis,datum) values ({},{},'{}','{}','2024-03-01')",
                            work(), id, vnalid, id, opis));
    // Numbering starts at firstRbr, so a test can begin elsewhere than 1.
    int rbr = firstRbr;
    for (const Line& line : lines)
        fin.execute(fmt::format("insert into {}.konnal (nalogid,rbr,dokument,opis,kontoid,partnerid,duguje,potrazuje,"
                                "datum,v1) values ({},{},'{}','ručno','{}',{},{},{},'{}','')",
                                work(), id, rbr++, line.dokument, line.kontoid, line.partnerid, line.duguje,
                                line.potrazuje, formatIsoDate(line.datum)));
}

cash::CashTables CashFixture::tables() const {
    // Accounts are read from the books database and partners from prDb's database.
    return {books(), work(), books() + ".konto", prDb.name() + ".partner"};
}

}  // namespace tarvo::test
