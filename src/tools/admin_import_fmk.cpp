/*
 * Turns the `import-fmk` command line into FmkImportOptions, then connects to the catalogue,
 * prepares the server, and runs importFromFmk. The callbacks print each log line on stdout and
 * answer every question with yes. Bad arguments exit 2; a failed connection, failed preparation or
 * incomplete import exits 1.
 */
#include "tools/admin_import_fmk.h"

#include <cstdio>
#include <optional>

#include "data/catalogue/server_setup.h"
#include "lifecycle/fmkimport/fmk_import.h"
#include "tools/admin_company_year.h"
#include "util/dates.h"
#include "util/paths.h"

namespace tarvo::admin {
namespace {

int usageError(const std::string& text) {
    std::fprintf(stderr, "%s\n%s", text.c_str(), kImportFmkUsage);
    return 2;
}

struct Options {
    fmkimport::FmkImportOptions import;
    unsigned port = 3306;
    std::string ex = "ex";
};

// Reads "SOURCE:TARGET", for example "3:1200" gives source 3 and target 1200. A missing colon or
// an out-of-range id gives nullopt, and a non-numeric part makes std::stoi throw.
std::optional<fmkimport::FmkCompany> companyPair(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const int source = std::stoi(text.substr(0, colon));
    const int target = std::stoi(text.substr(colon + 1));
    // Target ids stop where the databases' names would outgrow the catalogue.
    if (source < 1 || source > 100 || target < 1 || target > 99999) return std::nullopt;
    return fmkimport::FmkCompany{source, target};
}

// Starts with no refresh and with today's year. --original sets the folder and turns the refresh
// on in one step.
std::optional<Options> parse(const std::vector<std::string>& args, std::string& problem) {
    Options options;
    fmkimport::FmkImportOptions& import = options.import;
    import.refreshCopy = false;
    import.currentYear = static_cast<int>(today().year());
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--original" && hasValue) {
            import.original = mapStoredPath(args[++i]);
            import.refreshCopy = true;
        } else if (args[i] == "--kodna-strana" && hasValue) {
            const auto kodnaStrana = fmkimport::kodnaStranaOf(args[++i]);
            if (!kodnaStrana) {
                problem = "nepoznata kodna strana: " + args[i];
                return std::nullopt;
            }
            import.kodnaStrana = *kodnaStrana;
        } else if (args[i] == "--firmi" && hasValue) {
            const int count = std::stoi(args[++i]);
            // --firmi and --firma both assign import.companies, so whichever comes later on the
            // line wins.
            if (count < 1 || count > 100) {
                problem = "--firmi je od 1 do 100";
                return std::nullopt;
            }
            import.companies = fmkimport::firstCompanies(count);
        } else if (args[i] == "--firma" && hasValue) {
            const auto pair = companyPair(args[++i]);
            if (!pair) {
                problem = "--firma se piše FMK:KELMA (FMK od 1 do 100, KELMA od 1 do 99999)";
                return std::nullopt;
            }
            import.companies = {*pair};
        } else if (args[i] == "--zajednicki-sifrarnici") {
            import.separateCodeTables = false;
        } else if (args[i] == "--sifrarnici-u" && hasValue) {
            import.sharedCodeTarget = std::stoi(args[++i]);
        } else if (args[i] == "--godina" && hasValue) {
            import.currentYear = std::stoi(args[++i]);
        } else if (args[i] == "--bez-prethodne") {
            import.previousYear = false;
        } else if (args[i] == "--ponovljeni") {
            import.repeat = true;
        } else if (args[i] == "--kalk") {
            import.kalk = true;
        } else if (args[i] == "--fakt") {
            import.fakt = true;
        } else if (args[i] == "--port" && hasValue) {
            // Port and catalogue name stay outside FmkImportOptions; they are used only to open
            // the catalogue.
            options.port = static_cast<unsigned>(std::stoul(args[++i]));
        } else if (args[i] == "--ex" && hasValue) {
            // The first argument not starting with "--" is the copy folder. A second such argument
            // falls through to the unknown-argument error.
            options.ex = args[++i];
        } else if (!args[i].starts_with("--") && import.copy.empty()) {
            import.copy = mapStoredPath(args[i]);
        } else {
            problem = "nepoznat argument: " + args[i];
            return std::nullopt;
        }
    }
    // The copy folder is the one required argument.
    if (import.copy.empty()) {
        problem = "navedite folder sa tabelama FMK";
        return std::nullopt;
    }
    // Checked after the loop, so the range applies both to --godina and to the default from
    // today's date.
    if (import.currentYear < 2011 || import.currentYear > 2100) {
        problem = "--godina je od 2011 do 2100";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int importFmkCommand(const std::vector<std::string>& args) {
    std::string problem;
    const auto options = parse(args, problem);
    if (!options) return usageError(problem);
    StderrPrompt prompt;
    CompanyYear opened(prompt, options->ex, options->port);
    if (!opened.catalogue.srediKonekciju()) return 1;
    const CreationReport prepared = prepareServer(opened.catalogue);
    // Preparation failures are printed even when preparation as a whole succeeds.
    for (const std::string& failure : prepared.failures) std::fprintf(stderr, "%s\n", failure.c_str());
    if (!prepared.ok()) return 1;
    // --ponovljeni is the user's consent to empty the tables, given before the run.
    const fmkimport::FmkImportResult result = fmkimport::importFromFmk(
        opened.catalogue, options->import,
        {[](const std::string& text) { std::printf("%s\n", text.c_str()); }, nullptr,
         [](const std::string&) { return true; }});
    // Flushes the log on stdout before the stderr summary, so the summary comes after the log when
    // both streams go to one place.
    std::fflush(stdout);
    if (!result.ok())
        std::fprintf(stderr, "Prenos nije potpun: %d datoteka ili koraka nije preuzeto (vidi ispis).\n", result.failures);
    return result.ok() ? 0 : 1;
}

}  // namespace tarvo::admin
