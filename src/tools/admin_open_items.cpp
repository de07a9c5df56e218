// Open items and compensations without a display, through the same core as their windows.
#include "tools/admin_open_items.h"

#include <chrono>
#include <cstdio>

#include "data/db/error.h"
#include "journal/voucher_entry.h"
#include "openitems/compensation/compensation_print.h"
#include "openitems/ios/ios_statements.h"
#include "openitems/ios/open_items.h"
#include "reporting/core/company_reports.h"
#include "reporting/core/my_rep.h"
#include "shell/settings/global_switches.h"
#include "tools/admin_company_year.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::admin {
namespace {

// Exit code 2 marks a usage error, as in the other admin commands.
int usage() {
    std::fprintf(stderr, "upotreba:\n%s", kOpenItemsUsage);
    return 2;
}

// The options both commands share. take consumes one option with its value and returns false for
// any other.
struct Common {
    int company = -1;
    int year = -1;
    unsigned port = 3306;
    std::string ex = "ex";
    std::string output;
    // Returns false for an option it does not know.
    bool take(const std::string& arg, const std::string& value) {
        if (arg == "--company") company = std::stoi(value);
        else if (arg == "--year") year = std::stoi(value);
        else if (arg == "--port") port = static_cast<unsigned>(std::stoul(value));
        else if (arg == "--ex") ex = value;
        else if (arg == "-o") output = value;
        else return false;
        return true;
    }
    // Checks only the company and the year; each command checks the output file on its own.
    bool complete() const { return company >= 0 && year > 0; }
};

// --partner, --svi and --specifikacija each pick a report, and --asistent supplies the tolerance
// for closing balanced documents.
struct IosArgs {
    Common common;
    std::string konto = ios::kDefaultKonto;
    std::optional<Date> od, doDatuma;
    std::optional<double> tolerance;
    std::optional<long long> partner;
    bool all = false, specifikacija = false, flowing = false;
};

// Flags are matched before the check for a missing value. A date or tolerance that does not parse
// leaves its option to common.take, which does not know it, so parse returns false.
bool parse(const std::vector<std::string>& args, IosArgs& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--svi") parsed.all = true;
        else if (arg == "--specifikacija") parsed.specifikacija = true;
        else if (arg == "--flowing") parsed.flowing = true;
        else if (i + 1 >= args.size()) return false;
        else if (arg == "--konto") parsed.konto = args[++i];
        else if (arg == "--partner") parsed.partner = std::stoll(args[++i]);
        else if (arg == "--od" && (parsed.od = parseDate(args[++i]))) continue;
        else if (arg == "--do" && (parsed.doDatuma = parseDate(args[++i]))) continue;
        else if (arg == "--asistent" && (parsed.tolerance = ios::readTolerance(args[++i]))) continue;
        else if (!parsed.common.take(arg, args[++i])) return false;
    }
    // Valid runs are exactly one report with an output file, or no report with a tolerance (close
    // only). --partner 7 --svi counts 2 and is refused. A partner with a tolerance counts as a
    // report, so it also needs an output file.
    const int reports = (parsed.partner ? 1 : 0) + (parsed.all ? 1 : 0) + (parsed.specifikacija ? 1 : 0);
    const bool prints = reports == 1 && !parsed.common.output.empty();
    return parsed.common.complete() && !parsed.konto.empty() && (prints || (reports == 0 && parsed.tolerance));
}

Date yearDay(int year, unsigned month, unsigned day) {
    return Date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
}

// The global switch of the partners' second code, as the program reads it.
bool partnerKoristiID2(TDM_firma& catalogue) {
    shell::CatalogueGlobalStore store(catalogue);
    return utf8Lower(trimmed(store.izGlobPar("partnerKoristiID2"))) == "da";
}

// The current day of the system clock, counted in UTC.
Date today() { return Date{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())}; }

}  // namespace

