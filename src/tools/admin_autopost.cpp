/*
 * Two administrative commands. autopostCommand goes through a Session as the program's start does
 * (catalogue, then the company year and its voucher entry). It then runs the automatic posting
 * with settings derived from the company year's parameters. schemeInstallCommand connects only the
 * catalogue and installs the shipped views and schemes into each finance database the catalogue
 * lists.
 */
#include "tools/admin_autopost.h"

#include <cstdio>

#include "autopost/schemes/automatic_mode.h"
#include "autopost/schemes/scheme_copy.h"
#include "autopost/schemes/scheme_installer.h"
#include "autopost/schemes/session_context.h"
#include "data/catalogue/identifiers.h"
#include "shell/settings/applied_settings.h"
#include "shell/startup/session.h"
#include "tools/admin_company_year.h"

namespace tarvo::admin {
namespace {

// Prints kAutopostUsage to stderr and returns exit code 2.
int usage() {
    std::fprintf(stderr, "upotreba:\n%s", kAutopostUsage);
    return 2;
}

// company -1 and year 0 mark values not given; parse rejects both when they are required.
struct Options {
    unsigned port = 3306;
    CatalogueNames names;
    int company = -1;
    int year = 0;
};

// When companyYear is false, --company and --year count as unknown options. An option without a
// following value also fails.
bool parse(const std::vector<std::string>& args, Options& options, bool companyYear) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--port" && hasValue) options.port = static_cast<unsigned>(std::stoul(args[++i]));
        else if (args[i] == "--ex" && hasValue) options.names.ex = requireDatabaseName(args[++i]);
        else if (companyYear && args[i] == "--company" && hasValue) options.company = std::stoi(args[++i]);
        else if (companyYear && args[i] == "--year" && hasValue) options.year = std::stoi(args[++i]);
        else return false;
    }
    return !companyYear || (options.company >= 0 && options.year > 0);
}

}  // namespace

const char* const kAutopostUsage =
    "  tarvo-admin autopost --company ID --year GGGG [--port P] [--ex KATALOG]\n"
    "  tarvo-admin scheme-install [--port P] [--ex KATALOG]\n";

int autopostCommand(const std::vector<std::string>& args) {
    Options options;
    if (!parse(args, options, true)) return usage();
    StderrPrompt prompt;
    CommandLine line;
    line.host = adminHost();
    // The host is the admin host; the server is local on the chosen port.
    Session session(prompt, line, localServer(options.port), options.names);
    if (!session.connectCatalogue()) return 1;
    TFirma firma(options.company, "", options.year);
    session.catalogue().GetBazeFirme(firma);
    // Empty database names mean the company has no such year. This is checked before openCompany
    // so the message names the company and year.
    if (firma.db_pr.empty() || firma.db_fin.empty()) {
        std::fprintf(stderr, "Firma %d nema godinu %d\n", options.company, options.year);
        return 1;
    }
    if (!session.openCompany(firma)) return 1;
    // The settings are applied from the parameters to the session's company before posting, since
    // the posting types and context depend on them.
    const shell::AppliedSettings settings = shell::setOstalePar(session.data().parameters(), session.company());
    autopost::AutomaticOutcome outcome;
    const EntryResult result = autopost::automatskiKontiraj(session.entry(), autopost::postingContext(session, settings),
                                                            autopost::automaticTypes(settings), today(), prompt, &outcome);
    for (const long long voucher : outcome.postedVouchers) std::printf("nalog %lld ažuriran\n", voucher);
    std::printf("automatsko kontiranje: %zu naloga\n", outcome.postedVouchers.size());
    if (!result.ok() && !result.message.empty()) std::fprintf(stderr, "%s\n", result.message.c_str());
    // The exit code follows result even when some vouchers were already posted and printed.
    return result.ok() ? 0 : 1;
}

int schemeInstallCommand(const std::vector<std::string>& args) {
    Options options;
    if (!parse(args, options, false)) return usage();
    StderrPrompt prompt;
    TDM_firma catalogue(prompt, adminHost(), localServer(options.port), options.names);
    if (!catalogue.srediKonekciju()) return 1;
    std::vector<std::string> targets;
    // Only the database names of the listed finance databases are passed on to the installer.
    for (const autopost::FinanceDatabase& target :
         autopost::otherFinanceDatabases(catalogue.MyConnection1(), catalogue.names().ex, ""))
        targets.push_back(target.database);
    const CopyToAllResult result =
        autopost::installSchemes(catalogue.MyConnection1(), autopost::readShippedSchemes(), targets);
    for (const std::string& failure : result.failureLines()) std::fprintf(stderr, "%s\n", failure.c_str());
    // Successes are the number of targets minus the failures; any failure gives exit code 1.
    std::printf("pogledi i šeme instalirani u %zu od %zu baza\n", result.targets.size() - result.failures(),
                result.targets.size());
    return result.failures() == 0 ? 0 : 1;
}

}  // namespace tarvo::admin
