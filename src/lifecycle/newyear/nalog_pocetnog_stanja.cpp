/*
 * Builds the opening voucher of a new business year from the cards the previous year left open.
 * otvoreneKartice nets each account and partner pair of the previous finance database into one
 * row, placed on its debit or credit side. napraviNalogPocetnogStanja refuses when an opening
 * voucher already exists in the books or in the working copy. Otherwise it starts a voucher in the
 * entry and adds one line per card in a single addLines call. Every refusal is shown through the
 * prompt and also returned as a refused EntryResult.
 */
#include "lifecycle/newyear/nalog_pocetnog_stanja.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/schema/creation.h"
#include "data/schema/voucher_types.h"
#include "journal/voucher_entry.h"
#include "util/user_prompt.h"

namespace tarvo {

std::vector<OtvorenaKartica> otvoreneKartice(db::Connection& connection, const std::string& finDatabase) {
    // The inner query groups by account and partner, counting a null partner as 0, and rounds the
    // net to cents. The outer query drops zero nets and splits the sign: a net of -12.50 gives
    // duguje 0 and potrazuje 12.50. Rows come sorted by account, then partner.
    const db::ResultSet rows = connection.query(
        "select kontoid,partnerid,if(s>0,s,0) as duguje,if(s<0,-s,0) as potrazuje from (select kontoid,"
        "ifnull(partnerid,0) as partnerid,round(sum(duguje)-sum(potrazuje),2) as s from " +
        requireDatabaseName(finDatabase) + ".konnal group by kontoid,ifnull(partnerid,0)) t where s<>0 "
        "order by kontoid,partnerid");
    std::vector<OtvorenaKartica> cards;
    for (const db::Row& row : rows.rows())
        cards.push_back({row[0].asString(), row[1].asInt(), row[2].asDouble(), row[3].asDouble()});
    return cards;
}

EntryResult napraviNalogPocetnogStanja(VoucherEntry& entry, db::Connection& fin, const PocetnoStanjeMjesto& mjesto,
                                       UserPrompt& prompt) {
    // Shows the text to the user and returns it inside the refused result, so the caller and the
    // user see the same message.
    auto refuse = [&prompt](const std::string& text) {
        prompt.message(text);
        return EntryResult::refused(text);
    };
    const long long vnalid = openingVoucherType(fin, mjesto.booksFin);
    const std::string type = std::to_string(vnalid);
    // The opening type is looked up in the books' own nalog table first, then among the
    // working-copy rows owned by these books.
    if (fin.scalar("select count(*) from " + mjesto.booksFin + ".nalog where vnalid=" + type).asInt() > 0)
        return refuse("Već postoji neki nalog početnog stanja!");
    // An opening voucher built earlier and not posted yet would otherwise be built a second time.
    if (fin.scalar("select count(*) from " + requireDatabaseName(mjesto.work) + ".nalog where vnalid=" + type +
                   " and " + kWorkingOwnerColumn + "=" + sqlQuoted(mjesto.booksFin)).asInt() > 0)
        return refuse("Već postoji neki nalog početnog stanja! (u pripremi, još nije proknjižen)");
    if (!mjesto.previousFin) return refuse("Nema baze finansija za ovu firmu u prethodnoj poslovnoj godini!");
    const std::vector<OtvorenaKartica> cards = otvoreneKartice(fin, *mjesto.previousFin);
    if (cards.empty()) return refuse("Nema nezatvorenih kartica u prethodnoj poslovnoj godini!");

    const Date firstDay{std::chrono::year(mjesto.godina), std::chrono::month(1), std::chrono::day(1)};
    NewVoucher voucher;
    voucher.vnalid = vnalid;
    voucher.datum = firstDay;
    voucher.oznaka = "1";
    voucher.opis = "nalog prenosa početnog stanja";
    // A failed start is returned as the entry gave it, with no prompt shown here.
    if (EntryResult started = entry.startVoucher(voucher); !started) return started;
    std::vector<LineInput> lines;
    lines.reserve(cards.size());
    for (const OtvorenaKartica& card : cards) {
        LineInput line;
        line.opis = "početno stanje";
        line.dokument = "";
        line.datum = firstDay;
        line.kontoid = card.kontoid;
        line.partnerid = card.partnerid;
        line.duguje = card.duguje;
        line.potrazuje = card.potrazuje;
        lines.push_back(std::move(line));
    }
    // Thousands of open cards: written at once, all or none.
    if (EntryResult added = entry.addLines(lines); !added) {
        // A failed addLines with an empty message is returned without showing anything.
        if (!added.message.empty()) prompt.message(added.message);
        return added;
    }
    return EntryResult::done();
}

}  // namespace tarvo
