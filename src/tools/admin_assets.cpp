// The fixed-asset register without a display: the runs of the window's menus and its four reports.
#include "tools/admin_assets.h"

#include <cstdio>
#include <optional>

#include "assets/asset_register.h"
#include "assets/asset_reports.h"
#include "data/db/error.h"
#include "reporting/core/my_rep.h"
#include "tools/admin_company_year.h"

namespace tarvo::admin {
namespace {

// Prints kAssetsUsage to stderr and returns exit code 2.
int usage() {
    std::fputs("upotreba:\n", stderr);
    std::fputs(kAssetsUsage, stderr);
    return 2;
}

// company and year start at -1 so that parse can tell when they were never given.
struct AssetsArgs {
    std::string command;
    std::string what;  // cancel: what; print: the report
    int company = -1;
    int year = -1;
    std::optional<Date> date;
    unsigned port = 3306;
    std::string ex = "ex";
    std::string output;
};

// The command comes first. cancel and print then take one positional word, and everything after
// that must be option and value pairs. A date for which parseDate gives nothing makes the
// condition false, so it reaches the final else and fails parsing.
bool parse(const std::vector<std::string>& args, AssetsArgs& parsed) {
    if (args.empty()) return false;
    parsed.command = args[0];
    size_t i = 1;
    if (parsed.command == "cancel" || parsed.command == "print") {
        if (args.size() < 2) return false;
        parsed.what = args[1];
        i = 2;
    }
    for (; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return false;
        const std::string& arg = args[i];
        const std::string& value = args[++i];
        if (arg == "--company") parsed.company = std::stoi(value);
        else if (arg == "--year") parsed.year = std::stoi(value);
        else if (arg == "--port") parsed.port = static_cast<unsigned>(std::stoul(value));
        else if (arg == "--ex") parsed.ex = value;
        else if (arg == "-o") parsed.output = value;
        else if (arg == "--date" && (parsed.date = parseDate(value))) continue;
        else return false;
    }
    // company may be 0 but year must be positive. print also needs -o.
    return parsed.company >= 0 && parsed.year > 0 && (parsed.command != "print" || !parsed.output.empty());
}

// Maps the command-line word to the cancellation kind; any other word gives none.
std::optional<assets::Ponistavanje> cancellation(const std::string& what) {
    if (what == "depreciation") return assets::Ponistavanje::Amortizacija;
    if (what == "revaluation") return assets::Ponistavanje::Revalorizacija;
    if (what == "both") return assets::Ponistavanje::Oboje;
    return std::nullopt;
}

// Only the four report constants of the register are accepted.
bool isAssetReport(const std::string& number) {
    for (const char* known : {assets::kPopisnaLista, assets::kObrazacPLDI1043, assets::kPopisnaListaSaAmortizacijom,
                              assets::kObracunAmortizacije})
        if (number == known) return true;
    return false;
}

}  // namespace

// stoi and stoul exceptions thrown inside parse become the usage message, just like a failed
// parse.
int assetsCommand(const std::vector<std::string>& args) {
    AssetsArgs parsed;
    try {
        if (!parse(args, parsed)) return usage();
    } catch (const std::exception&) {
        return usage();
    }
    // Bad words are rejected before the company year is opened, so a usage error never connects.
    if (parsed.command == "cancel" && !cancellation(parsed.what)) return usage();
    if (parsed.command == "print" && !isAssetReport(parsed.what)) return usage();

    StderrPrompt prompt;
    const std::unique_ptr<CompanyYear> opened = openCompanyYear(prompt, parsed.ex, parsed.port, parsed.company, parsed.year);
    if (!opened) return 1;
    TDataModule1& data = opened->data;
    assets::FixedAssetRegister registar(data.MyConnection2(), data.db_fin);
    // Without --date, the date comes from the stored calculation-date parameter (kParamAmDatum)
    // for the given year.
    const Date date = parsed.date.value_or(assets::datumObracuna(data.parameters(), assets::kParamAmDatum, parsed.year));
    try {
        if (parsed.command == "depreciate") {
            const assets::RunCounts counts = registar.obracunajAmortizaciju(date);
            // The date of the run is written back under the same parameter key that the default at
            // the start reads.
            assets::upisiDatumObracuna(data.parameters(), assets::kParamAmDatum, date);
            std::printf("amortizacija na dan %s: %d sredstava, %d promjena\n", formatDate(date).c_str(),
                        counts.sredstava, counts.promjena);
        } else if (parsed.command == "cancel") {
            const assets::Ponistavanje what = *cancellation(parsed.what);
            registar.ponisti(what);
            std::printf("%s\n", assets::ponistavanjePoruka(what));
        } else if (parsed.command == "carry-over") {
            registar.prenosUNovuGodinu();
            std::printf("%s\n", assets::kPrenosZavrsen);
        } else if (parsed.command == "from-previous-year") {
            // An empty previous-year database name ends the command with 1.
            const std::string previous = assets::prethodnaGodinaBaza(opened->catalogue, parsed.company, parsed.year);
            if (previous.empty()) return 1;
            const assets::CopyOutcome outcome = registar.prenosIzPrethodneGodine(previous);
            // The outcome message goes to stdout on success and to stderr on failure.
            std::fprintf(outcome.ok() ? stdout : stderr, "%s\n", outcome.message().c_str());
            return outcome.ok() ? 0 : 1;
        } else if (parsed.command == "print") {
            TMyRep rep(prompt);
            if (!assets::pripremiIzvjestajOS(rep, data, parsed.what, date)) return 1;
            // Either failure, preparing the report or writing the PDF, returns 1 without a message
            // of its own.
            if (!rep.writePdf(parsed.output, false, 0)) return 1;
            std::printf("izvještaj %s: %s\n", parsed.what.c_str(), parsed.output.c_str());
        } else {
            return usage();
        }
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

}  // namespace tarvo::admin
