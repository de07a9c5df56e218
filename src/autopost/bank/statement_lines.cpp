/*
 * Plans the journal lines for one bank statement from its mapped transactions. statementLines puts
 * the totals of money in and out on account 2000. It adds a counter line per transaction or per
 * share of a split, a mirrored line for an account in one of three groups, and one closing line
 * per group whose sum is not zero. opisIzvoda and brojIzvoda build the entry's texts.
 */
#include "autopost/bank/statement_lines.h"

#include <array>

#include "util/amounts.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::bank {
namespace {

double cents(double amount) { return roundTo(amount, 2); }

}  // namespace

// The second argument is ignored.
std::string opisIzvoda(std::string_view banka, std::string_view) { return "AOP:izvod " + utf8Upper(banka); }

// The first argument is ignored; the number is taken from vlasnik through nthWord.
std::string brojIzvoda(std::string_view, std::string_view vlasnik) { return nthWord(vlasnik, 1, false); }

std::optional<int> kontoGroup(std::string_view konto) {
    if (konto == "4510") return 1;
    if (konto == "4520" || konto == "4522" || konto == "4524") return 2;
    if (konto == "4521" || konto == "4523" || konto == "4525") return 3;
    return std::nullopt;
}

std::vector<PlannedLine> statementLines(Date datum, const std::vector<MappedTransaction>& transactions) {
    std::vector<PlannedLine> lines;
    if (transactions.empty()) return lines;
    double dug = 0, pot = 0;
    for (const MappedTransaction& x : transactions) {
        dug += cents(x.duguje);
        pot += cents(x.potrazuje);
    }
    // The bank side is two totals of amounts each first rounded to cents; a zero total gives no
    // line.
    if (!isZeroAmount(dug)) lines.push_back({datum, "2000", 0, cents(dug), 0});
    if (!isZeroAmount(pot)) lines.push_back({datum, "2000", 0, 0, cents(pot)});

    // Money out raises a group's closing amount, money in lowers it.
    std::array<double, 3> groupSums{0, 0, 0};
    auto addToGroup = [&](const std::string& konto, double in, double out) {
        if (std::optional<int> group = kontoGroup(konto)) groupSums[static_cast<std::size_t>(*group - 1)] += out - in;
    };
    for (const MappedTransaction& x : transactions) {
        const long long p = x.partner;
        if (x.e1konto.empty()) {
            std::string k = x.konto;
            // Without a konto, a pure inflow goes to 2100 and a pure outflow to 4320; a
            // transaction with both sides nonzero keeps the empty konto.
            if (k.empty()) {
                if (isZeroAmount(x.potrazuje)) k = "2100";
                else if (isZeroAmount(x.duguje)) k = "4320";
            }
            const double in = cents(x.duguje), out = cents(x.potrazuje);
            // The counter line puts the amounts on the sides opposite to the 2000 lines; a group
            // account also gets the mirrored line and adds out minus in to its group.
            lines.push_back({x.datum, k, p, out, in});
            if (kontoGroup(k)) {
                addToGroup(k, in, out);
                lines.push_back({x.datum, k, p, in, out});
            }
            continue;
        }
        // A split: each share gets its counter line; only a group account also gets the reversing line.
        const double f1 = x.procenat1 / 100, f2 = x.procenat2 / 100;
        const double in1 = cents(x.duguje * f1), out1 = cents(x.potrazuje * f1);
        // Shares of a whole leave no cent behind: the second one takes the rest.
        const bool whole = sameAmount(x.procenat1 + x.procenat2, 100);
        // Example: duguje 10.00 split 33 and 67 gives 3.30 and then 10.00 - 3.30 = 6.70; shares
        // not summing to 100 are each computed from their own percentage.
        const double in2 = whole ? cents(cents(x.duguje) - in1) : cents(x.duguje * f2);
        const double out2 = whole ? cents(cents(x.potrazuje) - out1) : cents(x.potrazuje * f2);
        lines.push_back({x.datum, x.konto, p, out1, in1});
        if (kontoGroup(x.konto)) {
            addToGroup(x.konto, in1, out1);
            lines.push_back({x.datum, x.konto, p, in1, out1});
        }
        if (kontoGroup(x.e1konto)) {
            addToGroup(x.e1konto, in2, out2);
            lines.push_back({x.datum, x.e1konto, p, in2, out2});
        }
        lines.push_back({x.datum, x.e1konto, p, out2, in2});
    }
    const Date last = transactions.back().datum;
    constexpr std::array<const char*, 3> kClosing{"5201", "5202", "5203"};
    for (std::size_t g = 0; g < 3; ++g) {
        const double sum = cents(groupSums[g]);
        // A positive group sum goes on the first amount side at the last transaction's date, a
        // negative one on the other side as its magnitude. Example: 100.00 paid out through 4520
        // gives 5202 with 100.00 on the first side.
        if (amountSign(sum) > 0) lines.push_back({last, kClosing[g], 0, sum, 0});
        if (amountSign(sum) < 0) lines.push_back({last, kClosing[g], 0, 0, -sum});
    }
    return lines;
}

}  // namespace tarvo::bank
