/*
 * Drives the entry of one voucher, a header with its lines, in a working copy of the tables, and
 * its transfer into the books. The working tables come from the TDMlokalni object. The header data
 * set is filtered to rows whose owner column equals books_.fin, and the lines to the current
 * voucherId_. A voucher is started (Novi1Click) or copied from the books (Ispravi1Click), its
 * header confirmed (BitBtn4Click), then posted by Auriraj1Click, which recalculates totals,
 * refuses an unbalanced voucher, writes it to the books, checks automatically assigned numbers and
 * closes the entry. panelVisible_, mode_ and voucherId_ are the shared state most actions check,
 * and closeEntry resets them.
 */
#include "journal/voucher_entry.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/creation.h"
#include "journal/dataset_reload.h"
#include "journal/failover_recovery.h"
#include "journal/field_values.h"
#include "journal/voucher_numbers.h"
#include "journal/working_database.h"
#include "util/amount_text.h"
#include "util/amounts.h"
#include "util/numbers.h"
#include "util/strings.h"

namespace tarvo {
namespace {

SaldoDisplay saldoDisplayFor(double difference) {
    // A positive difference shows on the left and a negative one, made positive, on the right; the
    // other side shows zero. For example, -12.5 gives left 0 and right 12.5, highlighted.
    // amountSign decides which side counts as non-zero.
    const int sign = amountSign(difference);
    SaldoDisplay shown;
    shown.left = formatAmount(sign > 0 ? difference : 0.0);
    shown.right = formatAmount(sign < 0 ? -difference : 0.0);
    shown.leftHighlighted = sign > 0;
    shown.rightHighlighted = sign < 0;
    return shown;
}

std::string vanishedMessage(long long id) {
    return "Nalog (id=" + std::to_string(id) + ") više ne postoji u pomoćnoj tabeli! Ažuriranje nije izvršeno.";
}

// The working copy holds this id for another company year (or for one it cannot name).
std::string otherOwnerMessage(long long id, const std::string& owner) {
    const std::string voucher = "Nalog (id=" + std::to_string(id) + ")";
    // An empty owner means the working row exists but its owner is unknown; the message then asks
    // for the working tables to be cleaned first.
    if (owner.empty())
        return voucher + " postoji u pomoćnoj tabeli, ali se ne zna kojoj firmi i godini pripada! Ispravka nije "
                         "moguća dok se pomoćne tabele ne počiste.";
    return voucher + " se u pomoćnoj tabeli priprema za drugu firmu ili godinu (" + owner +
           ")! Ispravka nije moguća dok se tamo ne ažurira ili obriše.";
}

bool isEditing(const db::Dataset& dataset) {
    return dataset.state() == db::Dataset::State::Insert || dataset.state() == db::Dataset::State::Edit;
}

}  // namespace

VoucherEntry::VoucherEntry(TDMlokalni& working, db::Connection& fin, BooksNames books, int businessYear,
                           JournalSettings settings, UserPrompt& prompt)
    : working_(working),
      fin_(fin),
      books_(std::move(books)),
      businessYear_(businessYear),
      prompt_(prompt),
      today_([] { return tarvo::today(); }),
      saldo_(saldoDisplayFor(0)) {
    // Both database names go through requireDatabaseName before they are spliced into table names
    // and queries.
    requireDatabaseName(books_.fin);
    requireDatabaseName(books_.pr);
    // An empty table name defaults into the books' databases, e.g. fin "finansije_3_2024" gives
    // "finansije_3_2024.konto".
    if (books_.kontoTable.empty()) books_.kontoTable = books_.fin + ".konto";
    if (books_.partnerTable.empty()) books_.partnerTable = books_.pr + ".partner";
    // The working copy holds every company year's vouchers; the entry sees only its own.
    const std::string owner = books_.fin;
    // The owner is captured by value, so the filter keeps its own copy of the name.
    header().setFilter([owner](const db::Dataset& d) { return d.asString(kWorkingOwnerColumn) == owner; });
    setSettings(std::move(settings));
}

void VoucherEntry::setSettings(JournalSettings settings) {
    settings_ = std::move(settings);
    // New settings switch the check of line years back on.
    lineYearCheck_ = true;
    working_.setStavkeIndexi(settings_.stavkeIndexi);
}

// ---- State ----

EntryControls VoucherEntry::controls() const {
    const db::Dataset& l = working_.MyTable_konnal();
    // The controls count a voucher as having lines only when one is chosen and its lines data set
    // is open and not empty.
    return entryControls(mode_, voucherId_ && l.isOpen() && !l.isEmpty(), settings_.nalogKoristiID2);
}

db::Dataset& VoucherEntry::header() { return working_.MyTable_nalog(); }
db::Dataset& VoucherEntry::lines() { return working_.MyTable_konnal(); }

bool VoucherEntry::headerEditing() const { return isEditing(working_.MyTable_nalog()); }
bool VoucherEntry::lineEditing() const { return isEditing(working_.MyTable_konnal()); }

db::Value VoucherEntry::headerValue(std::string_view field) const {
    const db::Dataset& h = working_.MyTable_nalog();
    // While the header is being inserted or edited, its values are read even without voucherId_.
    // Otherwise a value is read only when a voucher is chosen and the cursor is on a row, and null
    // is returned before that.
    if (!h.isOpen() || (!isEditing(h) && (h.eof() || !voucherId_))) return db::Value::null();
    return h.field(field);
}

db::Value VoucherEntry::lineValue(std::string_view field) const {
    const db::Dataset& l = working_.MyTable_konnal();
    // There is no voucherId_ check here because the lines filter already admits only the current
    // voucher's rows.
    if (!l.isOpen() || (!isEditing(l) && l.eof())) return db::Value::null();
    return l.field(field);
}

bool VoucherEntry::setHeaderField(std::string_view field, db::Value value) {
    // Writes only while the header is in insert or edit; otherwise it returns false and leaves the
    // record alone.
    if (!headerEditing()) return false;
    header().setField(field, std::move(value));
    return true;
}

bool VoucherEntry::setLineField(std::string_view field, db::Value value) {
    if (!lineEditing()) return false;
    lines().setField(field, std::move(value));
    return true;
}

bool VoucherEntry::isCashVoucher() const {
    const db::Value vnalid = headerValue("vnalid");
    // Compares trimmed texts, so "5 " matches a cash voucher code of "5".
    return !vnalid.isNull() && trimmed(vnalid.asString()) == trimmed(settings_.sifraNalogaBlagajne);
}

std::string VoucherEntry::descriptionLabel() const { return isCashVoucher() ? "Dnevnik blagajne br." : "Opis"; }
int VoucherEntry::descriptionWidth() const { return isCashVoucher() ? 424 : 524; }

std::string VoucherEntry::ukdugText() const { return amountDisplayText(headerValue("ukdug").asDouble()); }
std::string VoucherEntry::ukpotText() const { return amountDisplayText(headerValue("ukpot").asDouble()); }

// Pairs the books' database with the working copy's database for every transfer function below.
VoucherCopies VoucherEntry::copies() const { return {books_.fin, working_.databaseName()}; }

void VoucherEntry::ensureTablesOpen() {
    // Opens both working tables when either one is closed.
    if (!header().isOpen() || !lines().isOpen()) working_.otvoriTabele();
}

void VoucherEntry::reopenWorkingTables() {
    // Closing and opening again rereads both tables. locateHeader then puts the header cursor back
    // on voucherId_ when one is set.
    working_.zatvoriTabele();
    working_.otvoriTabele();
    locateHeader();
}

void VoucherEntry::showLinesOf(std::optional<long long> id) {
    if (!id) {
        // Without a voucher the lines filter accepts no row, so the grid shows nothing rather than
        // every working line.
        lines().setFilter([](const db::Dataset&) { return false; });
        return;
    }
    const long long n = *id;
    lines().setFilter([n](const db::Dataset& d) { return d.field("nalogid").asInt() == n; });
}

bool VoucherEntry::locateHeader() {
    if (!voucherId_) return false;
    // A header being edited is already the current record. Otherwise the cursor moves to the row
    // with this id, and false means that row is not among the owner-filtered working rows.
    if (headerEditing()) return true;
    return header().isOpen() && header().locate("id", std::to_string(*voucherId_));
}

bool VoucherEntry::refreshHeader() {
    // An edited header is not reloaded, so pending changes are kept. A reload failure is shown and
    // counts as not found.
    if (!headerEditing()) {
        try {
            reloadDataset(header());
        } catch (const db::DbError& error) {
            prompt_.message(error.what());
            return false;
        }
    }
    if (!locateHeader()) {
        // A header that cannot be found sets the balance display to zero.
        saldo_ = saldoDisplayFor(0);
        return false;
    }
    setSaldoNaloga();
    return true;
}

void VoucherEntry::closeEntry() {
    // Pending line and header changes are dropped. Then mode, panel, voucher, lines filter and
    // assigned numbers return to the state a new entry starts from.
    if (lineEditing()) lines().cancel();
    if (headerEditing()) header().cancel();
    setMode(EntryMode::Nista);
    panelVisible_ = false;
    voucherId_.reset();
    saldo_ = saldoDisplayFor(0);
    showLinesOf(std::nullopt);
    resetAssignedNumbers(false);
}

EntryResult VoucherEntry::failure(const std::string& text) {
    // failure and refusal both show the text before returning it, so callers need not show it
    // again.
    prompt_.message(text);
    return EntryResult::failed(text);
}

EntryResult VoucherEntry::refusal(const std::string& text) {
    prompt_.message(text);
    return EntryResult::refused(text);
}

// A new header takes its id from the counter, which gives every workstation an id of its own. A row that
// a program without the counter put into the working copy under that id makes the insert fail on the key;
// the next id is free of it, since the counter never goes below the highest id there.
void VoucherEntry::saveHeader() {
    // Only a header being inserted without an id is new. Its owner, new and automatic columns are
    // set once, before the loop; each retry takes only a new id.
    const bool newHeader = header().state() == db::Dataset::State::Insert && header().field("id").isNull();
    if (newHeader) {
        header().setField(kWorkingOwnerColumn, db::Value(books_.fin));
        header().setField(kWorkingNewColumn, integerValue(1));
        header().setField(kWorkingAutomaticColumn, integerValue(automaticVoucher_ ? 1 : 0));
    }
    for (;;) {
        if (newHeader) header().setField("id", integerValue(nextVoucherId(fin_, copies())));
        try {
            header().post();
            return;
        } catch (const db::DbError& error) {
            db::Connection& connection = working_.MyConnection1();
            // When the post was cut by a failover, a count query for this id in the working nalog
            // table is handed to finishPostCutByFailover, and the header is not posted again.
            if (cutByFailover(error, connection)) {
                // The id is this workstation's alone: a header under it is the one just sent.
                finishPostCutByFailover(header(), connection,
                                        "select count(*) from " + working_.databaseName() +
                                            ".nalog where id='" + connection.escape(headerValue("id").asString()) + "'",
                                        "id");
                return;
            }
            // Only a new header retries, and only after a duplicate key or a deadlock; any other
            // error goes to the caller. For example, an insert rejected for a duplicate id loops,
            // takes the next counter id and posts again.
            if (!newHeader || (error.code() != db::kDuplicateKeyError && error.code() != db::kDeadlockError)) throw;
        }
    }
}

// ---- The voucher ----

EntryResult VoucherEntry::Novi1Click() {
    // Refused while a voucher is already shown, so a started entry cannot be replaced.
    if (panelVisible_) return EntryResult::refused();
    try {
        ensureTablesOpen();
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    title_ = "UNOS NOVOG NALOGA ZA KNJIŽENJE";
    panelVisible_ = true;
    setMode(EntryMode::NoviDokument);
    voucherId_.reset();
    showLinesOf(std::nullopt);
    saldo_ = saldoDisplayFor(0);
    // Marks the voucher as new, so numbers assigned from here on are remembered for the check
    // after posting.
    resetAssignedNumbers(true);
    header().insert();
    header().setField("vnalid", integerValue(1));
    header().setField("datum", dateValue(today()));
    return EntryResult::done();
}

EntryResult VoucherEntry::DBLookupComboBox1Exit() {
    if (!headerEditing()) return EntryResult::done();
    // The internal number is assigned first, and only when the header has none. Its failure
    // returns before the cash journal number.
    if (EntryResult numbered = DajNoviInterniBroj(false); !numbered) return numbered;
    const std::optional<long long> vnalid = parseWholeNumber(headerValue("vnalid").asString());
    // The cash journal number fills only an empty description of a cash voucher whose vnalid is a
    // whole number. For example, when the highest number for that vnalid is 41, opis becomes "42".
    if (!vnalid || !isCashVoucher() || !headerValue("opis").asString().empty()) return EntryResult::done();
    try {
        const std::string number = std::to_string(highestCashJournalNumber(fin_, books_.fin, *vnalid) + 1);
        header().setField("opis", db::Value(number));
        // Remembered only for a new voucher, so it can be compared with the books after posting.
        if (newVoucher_) assignedCashJournal_ = number;
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    return EntryResult::done();
}

EntryResult VoucherEntry::DajNoviInterniBroj(bool force) {
    const std::optional<long long> vnalid = parseWholeNumber(headerValue("vnalid").asString());
    // Without force an existing oznaka is kept, and without a whole-number vnalid nothing is
    // assigned.
    if (!vnalid || (!force && !headerValue("oznaka").asString().empty())) return EntryResult::done();
    if (!headerEditing()) {
        // A header not in edit is located and put into edit so the number can be written; a header
        // that cannot be found refuses.
        if (!locateHeader()) return EntryResult::refused();
        header().edit();
    }
    try {
        const long long n =
            highestInternalNumber(fin_, books_.fin, settings_.brNalZavisiOdVrNal ? vnalid : std::nullopt) + 1;
        const std::string number = internalNumberText(n, settings_.brNalogaKrozGodina, today());
        header().setField("oznaka", db::Value(number));
        if (newVoucher_) assignedOznaka_ = number;
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    return EntryResult::done();
}

EntryResult VoucherEntry::BitBtn4Click() {
    if (!controls().headerConfirm) return EntryResult::refused();
    std::string shown;
    // A date outside the business year only warns. The header is still saved, and the warning is
    // returned with the result.
    if (const std::optional<Date> datum = dateOf(headerValue("datum"));
        datum && static_cast<int>(datum->year()) != businessYear_) {
        shown = "UPOZORENJE: Datum naloga je izvan poslovne godine!";
        prompt_.message(shown);
    }
    try {
        if (headerEditing()) saveHeader();
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    // After the save, the header's id becomes the voucher, its lines are shown, and the entry
    // moves to browsing with a fresh balance.
    voucherId_ = header().asInt("id");
    showLinesOf(voucherId_);
    setMode(EntryMode::Laviranje);
    setSaldoNaloga();
    return EntryResult::done(shown);
}

void VoucherEntry::BitBtn8Click() {
    // Cancelling an insert closes the whole entry, since no voucher exists yet. Cancelling an edit
    // returns to browsing the saved header.
    if (header().state() == db::Dataset::State::Insert) {
        header().cancel();
        closeEntry();
    } else if (header().state() == db::Dataset::State::Edit) {
        header().cancel();
        setMode(EntryMode::Laviranje);
        setSaldoNaloga();
    }
}

EntryResult VoucherEntry::BitBtn5Click() {
    // A header can be edited only from browsing, and only when its row is found.
    if (mode_ != EntryMode::Laviranje || !locateHeader()) return EntryResult::refused();
    setMode(EntryMode::Dokument);
    header().edit();
    return EntryResult::done();
}

EntryResult VoucherEntry::Ispravi1Click(const std::function<std::optional<long long>()>& choose) {
    // An empty books nalog table is reported before choose is called; a choose that returns
    // nothing leaves the entry unchanged.
    if (!controls().ispravi || panelVisible_) return EntryResult::refused();
    try {
        ensureTablesOpen();
        if (fin_.query("select 1 from " + books_.fin + ".nalog limit 1").empty())
            return refusal("Nema ažuriranih naloga !");
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    const std::optional<long long> chosen = choose();
    if (!chosen) return EntryResult::cancelled();
    const long long id = *chosen;
    title_ = "ISPRAVKA NALOGA ZA KNJIŽENJE";
    panelVisible_ = true;
    resetAssignedNumbers(false);
    try {
        // When the working copy already holds this id for another owner, the entry is refused. For
        // this owner, the user either continues the working copy or answers no, and the voucher is
        // copied again from the books.
        const std::optional<std::string> owner = workingVoucherOwner(fin_, copies(), id);
        if (owner && *owner != books_.fin) {
            closeEntry();
            return refusal(otherOwnerMessage(id, *owner));
        }
        const bool copy =
            !owner || !prompt_.ask("Izabrani nalog postoji u pomoćnoj tabeli. Da li želite nastaviti njegovu obradu?");
        const TransferOutcome copied = copy ? copyVoucherToWorking(fin_, copies(), id) : TransferOutcome::Done;
        // The copy can still find the voucher gone from the books or taken by another owner;
        // either case closes the entry.
        if (copied == TransferOutcome::MissingSource) {
            closeEntry();
            return refusal("Izabrani nalog ne postoji među ažuriranim nalozima!");
        }
        if (copied == TransferOutcome::OtherOwner) {
            closeEntry();
            return refusal(otherOwnerMessage(id, workingVoucherOwner(fin_, copies(), id).value_or("")));
        }
        // voucherId_ is set before the tables are reread, so reopenWorkingTables locates the
        // copied header.
        voucherId_ = id;
        reopenWorkingTables();
    } catch (const db::DbError& error) {
        closeEntry();
        return failure(error.what());
    }
    // A header that is still not found after the copy closes the entry with the vanished message.
    if (!locateHeader()) {
        closeEntry();
        return refusal(vanishedMessage(id));
    }
    showLinesOf(id);
    setMode(EntryMode::Dokument);
    setSaldoNaloga();
    header().edit();
    return EntryResult::done();
}

EntryResult VoucherEntry::offerBalancingLine() {
    // Always returns this refusal, even when a balancing line was started, so the voucher is not
    // posted on this call. The new line takes the difference on the chosen side: ukdug 100 and
    // ukpot 80 with the credit side gives potrazuje 20.
    const std::string refused = "Nalog nije u ravnoteži! Ažuriranje nije dopušteno";
    prompt_.message(refused);
    if (!prompt_.ask("Želite li dodati jednu novu stavku radi uravnoteženja?")) return EntryResult::refused(refused);
    const bool credit = prompt_.ask("Da li ćete razliku staviti na potražnu stranu?");
    const double ukdug = headerValue("ukdug").asDouble();
    const double ukpot = headerValue("ukpot").asDouble();
    if (EntryResult started = BitBtn3Click(); !started) return started;
    if (credit) setLineField("potrazuje", amountValue(ukdug - ukpot));
    else setLineField("duguje", amountValue(ukpot - ukdug));
    return EntryResult::refused(refused);
}

EntryResult VoucherEntry::Auriraj1Click() {
    if (!panelVisible_) return EntryResult::refused();
    try {
        // Pending header and line edits are saved first; a new header gets its voucherId_ here.
        if (headerEditing()) {
            saveHeader();
            voucherId_ = header().asInt("id");
            showLinesOf(voucherId_);
        }
        if (lineEditing()) saveLine();
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    // With no confirmed voucher there is nothing to post.
    if (!voucherId_) return EntryResult::refused();
    const long long id = *voucherId_;
    setMode(EntryMode::Laviranje);
    // Totals are recalculated in the working copy and the header reread, so the balance check
    // below sees the saved lines.
    if (!working_.RekalkUkupno(std::to_string(id))) return EntryResult::failed("Greška pri rekalkulaciji ukupno?");
    if (!refreshHeader()) {
        closeEntry();
        return refusal(vanishedMessage(id));
    }
    if (!sameAmount(headerValue("ukdug").asDouble(), headerValue("ukpot").asDouble())) return offerBalancingLine();

    // The numbers to check are collected before the write, while the header still reads from the
    // working copy that the write removes.
    const std::vector<AutomaticNumber> automatic = automaticNumbersToPost();
    TransferResult written;
    try {
        // requireBalanced lets the write refuse an unbalanced voucher too. That outcome rereads
        // the header and offers the balancing line.
        written = writeVoucherToBooks(fin_, copies(), id, {.removeWorkingCopy = true, .requireBalanced = true});
    } catch (const db::DbError& error) {
        // A failed write leaves the voucher in the working copy, as the message says.
        return failure("Nalog nije ažuriran i ostaje u pripremi!\n" + std::string(error.what()));
    }
    if (written.outcome == TransferOutcome::MissingSource || written.outcome == TransferOutcome::OtherOwner) {
        closeEntry();
        return refusal(vanishedMessage(id));
    }
    if (written.outcome == TransferOutcome::Unbalanced) {
        refreshHeader();
        return offerBalancingLine();
    }
    postedId_ = written.id;
    const std::string told = settleAutomaticNumbers(written.id, automatic);
    // When the close succeeds, its message is replaced by the number notices, which may be empty.
    EntryResult closed = closeAfterBooksChanged();
    if (closed.ok()) closed.message = told;
    return closed;
}

void VoucherEntry::resetAssignedNumbers(bool newVoucher) {
    // Called with true only when a new voucher starts; editing a posted voucher records no
    // assigned numbers.
    newVoucher_ = newVoucher;
    automaticVoucher_ = false;
    assignedOznaka_.reset();
    assignedCashJournal_.reset();
}

std::vector<VoucherEntry::AutomaticNumber> VoucherEntry::automaticNumbersToPost() {
    std::vector<AutomaticNumber> numbers;
    const std::optional<long long> vnalid = parseWholeNumber(headerValue("vnalid").asString());
    // Only numbers assigned to a new voucher and still unchanged in the header are returned; a
    // number the user typed over is not checked. For example, an assigned oznaka "12" with the
    // header now at "15" adds nothing.
    if (!newVoucher_ || !vnalid) return numbers;
    if (assignedOznaka_ && headerValue("oznaka").asString() == *assignedOznaka_)
        numbers.push_back({internalNumbers(settings_.brNalZavisiOdVrNal ? vnalid : std::nullopt), *assignedOznaka_,
                           "Interni broj naloga"});
    if (assignedCashJournal_ && isCashVoucher() && headerValue("opis").asString() == *assignedCashJournal_)
        numbers.push_back({cashJournalNumbers(*vnalid), *assignedCashJournal_, "Broj dnevnika blagajne"});
    return numbers;
}

std::string VoucherEntry::settleAutomaticNumbers(long long id, const std::vector<AutomaticNumber>& numbers) {
    std::string told;
    // Each posted number is checked against the books. A number shared with another voucher asks
    // for a renumbering, and a number changed meanwhile is reported with the one used. A failed
    // check is reported without undoing the post, and all notices are shown together as one
    // message.
    for (const AutomaticNumber& number : numbers) {
        std::string line;
        try {
            const SettledNumber settled = settlePostedNumber(fin_, copies(), id, number.sequence, number.posted);
            if (!settled.unique)
                line = std::string(number.name) + " " + settled.text +
                       " ima i drugi nalog; ispravite ovaj nalog i dodijelite mu drugi broj.";
            else if (settled.text != number.posted)
                line = std::string(number.name) + " " + number.posted +
                       " je u međuvremenu dobio drugi nalog; ovaj nalog je knjižen pod brojem " + settled.text + ".";
        } catch (const db::DbError& error) {
            line = "Nalog je knjižen, ali nije provjereno da li isti broj ima i drugi nalog (" +
                   std::string(number.name) + " " + number.posted + "):\n" + error.what();
        }
        if (!line.empty()) told += (told.empty() ? "" : "\n") + line;
    }
    if (!told.empty()) prompt_.message(told);
    return told;
}

// The voucher left the working copy: the entry closes, the books' readers and the working tables reload.
EntryResult VoucherEntry::closeAfterBooksChanged() {
    // A reload error of the working tables is only shown, because the voucher has already left the
    // working copy.
    closeEntry();
    if (booksChanged_) booksChanged_();
    try {
        reopenWorkingTables();
    } catch (const db::DbError& error) {
        prompt_.message(error.what());
    }
    return EntryResult::done();
}

EntryResult VoucherEntry::azurirajDokument(long long id) {
    TransferResult written;
    try {
        if (lineEditing()) {
            saveLine();
            setMode(EntryMode::Laviranje);
        }
        // Writes with default options, unlike Auriraj1Click, which asks to remove the working copy
        // and to require a balance; only Done counts as success.
        written = writeVoucherToBooks(fin_, copies(), id, {});
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    if (written.outcome != TransferOutcome::Done) return refusal(vanishedMessage(id));
    postedId_ = written.id;
    // When the written voucher is the one shown, the entry follows the id the books gave. A
    // changed id rereads the working tables and refilters the lines.
    if (voucherId_ == id) {
        voucherId_ = written.id;
        if (written.id != id) {
            reopenWorkingTables();
            showLinesOf(voucherId_);
        }
        refreshHeader();
    }
    if (booksChanged_) booksChanged_();
    return EntryResult::done();
}

EntryResult VoucherEntry::Brii1Click() {
    if (!panelVisible_) return EntryResult::refused();
    if (!prompt_.ask("Zaista želite obrisati prikazani nalog?")) return EntryResult::cancelled();
    return brisiNalog();
}

EntryResult VoucherEntry::brisiNalog() {
    if (!voucherId_) return EntryResult::refused();
    // Pending edits are dropped before the delete, and an editing mode returns to browsing.
    if (lineEditing()) lines().cancel();
    if (headerEditing()) header().cancel();
    if (mode_ == EntryMode::Stavke || mode_ == EntryMode::Dokument) setMode(EntryMode::Laviranje);
    try {
        deleteVoucherEverywhere(fin_, copies(), *voucherId_);
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    return closeAfterBooksChanged();
}

double VoucherEntry::setSaldoNaloga() {
    // Rounded to two decimals, so 100.004 against 100 gives 0 and both sides show zero.
    const double difference = roundTo(headerValue("ukdug").asDouble() - headerValue("ukpot").asDouble(), 2);
    saldo_ = saldoDisplayFor(difference);
    return difference;
}

bool VoucherEntry::RekalkUkupno() {
    // Fails when no voucher is chosen, when the recalculation fails, or when the header is not
    // found again.
    if (!voucherId_ || !working_.RekalkUkupno(std::to_string(*voucherId_))) return false;
    return refreshHeader();
}

EntryResult VoucherEntry::N4Click() {
    // Clearing every working voucher is refused while one is shown; the tables are reread only
    // when they were open.
    if (panelVisible_) return refusal("Prvo završite tj. ažurirajte nalog!");
    if (!prompt_.ask("Da li ste sigurni da želite izbrisati sve stavke iz pripreme naloga?"))
        return EntryResult::cancelled();
    try {
        working_.obrisiSvePripreme();
        if (header().isOpen()) reopenWorkingTables();
    } catch (const db::DbError& error) {
        return failure(error.what());
    }
    return EntryResult::done();
}

bool VoucherEntry::FormCloseQuery() {
    if (!panelVisible_) return true;
    prompt_.message("Prvo završite tj. ažurirajte nalog!");
    return false;
}

// ---- For programmatic callers ----

EntryResult VoucherEntry::startVoucher(const NewVoucher& voucher) {
    // Follows the user's steps: start, vnalid, assigned numbers, a given oznaka or opis, date,
    // confirm. A given oznaka or opis clears its remembered number, so it is not checked after
    // posting. A failure after the insert cancels the header, which closes the entry.
    if (EntryResult started = Novi1Click(); !started) return started;
    automaticVoucher_ = voucher.automatic;
    setHeaderField("vnalid", integerValue(voucher.vnalid));
    if (EntryResult numbered = DBLookupComboBox1Exit(); !numbered) {
        BitBtn8Click();
        return numbered;
    }
    if (voucher.oznaka) {
        setHeaderField("oznaka", db::Value(*voucher.oznaka));
        assignedOznaka_.reset();
    }
    if (voucher.opis) {
        setHeaderField("opis", db::Value(*voucher.opis));
        assignedCashJournal_.reset();
    }
    setHeaderField("datum", dateValue(voucher.datum));
    EntryResult confirmed = BitBtn4Click();
    if (!confirmed) BitBtn8Click();
    return confirmed;
}

}  // namespace tarvo
