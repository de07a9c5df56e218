/*
 * Applies a structure-change SQL script to one company year's databases from the command line.
 * parse turns the arguments into Options or a problem text. structureCommand checks the script
 * file, opens the company year, asks lifecycle::structureTargets for the databases and may narrow
 * them to the company's own. It then runs lifecycle::applyStructureChange through a connector
 * built on the catalogue and prints the three logs. The exit code is 2 for bad arguments, 1 for a
 * missing script, a failed open or any failed statement, and 0 otherwise.
 */
#include "tools/admin_structure.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "lifecycle/archive/archive_databases.h"
#include "lifecycle/structure/structure_change.h"
#include "tools/admin_company_year.h"

namespace tarvo::admin {
namespace {

// The problem line comes first, then the structure usage line; 2 marks a malformed command.
int usageError(const std::string& text) {
    std::fprintf(stderr, "%s\n%s", text.c_str(), kStructureUsage);
    return 2;
}

struct Options {
    std::filesystem::path script;
    std::optional<int> company;
    std::optional<int> year;
    lifecycle::StructureMode mode = lifecycle::StructureMode::ByStatement;
    bool companyOnly = false;  // the company year's own databases and registers, not the shared ones
    unsigned port = 3306;
    std::string ex = "ex";
};

// The first argument without a leading "--" is the script. A second such argument, an unknown
// option or an option missing its value all end in "nepoznat argument". Company and year are
// optional so that their absence can be reported.
std::optional<Options> parse(const std::vector<std::string>& args, std::string& problem) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--company" && hasValue) options.company = std::stoi(args[++i]);
        else if (args[i] == "--year" && hasValue) options.year = std::stoi(args[++i]);
        else if (args[i] == "--v2") options.mode = lifecycle::StructureMode::WholeScript;
        else if (args[i] == "--samo-firma") options.companyOnly = true;
        else if (args[i] == "--port" && hasValue) options.port = static_cast<unsigned>(std::stoul(args[++i]));
        else if (args[i] == "--ex" && hasValue) options.ex = args[++i];
        else if (!args[i].starts_with("--") && options.script.empty()) options.script = args[i];
        else {
            problem = "nepoznat argument: " + args[i];
            return std::nullopt;
        }
    }
    if (options.script.empty() || !options.company || !options.year) {
        problem = "navedite SKRIPTA.sql, --company ID i --year GGGG";
        return std::nullopt;
    }
    return options;
}

void print(const char* caption, const std::vector<std::string>& lines) {
    std::printf("%s\n", caption);
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
}

}  // namespace

int structureCommand(const std::vector<std::string>& args) {
    std::string problem;
    const auto options = parse(args, problem);
    if (!options) return usageError(problem);
    // Checked before any connection is opened; a directory or a missing path both exit 1 here.
    if (!std::filesystem::is_regular_file(options->script)) {
        std::fprintf(stderr, "Datoteka \"%s\" ne postoji.\n", options->script.c_str());
        return 1;
    }
    StderrPrompt prompt;
    auto opened = openCompanyYear(prompt, options->ex, options->port, *options->company, *options->year);
    if (!opened) return 1;
    TDM_firma& catalogue = opened->catalogue;
    const TFirma& firma = opened->firma;
    std::vector<lifecycle::StructureTarget> targets =
        lifecycle::structureTargets(catalogue.MyConnection1(), catalogue.names(), firma, options->mode,
                                    lifecycle::SharedDatabases{.finansije = catalogue.names().work}, ArchiveDatabases{});
    // --samo-firma keeps point-of-sale targets and targets on the four databases named in the
    // company row; every other target, such as the shared finances database, is dropped.
    if (options->companyOnly) {
        const std::vector<std::string> own = {firma.db_pr, firma.db_fin, firma.db_mat, firma.db_op};
        std::erase_if(targets, [&](const lifecycle::StructureTarget& target) {
            return !target.pointOfSale && std::find(own.begin(), own.end(), target.database) == own.end();
        });
    }
    const lifecycle::StructureLog log =
        lifecycle::applyStructureChange(targets, options->script, options->mode, lifecycle::catalogueConnector(catalogue));
    print("Uspješni upiti:", log.ok);
    print("Neuspješni upiti:", log.failed);
    print("Preskočeno:", log.skipped);
    // Only failed statements decide the exit code; skipped ones do not.
    return log.failed.empty() ? 0 : 1;
}

}  // namespace tarvo::admin
