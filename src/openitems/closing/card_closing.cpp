/*
 * Builds the year-end closing vouchers of account cards. Each kind reads card balances from the
 * company year's finance books and turns them into lines held by a VoucherLines. Only then does it
 * start the voucher in the entry and write every line in one call. BitBtn1Click runs the checks
 * the kinds share before it hands over to a kind, and each kind reads before it starts the
 * voucher, so a failed query or an empty result leaves the entry without a voucher. Amounts are
 * kept as whole cents until they become a line, and every outcome is both shown through the prompt
 * and returned in the result's message.
 */
#include "openitems/closing/card_closing.h"

#include <algorithm>
#include <map>
#include <vector>

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "journal/voucher_entry.h"
#include "openitems/closing/closing_inputs.h"
#include "util/amounts.h"
#include "util/numbers.h"
#include "util/sqltext.h"
#include "util/strings.h"
#include "util/user_prompt.h"
#include "util/utf8.h"

namespace tarvo::closing {
namespace {

constexpr const char* kZavrsnaKnjizenja = "završna knjiženja";

// Cents back to a currency amount: 12345 gives 123.45.
double amountOf(long long cents) { return static_cast<double>(cents) / 100.0; }

// Lines for the open voucher, each dated with the voucher's date, written through the entry at once, all or
// none. A zero amount makes no line.
class VoucherLines {
public:
    VoucherLines(VoucherEntry& entry, Date datum, UserPrompt& prompt) : entry_(entry), datum_(datum), prompt_(prompt) {}

