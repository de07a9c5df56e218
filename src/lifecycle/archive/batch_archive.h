#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/catalogue/firma.h"
#include "lifecycle/archive/catalogue_archive.h"

namespace tarvo {

class TDM_firma;

struct BatchCommand {
    std::string argument;  // a database name or "--all-databases"
    std::filesystem::path output;
};

// Without a company one command for every database ("s" + stamp + ".sql"); with one, its fin, mat, pr and
// op databases ("f" + id + "fin_" + stamp + ".sql", ...). The stamp is "yymmddhhmmss".
std::vector<BatchCommand> batchCommands(const std::optional<TFirma>& firma, const std::filesystem::path& folder,
                                        const std::string& stamp);
// The current local time as "yymmddhhmmss".
std::string batchStamp();

// The batch file to run: `komandaArhive`, or the shipped script when it is empty or still names the
// Windows default (then stored).
std::filesystem::path batchProgram(TDM_firma& catalogue);

// The batch method: each command runs the batch file with the argument, the output file and an option
// file holding the credentials (mode 0600, removed afterwards), without a shell. A dump is written under a
// temporary name and appears under its own only when the program succeeded.
ArchiveResult runBatchArchive(TDM_firma& catalogue, const std::optional<TFirma>& firma,
                              const std::filesystem::path& folder, const ArchiveLog& log);

}  // namespace tarvo
