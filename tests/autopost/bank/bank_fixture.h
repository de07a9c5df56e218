#pragma once
// A catalogue of the test's own with the bank-statement tables and the dictionaries of company 3: the payer
// "Alfa d.o.o." is partner 1, a bank fee ("provizija") goes to 5530, and payments to the tax office's
// account are split 60/40 onto 4520 and 4521.
#include <string>

#include "autopost/bank/statement_import.h"
#include "data/db/connection.h"
#include "test_server.h"

namespace tarvo::test {

class BankCatalogue {
public:
    static constexpr int kFid = 3;
    static constexpr const char* kAccount = "BA39 1290 0794 0102 8494";

    BankCatalogue();

    bank::ImportTarget target() const;
    std::string fixturePath(const std::string& name) const;
    bank::ImportReport importFixture(const std::string& name = "statement_15.xml");
    long long count(const std::string& table, const std::string& where = "true");

    ScratchDatabase exDb{"bex"};
    db::Connection connection;
    long long alfaRule = 0;    // rjecnik_partnera of Alfa
    long long feeRule = 0;     // rjecnik_konta of the bank fee
    long long taxRule = 0;     // rjecnik_konta of the tax office
};

}  // namespace tarvo::test
