/*
 * Holds the connection to the working database and its two datasets, headers (nalog) and lines
 * (konnal), and runs the direct SQL that edits them. srediKonekciju must succeed before
 * otvoriTabele or any statement, since all of them go through the one connection. setStavkeIndexi
 * and setLookupTables shape the datasets that otvoriTabele then opens. Every statement names its
 * tables as database.table.
 */
#include "journal/working_database.h"

#include "data/catalogue/identifiers.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "journal/failover_recovery.h"
#include "journal/voucher_transfer.h"
#include "util/amounts.h"
#include "util/sqltext.h"

namespace tarvo {
namespace {

// Fallback ordering of the lines, used whenever a chosen ordering cannot be applied.
constexpr std::string_view kDefaultLineOrdering = "nalogid;rbr;id";

}  // namespace

// The datasets take a reference to connection_, which is declared before them and so is
// constructed first.
TDMlokalni::TDMlokalni(UserPrompt& prompt, std::string database)
    : prompt_(prompt),
      database_(requireDatabaseName(database)),
      nalog_(db::Dataset::table(connection_, "nalog")),
      konnal_(db::Dataset::table(connection_, "konnal")) {
    nalog_.setIndexFields("vnalid;id");
    konnal_.setIndexFields(kDefaultLineOrdering);
}

bool TDMlokalni::srediKonekciju(db::ConnectionParams server) {
    // Only the database name is overridden; the host and credentials come from the caller.
    server.database = database_;
    try {
        connection_.open(server);
        return true;
    } catch (const db::DbError&) {
        prompt_.message("DMlokalni: Nema potrebne konekcije! Napuštam aplikaciju!");
        return false;
    }
}

void TDMlokalni::otvoriTabele() {
    nalog_.close();
    // Headers open first; a failure there propagates before the line table is touched.
    nalog_.open();
    konnal_.close();
    try {
        konnal_.open();
    } catch (const db::DbError&) {
        // Failing on the default ordering has some other cause, so it propagates; otherwise the
        // line table is reopened once with the default.
        if (konnal_.indexFields() == kDefaultLineOrdering) throw;
        konnal_.close();
        konnal_.setIndexFields(kDefaultLineOrdering);
        konnal_.open();
    }
}

void TDMlokalni::zatvoriTabele() {
    konnal_.close();
    nalog_.close();
}

void TDMlokalni::setStavkeIndexi(std::string_view fields) {
    try {
        konnal_.setIndexFields(fields);
    } catch (const db::DbError&) {
        // Any ordering the dataset refuses is replaced by the default rather than reported.
        konnal_.setIndexFields(kDefaultLineOrdering);
    }
}

void TDMlokalni::setLookupTables(const db::Dataset& konto, const db::Dataset& partner, const db::Dataset& vrstanal) {
    nalog_.addLookupField("nazivVrsteNaloga", "vnalid", vrstanal, "id", "opis");
    nalog_.addLookupField("vnalid2", "vnalid", vrstanal, "id", "id2");
    konnal_.addLookupField("nazivKonta", "kontoid", konto, "id", "naziv");
    konnal_.addLookupField("nazivPartnera", "partnerid", partner, "id", "naziv");
    konnal_.addLookupField("partnerid2", "partnerid", partner, "id", "id2");
}

void TDMlokalni::brisiDokument(long long id) {
    const std::string n = std::to_string(id);
    db::runTransaction(
        connection_,
        [&] {
            // Header and lines go in one transaction, so a failure leaves neither half deleted.
            connection_.execute("delete from " + database_ + ".nalog where id=" + n);
            connection_.execute("delete from " + database_ + ".konnal where nalogid=" + n);
        },
        {.isolation = db::Isolation::ServerDefault});
}

bool TDMlokalni::RekalkUkupno(const std::string& id) {
    try {
        // The id goes in as a double-quoted, escaped text literal, so "42" becomes "42" with its
        // quotes in the SQL.
        runRepeatable(connection_, recomputeTotalsSql(database_, "\"" + escapeSqlString(id) + "\""));
        return true;
    } catch (const db::DbError&) {
        prompt_.message("Greška pri rekalkulaciji ukupno?");
        return false;
    }
}

void TDMlokalni::addToTotals(long long id, double duguje, double potrazuje) {
    // The server adds the amounts to the stored totals, so the row's current values are used
    // rather than ones read earlier; each amount is written as two-decimal text.
    db::runStatement(connection_, "update " + database_ + ".nalog set ukdug=ukdug+" + roundedDecimalText(duguje, 2) +
                                      ", ukpot=ukpot+" + roundedDecimalText(potrazuje, 2) + " where id=" +
                                      std::to_string(id));
}

void TDMlokalni::obrisiSvePripreme() {
    db::runTransaction(
        connection_,
        [&] {
            // Lines are removed before headers, both in one transaction with the server's default
            // isolation.
            connection_.execute("delete from " + database_ + ".konnal");
            connection_.execute("delete from " + database_ + ".nalog");
        },
        {.isolation = db::Isolation::ServerDefault});
}

}  // namespace tarvo
