/*
 * Posts the waiting bank statements of the company into the voucher open in the entry, and can put
 * statements back to waiting. For each waiting statement the posting reads its transactions, skips
 * it when any date falls outside the business year, claims it by switching its status, turns its
 * transactions into lines through statementLines and hands them to the entry as one batch. A
 * claimed statement's id stays in `current` until its whole batch is added. If the batch fails or
 * a database error breaks the loop, undoStatement deletes that statement's lines from the working
 * copy and sets it waiting again.
 */
#include "autopost/bank/statement_posting.h"

#include <optional>
#include <vector>

#include "autopost/bank/statement_lines.h"
#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "journal/dataset_reload.h"
#include "journal/field_values.h"
#include "journal/voucher_entry.h"
#include "util/user_prompt.h"

namespace tarvo::bank {
namespace {

// Shown and returned by both commands when the company's archived data are open, before any
// database work.
constexpr const char* kArchived = "Izvodi banke se ne kontiraju u arhivskim podacima.";

// One waiting statement as read from `izvod`. `datum` stays empty when the row's date gives no
// Date, and such a statement never passes the year check.
struct WaitingStatement {
    long long id;
    std::optional<Date> datum;
    std::string banka;
    std::string vlasnik;
};

// Only statements with status "ceka na obradu" on the company's bank accounts (`racunfirma.fid`)
// are read. The where on `b.fid` also drops a statement whose account row is missing, despite the
// left join. They are ordered by date, then id, so earlier statements are claimed and posted
// first.
std::vector<WaitingStatement> waitingStatements(const BankPostingContext& context, const std::string& ex) {
    const db::ResultSet rows = context.connection.query(
        "select a.*,a.id as idbroj,b.banka from " + ex + ".izvod a left join " + ex +
        ".racunfirma b on a.racunfirma_id=b.id where b.fid=" + std::to_string(context.fid) +
        " and a.status=\"ceka na obradu\" order by a.datum,a.id");
    std::vector<WaitingStatement> statements;
    for (std::size_t r = 0; r < rows.size(); ++r)
        statements.push_back({rows.at(r, "idbroj").asInt(), dateOf(rows.at(r, "datum")), rows.at(r, "banka").asString(),
                              rows.at(r, "vlasnik").asString()});
    return statements;
}

struct ReadTransaction {
    std::optional<Date> datum;
    MappedTransaction mapped;
};

// The left joins attach the account dictionary (konto, split account, both percentages) and the
// partner dictionary. A transaction with no dictionary entry gets null columns, and the `as*`
// accessors turn them into its mapping. The `where` takes only this statement's transactions.
std::vector<ReadTransaction> transactionsOf(const BankPostingContext& context, const std::string& ex, long long id) {
    const db::ResultSet rows = context.connection.query(
        "select a.*,b.konto_id,b.e1konto_id,b.procenat1,b.procenat2,c.partner_id from " + ex +
        ".transakcija a left join " + ex + ".rjecnik_konta b on b.id=a.rjecnik_konta_id left join " + ex +
        ".rjecnik_partnera c on c.id=a.rjecnik_partnera_id where izvod_id=" + std::to_string(id) +
        " order by a.datum,a.id");
    std::vector<ReadTransaction> transactions;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ReadTransaction t;
        t.datum = dateOf(rows.at(r, "datum"));
        // A missing date falls back to a default Date here, but such a transaction never reaches
        // statementLines, because inYear rejects its statement first.
        t.mapped.datum = t.datum.value_or(Date{});
        t.mapped.duguje = rows.at(r, "duguje").asDouble();
        t.mapped.potrazuje = rows.at(r, "potrazuje").asDouble();
        t.mapped.konto = rows.at(r, "konto_id").asString();
        t.mapped.e1konto = rows.at(r, "e1konto_id").asString();
        t.mapped.procenat1 = rows.at(r, "procenat1").asDouble();
        t.mapped.procenat2 = rows.at(r, "procenat2").asDouble();
        t.mapped.partner = rows.at(r, "partner_id").asInt();
        transactions.push_back(t);
    }
    return transactions;
}

// False for a missing date, so an undated statement or transaction keeps its statement waiting.
// Example: 2023-12-31 with businessYear 2024 gives false.
bool inYear(const std::optional<Date>& date, int year) { return date && static_cast<int>(date->year()) == year; }

// The label in the outside-year list: "izvod <number> (<date>, <bank>)", with "bez datuma" in
// place of the date when the statement has none.
std::string describe(const WaitingStatement& s) {
    return "izvod " + brojIzvoda(s.banka, s.vlasnik) + " (" + (s.datum ? formatDate(*s.datum) : std::string("bez datuma")) +
           ", " + s.banka + ")";
}

// Sets the status whatever it was; only undoStatement uses it, to put a claimed statement back to
// waiting.
void setStatus(const BankPostingContext& context, const std::string& ex, long long id, const char* status) {
    db::runStatement(context.connection,
                     "update " + ex + ".izvod set status=\"" + status + "\" where id=" + std::to_string(id));
}

// Takes the statement for this posting; false when another workstation took it first.
bool claim(const BankPostingContext& context, const std::string& ex, long long id) {
    // The affected-row count decides. Because of the status condition, the second of two
    // concurrent updates finds no waiting row and returns 0.
    return db::runStatement(context.connection, "update " + ex + ".izvod set status=\"proknjizen\" where id=" +
                                                    std::to_string(id) + " and status=\"ceka na obradu\"") == 1;
}

// A statement whose lines were not all saved leaves none behind and waits again.
void undoStatement(VoucherEntry& entry, const BankPostingContext& context, const std::string& ex, long long id) {
    // Deletes only this voucher's lines that carry the bank-statement view and this statement's
    // id. The status reset runs in the same transaction, so the lines go and the statement waits
    // again together, or neither happens. The entry's dataset is then reloaded so its grid no
    // longer shows the deleted lines. The caller has already checked that a voucher id exists.
    const std::string& work = requireDatabaseName(context.workDatabase);
    db::runTransaction(context.connection, [&] {
        context.connection.execute("delete from " + work + ".konnal where nalogid=" +
                                   std::to_string(*entry.voucherId()) + " and fpogidokid=" +
                                   std::to_string(kBankStatementView) + " and idokid=" + std::to_string(id));
        setStatus(context, ex, id, "ceka na obradu");
    });
    reloadDataset(entry.lines());
}

}  // namespace

