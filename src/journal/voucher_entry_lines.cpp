// The posting lines of the open voucher and the dialogs that work on them.
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "journal/balance_control.h"
#include "journal/dataset_reload.h"
#include "journal/failover_recovery.h"
#include "journal/field_values.h"
#include "journal/voucher_entry.h"
#include "journal/voucher_numbers.h"
#include "journal/working_database.h"
#include "util/amounts.h"
#include "util/sqltext.h"
#include "util/strings.h"

namespace tarvo {
namespace {

std::string joinLines(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : "\n") + text;
    return joined;
}

bool isBlank(const db::Value& value) { return value.isNull() || trimmed(value.asString()).empty(); }

}  // namespace

// The NOT NULL columns get explicit values: a line without partner, account or amount is saved as such.
void VoucherEntry::saveLine() {
    db::Dataset& l = lines();
    // Blank here means null or only whitespace, so a partner, debit or credit of "  " is stored as
    // "0". The account is replaced only when it is null, which leaves a whitespace-only account as
    // typed.
    for (const char* column : {"partnerid", "duguje", "potrazuje"})
        if (isBlank(l.field(column))) l.setField(column, db::Value("0"));
    if (l.field("kontoid").isNull()) l.setField("kontoid", db::Value(""));
    // Posting writes the line through the dataset; a DbError from here reaches the failover
    // handling in confirmLine.
    l.post();
}

EntryResult VoucherEntry::BitBtn3Click() {
    // Without an open voucher, or outside Laviranje, nothing changes and the result is a refusal.
    if (mode_ != EntryMode::Laviranje || !voucherId_) return EntryResult::refused();
    const long long id = *voucherId_;
    std::string dokument, opis;
    // The first line takes the voucher's date; later ones carry over the current line's.
    Date datum = dateOf(headerValue("datum")).value_or(today());
    // Only when the dataset stands on a line are its document, description and date carried into
    // the new one. An unreadable date on that line keeps the voucher's date.
    if (!lines().eof()) {
        dokument = lines().asString("dokument");
        opis = lines().asString("opis");
        datum = dateOf(lines().field("datum")).value_or(datum);
    }
    std::string shown;
    long long rbr = 0;
    try {
        // Read before the insert, as the highest saved line number plus one: lines numbered 1, 2
        // and 5 give 6.
        rbr = nextLineNumber(working_.MyConnection1(), working_.databaseName(), id);
        const std::optional<long long> vnalid = parseWholeNumber(headerValue("vnalid").asString());
        const bool balanced = sameAmount(headerValue("ukdug").asDouble(), headerValue("ukpot").asDouble());
        // A cash-document number is taken only when numbering is not skipped, the voucher type
        // parses and the voucher is a cash one. Even then, the carried document must be empty or
        // the voucher's debit and credit totals must be equal.
        if (!skipCashDocNumbering_ && vnalid && isCashVoucher() && (dokument.empty() || balanced)) {
            dokument = std::to_string(nextCashDocumentNumber(fin_, books_.fin, working_.databaseName(), *vnalid));
            shown = "Naredni broj temeljnice upisan u dokument br.";
            prompt_.message(shown);
        }
    } catch (const db::DbError& error) {
        // A failure here comes before the insert, so the dataset and the mode stay as they were.
        return failure(error.what());
    }
    db::Dataset& l = lines();
    // The new line gets the same partner and account placeholders that saveLine would give it; the
    // amounts are left to the user.
    l.insert();
    l.setField("nalogid", integerValue(id));
    l.setField("rbr", integerValue(rbr));
    l.setField("dokument", db::Value(dokument));
    l.setField("datum", dateValue(datum));
    l.setField("opis", db::Value(opis));
    l.setField("kontoid", db::Value(""));
    l.setField("partnerid", integerValue(0));
    l.setField("v1", db::Value(""));
    // In Stavke mode confirmLine and BitBtn7Click accept the line. The result carries the message
    // text only when a document number was assigned.
    setMode(EntryMode::Stavke);
    return EntryResult::done(shown);
}

EntryResult VoucherEntry::BitBtn2Click() { return confirmLine(true); }

