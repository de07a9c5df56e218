/*
 * Holds the helpers shared by the statement readers and the writer: a statement's date, strict ISO
 * date parsing, account normalisation, a content fingerprint and the balance check. The
 * fingerprint and the balance check both work on amounts as whole cents, so results compare
 * exactly rather than as doubles. The fingerprint hashes the normalised account and each
 * transaction's fields in file order, with separator bytes between them.
 */
#include "autopost/bank/bank_statement.h"

#include <algorithm>
#include <cstdio>

#include "util/amounts.h"
#include "util/numbers.h"
#include "util/utf8.h"

namespace tarvo::bank {

// A given date wins even when transactions are later; with no date and no transactions the result
// is empty.
std::optional<Date> BankStatement::effectiveDate() const {
    if (datum) return datum;
    std::optional<Date> latest;
    for (const StatementTransaction& transaction : transakcije)
        if (!latest || transaction.datum > *latest) latest = transaction.datum;
    return latest;
}

std::optional<Date> parseIsoDate(std::string_view text) {
    // Exactly ten characters, or a 'T' or blank at position 10; nothing after that is checked, so
    // "2024-03-15 anything" still parses.
    if (text.size() < 10 || (text.size() > 10 && text[10] != 'T' && text[10] != ' ')) return std::nullopt;
    for (std::size_t i = 0; i < 10; ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return std::nullopt;
    }
    auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const Date date{std::chrono::year(number(0, 4)), std::chrono::month(static_cast<unsigned>(number(5, 2))),
                    std::chrono::day(static_cast<unsigned>(number(8, 2)))};
    // The digit pattern lets impossible days through: "2024-02-30" builds a date that is not ok(),
    // so nothing is returned.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string normalizedAccount(std::string_view account) {
    std::string kept;
    for (char c : account)
        if (c != ' ' && c != '-' && c != '\t') kept += c;
    return utf8Upper(kept);
}

namespace {

// FNV-1a, 64 bits: stable across builds and machines, unlike std::hash.
class Fingerprint {
public:
    void add(std::string_view text) {
        for (unsigned char c : text) {
            hash_ ^= c;
            hash_ *= 1099511628211ull;
        }
        // Ending every field with 0x1f keeps field boundaries, so the fields "ab","c" and "a","bc"
        // hash differently.
        add('\x1f');
    }
    void add(char separator) {
        hash_ ^= static_cast<unsigned char>(separator);
        hash_ *= 1099511628211ull;
    }
    std::string hex() const {
        char text[17];
        // The hash is zero-padded to 16 digits; the 17th byte holds the terminator.
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
        return text;
    }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

std::string statementFingerprint(const BankStatement& statement, std::string_view account) {
    Fingerprint print;
    print.add(normalizedAccount(account));
    for (const StatementTransaction& t : statement.transakcije) {
        print.add(formatIsoDate(t.datum));
        // Amounts enter as whole-cent text, so the hash does not depend on how a double would
        // print.
        print.add(std::to_string(toCents(t.duguje)));
        print.add(std::to_string(toCents(t.potrazuje)));
        print.add(normalizedAccount(t.racun));
        print.add(t.naziv);
        print.add(t.opis);
        print.add(t.referenca);
        // 0x1e closes each transaction, so the same fields split differently across transactions
        // give another fingerprint.
        print.add('\x1e');
    }
    return print.hex();
}

void checkBalances(const BankStatement& statement) {
    // Nothing is checked unless both balances are given.
    if (!statement.pocetnoStanje || !statement.krajnjeStanje) return;
    long long cents = toCents(*statement.pocetnoStanje);
    // Money in raises the balance and money out lowers it. Opening 100.00, in 50.00 and out 20.00
    // give 13000 cents, so a closing 130.00 passes and 120.00 throws.
    for (const StatementTransaction& t : statement.transakcije) cents += toCents(t.duguje) - toCents(t.potrazuje);
    if (cents == toCents(*statement.krajnjeStanje)) return;
    throw StatementFormatError("Izvod br. " + statement.broj + " nije potpun: početno stanje " +
                               formatFixed(2, 0, false, *statement.pocetnoStanje) + " uz promet izvoda daje " +
                               formatFixed(2, 0, false, static_cast<double>(cents) / 100) +
                               ", a krajnje stanje je " + formatFixed(2, 0, false, *statement.krajnjeStanje) + ".");
}

}  // namespace tarvo::bank
