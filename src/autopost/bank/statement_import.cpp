/*
 * Writes parsed bank statements into the company catalogue. importStatementFile reads a file and
 * passes its statements to importStatements. Outside any database transaction, that checks the
 * target account, each statement's account, every amount against its column and duplicates within
 * the batch. Then, in one retried transaction, it loads the company's Dictionaries, finds or adds
 * the company account and refuses statements imported before. It inserts each izvod row and its
 * transakcija rows, mapped to a partner and an account rule. A transaction neither dictionary
 * knows gets the suspense rule, created on first need, and is listed in the ImportReport.
 */
#include "autopost/bank/statement_import.h"

#include <algorithm>
#include <optional>

#include "autopost/bank/camt053_reader.h"
#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/amount_columns.h"
#include "util/amount_check.h"
#include "util/amounts.h"
#include "util/files.h"
#include "util/numbers.h"
#include "util/sqltext.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::bank {
namespace {

// SQL text: escaped text in double quotes, amounts as decimal text with two places, and names and
// keywords folded so case and surrounding spaces do not matter when compared.
std::string literal(std::string_view text) { return "\"" + escapeSqlString(text) + "\""; }
std::string amount(double value) { return roundedDecimalText(value, 2); }
std::string folded(std::string_view text) { return utf8Lower(trimmed(text)); }

struct PartnerRule {
    long long id;
    std::string racun;  // normalized
    std::string naziv;  // folded
};

struct AccountRule {
    long long id;
    std::string racun;  // normalized
    std::string kljuc;  // folded
};

// The dictionaries of one company, read once per import.
class Dictionaries {
public:
    // Both lists are read in id order, so the earliest rule wins wherever a lookup stops at the
    // first match or keeps the first of equal scores. Accounts are normalized at load so they
    // compare with normalizedAccount of a transaction.
    Dictionaries(db::Connection& connection, const std::string& ex, int fid) {
        const std::string company = " where fid=" + std::to_string(fid) + " order by id";
        const db::ResultSet partners =
            connection.query("select id, racun, naziv from " + ex + ".rjecnik_partnera" + company);
        for (const db::Row& row : partners.rows())
            partners_.push_back({row[0].asInt(), normalizedAccount(row[1].asString()), folded(row[2].asString())});
        const db::ResultSet accounts = connection.query("select id, racun, kljuc from " + ex + ".rjecnik_konta" + company);
        for (const db::Row& row : accounts.rows())
            accounts_.push_back({row[0].asInt(), normalizedAccount(row[1].asString()), folded(row[2].asString())});
    }

    // By the counterparty's account first, by its name only where the rule or the transaction has no account.
    std::optional<long long> partnerOf(const StatementTransaction& t) const {
        const std::string racun = normalizedAccount(t.racun);
        const std::string naziv = folded(t.naziv);
        // Any rule with the same account wins, whatever its name.
        if (!racun.empty())
            for (const PartnerRule& rule : partners_)
                if (rule.racun == racun) return rule.id;
        // A name match counts only when the rule or the transaction has no account; a rule for
        // account X never matches a transaction from account Y by name alone.
        if (!naziv.empty())
            for (const PartnerRule& rule : partners_)
                if (rule.naziv == naziv && (rule.racun.empty() || racun.empty())) return rule.id;
        return std::nullopt;
    }