// With recomputeTotals false only this line's amounts are added to the header totals, which is how
// addLine uses it. With true the totals are rebuilt from all lines.
EntryResult VoucherEntry::confirmLine(bool recomputeTotals) {
    if (!lineEditing()) return EntryResult::refused();
    if (lineYearCheck_) {
        const std::optional<Date> datum = dateOf(lineValue("datum"));
        // A date that cannot be read is refused like one from another year; the line stays in
        // editing and nothing is saved.
        if (!datum || static_cast<int>(datum->year()) != businessYear_)
            return refusal("Datum stavke neprihvatljiv - ne pripada tekućoj poslovnoj godini!");
    }
    try {
        saveLine();
        // The totals are added only after the post succeeded; if the post throws, they are not
        // touched.
        if (!recomputeTotals)
            working_.addToTotals(*voucherId_, lineValue("duguje").asDouble(), lineValue("potrazuje").asDouble());
    } catch (const db::DbError& error) {
        db::Connection& connection = working_.MyConnection1();
        // An error that was not cut by a failover returns while the line is still in editing,
        // since the mode is not changed.
        if (!cutByFailover(error, connection)) return failure(error.what());
        try {
            // The line's number is new in the voucher: with its account it tells whether the line was written.
            finishPostCutByFailover(lines(), connection,
                                    "select count(*) from " + working_.databaseName() + ".konnal where nalogid=" +
                                        std::to_string(*voucherId_) + " and rbr='" +
                                        connection.escape(lineValue("rbr").asString()) + "' and kontoid='" +
                                        connection.escape(lineValue("kontoid").asString()) + "'",
                                    "rbr");
        } catch (const db::DbError& again) {
            return failure(again.what());
        }
        // Whichever statement was cut, the totals are taken from the lines as they now stand.
        recomputeTotals = true;
    }
    // Otherwise addToTotals already changed the stored totals, so the header only has to be shown
    // again.
    if (recomputeTotals) RekalkUkupno();
    else refreshHeader();
    setMode(EntryMode::Laviranje);
    // The balance check runs for the account of the line just saved. Its warnings are joined one
    // per line into the result, so a line without warnings gives an empty text.
    return EntryResult::done(joinLines(kontrolisiSaldoKonta()));
}

EntryResult VoucherEntry::BitBtn6Click() {
    // Editing needs a current line; an empty voucher is refused.
    if (mode_ != EntryMode::Laviranje || !voucherId_ || lines().eof()) return EntryResult::refused();
    setMode(EntryMode::Stavke);
    lines().edit();
    return EntryResult::done();
}

void VoucherEntry::BitBtn7Click() {
    // Cancelling drops an unposted insert or edit. This is also how addLine discards a line whose
    // confirmation did not succeed.
    if (lineEditing()) lines().cancel();
    if (mode_ == EntryMode::Stavke) setMode(EntryMode::Laviranje);
}

