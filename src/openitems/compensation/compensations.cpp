/*
 * Keeps the compensation register and its two document lists in the books' database, building each
 * SQL statement as text and asking or telling the user through the prompt. Every change of a
 * document, and the generation of documents from the books' lines, runs in a transaction. That
 * transaction first locks the compensation's row and then recomputes its saldo, so the document
 * rows and the stored balance commit or roll back together. recomputeSaldo takes the same lock in
 * a transaction of its own and is also called from inside those transactions. The register is
 * never left empty: ids and brisi create an empty compensation when none is left.
 */
#include "openitems/compensation/compensations.h"

#include "data/db/connection.h"
#include "data/db/dataset.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/amount_columns.h"
#include "util/amount_check.h"
#include "util/amount_text.h"
#include "util/amounts.h"
#include "util/balance_query.h"
#include "util/sqltext.h"
#include "util/user_prompt.h"
#include "util/utf8.h"

namespace tarvo::compensation {

namespace {

// An absent partner id is written as SQL null, otherwise as its decimal number, for the update in
// save.
std::string nullableId(const std::optional<long long>& id) { return id ? std::to_string(*id) : "null"; }

std::string nullableDate(const std::string& date) {
    // An empty date string is stored as SQL null; any other is escaped and put in double quotes.
    if (date.empty()) return "null";
    return "\"" + escapeSqlString(date) + "\"";
}

// A partner id; an absent one and 0 both mean the company's own side.
std::optional<long long> idOf(const db::Value& value) {
    // Both null and 0 read as nullopt, so a later save writes null for either.
    if (value.isNull() || value.asInt() == 0) return std::nullopt;
    return value.asInt();
}

// Held until the commit: two workstations changing documents of one compensation take turns, so each
// balance is summed over the other's documents too.
void lockCompensation(db::Connection& fin, const std::string& database, long long kid) {
    // The lock lasts only as long as the surrounding transaction, and every caller here runs it
    // first inside the lambda given to db::runTransaction.
    fin.query("select id from " + database + ".kompenzacija where id=" + std::to_string(kid) + " for update");
}

// A balance line of STANJE: the amount the local way.
std::string amountText(double amount) { return formatAmount(amount, 2); }

// Widths of `kompenzacija.broj` and of the documents' `broj`.
constexpr std::size_t kBrojLength = 10;
// utf8Length counts characters, not bytes, against these widths, so a 10-letter number with
// diacritics still passes.
constexpr std::size_t kDokumentBrojLength = 30;

}  // namespace

// The same name serves as the SQL table and as the key for the amount-column definitions.
const char* tableOf(Lista lista) { return lista == Lista::Duznik ? "duznik" : "povjerilac"; }

// The label names the side opposite the company: with the company as Povjerilac it is Dužnik.
std::string partnerLabel(MojaFirma mojaFirma) { return mojaFirma == MojaFirma::Povjerilac ? "Dužnik" : "Povjerilac"; }

std::optional<long long> partnerOf(const Kompenzacija& k, MojaFirma mojaFirma) {
    // With the company as creditor the partner is the debtor, so duznikid is returned; a partner
    // not chosen stays nullopt.
    return mojaFirma == MojaFirma::Povjerilac ? k.duznikid : k.povjerilacid;
}

Lista partnerList(MojaFirma mojaFirma) { return mojaFirma == MojaFirma::Povjerilac ? Lista::Duznik : Lista::Povjerilac; }

Compensations::Compensations(db::Connection& fin, BooksNames names, UserPrompt& prompt)
    : fin_(fin), names_(std::move(names)), prompt_(prompt) {}

long long Compensations::insertEmpty() {
    // With no columns and no values, every column takes its table default.
    db::runStatement(fin_, "insert into " + names_.fin + ".kompenzacija () values ()");
    // Read on the same connection right after the insert, this is the new row's id.
    return static_cast<long long>(fin_.lastInsertId());
}

std::vector<long long> Compensations::ids() {
    std::vector<long long> result;
    const db::ResultSet rows = fin_.query("select id from " + names_.fin + ".kompenzacija order by id");
    for (const db::Row& row : rows.rows())
        result.push_back(row[0].asInt());
    // The caller always gets a non-empty list. An empty register gets one new compensation, whose
    // id is then the only element.
    if (result.empty()) result.push_back(insertEmpty());
    return result;
}

std::optional<Kompenzacija> Compensations::read(long long id) {
    // Null dates become empty strings and null copy counts become 2 and 1, matching the struct's
    // defaults; saldo is read as stored, not recomputed.
    const db::ResultSet rows = fin_.query(
        "select id, broj, duznikid, povjerilacid, ifnull(date_format(rok,\"%Y-%m-%d\"),\"\"), ifnull(brPrimjeraka,2), "
        "ifnull(brZaVracanje,1), saldo from " + names_.fin + ".kompenzacija where id=" + std::to_string(id));
    // An id that is no longer present yields nullopt rather than a default compensation.
    if (rows.size() == 0) return std::nullopt;
    const db::Row& row = rows.rows().front();
    Kompenzacija k;
    k.id = row[0].asInt();
    k.broj = row[1].asString();
    k.duznikid = idOf(row[2]);
    k.povjerilacid = idOf(row[3]);
    k.rok = row[4].asString();
    k.brPrimjeraka = static_cast<int>(row[5].asInt());
    k.brZaVracanje = static_cast<int>(row[6].asInt());
    k.saldo = row[7].asDouble();
    return k;
}

long long Compensations::nova() { return insertEmpty(); }

bool Compensations::save(const Kompenzacija& k) {
    // Checked before any SQL, so a refused number leaves the row unchanged.
    if (utf8Length(k.broj) > kBrojLength) {
        prompt_.message("Broj kompenzacije može imati najviše " + std::to_string(kBrojLength) + " znakova!");
        return false;
    }
    // saldo is left out of the update, since only recomputeSaldo writes it; the number is escaped
    // for its double-quoted string.
    db::runStatement(fin_, "update " + names_.fin + ".kompenzacija set broj=\"" + escapeSqlString(k.broj) +
                 "\", duznikid=" + nullableId(k.duznikid) + ", povjerilacid=" + nullableId(k.povjerilacid) +
                 ", rok=" + nullableDate(k.rok) + ", brPrimjeraka=" + std::to_string(k.brPrimjeraka) +
                 ", brZaVracanje=" + std::to_string(k.brZaVracanje) + " where id=" + std::to_string(k.id));
    return true;
}

void Compensations::setMojaFirma(long long id, MojaFirma mojaFirma) {
    // Only the company's own column is emptied. With the company as Povjerilac, povjerilacid
    // becomes null and duznikid keeps the partner.
    db::runStatement(fin_, "update " + names_.fin + ".kompenzacija set " +
                               (mojaFirma == MojaFirma::Povjerilac ? "povjerilacid" : "duznikid") + "=null where id=" +
                               std::to_string(id));
}

bool Compensations::brisi(long long id) {
    // Declining returns false before anything is touched.
    if (!prompt_.ask("Želite li obrisati kompenzaciju broj " + std::to_string(id) +
                     " zajedno sa svim njenim dokumentima?"))
        return false;
    const std::string kid = std::to_string(id);
    // deleted is the count the last statement returns, so only compensation rows are counted, not
    // documents.
    const unsigned long long deleted = db::runTransaction(fin_, [&] {
        // The documents go with their compensation: left behind, they would reappear under a reused id.
        fin_.execute("delete from " + names_.fin + ".duznik where kid=" + kid);
        fin_.execute("delete from " + names_.fin + ".povjerilac where kid=" + kid);
        return fin_.execute("delete from " + names_.fin + ".kompenzacija where id=" + kid);
    });
    // Zero means no row with that id existed when the delete ran.
    if (deleted == 0) prompt_.message("Kompenzacija broj " + kid + " više ne postoji!");
    // This runs after the transaction and keeps the register non-empty, as ids does.
    if (fin_.scalar("select count(*) from " + names_.fin + ".kompenzacija").asInt() == 0) insertEmpty();
    return deleted > 0;
}

std::vector<Dokument> Compensations::documents(Lista lista, long long kid) {
    std::vector<Dokument> result;
    // Dates come back as yyyy-mm-dd text or empty, and rows come in id order, so new documents
    // appear last.
    const db::ResultSet rows = fin_.query(
        "select id, kid, broj, ifnull(date_format(datum,\"%Y-%m-%d\"),\"\"), ifnull(date_format(valuta,\"%Y-%m-%d\"),\"\"), "
        "iznos from " + names_.fin + "." + tableOf(lista) + " where kid=" + std::to_string(kid) + " order by id");
    for (const db::Row& row : rows.rows())
        result.push_back({row[0].asInt(), row[1].asInt(), row[2].asString(), row[3].asString(), row[4].asString(),
                          row[5].asDouble()});
    return result;
}

long long Compensations::saveDocument(Lista lista, long long kid, Dokument dokument) {
    // Both refusals return 0 before the transaction starts, so nothing is written.
    if (utf8Length(dokument.broj) > kDokumentBrojLength) {
        prompt_.message("Broj dokumenta može imati najviše " + std::to_string(kDokumentBrojLength) + " znakova!");
        return 0;
    }
    // The amount is checked against the iznos column defined for this list's table; if it does not
    // fit, the returned text is shown.
    if (std::optional<std::string> refusal =
            amountRefusal("iznos", dokument.iznos, definedAmountColumn(tableOf(lista), "iznos"))) {
        prompt_.message(*refusal);
        return 0;
    }
    // The argument's kid replaces the document's own field, and the same values text serves both
    // the insert and the update.
    dokument.kid = kid;
    const std::string table = names_.fin + "." + tableOf(lista);
    // iznos is written with 2 decimals, so the saldo sums the same rounded amounts that are
    // stored.
    const std::string values = "kid=" + std::to_string(kid) + ", broj=\"" + escapeSqlString(dokument.broj) +
                               "\", datum=" + nullableDate(dokument.datum) + ", valuta=" +
                               nullableDate(dokument.valuta) + ", iznos=" + roundedDecimalText(dokument.iznos, 2);
    // The document and the compensation's balance change together.
    return db::runTransaction(fin_, [&] {
        lockCompensation(fin_, names_.fin, kid);
        long long id = dokument.id;
        // An id of 0 marks a document not saved yet: it is inserted and its new id returned. Any
        // other id updates that row.
        if (id == 0) {
            fin_.execute("insert into " + table + " set " + values);
            id = static_cast<long long>(fin_.lastInsertId());
        } else {
            fin_.execute("update " + table + " set " + values + " where id=" + std::to_string(id));
        }
        // Recomputed before the commit and under the same lock, so the stored saldo includes this
        // change.
        recomputeSaldo(kid);
        return id;
    });
}

void Compensations::deleteDocument(Lista lista, long long kid, long long documentId) {
    db::runTransaction(fin_, [&] {
        lockCompensation(fin_, names_.fin, kid);
        // The kid condition limits the delete to documents of this compensation.
        fin_.execute("delete from " + names_.fin + "." + tableOf(lista) + " where id=" + std::to_string(documentId) +
                     " and kid=" + std::to_string(kid));
        recomputeSaldo(kid);
    });
}

double Compensations::recomputeSaldo(long long kid) {
    const std::string id = std::to_string(kid);
    return db::runTransaction(fin_, [&] {
        lockCompensation(fin_, names_.fin, kid);
        // Each sum is null when its list is empty, and ifnull makes it 0. For example, duznik
        // amounts 100.00 and 40.50 with a povjerilac amount of 30.00 give 110.50; no documents at
        // all give 0.
        const double saldo = fin_.scalar("select round(ifnull(ukduz,0)-ifnull(ukpov,0),2) as saldo from (select (select "
                                         "sum(iznos) from " + names_.fin + ".duznik where kid=" + id +
                                         ") ukduz,(select sum(iznos) from " + names_.fin + ".povjerilac where kid=" + id +
                                         ") ukpov) t1")
                                   .asDouble();
        // A balance its column cannot hold rolls back the change of the document.
        fin_.execute("update " + names_.fin + ".kompenzacija set saldo=" +
                     db::amountLiteral("saldo", saldo, definedAmountColumn("kompenzacija", "saldo")) +
                     " where id=" + id);
        // The rounded value that was stored is the one returned.
        return saldo;
    });
}

std::vector<std::string> Compensations::stanje(const Kompenzacija& k, MojaFirma mojaFirma) {
    const std::string label = partnerLabel(mojaFirma);
    // An absent partner becomes 0 and, like any non-positive id, ends with the message and no
    // lines.
    const long long partner = partnerOf(k, mojaFirma).value_or(0);
    if (partner <= 0) {
        prompt_.message(label + " nije odabran!");
        return {};
    }
    const auto balance = [&](const char* account) {
        const db::ResultSet sums = fin_.query(accountPartnerBalanceQuery(names_.fin, partner, account, true));
        // An empty result counts as 0 and 0; otherwise sdug and spot are taken from the first row.
        if (sums.size() == 0) return std::pair<double, double>{0, 0};
        return std::pair<double, double>{sums.at(0, "sdug").asDouble(), sums.at(0, "spot").asDouble()};
    };
    std::vector<std::string> lines;
    const auto [kupacDug, kupacPot] = balance("21");
    // On account 21 a positive spot is flagged as a possible error; otherwise sdug is shown, even
    // when it is 0.
    if (amountSign(kupacPot) > 0)
        lines.push_back(label + " kao kupac potražuje " + amountText(kupacPot) + " ! Da li je to greška?");
    else
        lines.push_back(label + " kao kupac duguje " + amountText(kupacDug));
    const auto [dobavljacDug, dobavljacPot] = balance("43");
    // Mirrored for account 43: a positive sdug is flagged, otherwise spot is shown.
    if (amountSign(dobavljacDug) > 0)
        lines.push_back(label + " kao dobavljač duguje " + amountText(dobavljacDug) + " ! Da li je to greška?");
    else
        lines.push_back(label + " kao dobavljač potražuje " + amountText(dobavljacPot));
    // With a partner chosen there are always exactly two lines.
    return lines;
}

int Compensations::generisi(const Kompenzacija& k, MojaFirma mojaFirma) {
    // An absent partner becomes 0 in the lines' condition.
    const long long partner = partnerOf(k, mojaFirma).value_or(0);
    const Lista partnerSide = partnerList(mojaFirma);
    // ownSide is always the list other than partnerSide.
    const Lista ownSide = partnerSide == Lista::Duznik ? Lista::Povjerilac : Lista::Duznik;
    // copy inserts the partner's konnal lines whose kontoid starts with the given prefix into one
    // list, taking the named amount column, and returns the number of rows inserted.
    const auto copy = [&](const char* account, Lista lista, const char* amount) {
        const std::string lines = " from " + names_.fin + ".konnal s where s.partnerid=" + std::to_string(partner) +
                                  " and s.kontoid like \"" + account + "%\"";
        // The documents' amounts have fewer digits than the books' lines; the server would clamp a larger one.
        const double largest = fin_.scalar("select ifnull(max(abs(s." + std::string(amount) + ")),0)" + lines).asDouble();
        // The throw leaves the transaction's lambda, so rows already added are rolled back, e.g.
        // the 21 lines when a 43 line does not fit.
        if (std::optional<std::string> refusal =
                amountRefusal("iznos", largest, definedAmountColumn(tableOf(lista), "iznos")))
            throw db::DbError(*refusal);
        // Each line becomes a document with its dokument text (empty when null), its date and no
        // valuta, inserted in date and posting order so the ids follow that order.
        return fin_.execute("insert into " + names_.fin + "." + tableOf(lista) +
                            " (kid, broj, datum, valuta, iznos) select " + std::to_string(k.id) +
                            ", ifnull(s.dokument,\"\"), s.datum, null, s." + amount + lines +
                            " order by s.datum, s.nalogid, s.rbr, s.id");
    };
    return db::runTransaction(fin_, [&] {
        lockCompensation(fin_, names_.fin, k.id);
        // Lines of 21 go to the partner's list with debit amounts, and lines of 43 go to the
        // company's list with credit amounts.
        unsigned long long added = copy("21", partnerSide, "duguje");
        added += copy("43", ownSide, "potrazuje");
        recomputeSaldo(k.id);
        // The total of both inserts, narrowed to int.
        return static_cast<int>(added);
    });
}

}  // namespace tarvo::compensation
