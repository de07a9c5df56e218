#pragma once
// A bank statement as the bank's file gives it, before it is stored in the catalogue.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/dates.h"

namespace tarvo::bank {

struct StatementTransaction {
    Date datum;
    double duguje = 0;     // money coming in
    double potrazuje = 0;  // money going out
    std::string racun;     // the counterparty's account
    std::string naziv;     // the counterparty's name
    std::string opis;      // purpose of the payment
    std::string referenca; // the bank's reference
};

struct BankStatement {
    std::string oznaka;   // the bank's own id of the statement; empty when the file has none
    std::string broj;     // the statement's number, the posting lines' document
    std::string racun;    // the company's account; empty when the file does not say
    std::string banka;    // the bank's name; empty when the file does not say
    std::string vlasnik;  // the account owner's name
    std::optional<Date> datum;
    std::optional<double> pocetnoStanje;
    std::optional<double> krajnjeStanje;
    std::vector<StatementTransaction> transakcije;

    // The statement's date: the one given, else the latest transaction's.
    std::optional<Date> effectiveDate() const;
};

// A file that cannot be read as a statement; the message says where and why, in Bosnian.
class StatementFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "yyyy-mm-dd", optionally followed by a time ("2024-03-15T10:00:00"); nothing for anything else.
std::optional<Date> parseIsoDate(std::string_view text);

// An account number as compared: without blanks and dashes, upper case.
std::string normalizedAccount(std::string_view account);

// The same content always gives the same 16 hex digits: the account and every transaction's date, amounts,
// counterparty, purpose and reference, in order. The statement's number is left out, so a file imported
// again under another number is still recognised.
std::string statementFingerprint(const BankStatement& statement, std::string_view account);

// Opening balance + money in - money out must give the closing balance when the file gives both; a
// truncated list of entries shows here. Throws StatementFormatError.
void checkBalances(const BankStatement& statement);

}  // namespace tarvo::bank