EntryResult kontirajizvodebanke1Click(VoucherEntry& entry, const BankPostingContext& context, UserPrompt& prompt) {
    // Refused before any query when archived data are open.
    if (context.archived) {
        prompt.message(kArchived);
        return EntryResult::refused(kArchived);
    }
    // Needs the entry in "laviranje" mode with a voucher open. The voucher id is later
    // dereferenced by undoStatement.
    if (entry.mode() != EntryMode::Laviranje || !entry.voucherId()) {
        const std::string text = "Izvodi banke se kontiraju u otvoreni nalog: otvorite nalog i završite unos stavke.";
        prompt.message(text);
        return EntryResult::refused(text);
    }
    const std::string& ex = requireDatabaseName(context.ex);
    // `added` counts lines, not statements. It decides at the end whether the current line is
    // confirmed again.
    int added = 0;
    std::vector<std::string> outsideYear;
    // Stays done unless a batch fails or a database error occurs, so a run with nothing waiting
    // still returns done.
    EntryResult outcome = EntryResult::done();
    std::optional<long long> current;  // the statement being written
    try {
        const std::vector<WaitingStatement> statements = waitingStatements(context, ex);
        prompt.message("Ukupno izvoda:" + std::to_string(statements.size()));
        for (const WaitingStatement& s : statements) {
            const std::vector<ReadTransaction> transactions = transactionsOf(context, ex, s.id);
            // A statement is posted only when its own date and the date of every one of its
            // transactions fall in the business year; otherwise it is listed and left waiting,
            // unclaimed.
            bool datesInYear = inYear(s.datum, context.businessYear);
            for (const ReadTransaction& t : transactions) datesInYear = datesInYear && inYear(t.datum, context.businessYear);
            if (!datesInYear) {
                outsideYear.push_back(describe(s));
                continue;
            }
            // A statement another workstation claimed first is skipped without a message.
            if (!claim(context, ex, s.id)) continue;
            // Set right after the claim, so any failure from here until the batch is added undoes
            // this statement.
            current = s.id;
            prompt.message("Ukupno transakcija:" + std::to_string(transactions.size()));
            std::vector<MappedTransaction> mapped;
            for (const ReadTransaction& t : transactions) mapped.push_back(t.mapped);
            // Document, description, view and statement id are the same on all of the statement's
            // lines. Each planned line then overwrites only date, account, partner and amounts.
            LineInput line;
            line.dokument = brojIzvoda(s.banka, s.vlasnik);
            line.opis = opisIzvoda(s.banka, s.vlasnik);
            line.fpogidokid = kBankStatementView;
            line.idokid = s.id;
            // The year check above passed only with a date present, so `s.datum` holds a value
            // here.
            const std::vector<PlannedLine> planned = statementLines(*s.datum, mapped);
            std::vector<LineInput> lines;
            for (const PlannedLine& p : planned) {
                line.datum = p.datum;
                line.kontoid = p.kontoid;
                line.partnerid = p.partnerid;
                line.duguje = p.duguje;
                line.potrazuje = p.potrazuje;
                lines.push_back(line);
            }
            // A statement's lines all or none.
            outcome = entry.addLines(lines);
            // A failed batch stops the loop: later statements were never claimed and stay waiting,
            // and `current` still names this one for the undo below.
            if (!outcome) {
                if (!outcome.message.empty()) prompt.message(outcome.message);
                break;
            }
            added += static_cast<int>(planned.size());
            // The statement is fully added, so it must not be undone.
            current.reset();
        }
    } catch (const db::DbError& error) {
        prompt.message(error.what());
        outcome = EntryResult::failed(error.what());
    }
    // The undo runs after the loop so that a failing statement is claimed back. An error in the
    // undo is only shown and does not replace `outcome`.
    if (current) {
        try {
            undoStatement(entry, context, ex, *current);
        } catch (const db::DbError& error) {
            prompt.message(error.what());
        }
    }
    if (!outsideYear.empty()) {
        std::string text = "Izvodi koji ne pripadaju tekućoj poslovnoj godini nisu kontirani:";
        for (const std::string& s : outsideYear) text += "\n" + s;
        prompt.message(text);
    }
    // Totals and edit controls are refreshed even when nothing was added or the run failed.
    entry.RekalkUkupno();
    entry.setujKontroleZaEdit("laviranje");
    // Confirming the current line again runs the balance warnings once for the whole voucher; a voucher that
    // got no line has nothing to confirm.
    if (added > 0 && entry.BitBtn6Click()) entry.BitBtn2Click();
    // Either done, the failed batch's result, or the database failure.
    return outcome;
}

