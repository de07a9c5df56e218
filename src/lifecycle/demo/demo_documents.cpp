/*
 * Writes one month of sales invoices, purchase-book entries and a payroll run straight into the
 * sales and payroll databases with hand-built SQL, inside one transaction. A private generator
 * derived from the seed feeds the three writers. They draw from it in the order outgoing,
 * incoming, payroll, so reordering the calls changes every later value. Amounts are kept in whole
 * cents and turned into decimal text only when the SQL is built.
 */
#include "lifecycle/demo/demo_documents.h"

#include <cstdio>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "lifecycle/demo/demo_random.h"

namespace tarvo::demo {
namespace {

// Formats cents as a decimal with two places: 123456 gives 1234.56.
std::string money(long long cents) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", cents / 100, cents % 100);
    return text;
}

// Builds year-month-day text in kDocumentsMonth. The day must exist in that month, and the
// payroll's day 30 does.
std::string date(int godina, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02d", godina, kDocumentsMonth, day);
    return text;
}

// Keeps the partners' order, so the invoices below cycle through customers and suppliers in the
// order the partner list gives them.
std::vector<const DemoPartner*> withRole(const std::vector<DemoPartner>& partners, std::initializer_list<PartnerRole> roles) {
    std::vector<const DemoPartner*> chosen;
    for (const DemoPartner& partner : partners)
        for (const PartnerRole role : roles)
            if (partner.role == role) chosen.push_back(&partner);
    return chosen;
}

// VAT in whole cents, rounded half up: 1234 cents at 17 % is (20978 + 50) / 100 = 210.
long long vatCents(long long netCents, int rate) { return (netCents * rate + 50) / 100; }

int writeOutgoing(db::Connection& c, const std::string& pr, int godina, const std::vector<const DemoPartner*>& customers,
                  DemoRandom& random) {
    if (customers.empty()) return 0;
    // New ids follow the highest existing one, so the invoices are added after any documents the
    // table already holds.
    const long long first = c.scalar("select ifnull(max(id),0)+1 from " + pr + ".dokument").asInt();
    const int invoices = 12;
    for (int i = 0; i < invoices; ++i) {
        const long long id = first + i;
        const DemoPartner& customer = *customers[static_cast<std::size_t>(i) % customers.size()];
        // Twelve invoices fall on every second day from the 2nd to the 24th, each due after the
        // customer's payment term and numbered 101 to 112.
        c.execute("insert into " + pr + ".dokument (id, vdokid, opis, partnerid, datum, rok, placanjeid, fracbr, kif_id,"
                  " kif_mjesec) values (" + std::to_string(id) + ",1,'Faktura'," + std::to_string(customer.id) + ",'" +
                  date(godina, 2 + 2 * i) + "','" + date(godina, 2 + 2 * i) + "' + interval " +
                  std::to_string(customer.rokpldana) + " day,1," + std::to_string(100 + i + 1) + ",1," +
                  std::to_string(kDocumentsMonth) + ")");
        const int items = static_cast<int>(random.between(1, 3));
        for (int k = 0; k < items; ++k) {
            const long long net = random.between(4000, 250000);
            // When chance(20) comes up, the item goes at 0 % VAT; otherwise it goes at 17 %.
            const int rate = random.chance(20) ? 0 : 17;
            c.execute("insert into " + pr + ".artdok (dokumentid, artikalid, kolicina, cijena, porez, iznos) values (" +
                      std::to_string(id) + ",1,1," + money(net) + "," + std::to_string(rate) + "," + money(net) + ")");
        }
    }
    return invoices;
}

int writeIncoming(db::Connection& c, const std::string& pr, int godina, const std::vector<const DemoPartner*>& suppliers,
                  DemoRandom& random) {
    if (suppliers.empty()) return 0;
    const int invoices = 6;
    for (int i = 0; i < invoices; ++i) {
        const DemoPartner& supplier = *suppliers[static_cast<std::size_t>(i) % suppliers.size()];
        // A supplier with a proper range draws from it; an empty or inverted range falls back to
        // 100.00 to 4000.00.
        const long long net = supplier.maxNetCents > supplier.minNetCents
                                  ? random.between(supplier.minNetCents, supplier.maxNetCents)
                                  : random.between(10000, 400000);
        const long long vat = vatCents(net, 17);
        // Service suppliers' invoices get purchase kind 2, and goods suppliers' invoices get kind
        // 1.
        const int vuf = supplier.role == PartnerRole::ServiceSupplier ? 2 : 1;
        // Invoices are received four days apart from the 4th to the 24th, each dated a day before
        // receipt, with all VAT deductible and nothing paid. The number joins the year's last two
        // digits, 300 + 7i and the supplier id, so i = 2 for supplier 7 in a year ending in 24
        // gives 24-314/7.
        c.execute("insert into " + pr + ".kuf (godina, mjesec, primjedba, dprijema, partnerid, dfakture, brfakture,"
                  " placanjeid, placeno, fiznosbezp, fiznossap, ulporez, ulpodbitni, ulpneodbit, vufid) values (" +
                  std::to_string(godina) + "," + std::to_string(kDocumentsMonth) + ",'','" + date(godina, 4 + 4 * i) +
                  "'," + std::to_string(supplier.id) + ",'" + date(godina, 3 + 4 * i) + "','" +
                  std::to_string(godina % 100) + "-" + std::to_string(300 + 7 * i) + "/" + std::to_string(supplier.id) +
                  "',1,'ne'," + money(net) + "," + money(net + vat) + "," + money(vat) + "," + money(vat) + ",0," +
                  std::to_string(vuf) + ")");
    }
    return invoices;
}

// The month's salaries of the staff: contributions from the gross (pension 17 %, health 12,5 %,
// unemployment 1,5 %) and on it (6 %, 4 %, 0,5 %).
int writePayroll(db::Connection& c, const std::string& op, int godina, DemoRandom& random) {
    // Payroll kind 1 is created only when it is missing, so a second run does not duplicate it.
    if (c.query("select 1 from " + op + ".vrstaobr where id=1").empty())
        c.execute("insert into " + op + ".vrstaobr (id, naziv) values (1,'Redovna plata')");
    const long long gross = random.between(1800000, 2600000);
    auto part = [gross](int tenthsOfPercent) { return money((gross * tenthsOfPercent + 500) / 1000); };
    // The tax is a truncated tenth of the gross less the contributions taken from it. Example: a
    // gross of 2000000 cents gives 340000 + 250000 + 30000 = 620000 in contributions, a tax of
    // 138000 and a net of 1242000, written as 12420.00.
    const long long contributionsFrom = (gross * 170 + 500) / 1000 + (gross * 125 + 500) / 1000 + (gross * 15 + 500) / 1000;
    const long long tax = (gross - contributionsFrom) / 10;
    c.execute("insert into " + op + ".obracun (datum, godina, mjesec, vobrid, opis, nsati, ukplace, ukporez, dnto1,"
              " dnto2, dnto3, dntp1, dntp2, dntp3, datisplate) values ('" + date(godina, 30) + "'," +
              std::to_string(godina) + "," + std::to_string(kDocumentsMonth) + ",1,'Plate za " +
              std::to_string(kDocumentsMonth) + ". mjesec',176," + money(gross - contributionsFrom - tax) + "," +
              money(tax) + "," + part(170) + "," + part(125) + "," + part(15) + "," + part(60) + "," + part(40) + "," +
              part(5) + ",'" + date(godina, 30) + "')");
    return 1;
}

}  // namespace

DemoDocuments createDemoDocuments(db::Connection& connection, const std::string& prDatabase,
                                  const std::string& opDatabase, int godina, const std::vector<DemoPartner>& partners,
                                  std::uint32_t seed) {
    const std::string& pr = requireDatabaseName(prDatabase);
    const std::string& op = requireDatabaseName(opDatabase);
    // A generator of its own: the books and statements of the same seed stay as they were.
    DemoRandom random(seed ^ 0x5eedd0cU);
    DemoDocuments documents;
    // One transaction covers all three writers, so their documents are committed together.
    db::Transaction transaction(connection);
    documents.outgoing = writeOutgoing(connection, pr, godina, withRole(partners, {PartnerRole::Customer}), random);
    documents.incoming = writeIncoming(connection, pr, godina,
                                       withRole(partners, {PartnerRole::GoodsSupplier, PartnerRole::ServiceSupplier}),
                                       random);
    documents.payrolls = writePayroll(connection, op, godina, random);
    transaction.commit();
    return documents;
}

}  // namespace tarvo::demo
