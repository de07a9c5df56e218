#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/catalogue/firma.h"
#include "lifecycle/archive/archive_databases.h"
#include "lifecycle/archive/catalogue_archive.h"
#include "lifecycle/transfer/prijem_merge.h"

namespace tarvo {

class TDM_firma;

struct PrijemRequest {
    // The file for each role, pr, fin, mat, op; an empty path leaves the role out.
    std::array<std::filesystem::path, 4> files;
    bool obrisati = true;    // "Obrisati postojeće podatke prije prijema (a poslije arhiviranja)"
    PrijemBezBrisanja bezBrisanja = PrijemBezBrisanja::Zamijeni;  // when not deleting first
    bool arhivirati = true;  // "Arhivirati podatke prije izvršenja prijema"
    std::filesystem::path archiveFolder;
};

struct PrijemResult {
    std::vector<std::string> messages;  // what the user is told, in order
    bool ok = false;
};

// The row captions of the receive window, pr, fin, mat, op.
const std::array<std::string, 4>& prijemCaptions();

// Receives batch-method dumps into the company's databases, each on a connection to the database of its
// role: with `obrisati` the dump is run as it is (its tables are dropped and written anew), otherwise its
// rows are merged into the existing tables by `bezBrisanja`. With `arhivirati` a safety archive of the
// company year is made first, whatever changed; when it fails nothing is received.
PrijemResult izvrsiPrijem(TDM_firma& catalogue, const TFirma& firma, const PrijemRequest& request,
                          const ArchiveDatabases& archive = {}, const ArchiveLog& log = {});

}  // namespace tarvo
