/*
 * Implements `company new` and `year open` over one shared option parser. Both drop the subcommand
 * word, parse the rest, and open only the catalogue connection through CompanyYear. Usage errors
 * exit 2, and failures are printed one per line on stderr with exit 1. `company new` first
 * prepares the server, reuses a company that already has the name unless --ponovljeni is given,
 * and otherwise creates one and prints its id. `year open` opens either every company or one
 * looked-up company, warning when the requested year is not the company's stored one.
 */
#include "tools/admin_company.h"

#include <cstdio>
#include <optional>

#include "data/catalogue/server_setup.h"
#include "lifecycle/company/nova_firma.h"
#include "lifecycle/newyear/nova_godina.h"
#include "tools/admin_company_year.h"

namespace tarvo::admin {
namespace {

int usageError(const std::string& text) {
    std::fprintf(stderr, "%s\n%s", text.c_str(), kCompanyUsage);
    return 2;
}

// The options both commands share, and their own ones.
struct Options {
    std::optional<std::string> name;
    std::optional<int> year;
    std::optional<int> company;
    // Default company type; companyCommand accepts only PRED, UDR or SDT. yearCommand does not
    // read it.
    std::string type = "PRED";
    // Cleared by --bez-stanja, so the new year is then opened without the finance opening
    // balances.
    bool openingBalances = true;
    bool repeatedName = false;
    bool allCompanies = false;
    unsigned port = 3306;
    std::string ex = "ex";
};

// Options that take a value match only when a value follows. So a value option at the end of the
// line, like an unknown word, makes parse return nullopt with the offending argument in `problem`.
std::optional<Options> parse(const std::vector<std::string>& args, std::string& problem) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--name" && hasValue) options.name = args[++i];
        else if (args[i] == "--year" && hasValue) options.year = std::stoi(args[++i]);
        else if (args[i] == "--company" && hasValue) options.company = std::stoi(args[++i]);
        else if (args[i] == "--type" && hasValue) options.type = args[++i];
        else if (args[i] == "--bez-stanja") options.openingBalances = false;
        else if (args[i] == "--ponovljeni") options.repeatedName = true;
        else if (args[i] == "--all") options.allCompanies = true;
        else if (args[i] == "--port" && hasValue) options.port = static_cast<unsigned>(std::stoul(args[++i]));
        else if (args[i] == "--ex" && hasValue) options.ex = args[++i];
        else {
            problem = "nepoznat argument: " + args[i];
            return std::nullopt;
        }
    }
    return options;
}

// Turns a failure list into an exit code: 0 only for an empty list, 1 otherwise.
int printFailures(const std::vector<std::string>& failures) {
    for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
    return failures.empty() ? 0 : 1;
}

}  // namespace

int companyCommand(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "new") return usageError("očekuje se: company new");
    std::string problem;
    const auto options = parse({args.begin() + 1, args.end()}, problem);
    if (!options) return usageError(problem);
    if (!options->name || !options->year) return usageError("navedite --name NAZIV i --year GGGG");
    if (options->type != "PRED" && options->type != "UDR" && options->type != "SDT")
        return usageError("--type je PRED, UDR ili SDT");
    StderrPrompt prompt;
    CompanyYear opened(prompt, options->ex, options->port);
    if (!opened.catalogue.srediKonekciju()) return 1;
    // A fresh server has no catalogue yet: the program makes it on its first start, and so does this.
    const CreationReport prepared = prepareServer(opened.catalogue);
    if (!prepared.ok()) return printFailures(prepared.failures);
    // On a name match the existing id is printed on stdout with exit 0, the same output a creation
    // gives, so a rerun script reads the same id.
    if (const std::optional<int> existing = firmaPoNazivu(opened.catalogue, *options->name);
        existing && !options->repeatedName) {
        std::fprintf(stderr, "Firma \"%s\" već postoji (šifra %d); nova nije napravljena (--ponovljeni pravi još "
                             "jednu istog naziva).\n", options->name->c_str(), *existing);
        std::printf("%d\n", *existing);
        return 0;
    }
    PotvrdaRezultat rezultat;
    const int id = napraviNovuFirmu(opened.catalogue, *options->name, *options->year, options->type, rezultat);
    // The id is printed before the failures are checked. Creation and confirmation failures are
    // merged, and either kind gives exit 1.
    std::printf("%d\n", id);
    std::vector<std::string> failures = rezultat.creation.failures;
    failures.insert(failures.end(), rezultat.failures.begin(), rezultat.failures.end());
    return printFailures(failures);
}

int yearCommand(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "open") return usageError("očekuje se: year open");
    std::string problem;
    const auto options = parse({args.begin() + 1, args.end()}, problem);
    if (!options) return usageError(problem);
    // Exactly one of --company and --all must be given, together with --year.
    if (!options->year || (!options->company && !options->allCompanies) || (options->company && options->allCompanies))
        return usageError("navedite --year GGGG i --company ID ili --all");
    StderrPrompt prompt;
    CompanyYear opened(prompt, options->ex, options->port);
    if (!opened.catalogue.srediKonekciju()) return 1;
    NovaGodinaOpcije opcije = pocetneOpcije(*options->year);
    opcije.stanjeTarvo = options->openingBalances;
    OtvaranjeNoveGodine otvaranje(opened.catalogue, prompt);
    if (options->allCompanies) {
        const NovaGodinaRezultat rezultat = otvaranje.otvori(std::nullopt, opcije);
        return printFailures(rezultat.failures);
    }
    const db::ResultSet found = opened.catalogue.MyConnection1().query(
        "select naziv,tgodina from " + opened.catalogue.names().ex + ".firma where id=" + std::to_string(*options->company));
    if (found.empty()) {
        std::fprintf(stderr, "Nepoznata firma: %d\n", *options->company);
        return 1;
    }
    TFirma stara(*options->company, found.at(0, 0).asString(), static_cast<int>(found.at(0, 1).asInt()));
    opened.catalogue.GetBazeFirme(stara);
    // The income and expense warning is checked only when the year being opened differs from the
    // stored one, and it never stops the run.
    if (stara.godina != *options->year) {
        const std::string warning = upozorenjeZaPrihodeIRashode(opened.catalogue.MyConnection1(), stara);
        if (!warning.empty()) std::fprintf(stderr, "UPOZORENJE: %s\n", warning.c_str());
    }
    const NovaGodinaRezultat rezultat = otvaranje.otvori(stara, opcije);
    // A rerun after the year was opened whole finds the work done.
    if (rezultat.otvorene.empty()) return rezultat.vecOtvorena && rezultat.failures.empty() ? 0 : 1;
    return printFailures(rezultat.failures);
}

}  // namespace tarvo::admin