EntryResult preispitajstatuseizvodabanke1Click(const BankPostingContext& context, UserPrompt& prompt) {
    if (context.archived) {
        prompt.message(kArchived);
        return EntryResult::refused(kArchived);
    }
    const std::string& ex = requireDatabaseName(context.ex);
    const std::string& fin = requireDatabaseName(context.finDatabase);
    const std::string& work = requireDatabaseName(context.workDatabase);
    const std::string view = std::to_string(kBankStatementView);
    try {
        // Every statement of the company's accounts in the business year waits again unless some
        // line in the books or the working copy refers to it through the bank-statement view. The
        // `is not null` conditions matter: a null in a `not in` list would make the condition true
        // for no row, and nothing would be reset.
        db::runStatement(
            context.connection,
            "update " + ex + ".izvod set status=\"ceka na obradu\" where godina=" + std::to_string(context.businessYear) +
            " and racunfirma_id in (select id from " + ex + ".racunfirma where fid=" + std::to_string(context.fid) + ")" +
            " and id not in (select distinct idokid from " + fin + ".konnal where fpogidokid=" + view +
            " and idokid is not null)" + " and id not in (select distinct idokid from " + work +
            ".konnal where fpogidokid=" + view + " and idokid is not null)");
    } catch (const db::DbError& error) {
        prompt.message(error.what());
        return EntryResult::failed(error.what());
    }
    const std::string text = "Operacija je izvršena. Provjerite sada da li ima neobrađenih izvoda banke.";
    prompt.message(text);
    return EntryResult::done(text);
}

}  // namespace tarvo::bank
