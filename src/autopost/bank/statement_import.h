#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "autopost/bank/bank_statement.h"
#include "autopost/bank/csv_statement_reader.h"

namespace tarvo::db {
class Connection;
}

namespace tarvo::bank {

// Where and for whom statements are imported.
struct ImportTarget {
    std::string ex = "ex";  // the catalogue database
    int fid = 0;            // the company
    std::string racun;      // the company's account the statements belong to
    // The bank's name for an account not yet known in `racunfirma`; the file's own name of the bank otherwise.
    std::string banka;
    // Transactions whose counterparty the dictionaries do not know go to this account.
    std::string suspenseKonto = "2009";
};

// A transaction left on the suspense account.
struct UnknownCounterparty {
    std::string broj;  // the statement's number
    Date datum;
    double iznos = 0;  // positive in, negative out
    std::string naziv;
    std::string racun;
    std::string opis;
};

struct ImportReport {
    std::vector<long long> izvodIds;
    int transactions = 0;
    std::vector<UnknownCounterparty> unknown;
    std::string suspenseKonto;

    // What was imported and which counterparties went to the suspense account, for the user.
    std::string message() const;
};

// An import the catalogue refuses (the statement was imported before, another account); nothing is written.
class StatementImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Stores the statements in `izvod` and `transakcija`, waiting for posting, each transaction mapped to an
// account and a partner through `rjecnik_konta` and `rjecnik_partnera` of the company. All of them or none:
// a statement imported before (the same bank id or the same content on the same account) refuses the whole
// import, and so does an amount that its column cannot hold. The company's account is added to `racunfirma`
// when it is new.
ImportReport importStatements(db::Connection& connection, const ImportTarget& target,
                              const std::vector<BankStatement>& statements);

// Reads a camt.053 (XML) or CSV file and imports it. Throws StatementFormatError for a file that cannot be
// read, StatementImportError for a refused import.
ImportReport importStatementFile(db::Connection& connection, const ImportTarget& target,
                                 const std::filesystem::path& file, const CsvStatementOptions& csv = {});

}  // namespace tarvo::bank