    // Opens a voucher of type vnalid with the closing's date and description; on false the callers
    // return an empty result without a message of their own.
    bool start(long long vnalid, const std::string& opis) {
        NewVoucher voucher;
        voucher.vnalid = vnalid;
        voucher.datum = datum_;
        voucher.opis = opis;
        return entry_.startVoucher(voucher).ok();
    }
    void debit(const std::string& kontoid, long long cents, long long partnerid = 0) {
        add(kontoid, partnerid, cents, 0);
    }
    void credit(const std::string& kontoid, long long cents, long long partnerid = 0) {
        add(kontoid, partnerid, 0, cents);
    }
    // Lines are only gathered here; nothing reaches the entry until write.
    void add(const std::string& kontoid, long long partnerid, long long dugujeCents, long long potrazujeCents) {
        // A line with both sides zero, such as a class whose total comes to zero, is dropped.
        if (dugujeCents == 0 && potrazujeCents == 0) return;
        LineInput line;
        line.dokument = "";
        line.opis = "";
        line.datum = datum_;
        line.kontoid = kontoid;
        line.partnerid = partnerid;
        line.duguje = amountOf(dugujeCents);
        line.potrazuje = amountOf(potrazujeCents);
        lines_.push_back(std::move(line));
    }
    // Writes the lines gathered; a refusal is said here.
    void write() {
        // On success the whole list counts as added; on refusal added stays 0, so finished reports
        // the run as stopped after 0 lines.
        const EntryResult written = entry_.addLines(lines_);
        if (written) {
            added_ = static_cast<long long>(lines_.size());
            return;
        }
        failed_ = true;
        if (!written.message.empty()) prompt_.message(written.message);
    }
    long long added() const { return added_; }
    bool failed() const { return failed_; }

private:
    VoucherEntry& entry_;
    Date datum_;
    UserPrompt& prompt_;
    std::vector<LineInput> lines_;
    long long added_ = 0;
    bool failed_ = false;
};

// Debit minus credit of one grouped row in cents: positive for a debit balance, negative for a
// credit one.
long long balanceCents(const db::Row& row, size_t udug, size_t upot) {
    return toCents(row.at(udug).asDouble()) - toCents(row.at(upot).asDouble());
}

// The account's first character, taken as UTF-8 text, decides its class group.
std::string firstCharacter(const std::string& kontoid) { return utf8Substr(kontoid, 0, 1); }

}  // namespace

CardClosing::CardClosing(db::Connection& fin, std::string books, VoucherEntry& entry, UserPrompt& prompt)
    : fin_(fin), books_(std::move(books)), entry_(entry), prompt_(prompt) {
    // The name is checked once here because every query splices it in unquoted.
    requireDatabaseName(books_);
}

// Shows the text and returns it in the result; by default the result says no voucher is open.
ClosingResult CardClosing::say(std::string text, ClosingResult result) {
    prompt_.message(text);
    result.message = std::move(text);
    return result;
}

ClosingResult CardClosing::finished(long long added, bool failed, std::string done) {
    // voucherOpen is true on both paths: the voucher was started before the lines were written, so
    // even a refused write leaves it open in the entry.
    const ClosingResult open{true, added, {}};
    if (!failed) return say(std::move(done), open);
    return say("Generisanje naloga je prekinuto nakon " + std::to_string(added) +
                   " stavki. Nalog ostaje otvoren: provjerite ga, dovršite ili otkažite.",
               open);
}

ClosingResult CardClosing::BitBtn1Click(ClosingKind kind, const ClosingRequest& request) {
    // A voucher type is required and the entry must be free before anything is read.
    if (!request.vnalid) return say(kOdaberiteVrstuNaloga);
    if (entry_.isVoucherOpen()) return say(kPrvoZavrsiteObradu);
    // Checked once here: line by line every line would be refused while the run went on.
    if (static_cast<int>(request.datum.year()) != entry_.businessYear()) return say(kDatumIzvanGodine);
    switch (kind) {
        case ClosingKind::PrihodiIRashodi: return zatvaranjePrihodaIRashoda(request);
        case ClosingKind::Pdv: return zatvaranjaPDV(request);
        case ClosingKind::Ostala: return ostalaZatvaranja(request);
    }
    // Reached only for a kind outside the three enumerators; nothing is said and no voucher is
    // open.
    return {};
}

ClosingResult CardClosing::zatvaranjePrihodaIRashoda(const ClosingRequest& request) {
    const ClosingParameters& a = request.accounts;
    // An empty expression pair, or one that would match every account, stops here before any
    // query.
    const AccountPattern pattern = revenueExpensePattern(a.prihodKontoRLike, a.rashodKontoRLike);
    if (!pattern.pattern) return say(pattern.problem);
    // The rate must parse as a percentage from 0 to 100, e.g. "10" for ten percent.
    const std::optional<double> rate = tryParseAmount(a.porezNaDobit, false);
    if (!rate || *rate < 0 || *rate > 100)
        return say("Stopa poreza na dobit (parametar porezNaDobit%) nije ispravna: \"" + a.porezNaDobit + "\"");

    // One row per matching account with a nonzero rounded balance; ordering by kontoid keeps
    // accounts with the same first character next to each other, which the grouping below relies
    // on.
    const std::string sql = "select s.kontoid, round(sum(s.duguje),2) as udug, round(sum(s.potrazuje),2) as upot from " +
                            books_ + ".konnal s left join " + books_ + ".nalog d on d.id=s.nalogid where s.kontoid rlike \"" +
                            escapeSqlString(*pattern.pattern) +
                            "\" group by s.kontoid having round(udug-upot,2)<>0 order by s.kontoid";
    db::ResultSet cards;
    try {
        cards = fin_.query(sql);
    } catch (const db::DbError& error) {
        return say("GREŠKA! upit=" + sql + "\n" + error.what());
    }
    if (cards.empty()) return say(kNemaKartica);

    VoucherLines lines(entry_, request.datum, prompt_);
    if (!lines.start(*request.vnalid, kZavrsnaKnjizenja)) return {};
    // Totals over every group, so that revenue or expense spread over several classes all reach the result.
    long long revenue = 0, expense = 0;
    const size_t udug = cards.requireColumn("udug"), upot = cards.requireColumn("upot");
    const std::vector<db::Row>& rows = cards.rows();
    long long group = 0;  // debit minus credit of the group's cards
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string kontoid = rows[i].at(0).asString();
        // Each card is closed on its opposite side: a debit balance of 120.00 is credited 120.00,
        // and a credit balance is debited.
        const long long balance = balanceCents(rows[i], udug, upot);
        group += balance;
        if (balance > 0) lines.credit(kontoid, balance);
        else lines.debit(kontoid, -balance);

        const std::string first = firstCharacter(kontoid);
        // A group ends at the last row or where the next account starts with another character;
        // until then only card lines are made.
        if (i + 1 < rows.size() && firstCharacter(rows[i + 1].at(0).asString()) == first) continue;
        // A group is expense when the expense expression contains "^" followed by its character,
        // e.g. "^5" for account 5120; every other group is revenue.
        if (a.rashodKontoRLike.find("^" + first) != std::string::npos) {
            // The expense total passes through the transfer account on both sides and lands as a
            // debit on total expenses; a revenue group's negative total is negated and goes the
            // same way into total revenues.
            lines.debit(a.prenosRashoda, group);
            lines.credit(a.prenosRashoda, group);
            lines.debit(a.ukupniRashodi, group);
            expense += group;
        } else {
            lines.debit(a.prenosPrihoda, -group);
            lines.credit(a.prenosPrihoda, -group);
            lines.credit(a.ukupniPrihodi, -group);
            revenue -= group;
        }
        group = 0;
    }
    // The two totals are then closed against each other. Example: expense cards with a debit
    // balance of 300.00 and revenue cards with a credit balance of 500.00 give a profit of 200.00;
    // at rate 10 that is tax 20.00 and undistributed profit 180.00. The debits 500+300+500 then
    // match the credits 300+500+300+20+180.
    lines.debit(a.ukupniPrihodi, revenue);
    lines.credit(a.ukupniRashodi, expense);
    if (revenue > expense) {
        const long long profit = revenue - expense;
        // The tax is rounded and the undistributed profit takes the rest, so the two make the profit exactly.
        const long long tax = toCents(roundTo(amountOf(profit) * *rate / 100.0, 2));
        lines.credit(a.obavezePorNaDobit, tax);
        lines.credit(a.nerasporedjenaDobit, profit - tax);
    } else if (revenue < expense) {
        // A loss is debited for the excess of expense; equal totals post neither profit nor loss.
        lines.debit(a.gubitak, expense - revenue);
    }