    // Every key a rule gives must hold (the counterparty's account; a word of the purpose or the name); the
    // rule with the account wins over the one with the word alone. A rule without keys is the suspense rule
    // and matches nothing.
    std::optional<long long> accountOf(const StatementTransaction& t) const {
        const std::string racun = normalizedAccount(t.racun);
        // Keywords are searched as substrings of the folded purpose and name together, so a
        // keyword may also match inside a longer word.
        const std::string words = folded(t.opis + " " + t.naziv);
        std::optional<long long> best;
        int bestScore = 0;
        for (const AccountRule& rule : accounts_) {
            if (rule.racun.empty() && rule.kljuc.empty()) continue;
            if (!rule.racun.empty() && rule.racun != racun) continue;
            if (!rule.kljuc.empty() && words.find(rule.kljuc) == std::string::npos) continue;
            // An account match scores 2, a keyword 1, both 3; the strict comparison keeps the
            // lowest-id rule among equal scores. Example: a keyword-only rule (1) loses to an
            // account-only rule (2), which loses to one with both (3).
            const int score = (rule.racun.empty() ? 0 : 2) + (rule.kljuc.empty() ? 0 : 1);
            if (score > bestScore) {
                bestScore = score;
                best = rule.id;
            }
        }
        return best;
    }

private:
    std::vector<PartnerRule> partners_;
    std::vector<AccountRule> accounts_;
};

// Returns the racunfirma id for the target's normalized account, adding a row when none exists.
// The bank name comes from the target, otherwise from the first statement naming one, and is cut
// to 30 characters and trimmed again. It is called inside the import's transaction, so a later
// refusal does not leave the new row.
long long companyAccount(db::Connection& connection, const std::string& ex, const ImportTarget& target,
                         const std::vector<BankStatement>& statements) {
    const std::string racun = normalizedAccount(target.racun);
    const db::ResultSet known = connection.query("select id from " + ex + ".racunfirma where fid=" +
                                                 std::to_string(target.fid) + " and racun=" + literal(racun) +
                                                 " order by id limit 1");
    if (!known.empty()) return known.at(0, 0).asInt();
    std::string banka = trimmed(target.banka);
    for (const BankStatement& s : statements)
        if (banka.empty()) banka = trimmed(s.banka);
    if (banka.empty())
        throw StatementImportError("Račun " + target.racun + " firme " + std::to_string(target.fid) +
                                   " još nije evidentiran: navedite naziv banke.");
    if (utf8Length(banka) > 30) banka = trimmed(utf8Substr(banka, 0, 30));
    connection.execute("insert into " + ex + ".racunfirma (fid, banka, racun) values (" + std::to_string(target.fid) +
                       "," + literal(banka) + "," + literal(racun) + ")");
    return static_cast<long long>(connection.lastInsertId());
}

// The suspense rule has empty account and keyword, the target's suspense account and no second
// account; when absent it is created with 100 and 0 percent. Dictionaries::accountOf skips such a
// rule, so it is only assigned here.
long long suspenseRule(db::Connection& connection, const std::string& ex, const ImportTarget& target) {
    const std::string where = " where fid=" + std::to_string(target.fid) + " and racun=\"\" and kljuc=\"\" and konto_id=" +
                              literal(target.suspenseKonto) + " and e1konto_id is null";
    const db::ResultSet found = connection.query("select id from " + ex + ".rjecnik_konta" + where + " order by id limit 1");
    if (!found.empty()) return found.at(0, 0).asInt();
    connection.execute("insert into " + ex + ".rjecnik_konta (fid, racun, kljuc, konto_id, procenat1, procenat2) values (" +
                       std::to_string(target.fid) + ",\"\",\"\"," + literal(target.suspenseKonto) + ",100,0)");
    return static_cast<long long>(connection.lastInsertId());
}

// A statement is a duplicate on the same company account when its fingerprint or its non-empty
// oznaka was stored before; the error names the earlier izvod's id and vlasnik. Throwing abandons
// the whole transaction, so statements before it in the batch are not kept either.
void refuseDuplicate(db::Connection& connection, const std::string& ex, long long racunfirmaId,
                     const BankStatement& s, const std::string& otisak) {
    std::string condition = "otisak=" + literal(otisak);
    if (!s.oznaka.empty()) condition += " or oznaka=" + literal(s.oznaka);
    const db::ResultSet earlier = connection.query("select id, vlasnik, datum from " + ex + ".izvod where racunfirma_id=" +
                                                   std::to_string(racunfirmaId) + " and (" + condition + ") order by id limit 1");
    if (earlier.empty()) return;
    throw StatementImportError("Izvod br. " + s.broj + " je već uvezen (izvod " + earlier.at(0, 0).asString() + ", " +
                               earlier.at(0, 1).asString() + "): ništa nije uvezeno.");
}

// Before anything is written: the lenient SQL mode would store a figure its column cannot hold as the column's
// limit or as 0.
void refuseUnwritableAmounts(const BankStatement& s) {
    // Number 0 stands for the statement's own balances and selects the izvod table; a 1-based
    // number selects transakcija and is named in the message.
    auto check = [&s](std::string_view field, double value, std::size_t transaction) {
        const AmountColumn column = definedAmountColumn(transaction ? "transakcija" : "izvod", field);
        if (std::optional<std::string> refusal = amountRefusal(field, value, column))
            throw StatementImportError("Izvod br. " + s.broj +
                                       (transaction ? ", transakcija " + std::to_string(transaction) : std::string()) +
                                       ": " + *refusal + " Ništa nije uvezeno.");
    };
    // Balances are checked only when present; absent ones are stored as null.
    if (s.pocetnoStanje) check("pocetnostanje", *s.pocetnoStanje, 0);
    if (s.krajnjeStanje) check("krajnjestanje", *s.krajnjeStanje, 0);
    for (std::size_t i = 0; i < s.transakcije.size(); ++i) {
        check("duguje", s.transakcije[i].duguje, i + 1);
        check("potrazuje", s.transakcije[i].potrazuje, i + 1);
    }
}

std::string nullableId(const std::optional<long long>& id) { return id ? std::to_string(*id) : "null"; }

std::string optionalAmount(const std::optional<double>& value) { return value ? amount(*value) : "null"; }

}  // namespace

