#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "data/catalogue/firma.h"
#include "data/catalogue/roles.h"
#include "lifecycle/archive/archive_databases.h"

namespace tarvo {

class TDM_firma;

// The filters of the archive selection; "sve"/"svi" and an empty text let everything through.
struct ArchiveFilter {
    std::string vrsta = "sve";  // "sve", "sigurnosna", "trajna"
    std::string godina = "sve";
    std::string fid = "svi";
    std::string naziv;
};

// "select * from ex.katalogarhiva" with the filter's conditions; values are checked or escaped.
std::string archiveListQuery(const std::string& ex, const ArchiveFilter& filter);

// Restores a catalogued archive into the archive databases and remembers it as the one restored last.
// Returns the company year it holds, on the archive databases. Throws db::DbError when the archive is not
// in the catalogue or its file cannot be restored.
TFirma otvoriArhivu(TDM_firma& catalogue, int archiveId, const ArchiveDatabases& archive = {});

// The company database a batch-method dump belongs to, by its file name ("fin_", "pr_", "mat_", "op_").
std::optional<DbRole> batchDumpRole(const std::filesystem::path& file);

// The database a batch-method dump was made from, as its header names it; nothing for a file without one.
std::optional<std::string> dumpedDatabase(const std::filesystem::path& file);

// The year of the company whose registered database has that name.
std::optional<int> yearOfCompanyDatabase(TDM_firma& catalogue, int fid, const std::string& database);

struct RestoreOutcome {
    bool ok = false;
    std::string database;  // the database it was to go into; empty when the module is unknown
    std::string message;   // "Podaci su uspješno raspakovani!", or the reason it failed
};

// Loads a batch-method dump back into the company's own database of the role the file name gives: the
// dump's tables replace theirs all at once, or nothing changes. Refused, before anything changes: a file of
// no known module; a dump of another database than the target (unless `namedTarget` names the target); a
// statement that does anything but rebuild tables of the target; a table the program defines without the
// columns the program needs; a file without tables. Working databases a killed restore left are dropped first.
RestoreOutcome dearhiviraj(TDM_firma& catalogue, const TFirma& firma, const std::filesystem::path& file,
                           const std::string& namedTarget = {});

}  // namespace tarvo