    lines.write();
    return finished(lines.added(), lines.failed(),
                    "Broj generisanih stavki je: " + std::to_string(cards.size()) + ". Dovršite nalog...");
}

ClosingResult CardClosing::zatvaranjaPDV(const ClosingRequest& request) {
    const ClosingParameters& a = request.accounts;
    struct Offset {
        std::string potrazivanje, obaveza;
        long long cents;
    };
    std::vector<Offset> offsets;
    // What the offsets before moved: a payable shared by both pairs is not offset twice.
    std::map<std::string, long long> moved;
    const std::pair<const std::string&, const std::string&> pairs[] = {
        {a.zatvaranjePDV_potraz1, a.zatvaranjePDV_obaveza1},
        {a.zatvaranjePDV_potraz2, a.zatvaranjePDV_obaveza2},
    };
    try {
        // The stored balance (debit minus credit, zero for an account with no lines) adjusted by
        // what earlier pairs of this run moved; moved[] starts an untouched account at zero.
        auto balance = [&](const std::string& kontoid) {
            const double stored = fin_.scalar("select round(ifnull(sum(duguje-potrazuje),0),2) from " + books_ +
                                              ".konnal where kontoid=\"" + escapeSqlString(kontoid) + "\"")
                                      .asDouble();
            return toCents(stored) + moved[kontoid];
        };
        // Example: receivable 270 with a debit balance of 1000.00 and payable 470 with a credit
        // balance of 600.00 give an offset of 600.00. A second pair 271/470 then finds 470 at zero
        // and is skipped.
        for (const auto& [potrazivanje, obaveza] : pairs) {
            // A pair with either account blank is skipped, as the empty second pair is by default.
            if (trimmed(potrazivanje).empty() || trimmed(obaveza).empty()) continue;
            // Only a receivable in debit against a payable in credit; anything else would move a balance
            // away from zero.
            const long long amount = std::min(balance(potrazivanje), -balance(obaveza));
            if (amount <= 0) continue;
            offsets.push_back({potrazivanje, obaveza, amount});
            moved[potrazivanje] -= amount;
            moved[obaveza] += amount;
        }
    } catch (const db::DbError& error) {
        // A failed query returns before any voucher is started.
        return say(error.what());
    }
    if (offsets.empty()) return say(kNistaNijeGenerisano);

    VoucherLines lines(entry_, request.datum, prompt_);
    if (!lines.start(*request.vnalid, kZavrsnaKnjizenja)) return {};
    // Each offset credits the receivable and debits the payable by the same cents.
    for (const Offset& offset : offsets) {
        lines.credit(offset.potrazivanje, offset.cents);
        lines.debit(offset.obaveza, offset.cents);
    }
    lines.write();
    return finished(lines.added(), lines.failed(),
                    "Generisan nalog sa " + std::to_string(lines.added()) + " stavki. Dovršite nalog...");
}

