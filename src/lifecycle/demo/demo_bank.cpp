/*
 * Builds the demo company's bank side. It first fills the catalogue's matching dictionaries for
 * the partners, the bank fee and the pension contributions. A seeded StatementMaker then produces
 * three consecutive statements whose balances chain from one to the next. The first two go through
 * the statement import into the catalogue, and the third is written as camt.053 XML into the given
 * folder. Because StatementMaker carries the running balance and draws from one random stream,
 * statements must be made in number order, and the same seed then gives the same statements.
 */
#include "lifecycle/demo/demo_bank.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <span>
#include <stdexcept>

#include "autopost/bank/camt053_writer.h"
#include "autopost/bank/statement_import.h"
#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "lifecycle/demo/demo_random.h"
#include "util/amounts.h"
#include "util/dates.h"
#include "util/sqltext.h"

namespace tarvo::demo {
namespace {

constexpr const char* kPensionFund = "BA391020500000106698";
constexpr const char* kPensionFundName = "Fond PIO/MIO FBiH";

// Wraps escaped text in double quotes for the hand-built inserts below, which use double-quoted
// string literals throughout.
std::string literal(std::string_view text) { return "\"" + escapeSqlString(text) + "\""; }

void writeDictionaries(db::Connection& connection, const std::string& ex, int fid,
                       const std::vector<DemoPartner>& partners) {
    const std::string company = std::to_string(fid);
    for (const DemoPartner& p : partners)
        connection.execute("insert into " + ex + ".rjecnik_partnera (fid, racun, naziv, partner_id) values (" + company +
                           "," + literal(bank::normalizedAccount(p.racun)) + "," + literal(p.naziv) + "," +
                           std::to_string(p.id) + ")");
    // The fee row has an empty account and matches by its key alone, since the fee transaction
    // made below carries no counter account.
    connection.execute("insert into " + ex + ".rjecnik_konta (fid, racun, kljuc, konto_id) values (" + company +
                       ",\"\",\"provizija\",\"553\")");
    connection.execute("insert into " + ex + ".rjecnik_konta (fid, racun, kljuc, konto_id, e1konto_id, procenat1,"
                       " procenat2) values (" + company + "," + literal(kPensionFund) + ",\"\",\"4520\",\"4521\",60,40)");
}

class StatementMaker {
public:
    StatementMaker(int godina, const std::vector<DemoPartner>& partners, std::uint32_t seed)
        : godina_(godina), partners_(partners), random_(seed) {}

    // Each statement opens with the balance the previous one closed with. It holds, in this order,
    // two customer receipts, one supplier payment, a receipt from a private payer, the pension
    // contributions when asked for, and a bank fee.
    bank::BankStatement make(int broj, Date datum, bool contributions) {
        bank::BankStatement s;
        s.broj = std::to_string(broj);
        s.oznaka = std::to_string(godina_) + "-" + s.broj;
        s.racun = kDemoBankAccount;
        s.banka = kDemoBank;
        s.vlasnik = "Demo d.o.o.";
        s.datum = datum;
        s.pocetnoStanje = balance_;
        for (int i = 0; i < 2; ++i) add(s, partnerOf(PartnerRole::Customer), true, "Uplata po računu");
        add(s, partnerOf(PartnerRole::GoodsSupplier), false, "Plaćanje po fakturi");
        // The payer's account is derived from the statement number, so each statement gets a
        // different one: statement 241 adds 241 × 7919 = 1908479 to the base number.
        s.transakcije.push_back({*s.datum, cents(20000, 90000), 0, "BA39" + std::to_string(1000000000000000LL + broj * 7919LL),
                                 "Fizičko lice " + s.broj, "Uplata", "NEP-" + s.broj});
        if (contributions)
            s.transakcije.push_back({*s.datum, 0, cents(150000, 250000), kPensionFund, kPensionFundName,
                                     "Doprinosi za PIO " + std::to_string(godina_), "PIO-" + s.broj});
        s.transakcije.push_back({*s.datum, 0, cents(300, 1500), "", "", "Provizija banke", "NAK-" + s.broj});
        // Receipts sit in duguje and payments in potrazuje, so the balance grows by receipts less
        // payments. Rounding to two decimals keeps the double sums from drifting from one
        // statement to the next.
        for (const bank::StatementTransaction& t : s.transakcije) balance_ += t.duguje - t.potrazuje;
        balance_ = roundTo(balance_, 2);
        s.krajnjeStanje = balance_;
        return s;
    }

private:
    // Draws whole cents and turns them into currency units: between(50000, 600000) gives 500.00 to
    // 6000.00.
    double cents(long long low, long long high) { return static_cast<double>(random_.between(low, high)) / 100; }

    // Redraws until a partner of the requested role turns up, so the list must hold at least one
    // partner of that role.
    const DemoPartner& partnerOf(PartnerRole role) {
        for (;;) {
            const DemoPartner& p = random_.pick(std::span<const DemoPartner>(partners_));
            if (p.role == role) return p;
        }
    }

    void add(bank::BankStatement& s, const DemoPartner& p, bool in, const std::string& opis) {
        const double amount = cents(50000, 600000);
        s.transakcije.push_back({*s.datum, in ? amount : 0, in ? 0 : amount, p.racun, p.naziv,
                                 opis + " " + std::to_string(random_.between(100, 999)), ""});
    }

    int godina_;
    const std::vector<DemoPartner>& partners_;
    DemoRandom random_;
    double balance_ = 25000;
};

}  // namespace

DemoBankStatements createDemoBankStatements(db::Connection& connection, const std::string& ex, int fid, int godina,
                                            const std::vector<DemoPartner>& partners, std::uint32_t seed,
                                            const std::filesystem::path& folder) {
    requireDatabaseName(ex);
    writeDictionaries(connection, ex, fid, partners);
    StatementMaker maker(godina, partners, seed);
    bank::ImportTarget target;
    target.ex = ex;
    target.fid = fid;
    target.racun = kDemoBankAccount;
    // Three days up to the 30th of December; in the year that is running, up to today, since a statement
    // is never dated after the day it is read.
    const std::chrono::sys_days yearEnd{Date{std::chrono::year(godina), std::chrono::December, std::chrono::day(30)}};
    const std::chrono::sys_days yearStart{Date{std::chrono::year(godina), std::chrono::January, std::chrono::day(1)}};
    // Clamping keeps a past year at its end and a future year at its first day. The day lambda
    // then steps back from that day without crossing into the previous year, so early in January
    // several statements can share the first day.
    const std::chrono::sys_days last = std::clamp(std::chrono::sys_days{today()}, yearStart, yearEnd);
    const auto day = [&](int before) { return Date{std::max(last - std::chrono::days(before), yearStart)}; };
    DemoBankStatements result;
    const bank::ImportReport imported =
        bank::importStatements(connection, target, {maker.make(241, day(2), true), maker.make(242, day(1), false)});
    result.waiting = static_cast<int>(imported.izvodIds.size());
    std::filesystem::create_directories(folder);
    result.camtFile = folder / ("izvod_243_" + std::to_string(godina) + ".xml");
    std::ofstream file(result.camtFile, std::ios::binary);
    file << bank::camt053Xml(maker.make(243, day(0), true));
    // A failed write becomes a runtime_error, which createDemoCompany turns into an entry in its
    // report.
    if (!file.flush()) throw std::runtime_error("Datoteka " + result.camtFile.string() + " nije zapisana.");
    return result;
}

}  // namespace tarvo::demo