int openItemsCommand(const std::vector<std::string>& args) {
    IosArgs parsed;
    try {
        if (!parse(args, parsed)) return usage();
    } catch (const std::exception&) {
        return usage();
    }
    StderrPrompt prompt;
    const auto opened = openCompanyYear(prompt, parsed.common.ex, parsed.common.port, parsed.common.company,
                                        parsed.common.year);
    if (!opened) return 1;
    TDataModule1& data = opened->data;
    try {
        // Closing runs first, so a statement printed in the same run already reflects the
        // documents it closed.
        if (parsed.tolerance) {
            ios::OpenItems items(data.MyConnection2(), booksNamesOf(data));
            const int closed = items.closeBalancedDocuments(parsed.partner, parsed.konto, *parsed.tolerance);
            std::printf("zatvoreno dokumenata: %d\n", closed);
        }
        // A close-only run ends here with exit 0 and prints no report line.
        if (parsed.common.output.empty()) return 0;
        ios::StatementRequest request;
        request.od = parsed.od.value_or(yearDay(parsed.common.year, 1, 1));
        request.doDatuma = parsed.doDatuma.value_or(yearDay(parsed.common.year, 12, 31));
        request.konto = parsed.konto;
        request.partner = parsed.partner;
        request.allPartners = parsed.all;
        // Each partner starts a new page unless --flowing is given.
        request.newPagePerPartner = !parsed.flowing;
        TMyRep rep(prompt);
        rep.setContext(reportContextOf(data));
        // The specification depends on the partner second-code switch; the statement is dated with
        // today's date.
        const bool prepared = parsed.specifikacija
                                  ? ios::prepareSpecification(rep, request, partnerKoristiID2(opened->catalogue))
                                  : ios::prepareStatement(rep, request, today());
        if (!prepared) return 1;
        const bool written = rep.writePdf(parsed.common.output, false, 0);
        // endMaster runs after the write whether or not the write succeeded; the exit code comes
        // from the write.
        rep.endMaster();
        if (!written) return 1;
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("izvještaj: %s\n", parsed.common.output.c_str());
    return 0;
}

// The first argument is the compensation id; option and value pairs follow. A --moja-firma value
// other than duznik or povjerilac falls through to take, which rejects it with usage.
int compensationCommand(const std::vector<std::string>& args) {
    Common common;
    long long id = 0;
    std::optional<compensation::MojaFirma> mojaFirma;
    try {
        if (args.empty()) return usage();
        id = std::stoll(args[0]);
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (i + 1 >= args.size()) return usage();
            const std::string& arg = args[i];
            const std::string& value = args[++i];
            if (arg == "--moja-firma" && value == "duznik") mojaFirma = compensation::MojaFirma::Duznik;
            else if (arg == "--moja-firma" && value == "povjerilac") mojaFirma = compensation::MojaFirma::Povjerilac;
            else if (!common.take(arg, value)) return usage();
        }
    } catch (const std::exception&) {
        return usage();
    }
    if (!common.complete() || common.output.empty()) return usage();
    StderrPrompt prompt;
    const auto opened = openCompanyYear(prompt, common.ex, common.port, common.company, common.year);
    if (!opened) return 1;
    TDataModule1& data = opened->data;
    try {
        compensation::Compensations compensations(data.MyConnection2(), booksNamesOf(data), prompt);
        const auto k = compensations.read(id);
        if (!k) {
            std::fprintf(stderr, "Nema kompenzacije broj %lld\n", id);
            return 1;
        }
        // As the window shows it: the company is the creditor unless the creditor is a partner.
        const compensation::MojaFirma side =
            mojaFirma.value_or(k->povjerilacid ? compensation::MojaFirma::Duznik : compensation::MojaFirma::Povjerilac);
        TMyRep rep(prompt);
        rep.setContext(reportContextOf(data));
        if (!compensation::prepareCompensationPrint(rep, compensations, *k, side)) return 1;
        if (!rep.writePdf(common.output, false, 0)) return 1;
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("kompenzacija %lld: %s\n", id, common.output.c_str());
    return 0;
}

}  // namespace tarvo::admin
