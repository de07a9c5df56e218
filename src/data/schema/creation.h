#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue/catalogue_names.h"

namespace tarvo {

namespace db {
class Connection;
}

// What a creation run did not manage. Creation goes on after every failure; the report lists them.
struct CreationReport {
    std::vector<std::string> failures;

    bool ok() const { return failures.empty(); }
    // "Kreiranje baza i tabela završeno!", followed by the list of failures when there are any.
    std::string message() const;
};

// Which `baza` rows a creation run takes.
struct BazaFilter {
    std::optional<int> fid;
    std::optional<int> godina;
};

// Creates `database` when it is missing ("character set=utf8") and in it every table of the list of its
// role (`roleName` as in `vbaze` or a table-set role: "prodaja", "fin", ...). With `defaultRowsOrgTip`,
// empty tables then get their default rows of that organisation type. The connection's current database
// is the same afterwards as before, also after a failure.
void createDatabaseWithTables(db::Connection& connection, const std::string& database, std::string_view roleName,
                              const std::optional<std::string>& defaultRowsOrgTip, CreationReport& report);

// Every database registered in the catalogue (as far as the filter lets through) with its tables and
// default rows. The organisation type, which chooses the chart of accounts and the synthesis rows, is the
// one the company year's pr database already stores; `orgTipForNew` for a company year without one.
CreationReport createCataloguedDatabases(db::Connection& connection, const CatalogueNames& names,
                                         const BazaFilter& filter, std::string_view orgTipForNew);

// The working copy's column of our own: the finance database (the books) of the company year a voucher in
// preparation belongs to. Vouchers of every company and year lie side by side in the working copy.
inline constexpr const char* kWorkingOwnerColumn = "knjige";
// 1 on a voucher that has never been in the books: posting it only inserts, it never replaces a posted one.
// A voucher taken out of the books for correction, and a row written by an older program, keep 0.
inline constexpr const char* kWorkingNewColumn = "tarvo_novi";
// 1 on a voucher an automatic posting run is building: one its run left behind when it was killed is
// removed by the next run, which posts those documents anew.
inline constexpr const char* kWorkingAutomaticColumn = "tarvo_automatski";
// One row: the last id given to a new voucher. Every workstation and node takes ids through it.
inline constexpr const char* kVoucherIdCounter = "tarvo_nalog_id";
// Adds those columns to the working `nalog` and creates the id counter, where they are missing.
// Throws db::DbError.
void prepareWorkingCopy(db::Connection& connection, const std::string& work);

// The working database with its two tables, and the catalogue database with its nine tables, the five
// bank-statement tables and the four database roles; whatever exists already is left as it is. The
// catalogue is the current database afterwards.
CreationReport createCatalogue(db::Connection& connection, const CatalogueNames& names);

}  // namespace tarvo