std::string ImportReport::message() const {
    std::string text = "Uvezeno izvoda: " + std::to_string(izvodIds.size()) + ", transakcija: " +
                       std::to_string(transactions) + ".";
    // Without unknown counterparties the message is the single summary line; otherwise one line
    // follows per transaction left on the suspense account, with account and purpose where
    // present.
    if (unknown.empty()) return text;
    text += "\nNepoznati nalogodavci i primaoci, knjiže se na konto " + suspenseKonto + " (" +
            std::to_string(unknown.size()) + "):";
    for (const UnknownCounterparty& u : unknown) {
        text += "\n  izvod " + u.broj + ", " + formatDate(u.datum) + ", " + formatFixed(2, 0, false, u.iznos) + ", " +
                (u.naziv.empty() ? std::string("(bez naziva)") : u.naziv);
        if (!u.racun.empty()) text += ", račun " + u.racun;
        if (!u.opis.empty()) text += ", " + u.opis;
    }
    return text;
}

ImportReport importStatements(db::Connection& connection, const ImportTarget& target,
                              const std::vector<BankStatement>& statements) {
    const std::string& ex = requireDatabaseName(target.ex);
    if (normalizedAccount(target.racun).empty()) throw StatementImportError("Račun firme nije naveden.");
    // A statement without its own account is accepted for the target; one naming another account
    // refuses the whole batch before anything is written.
    for (const BankStatement& s : statements)
        if (!s.racun.empty() && normalizedAccount(s.racun) != normalizedAccount(target.racun))
            throw StatementImportError("Izvod br. " + s.broj + " je za račun " + s.racun + ", a ne za račun " +
                                       target.racun + ": ništa nije uvezeno.");
    for (const BankStatement& s : statements) refuseUnwritableAmounts(s);
    // prints[i] is the fingerprint of statements[i], reused for refuseDuplicate and the otisak
    // column. Counting among the prints so far catches a second copy of a statement in the same
    // file.
    std::vector<std::string> prints;
    for (const BankStatement& s : statements) {
        prints.push_back(statementFingerprint(s, target.racun));
        if (std::count(prints.begin(), prints.end(), prints.back()) > 1)
            throw StatementImportError("Izvod br. " + s.broj + " je u datoteci dva puta: ništa nije uvezeno.");
    }

    // Another workstation's import may hold the same rows: a deadlock or a certification failure runs it again.
    return db::runTransaction(
        connection,
        [&] {
            // The report, dictionaries and suspense id live inside the lambda, so a repeated
            // attempt starts afresh and does not count rows of a rolled-back try.
            ImportReport report;
            report.suspenseKonto = target.suspenseKonto;
            const Dictionaries dictionaries(connection, ex, target.fid);
            const long long racunfirmaId = companyAccount(connection, ex, target, statements);
            std::optional<long long> suspense;
            for (std::size_t i = 0; i < statements.size(); ++i) {
                const BankStatement& s = statements[i];
                refuseDuplicate(connection, ex, racunfirmaId, s, prints[i]);
                // The statement's date also gives the godina column.
                const Date datum = *s.effectiveDate();
                // vlasnik is stored with the statement number in front, cut to 160 characters.
                const std::string vlasnik = trimmed(s.broj + " " + s.vlasnik);
                // Each izvod starts with status "ceka na obradu" and keeps its fingerprint in
                // otisak, which refuseDuplicate queries in later imports.
                connection.execute("insert into " + ex + ".izvod (datum, status, racunfirma_id, vlasnik, godina, oznaka, otisak,"
                                   " pocetnostanje, krajnjestanje) values (" + sqlDateLiteral(datum) + ",\"ceka na obradu\"," +
                                   std::to_string(racunfirmaId) + "," + literal(utf8Substr(vlasnik, 0, 160)) + "," +
                                   std::to_string(static_cast<int>(datum.year())) + "," + literal(s.oznaka) + "," +
                                   literal(prints[i]) + "," + optionalAmount(s.pocetnoStanje) + "," +
                                   optionalAmount(s.krajnjeStanje) + ")");
                const long long izvodId = static_cast<long long>(connection.lastInsertId());
                report.izvodIds.push_back(izvodId);
                for (const StatementTransaction& t : s.transakcije) {
                    const std::optional<long long> partner = dictionaries.partnerOf(t);
                    std::optional<long long> account = dictionaries.accountOf(t);
                    // A partner or an account rule alone is enough; only a transaction matched by
                    // neither goes to the suspense rule and into the report, its amount being
                    // duguje minus potrazuje. Example: potrazuje 40.00 is reported as -40.00.
                    if (!partner && !account) {
                        if (!suspense) suspense = suspenseRule(connection, ex, target);
                        account = suspense;
                        report.unknown.push_back({s.broj, t.datum, t.duguje - t.potrazuje, t.naziv, t.racun, t.opis});
                    }
                    // An unmatched partner or account is stored as null; racun, naziv, opis and
                    // referenca are cut by utf8Substr to 34, 140, 255 and 60 characters.
                    connection.execute("insert into " + ex + ".transakcija (izvod_id, datum, duguje, potrazuje, rjecnik_konta_id,"
                                       " rjecnik_partnera_id, racun, naziv, opis, referenca) values (" +
                                       std::to_string(izvodId) + "," + sqlDateLiteral(t.datum) + "," + amount(t.duguje) + "," +
                                       amount(t.potrazuje) + "," + nullableId(account) + "," + nullableId(partner) + "," +
                                       literal(utf8Substr(t.racun, 0, 34)) + "," + literal(utf8Substr(t.naziv, 0, 140)) + "," +
                                       literal(utf8Substr(t.opis, 0, 255)) + "," + literal(utf8Substr(t.referenca, 0, 60)) + ")");
                    ++report.transactions;
                }
            }
            return report;
        },
        {.isolation = db::Isolation::ServerDefault});
}

ImportReport importStatementFile(db::Connection& connection, const ImportTarget& target,
                                 const std::filesystem::path& file, const CsvStatementOptions& csv) {
    std::string content;
    try {
        content = readFileToString(file);
    } catch (const std::runtime_error&) {
        // Only a failure to read the file becomes StatementFormatError here; parse and import
        // errors pass through as thrown.
        throw StatementFormatError("Datoteka " + file.string() + " se ne može pročitati.");
    }
    // XML content goes to the camt.053 reader, which may give several statements; anything else is
    // read as CSV, one statement.
    if (looksLikeXml(content)) return importStatements(connection, target, readCamt053(content));
    return importStatements(connection, target, {readCsvStatement(content, csv)});
}

}  // namespace tarvo::bank
