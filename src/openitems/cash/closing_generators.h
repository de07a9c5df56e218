#pragma once
// The five generators of the daily closing: each nets a day's posted lines of a transit account, or of a
// partner's card, and keeps the days (cards) whose balance has its sign.
#include <optional>
#include <string>
#include <vector>

#include "openitems/cash/closing_settings.h"
#include "util/dates.h"

namespace tarvo::db {
class Connection;
}

namespace tarvo::cash {

enum class Generator {
    PologPazara,           // deposits of takings on the transit account
    PologPazara2,          // deposits of cash customers
    Cekovi,                // cheques
    PovratSredstava,       // refunds
    GotovinskiDobavljaci,  // cash suppliers
};

// What a generator takes and what it writes.
struct GeneratorSpec {
    Generator generator;
    std::string konto;     // the transit account, or the start of the partner accounts
    bool partnerCards;     // grouped by account and partner, partners of the cash-partner code only
    int keptSign;          // +1: debit balances close against a cash debit; -1: credit balances
    std::string countLabel;     // "polog pazara", "čekovi", ...
    std::string noRowsMessage;  // "Čekovi: Nema kartica koje ispunjavaju zadate uslove za zatvaranje!"
};

// The generators in the order of the run, with the settings' accounts; unticked ones are left out.
std::vector<GeneratorSpec> generatorsToRun(const CashClosingSettings& settings);

// The posted lines a generator looks at: up to `until`, and from `from` when given.
struct ClosingPeriod {
    Date until;
    std::optional<Date> from;
};

// One day (card) to close: the account and partner of the counter line, and the balance.
struct ClosingRow {
    Date datum;
    std::string kontoid;
    long long partnerid = 0;
    double saldo = 0;
};

std::string generatorSql(const GeneratorSpec& rule, const std::string& gotovinskiPartneri, const ClosingPeriod& period,
                         const std::string& fin, const std::string& partnerTable);
// Reads the generator's result. Throws db::DbError.
std::vector<ClosingRow> readClosingRows(db::Connection& connection, const std::string& sql);

}  // namespace tarvo::cash
