#pragma once
// The tables of one company (or of the shared code tables) taken over from the package into the company
// year's databases. Each file is read and checked whole before anything is written; a table is then
// written in one transaction, so a file that fails leaves its table as it was.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "lifecycle/fmkimport/fmk_text.h"

namespace tarvo {
namespace db {
class Connection;
}

namespace fmkimport {

// The user declined to let the repeated import empty the tables.
struct FmkCancelled {};

struct FmkTableContext {
    db::Connection& connection;
    FmkKodnaStrana kodnaStrana;
    bool repeat = false;  // empty each target table before it is filled
    // Asked before the first table is emptied; false cancels the run (FmkCancelled).
    std::function<bool()> confirmEmptying;
    std::function<void(const std::string&)> log;
    int failures = 0;  // files that were not taken over
};

// New ids of the code tables, by the source's code; they live as long as the code tables they came from.
struct CodeMaps {
    std::map<std::string, long long> partneri;     // PARTN `id` -> partner.id
    std::map<std::string, long long> vrsteNaloga;  // TNAL `id` -> vrstanal.id
};

// The code tables of `folder` (KONTO, PARTN, TNAL into `fin`/`pr`, ROBA into `pr`); fills `maps`, from the
// target table's codes when a file could not be taken over.
void importCodeTables(FmkTableContext& context, const std::filesystem::path& folder, const std::string& pr,
                      const std::string& fin, CodeMaps& maps);

// NALOG and SUBAN of `folder` into `fin`, both or neither: lines find their voucher by type and number and
// their partner through `maps`.
void importVouchers(FmkTableContext& context, const std::filesystem::path& folder, const std::string& fin,
                    const CodeMaps& maps);

// The company name of PARAMS in `folder` into the pr parameters and the catalogue row of `company`, and
// the business year `godina`.
void importParameters(FmkTableContext& context, const std::filesystem::path& folder, const std::string& pr,
                      const std::string& ex, int company, int godina);

// "GREŠKA PRI PREUZIMANJU " + file + the reason, as the log shows a file that was not taken over.
std::string fileFailure(const std::string& file, const std::string& reason);

}  // namespace fmkimport
}  // namespace tarvo