EntryResult VoucherEntry::briistavku1Click() {
    if (mode_ != EntryMode::Laviranje || !voucherId_ || lines().eof()) return EntryResult::refused();
    // When the user declines, nothing is removed and the result is cancelled.
    if (!prompt_.ask("Zaista želite obrisati prikazanu stavku?")) return EntryResult::cancelled();
    try {
        lines().remove();
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    // The totals are rebuilt from the lines that remain.
    RekalkUkupno();
    return EntryResult::done();
}

EntryResult VoucherEntry::briisvestavke1Click() {
    if (mode_ != EntryMode::Laviranje || !voucherId_) return EntryResult::refused();
    if (!prompt_.ask("Zaista želite obrisati sve stavke prikazanog naloga?")) return EntryResult::cancelled();
    try {
        // The rows are deleted by SQL past the dataset, so the dataset is reloaded afterwards. If
        // either step throws, the totals are not recomputed.
        working_.MyConnection1().execute("delete from " + working_.databaseName() +
                                         ".konnal where nalogid=" + std::to_string(*voucherId_));
        reloadDataset(lines());
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    RekalkUkupno();
    return EntryResult::done();
}

EntryResult VoucherEntry::copyPreviousAmount(const char* column, bool debitBoxFocused) {
    if (!lineEditing() || !voucherId_) return EntryResult::refused();
    double amount = 0;
    try {
        // This reads the saved line of this voucher with the highest id; a line still being
        // inserted is not among them.
        amount = working_.MyConnection1()
                     .scalar(std::string("select ") + column + " from " + working_.databaseName() +
                             ".konnal where nalogid=" + std::to_string(*voucherId_) + " order by id desc limit 1")
                     .asDouble();
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    // The amount goes into whichever box has focus, whatever side it was read from. A previous
    // credit of 150.00 copied while the debit box is focused sets duguje to 150.00.
    setLineField(debitBoxFocused ? "duguje" : "potrazuje", amountValue(amount));
    return EntryResult::done();
}

EntryResult VoucherEntry::kopirajiznosprethodnestavkesapotranestrane1Click(bool debitBoxFocused) {
    return copyPreviousAmount("potrazuje", debitBoxFocused);
}

EntryResult VoucherEntry::kopirajiznosprethodnestavkesadugovnestrane1Click(bool debitBoxFocused) {
    return copyPreviousAmount("duguje", debitBoxFocused);
}

std::vector<std::string> VoucherEntry::kontrolisiSaldoKonta() {
    // With the control switched off, no open voucher, or an account that is not controlled, there
    // is nothing to check and no warning.
    if (!settings_.kontrolaSaldaKonta || !voucherId_) return {};
    const std::string kontoid = lineValue("kontoid").asString();
    if (!accountIsControlled(kontoid, settings_)) return {};
    std::vector<std::string> warnings;
    try {
        const double balance = accountBalance(fin_, books_.fin, working_.databaseName(), kontoid, *voucherId_);
        warnings = accountBalanceWarnings(kontoid, balance, settings_);
    } catch (const db::DbError& error) {
        // A database error becomes the only warning, so it does not undo a line that was already
        // saved.
        warnings = {error.what()};
    }
    // Each warning is also shown through the prompt, besides being returned.
    for (const std::string& warning : warnings) prompt_.message(warning);
    return warnings;
}

// ---- Dialogs ----

TForm8 VoucherEntry::voucherPicker() { return TForm8(fin_, books_.fin); }

TFPretraga VoucherEntry::traziPartnera(std::string text, int attribute, int mode) {
    // Only a configured dialog is returned; the caller runs it.
    TFPretraga search;
    search.setPartner(fin_, books_.partnerTable, attribute, mode);
    search.setInitialText(std::move(text));
    return search;
}

TFPretraga VoucherEntry::traikonto1Click() {
    TFPretraga search;
    search.setKonto(fin_, books_.kontoTable, 0, 0);
    // The search starts from the current line's account.
    search.setInitialText(lineValue("kontoid").asString());
    return search;
}

std::optional<TFFillAndReplace> VoucherEntry::popuniilizamijenivrijednostukoloni1Click(const std::string& column) {
    // Offered only while browsing an open voucher; otherwise no dialog.
    if (mode_ != EntryMode::Laviranje || !voucherId_) return std::nullopt;
    // Only this voucher's lines: the working copy holds the vouchers of every company.
    FillReplaceScope scope{working_.databaseName() + ".konnal", "nalogid=" + std::to_string(*voucherId_),
                           {"id", "nalogid"}};
    // For a column the dialog cannot change, a message is shown and no dialog is returned.
    if (!TFFillAndReplace::isChangeableColumn(lines(), column, scope)) {
        prompt_.message(TFFillAndReplace::kLookupColumn);
        return std::nullopt;
    }
    std::optional<TFFillAndReplace> dialog;
    // The callback captures this, so the dialog must not outlive the entry. It rebuilds the totals
    // after the dialog has changed lines.
    dialog.emplace(working_.MyConnection1(), lines(), column, std::move(scope), prompt_, [this] { RekalkUkupno(); });
    dialog->ukljuciPosebniUslov("kontoid", "");
    return dialog;
}

// ---- For programmatic callers ----

EntryResult VoucherEntry::addLine(const LineInput& line) {
    // This goes through the same start as the button, so document, description, date and a
    // cash-document number are carried or assigned first. The given fields then override them.
    if (EntryResult started = BitBtn3Click(); !started) return started;
    auto set = [this](const char* field, db::Value value) { setLineField(field, std::move(value)); };
    if (line.dokument) set("dokument", db::Value(*line.dokument));
    if (line.datum) set("datum", dateValue(*line.datum));
    if (line.opis) set("opis", db::Value(*line.opis));
    set("kontoid", db::Value(line.kontoid));
    set("partnerid", integerValue(line.partnerid));
    set("duguje", amountValue(line.duguje));
    set("potrazuje", amountValue(line.potrazuje));
    // Optional fields left empty keep what BitBtn3Click set or carried. Account, partner and both
    // amounts are always set.
    if (line.fpogidokid) set("fpogidokid", integerValue(*line.fpogidokid));
    if (line.idokid) set("idokid", integerValue(*line.idokid));
    if (line.v1) set("v1", db::Value(*line.v1));
    if (line.v2) set("v2", db::Value(*line.v2));
    if (line.v3) set("v3", db::Value(*line.v3));
    // Only this line's amounts are added to the totals. On a refusal or failure the line is
    // cancelled, so no half-entered line stays in editing.
    EntryResult confirmed = confirmLine(false);
    if (!confirmed) BitBtn7Click();
    return confirmed;
}

namespace {

std::string literal(const std::optional<std::string>& text) {
    // Text becomes a double-quoted, escaped SQL string; an absent value becomes SQL null.
    return text ? "\"" + escapeSqlString(*text) + "\"" : std::string("null");
}

std::string number(const std::optional<long long>& value) { return value ? std::to_string(*value) : "null"; }

}  // namespace

std::optional<std::string> VoucherEntry::lineRefusal(const LineInput& line) {
    // Each given value is checked against the dataset's definition of its column, and the first
    // refusal is returned. Absent values and columns the dataset lacks are skipped; partner, date
    // and the two ids are not checked.
    const std::vector<db::Column>& columns = lines().columns();
    auto refusalOf = [&columns](const char* name, const std::optional<db::Value>& value) -> std::optional<std::string> {
        if (!value) return std::nullopt;
        for (const db::Column& column : columns)
            if (db::sameName(column.name, name)) return db::valueRefusal(column, *value);
        return std::nullopt;
    };
    auto text = [](const std::optional<std::string>& value) -> std::optional<db::Value> {
        if (!value) return std::nullopt;
        return db::Value(*value);
    };
    for (const auto& [name, value] :
         {std::pair{"dokument", text(line.dokument)}, std::pair{"opis", text(line.opis)},
          std::pair{"kontoid", text(line.kontoid)}, std::pair{"v1", text(line.v1)}, std::pair{"v2", text(line.v2)},
          std::pair{"v3", text(line.v3)}, std::pair{"duguje", std::optional(amountValue(line.duguje))},
          std::pair{"potrazuje", std::optional(amountValue(line.potrazuje))}})
        if (std::optional<std::string> refusal = refusalOf(name, value)) return refusal;
    return std::nullopt;
}

namespace {

// A batch is written in statements of this many rows, well below the server's largest packet.
constexpr std::size_t kRowsPerStatement = 1000;

// The amount as it is stored (two decimals) and the same amount in whole cents, so that the voucher's
// totals grow by exactly what its lines hold.
struct StoredAmount {
    std::string text;
    long long cents;
};

// The connection's lenient mode lets a multi-row insert store a value its column cannot hold (an amount too
// large, a missing key) as some other value with only a warning, where a single line would be refused; the
// batch's statements run strict, so that such a batch is refused as a whole.
class StrictStatements {
public:
    // The session's mode is saved in a user variable and STRICT_ALL_TABLES is appended; the
    // destructor puts the saved mode back. Copying is deleted so that the restore runs once.
    explicit StrictStatements(db::Connection& connection) : connection_(connection) {
        connection_.execute("set @tarvo_sql_mode=@@session.sql_mode, session sql_mode=concat_ws(',',"
                            "@@session.sql_mode,'STRICT_ALL_TABLES')");
    }
    ~StrictStatements() {
        try {
            connection_.execute("set session sql_mode=@tarvo_sql_mode");
        } catch (const db::DbError&) {
            // The connection is gone; a new one starts in its usual mode.
        }
    }
    StrictStatements(const StrictStatements&) = delete;
    StrictStatements& operator=(const StrictStatements&) = delete;

private:
    db::Connection& connection_;
};

// The amount is rounded to two decimals and the dot removed to give cents: 12.5 becomes "12.50"
// and 1250, and -3.1 becomes "-3.10" and -310.
StoredAmount storedAmount(double amount) {
    std::string text = roundedDecimalText(amount, 2);
    std::string digits = text;
    std::erase(digits, '.');
    return {std::move(text), std::stoll(digits)};
}

}  // namespace

EntryResult VoucherEntry::addLines(const std::vector<LineInput>& input) {
    if (mode_ != EntryMode::Laviranje || !voucherId_) return EntryResult::refused();
    if (input.empty()) return EntryResult::done();
    // Every line is checked before anything is written, so one bad line refuses the whole batch.
    // The message numbers lines from 1.
    for (std::size_t i = 0; i < input.size(); ++i)
        if (const std::optional<std::string> refusal = lineRefusal(input[i]))
            return EntryResult::refused("Stavka " + std::to_string(i + 1) + ": " + *refusal);
    const long long id = *voucherId_;
    db::Connection& connection = working_.MyConnection1();
    const std::string head = "insert into " + working_.databaseName() +
                             ".konnal (nalogid,rbr,dokument,datum,opis,kontoid,partnerid,duguje,potrazuje,fpogidokid,"
                             "idokid,v1,v2,v3) values ";
    // A line without a date gets today's date, where addLine would carry the current line's.
    const std::string fallbackDate = formatIsoDate(today());
    try {
        // Strict mode is set before the transaction and restored after it, so it covers every
        // rerun.
        const StrictStatements strict(connection);
        // A rerun starts again from the voucher's last line number, as it stands then.
        db::runTransaction(connection, [&] {
            long long rbr = nextLineNumber(connection, working_.databaseName(), id);
            // The line number and the cent sums start inside the transaction, so a rerun neither
            // skips numbers nor counts amounts twice.
            long long dugujeCents = 0, potrazujeCents = 0;
            std::string sql;
            for (std::size_t i = 0; i < input.size(); ++i) {
                const LineInput& line = input[i];
                const StoredAmount duguje = storedAmount(line.duguje);
                const StoredAmount potrazuje = storedAmount(line.potrazuje);
                dugujeCents += duguje.cents;
                potrazujeCents += potrazuje.cents;
                // Missing document, description and v1 are written as empty strings, while missing
                // v2, v3 and the two ids are written as null.
                sql += (sql.empty() ? head : ",") + "(" + std::to_string(id) + "," + std::to_string(rbr++) + "," +
                       literal(line.dokument.value_or("")) + ",\"" +
                       (line.datum ? formatIsoDate(*line.datum) : fallbackDate) + "\"," +
                       literal(line.opis.value_or("")) + "," + literal(line.kontoid) + "," +
                       std::to_string(line.partnerid) + "," + duguje.text + "," + potrazuje.text + "," +
                       number(line.fpogidokid) + "," + number(line.idokid) + "," + literal(line.v1.value_or("")) +
                       "," + literal(line.v2) + "," + literal(line.v3) + ")";
                // Rows are sent every 1000 lines and once more at the end: 2500 lines go out as
                // statements of 1000, 1000 and 500.
                if ((i + 1) % kRowsPerStatement == 0 || i + 1 == input.size()) {
                    connection.execute(sql);
                    sql.clear();
                }
            }
            // The totals grow once, by the exact cent sums and in the same transaction, so the
            // lines and the totals commit together.
            working_.addToTotals(id, static_cast<double>(dugujeCents) / 100.0,
                                 static_cast<double>(potrazujeCents) / 100.0);
        });
    } catch (const db::DbError& error) {
        return EntryResult::failed(error.what());
    }
    try {
        // The lines are already committed here; a failed reload is reported as a failure all the
        // same. The cursor is then moved to the last line.
        reloadDataset(lines());
        lines().last();
    } catch (const db::DbError& error) {
        return EntryResult::failed(error.what());
    }
    refreshHeader();
    return EntryResult::done();
}

}  // namespace tarvo
