/*
 * Imports companies from the package's copy into the catalogue. It first validates the options and
 * optionally refreshes the copy for every selected company. It then runs one pass, or two when the
 * previous year is wanted, with the previous year first. In each pass it opens every target
 * company year, imports the shared code tables once into the shared target, and for each company
 * imports its own code tables, FIN parameters and vouchers. Per-item problems are counted in the
 * context and the import goes on, while a cancellation or any other exception stops the whole
 * import.
 */
#include "lifecycle/fmkimport/fmk_import.h"

#include <cstdlib>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/server_setup.h"
#include "data/db/error.h"
#include "lifecycle/fmkimport/fmk_copy.h"
#include "lifecycle/fmkimport/fmk_source.h"
#include "lifecycle/fmkimport/fmk_tables.h"
#include "util/paths.h"

namespace tarvo::fmkimport {

namespace fs = std::filesystem;

namespace {

struct OpenedYear {
    std::string pr;
    std::string fin;
};

// The company year in the catalogue with its databases and tables, as a new company year gets them.
std::optional<OpenedYear> openCompanyYear(TDM_firma& catalogue, int company, int godina, bool current,
                                          FmkTableContext& context) {
    // Registration failures are logged and counted but do not stop the year; only missing database
    // names do.
    const CreationReport report =
        registerCompanyYear(catalogue, company, "Firma br." + std::to_string(company), godina, "PRED",
                            current ? "tekuca" : "stara");
    for (const std::string& failure : report.failures) context.log(failure);
    context.failures += static_cast<int>(report.failures.size());
    TFirma firma(company, {}, godina);
    catalogue.GetBazeFirme(firma);
    if (firma.db_pr.empty() || firma.db_fin.empty()) {
        ++context.failures;
        context.log("Firma " + std::to_string(company) + " nema baze za godinu " + std::to_string(godina) + ".");
        return std::nullopt;
    }
    return OpenedYear{firma.db_pr, firma.db_fin};
}

// The year's folder below a company's folder: the folder itself for the current year.
fs::path yearFolder(const fs::path& copy, std::vector<std::string> parts, int godina, bool current) {
    // A previous year sits in a subfolder named by its number: {"FIN","KUM3"} with 2023, not
    // current, resolves FIN/KUM3/2023.
    if (!current) parts.push_back(std::to_string(godina));
    return findInsensitive(copy, parts);
}

// Only these modules' folders are refreshed, in the order FIN, KALK, FAKT. Apart from the code
// tables, the import reads only FIN folders.
std::vector<std::string> modules(const FmkImportOptions& options) {
    std::vector<std::string> list;
    if (options.fin) list.push_back("FIN");
    if (options.kalk) list.push_back("KALK");
    if (options.fakt) list.push_back("FAKT");
    return list;
}

}  // namespace

std::vector<FmkCompany> firstCompanies(int count) {
    std::vector<FmkCompany> companies;
    // Each company maps to the target with the same number: count 3 gives {1,1}, {2,2} and {3,3},
    // and a count of 0 or less gives none.
    for (int n = 1; n <= count; ++n) companies.push_back({n, n});
    return companies;
}

fs::path defaultOriginalLocation() {
    const char* home = std::getenv("HOME");
    // When HOME is unset or empty, this falls back to "/SIGMA".
    return fs::path(home && *home ? home : "/") / "SIGMA";
}

fs::path defaultCopyLocation() { return familyFolder() / "sigkopi"; }

FmkImportResult importFromFmk(TDM_firma& catalogue, const FmkImportOptions& options,
                              const FmkImportCallbacks& callbacks) {
    FmkImportResult result;
    const auto log = [&](const std::string& text) {
        if (callbacks.log) callbacks.log(text);
    };
    const auto progress = [&](int value) {
        if (callbacks.progress) callbacks.progress(value);
    };
    bool confirmed = false;
    FmkTableContext context{catalogue.MyConnection1(), options.kodnaStrana, options.repeat,
                            [&] {
                                // Once the answer is yes it is not asked again, while a no is
                                // asked again at the next call. A missing confirm callback counts
                                // as yes.
                                if (!confirmed)
                                    confirmed = !callbacks.confirm || callbacks.confirm(kPitanjePonovljeniPrenos);
                                return confirmed;
                            },
                            log};
    progress(0);
    std::string refusal = options.companies.empty() ? "Nije izabrana nijedna firma." : "";
    if (refusal.empty() && options.refreshCopy) refusal = refreshRefusal(options.original, options.copy);
    if (!refusal.empty()) {
        log(refusal);
        log(kPrenosNijeIzvrsen);
        // A refusal counts as one failure, and nothing is refreshed or imported.
        result.failures = 1;
        return result;
    }
    bool aborted = false;
    try {
        if (options.refreshCopy) {
            for (const FmkCompany& company : options.companies) {
                // A failed refresh counts one failure, but the import still reads whatever the
                // copy now holds.
                if (!refreshCopy(options.original, options.copy,
                                 companyFolders(company.source, modules(options), options.separateCodeTables), log))
                    ++context.failures;
            }
        }
        const int passes = options.previousYear ? 2 : 1;
        // Each pass has one step per company plus one for the shared code tables. For example, 3
        // companies, shared tables and the previous year give 2*(3+1)=8 steps, and step 2 reports
        // 2*kProgressMax/8. The product is taken in long long so it cannot overflow int.
        const int steps = passes * (static_cast<int>(options.companies.size()) + (options.separateCodeTables ? 0 : 1));
        int step = 0;
        const auto advance = [&] { progress(static_cast<int>(static_cast<long long>(++step) * kProgressMax / steps)); };
        for (int pass = 0; pass < passes; ++pass) {
            const bool current = pass == passes - 1;
            const int godina = current ? options.currentYear : options.currentYear - 1;
            // These maps start empty in each pass and are filled by the shared code-table import.
            // Every company's vouchers in the same pass are then mapped through them.
            CodeMaps shared;
            if (!options.separateCodeTables) {
                log("ŠIFRARNICI, FIRMA BR. " + std::to_string(options.sharedCodeTarget) + " , GODINA: " +
                    std::to_string(godina));
                if (const auto opened = openCompanyYear(catalogue, options.sharedCodeTarget, godina, current, context))
                    importCodeTables(context, yearFolder(options.copy, {"SIF"}, godina, current), opened->pr,
                                     opened->fin, shared);
                // Progress advances even when the year could not be opened, so the step count
                // still reaches `steps`.
                advance();
            }
            for (const FmkCompany& company : options.companies) {
                const std::string n = std::to_string(company.source);
                log("FIRMA BR. " + n + " , GODINA: " + std::to_string(godina));
                const auto opened = openCompanyYear(catalogue, company.target, godina, current, context);
                // A year that cannot be opened skips the company; its failure was already counted
                // inside openCompanyYear.
                if (opened) {
                    CodeMaps own;
                    if (options.separateCodeTables)
                        importCodeTables(context, yearFolder(options.copy, {"SIF" + n}, godina, current), opened->pr,
                                         opened->fin, own);
                    if (options.fin) {
                        // Parameters come from the company's "n1" folder into the pr database, and
                        // vouchers from "KUMn" into the fin database.
                        importParameters(context, yearFolder(options.copy, {"FIN", n + "1"}, godina, current),
                                         opened->pr, catalogue.names().ex, company.target, godina);
                        importVouchers(context, yearFolder(options.copy, {"FIN", "KUM" + n}, godina, current),
                                       opened->fin, options.separateCodeTables ? own : shared);
                    }
                }
                advance();
            }
        }
    } catch (const FmkCancelled&) {
        // A cancellation sets only `cancelled`, and the failures counted so far are still
        // reported.
        result.cancelled = true;
        log("Prenos prekinut: ništa nije obrisano.");
    } catch (const db::DbError& error) {
        // A database error or any other exception ends the whole import and adds one failure.
        aborted = true;
        log("GREŠKA! " + error.serverMessage());
    } catch (const std::exception& error) {
        aborted = true;
        log(std::string("GREŠKA! ") + error.what());
    }
    result.failures = context.failures + (aborted ? 1 : 0);
    if (aborted) log(kPrenosNijeIzvrsen);
    if (result.cancelled || aborted) return result;
    // An import is completed whenever it was neither cancelled nor aborted, even when per-item
    // failures were counted.
    result.completed = true;
    progress(kProgressMax);
    log(kPrenosZavrsen);
    return result;
}

}  // namespace tarvo::fmkimport