ClosingResult CardClosing::ostalaZatvaranja(const ClosingRequest& request) {
    // The threshold accepts "0.10" as well as "0,10"; any other text stops with the same message
    // the field's own check gives.
    const std::optional<double> threshold = parseThreshold(request.threshold);
    if (!threshold) return say(std::string(kPogresanUnos));
    const std::optional<std::string> partners = partnerIdList(request.partneri);
    if (!partners) return say("Partneri se navode šiframa odvojenim znakom \";\" (npr. 12;15)!");

    std::string condition;
    if (!trimmed(request.konta).empty()) condition = buildCodeCondition(request.konta, "s.kontoid");
    // The partner list holds only digits and commas, so it goes into the in clause as it is; an
    // empty list adds no partner condition.
    if (!partners->empty())
        condition += (condition.empty() ? "" : " and ") + std::string("(s.partnerid in (") + *partners + "))";
    // One row per account and partner whose rounded balance is nonzero and below the threshold in
    // absolute value: with 0,10 a balance of -0.07 is taken and 0.10 is not.
    const std::string sql =
        "select s.kontoid, s.partnerid, round(sum(s.duguje),2) as udug, round(sum(s.potrazuje),2) as upot from " +
        books_ + ".konnal s left join " + books_ + ".nalog d on d.id=s.nalogid" +
        (condition.empty() ? "" : " where " + condition) +
        " group by s.kontoid,s.partnerid having round(udug-upot,2)<>0 and abs(round(udug-upot,2))<" +
        roundedDecimalText(*threshold, 2) + " order by s.kontoid,s.partnerid";
    db::ResultSet cards;
    try {
        cards = fin_.query(sql);
    } catch (const db::DbError& error) {
        return say("upit=" + sql + "\n" + error.what());
    }
    if (cards.empty()) return say(kNemaKartica);

    VoucherLines lines(entry_, request.datum, prompt_);
    // The description carries the threshold without its field padding.
    if (!lines.start(*request.vnalid, "zatvaranje kartica,saldo < od " + trimmed(thresholdText(*threshold))))
        return {};
    const size_t udug = cards.requireColumn("udug"), upot = cards.requireColumn("upot");
    for (const db::Row& card : cards.rows()) {
        const std::string kontoid = card.at(0).asString();
        const long long partnerid = card.at(1).asInt();
        // Storno writes the card's own totals negated on their own sides: debit 100.00 and credit
        // 99.95 give a line of -100.00 debit and -99.95 credit, bringing both totals to zero.
        if (request.method == ClosingMethod::Storno) {
            lines.add(kontoid, partnerid, -toCents(card.at(udug).asDouble()), -toCents(card.at(upot).asDouble()));
            continue;
        }
        // Otherwise the balance is countered on the card's partner, as in the year-end closing.
        const long long balance = balanceCents(card, udug, upot);
        if (balance > 0) lines.credit(kontoid, balance, partnerid);
        else lines.debit(kontoid, -balance, partnerid);
    }
    lines.write();
    return finished(lines.added(), lines.failed(),
                    "Broj generisanih stavki je: " + std::to_string(cards.size()) + ". Obradite nalog...");
}

}  // namespace tarvo::closing
