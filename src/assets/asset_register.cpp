/*
 * Works on one year's fixed-asset tables through a single finance connection. The depreciation run
 * computes an amount for each asset and each of its changes and writes it back. Cancellation
 * zeroes the run's figures, the carry-over folds them into the values, and the copy from the
 * previous year inserts only the rows the year lacks. These multi-statement steps run through
 * db::runTransaction, so a failure leaves the tables as they were. Table names are qualified with
 * the database given at construction.
 */
#include "assets/asset_register.h"

#include <map>

#include "assets/depreciation.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/catalogue/roles.h"
#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/params/parameter_table.h"
#include "data/schema/amount_columns.h"
#include "journal/field_values.h"
#include "util/sqltext.h"

namespace tarvo::assets {
namespace {

// Inventory numbers compared as the server compares the key: case-insensitive, trailing blanks ignored.
std::string keyOf(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Only ASCII A-Z are lowered, and bytes of multi-byte UTF-8 letters stay as they are; "Ab "
    // and "aB" give the same key.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Escaped text in double quotes, for the string ids in where clauses.
std::string quoted(const std::string& text) { return "\"" + escapeSqlString(text) + "\""; }

// The table names, in the order the copy deletes and inserts them.
constexpr const char* kCopiedTables[] = {"osnovnosredstvo", "os_promjena", "reval_stope"};

}  // namespace

const char* ponistavanjePoruka(Ponistavanje what) {
    switch (what) {
        case Ponistavanje::Amortizacija: return "Amortizacija poništena!";
        case Ponistavanje::Revalorizacija: return "Revalorizacija poništena!";
        case Ponistavanje::Oboje: return "Amortizacija i revalorizacija poništene!";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::string CopyOutcome::message() const {
    if (!ok())
        return "Prenos iz prethodne godine nije urađen, tabela " + failedTable + ": " + error +
               "\nPostojeći podaci nisu mijenjani.";
    std::string text = "Prenos iz prethodne godine završen!";
    // copied and passedOver get one entry per table in the same order, and a table's skipped count
    // is added only when it is above zero.
    for (size_t i = 0; i < copied.size(); ++i) {
        text += "\n" + copied[i].first + ": prenesenih " + std::to_string(copied[i].second);
        if (i < passedOver.size() && passedOver[i].second > 0)
            text += ", preskočenih (već postoje) " + std::to_string(passedOver[i].second);
    }
    return text;
}

FixedAssetRegister::FixedAssetRegister(db::Connection& fin, std::string finDatabase)
    : fin_(fin), database_(std::move(finDatabase)) {}

std::string FixedAssetRegister::table(const char* name) const { return database_ + "." + name; }

RunCounts FixedAssetRegister::obracunajAmortizaciju(Date datumObracuna) {
    // Read inside: a rerun computes from the assets as they stand then.
    return db::runTransaction(fin_, [&] {
        const db::ResultSet assets = fin_.query(
            "select id, datumPocetkaUpotrebe, amstopa, status, datumZadnjePromjeneStatusa, vijekTrajanja, "
            "nabavnaVrijednost, otpisanaVrijednost from " + table("osnovnosredstvo") + " order by id");
        const db::ResultSet changes = fin_.query("select id, osid, datumPromjene, iznos, otpisanaVrijednost from " +
                                                 table("os_promjena") + " order by id");
        // Changes are grouped by the normalised key of their asset id, so each asset finds its
        // changes with one equal_range even when case or trailing blanks differ; the pointers stay
        // valid because `changes` lives until the lambda returns.
        std::multimap<std::string, const db::Row*> changesOf;
        for (const db::Row& change : changes.rows()) changesOf.emplace(keyOf(change[1].asString()), &change);

        RunCounts counts;
        for (const db::Row& asset : assets.rows()) {
            TosnovnoSredstvo sredstvo;
            sredstvo.datumPocetka = dateOf(asset[1]);
            sredstvo.stopa = asset[2].asDouble();
            // An empty status counts as in use.
            sredstvo.status = asset[3].asString().empty() ? kStatusUUpotrebi : asset[3].asString();
            sredstvo.datumStatusa = dateOf(asset[4]);
            sredstvo.vijekTrajanja = dateOf(asset[5]);
            sredstvo.vrijednost = asset[6].asDouble();
            sredstvo.otpisanaVrijednost = asset[7].asDouble();
            sredstvo.datumObracuna = datumObracuna;
            // amountLiteral is given the column's defined type; an amount that type cannot hold
            // makes the call throw and rolls back the whole run.
            fin_.execute("update " + table("osnovnosredstvo") + " set amortizacija=" +
                         db::amountLiteral("amortizacija", sredstvo.amortizacija(),
                                           definedAmountColumn("osnovnosredstvo", "amortizacija")) +
                         " where id=" + quoted(asset[0].asString()));
            ++counts.sredstava;

            const auto [from, to] = changesOf.equal_range(keyOf(asset[0].asString()));
            for (auto it = from; it != to; ++it) {
                const db::Row& change = *it->second;
                // Each change starts as a copy of its asset, so rate, status, status date, life
                // and run date carry over; only the start date and both values come from the
                // change row.
                TosnovnoSredstvo promjena = sredstvo;
                promjena.datumPocetka = dateOf(change[2]);
                promjena.vrijednost = change[3].asDouble();
                promjena.otpisanaVrijednost = change[4].asDouble();
                fin_.execute("update " + table("os_promjena") + " set amortizacija=" +
                             db::amountLiteral("amortizacija", promjena.amortizacija(),
                                               definedAmountColumn("os_promjena", "amortizacija")) +
                             " where id=" +
                             std::to_string(change[0].asInt()));
                ++counts.promjena;
            }
        }
        return counts;
    });
}

// Only reads and computes no amounts, so it needs no transaction.
std::optional<RunCounts> FixedAssetRegister::obracunajRevalorizaciju(long long revalStopeId) {
    const db::ResultSet rates =
        fin_.query("select id from " + table("reval_stope") + " where id=" + std::to_string(revalStopeId));
    if (rates.empty()) return std::nullopt;
    RunCounts counts;
    counts.sredstava = static_cast<int>(fin_.scalar("select count(*) from " + table("osnovnosredstvo")).asInt());
    counts.promjena = static_cast<int>(fin_.scalar("select count(*) from " + table("os_promjena")).asInt());
    return counts;
}

void FixedAssetRegister::ponisti(Ponistavanje what) {
    std::string assignments;
    switch (what) {
        case Ponistavanje::Amortizacija: assignments = "amortizacija=0"; break;
        case Ponistavanje::Revalorizacija: assignments = "revalDug=0, revalPot=0"; break;
        case Ponistavanje::Oboje: assignments = "amortizacija=0, revalDug=0, revalPot=0"; break;
    }
    // Neither update has a where clause, so every row of both tables is reset.
    db::runTransaction(fin_, [&] {
        fin_.execute("update " + table("osnovnosredstvo") + " set " + assignments);
        fin_.execute("update " + table("os_promjena") + " set " + assignments);
    });
}

void FixedAssetRegister::prenosUNovuGodinu() {
    // Each sum reads the figures before they are set to 0: assignments are applied left to right.
    db::runTransaction(fin_, [&] {
        // E.g. nabavnaVrijednost 1000, revalDug 50, otpisanaVrijednost 300, amortizacija 100 and
        // revalPot 20 become 1050, 0, 420, 0 and 0.
        fin_.execute("update " + table("osnovnosredstvo") +
                     " set nabavnaVrijednost = nabavnaVrijednost+revalDug, revalDug=0,"
                     " otpisanaVrijednost = otpisanaVrijednost+amortizacija+revalPot, amortizacija=0, revalPot=0");
        fin_.execute("update " + table("os_promjena") +
                     " set iznos = iznos+revalDug, revalDug=0,"
                     " otpisanaVrijednost = otpisanaVrijednost+amortizacija+revalPot, amortizacija=0, revalPot=0");
    });
}

CopyOutcome FixedAssetRegister::prenosIzPrethodneGodine(const std::string& previousDatabase) {
    // Replacing the tables by themselves would empty them.
    if (!isValidDatabaseName(previousDatabase) || db::sameText(previousDatabase, database_))
        return {kCopiedTables[0], "neispravna baza prethodne godine: " + previousDatabase, {}, {}};
    // The table being written when the copy failed, after every rerun.
    const char* failing = kCopiedTables[0];
    try {
        // What the year holds already stays (an asset bought in the new year, an earlier carry-over): only
        // rows whose key it lacks are copied, each passed-over one counted.
        return db::runTransaction(fin_, [&] {
            CopyOutcome outcome;
            for (const char* name : kCopiedTables) {
                failing = name;
                // limit 0 returns only this year's column list; the copy selects those backquoted
                // names from the previous year's table, so each of them must exist there too.
                const db::ResultSet shape = fin_.query("select * from " + table(name) + " limit 0");
                std::string columns;
                for (const db::Column& column : shape.columns())
                    columns += (columns.empty() ? "`" : ",`") + column.name + "`";
                const std::string source = previousDatabase + "." + name;
                // Offered rows minus the rows insert ignore inserted gives the rows it skipped,
                // e.g. 40 offered and 35 inserted gives 5 passed over.
                const long long offered = fin_.scalar("select count(*) from " + source).asInt();
                const auto rows = static_cast<long long>(fin_.execute("insert ignore into " + table(name) + "(" +
                                                                      columns + ") select " + columns + " from " + source));
                outcome.copied.emplace_back(name, rows);
                outcome.passedOver.emplace_back(name, offered - rows);
            }
            return outcome;
        });
    } catch (const db::DbError& error) {
        // Nothing was committed; `failing` is set again on each rerun, so it names the table of
        // the last attempt.
        return {failing, error.serverMessage(), {}, {}};
    }
}

void FixedAssetRegister::brisiPromjene(const std::string& osid) {
    db::runStatement(fin_, "delete from " + table("os_promjena") + " where osid=" + quoted(osid));
}

std::string FixedAssetRegister::sljedeciInventurniBroj() {
    long long largest = 0;
    const db::ResultSet ids = fin_.query("select id from " + table("osnovnosredstvo"));
    for (const db::Row& row : ids.rows()) {
        const std::string& id = row[0].asString();
        long long number = 0;
        bool digits = false;
        // Only the part before the first "/" counts: leading blanks are skipped and digits are
        // read up to the first other character, e.g. " 0042/2023" gives 42 while "A12" gives no
        // number.
        for (char c : id.substr(0, id.find('/'))) {
            if (c == ' ' && !digits) continue;
            if (c < '0' || c > '9') break;
            digits = true;
            // Accumulation stops once the number reaches 10^12, so it cannot overflow; a longer
            // run of digits counts only its first 13.
            if (number < 1'000'000'000'000LL) number = number * 10 + (c - '0');
        }
        if (digits && number > largest) largest = number;
    }
    return std::to_string(largest + 1);
}

std::string prethodnaGodinaBaza(TDM_firma& catalogue, int fid, int godina) {
    // Looked up by company id, the finance role's vbid and the year before `godina`.
    return catalogue.izBaza(fid, roleInfo(DbRole::Fin).vbid, godina - 1);
}

bool upisiDatumObracuna(ParameterTable& parameters, const char* key, Date datum) {
    return parameters.setParam(key, formatDate(datum));
}

Date datumObracuna(ParameterTable& parameters, const char* key, int godina) {
    if (std::optional<Date> stored = parseDate(parameters.getParam(key))) return *stored;
    // Used when nothing stored parses, e.g. godina 2024 gives 31 December 2024.
    return Date{std::chrono::year(godina), std::chrono::December, std::chrono::day(31)};
}

}  // namespace tarvo::assets
