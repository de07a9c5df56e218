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

struct RestoreOutcome {
    bool ok = false;
    std::string database;  // where the statements ran; empty when the file was refused
    std::string message;   // "Podaci su uspješno raspakovani!", or the reason it failed
};

// Loads a batch-method dump back into the company's own database of the role the file name gives: the
// dump's tables replace theirs all at once, or nothing changes. A file whose module is not recognised is
// refused: its statements would run in no company's database.
RestoreOutcome dearhiviraj(TDM_firma& catalogue, const TFirma& firma, const std::filesystem::path& file);

}  // namespace tarvo
