/*
 * Runs the automatic posting mode. Under a company lease it first clears vouchers left by an
 * interrupted automatic run. Then, for each voucher type, a fresh AutomatskoKontiranje takes every
 * document its view offers, opens a voucher, posts the documents by scheme, and balances and posts
 * the voucher. The loop stops at the first failure, which can leave the voucher it was building
 * open in the entry; vouchers posted earlier in the loop stay posted.
 */
#include "autopost/schemes/automatic_mode.h"

#include <optional>

#include "autopost/schemes/posting_run.h"
#include "data/catalogue/company_lease.h"
#include "data/catalogue/firma.h"
#include "data/db/error.h"
#include "data/db/retrying_transaction.h"
#include "data/schema/creation.h"
#include "journal/voucher_entry.h"
#include "util/amounts.h"
#include "util/user_prompt.h"

namespace tarvo::autopost {
namespace {

Date voucherDate(const Date& today, int businessYear) {
    if (static_cast<int>(today.year()) == businessYear) return today;
    return Date{std::chrono::year(businessYear), std::chrono::December, std::chrono::day(31)};
}

// The difference left after the documents' own balancing goes onto one more line, then the voucher is
// posted; false (the voucher stays open) when it could not be.
bool balanceAndPost(VoucherEntry& entry, UserPrompt& prompt) {
    // Totals are recalculated first so that the balance read next covers every line the run added;
    // any difference goes onto the credit side of one extra line.
    entry.RekalkUkupno();
    const double difference = entry.setSaldoNaloga();
    if (!isZeroAmount(difference)) {
        LineInput balancing;
        balancing.potrazuje = difference;
        if (!entry.addLine(balancing)) return false;
    }
    // Read before posting so the message can name the voucher.
    const long long id = *entry.voucherId();
    if (entry.post() && !entry.isVoucherOpen()) return true;
    prompt.message("Automatsko kontiranje je zaustavljeno: nalog " + std::to_string(id) +
                   " nije ažuriran i ostaje otvoren u pripremi. Provjerite ga i ažurirajte ručno.");
    return false;
}

// Vouchers a killed run was building: their documents are posted anew by this run, as if it had never been.
void removeStrandedVouchers(db::Connection& connection, const std::string& work, const std::string& books) {
    // Selects the work database's automatic vouchers owned by these books; the same subquery
    // drives both deletes.
    const std::string stranded = "select id from " + work + ".nalog where " + kWorkingOwnerColumn + "='" +
                                 connection.escape(books) + "' and " + kWorkingAutomaticColumn + "=1";
    db::runTransaction(connection, [&] {
        // Lines go first, while their vouchers are still there for the subquery to find. The inner
        // derived table lets the second delete read nalog while deleting from it, and the
        // transaction removes both or neither.
        connection.execute("delete from " + work + ".konnal where nalogid in (" + stranded + ")");
        connection.execute("delete from " + work + ".nalog where id in (select id from (" + stranded + ") s)");
    });
}

}  // namespace

EntryResult automatskiKontiraj(VoucherEntry& entry, const SchemePostingContext& context,
                               const std::vector<long long>& types, const Date& today, UserPrompt& prompt,
                               AutomaticOutcome* outcome) {
    AutomaticOutcome local;
    // Callers that pass no outcome still get one to fill, which is then discarded.
    AutomaticOutcome& result = outcome ? *outcome : local;
    if (entry.isVoucherOpen()) return EntryResult::refused();
    std::optional<CompanyLease> lease;
    // The lease and the cleanup happen only when a catalogue is named; the optional keeps the
    // lease in scope until the function returns.
    if (!context.catalogue.empty()) {
        try {
            CompanyWork heldFor = CompanyWork::AutomatskoKontiranje;
            lease = CompanyLease::take(context.catalogueServer, context.catalogue, context.firma.id,
                                       CompanyWork::AutomatskoKontiranje, &heldFor);
            // Another workstation posts the same documents at this moment; this one leaves them to it.
            if (!lease) return EntryResult::refused(companyBusyMessage(heldFor));
            removeStrandedVouchers(context.connection, context.workDatabase, context.firma.db_fin);
        } catch (const db::DbError& error) {
            prompt.message(error.what());
            return EntryResult::failed(error.what());
        }
    }
    for (const long long type : types) {
        // A fresh run per type, so the view, filter and choice of one type never carry into the
        // next.
        AutomatskoKontiranje run(entry, context, prompt);
        run.setAutomatski(true);
        if (!run.aktiviraj(today)) return EntryResult::failed("pogledi se ne mogu pročitati");
        const std::optional<std::size_t> view = run.viewOfType(type);
        if (!view) {
            result.skippedTypes.push_back(type);
            continue;
        }
        run.setCurrentView(*view);
        std::optional<TFMultiIzborModel> offered = run.test();
        if (!offered) return EntryResult::failed("izdvajanje dokumenata nije uspjelo");
        run.primijeniTest(*offered);
        // An empty choice means the view offered no documents, and no voucher is opened for the
        // type.
        if (run.chosenRows().empty()) continue;

        NewVoucher voucher;
        voucher.vnalid = type;
        voucher.datum = voucherDate(today, context.businessYear);
        voucher.automatic = true;
        if (EntryResult started = entry.startVoucher(voucher); !started) return started;
        if (EntryResult posted = run.kontiraj(); !posted) return posted;
        // Documents that produced no lines would leave an empty voucher, so it is deleted rather
        // than posted.
        if (entry.lines().isEmpty()) {
            entry.brisiNalog();
            continue;
        }
        if (!balanceAndPost(entry, prompt)) return EntryResult::failed("nalog nije ažuriran");
        result.postedVouchers.push_back(*entry.postedId());
    }
    return EntryResult::done();
}

}  // namespace tarvo::autopost
