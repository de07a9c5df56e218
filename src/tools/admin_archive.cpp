/*
 * Command-line handlers that archive and restore company books. archiveCommand collects its
 * options into an ArchiveRequest and connects to the catalogue on the given port through
 * Connected. It then hands off to runBatchArchive or CatalogueArchiver::novaArhiva. restoreCommand
 * reads the company id from the archive file's name, takes the year from the argument, the dump or
 * the catalogue, and calls dearhiviraj. Both print to stdout and return 0 on success, 1 on a
 * failed run and 2 on bad arguments.
 */
#include "tools/admin_archive.h"

#include <cstdio>
#include <optional>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "lifecycle/archive/archive_restore.h"
#include "lifecycle/archive/batch_archive.h"
#include "lifecycle/archive/catalogue_archive.h"
#include "tools/admin_company_year.h"
#include "util/strings.h"
#include "util/user_prompt.h"

namespace tarvo::admin {
namespace {

// Runs from cron: messages go to the terminal and every question is answered No.
class CronPrompt : public UserPrompt {
public:
    // Each message is printed to stdout on its own line.
    void message(const std::string& text) override { std::printf("%s\n", text.c_str()); }
    // The question is printed with "(Ne)" appended and always answered false.
    bool ask(const std::string& question) override {
        std::printf("%s (Ne)\n", question.c_str());
        return false;
    }
};

// Exit code 2 marks bad arguments, apart from the 1 of a failed run.
int usageError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 2;
}

// prompt is declared before dm, so it is destroyed after dm. dm is optional so it is built only in
// open, once the port is known.
struct Connected {
    CronPrompt prompt;
    std::optional<TDM_firma> dm;
    // False when srediKonekciju cannot connect; dm stays constructed either way.
    bool open(unsigned port, const CatalogueNames& names = {}) {
        db::ConnectionParams server;
        server.port = port;
        dm.emplace(prompt, adminHost(), server, names);
        return dm->srediKonekciju();
    }
};

void print(const std::string& line) { std::printf("%s\n", line.c_str()); }

}  // namespace

int archiveCommand(const std::vector<std::string>& args) {
    ArchiveRequest request;
    bool all = false, batch = false;
    std::optional<int> fid, year;
    std::string folder;
    unsigned port = 3306;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option that needs a value but comes last fails hasValue and falls through to the
        // unknown-argument error.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--all") all = true;
        else if (args[i] == "--company" && hasValue) fid = std::stoi(args[++i]);
        else if (args[i] == "--year" && hasValue) year = std::stoi(args[++i]);
        else if (args[i] == "--permanent") request.kind = ArchiveKind::Permanent;
        else if (args[i] == "--replace") request.replace = true;
        else if (args[i] == "--batch") batch = true;
        else if (args[i] == "--folder" && hasValue) folder = args[++i];
        else if (args[i] == "--port" && hasValue) port = static_cast<unsigned>(std::stoul(args[++i]));
        else return usageError("nepoznat argument: " + args[i]);
    }
    // Accepts --all alone, or --company together with --year. "--all --year 2020" fails the first
    // test (true == true), and "--company 5" alone fails the second.
    if (all == (fid.has_value() || year.has_value()) || (!all && !(fid && year)))
        return usageError("navedite --all ili --company ID --year Y");
    if (request.replace && request.kind != ArchiveKind::Permanent) return usageError("--replace ide samo uz --permanent");

    Connected connected;
    if (!connected.open(port)) return 1;
    TDM_firma& dm = *connected.dm;
    // Without --folder, the folder comes from defaultArchiveFolder for this catalogue.
    request.folder = folder.empty() ? defaultArchiveFolder(dm) : std::filesystem::path(folder);
    std::optional<TFirma> firma;
    if (!all) {
        // The company is built with an empty name; GetBazeFirme then fills in its databases for
        // the given year.
        firma = TFirma(*fid, "", *year);
        dm.GetBazeFirme(*firma);
        request.company = std::pair{*fid, *year};
    }
    // For --all, firma stays empty. The batch run receives only the module, the company and the
    // folder, so --permanent and --replace do not reach it.
    const ArchiveResult result =
        batch ? runBatchArchive(dm, firma, request.folder, print) : CatalogueArchiver(dm).novaArhiva(request, print);
    for (const std::string& error : result.errors) std::fprintf(stderr, "%s\n", error.c_str());
    // Errors go to stderr, and the exit code follows result.ok().
    return result.ok() ? 0 : 1;
}

int restoreCommand(const std::vector<std::string>& args) {
    // The archive file is the first argument; options start after it.
    if (args.empty()) return usageError("navedite fajl arhive");
    const std::filesystem::path file = args[0];
    std::optional<int> year;
    std::string namedTarget;
    CatalogueNames names;
    unsigned port = 3306;
    for (size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--year" && hasValue) year = std::stoi(args[++i]);
        else if (args[i] == "--baza" && hasValue) namedTarget = args[++i];
        else if (args[i] == "--ex" && hasValue) names.ex = requireDatabaseName(args[++i]);
        else if (args[i] == "--port" && hasValue) port = static_cast<unsigned>(std::stoul(args[++i]));
        else return usageError("nepoznat argument: " + args[i]);
    }
    // "f" + company id + module + stamp.
    const std::string name = file.filename().string();
    // digits walks past the digits after the leading "f". For "f12fin_x" it stops at index 3,
    // giving id "12". For "fin_x" it stays 1 and the name is refused.
    size_t digits = 1;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    if (name.empty() || name[0] != 'f' || digits == 1)
        return usageError("Ime fajla ne kaže kojoj firmi arhiva pripada (f<ID>fin_..., f<ID>pr_...).");
    const int fid = std::stoi(name.substr(1, digits - 1));

    Connected connected;
    if (!connected.open(port, names)) return 1;
    TDM_firma& dm = *connected.dm;
    if (!year) {
        // The year whose database the dump was made from; without one the current year, which the
        // restore then refuses unless the dump names it.
        const std::optional<std::string> dumped = dumpedDatabase(file);
        // The year is looked up from the database name recorded in the dump; if none is found,
        // year stays empty.
        year = dumped ? yearOfCompanyDatabase(dm, fid, *dumped) : std::nullopt;
    }
    if (!year) {
        // As a last resort, the company's tgodina column in the catalogue supplies the year; an
        // unknown company stops here with code 2.
        const db::ResultSet current = dm.MyConnection1().query("select tgodina from " + dm.names().ex +
                                                               ".firma where id=" + std::to_string(fid));
        if (current.empty()) return usageError("Firma " + std::to_string(fid) + " ne postoji u katalogu.");
        year = static_cast<int>(current.at(0, 0).asInt());
    }
    TFirma firma(fid, "", *year);
    dm.GetBazeFirme(firma);
    // An empty namedTarget is passed on as it is.
    const RestoreOutcome outcome = dearhiviraj(dm, firma, file, namedTarget);
    if (!outcome.database.empty())
        std::printf("Podaci će biti raspakovani u bazu podataka \"%s\"\n", outcome.database.c_str());
    std::printf("%s\n", outcome.message.c_str());
    return outcome.ok ? 0 : 1;
}

}  // namespace tarvo::admin
