// Headless administration: the private database server (for the application and the test runs) and the
// demo company.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/catalogue/credentials.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/server_setup.h"
#include "data/server/private_server.h"
#include "lifecycle/demo/demo_books.h"
#include "tools/admin_archive.h"
#include "tools/admin_autopost.h"
#include "tools/admin_cluster.h"
#include "tools/admin_bank.h"
#include "tools/admin_assets.h"
#include "tools/admin_cash.h"
#include "tools/admin_company.h"
#include "tools/admin_company_year.h"
#include "tools/admin_report.h"
#include "tools/admin_ledger_report.h"
#include "tools/admin_open_items.h"
#include "tools/admin_yearend.h"
#include "tools/admin_import_fmk.h"
#include "tools/admin_structure.h"
#include "util/numbers.h"
#include "util/user_prompt.h"

namespace {

// Every command with its options.
void printUsage(std::FILE* out) {
    // The inline lines cover the server, demo, report, cash journal, archive and restore commands;
    // the lines for the other commands come from the usage constants in their own headers below.
    std::fputs(
        "upotreba:\n"
        "  tarvo-admin [--host LISTA] KOMANDA ...   (LISTA: \"cvor-a,cvor-b:3307\", serveri redom; bez nje 127.0.0.1)\n"
        "  tarvo-admin server start [--dir FOLDER] [--port N] [--fresh]   (N = 0: slobodan port)\n"
        "  tarvo-admin server stop [--dir FOLDER] [--port N]\n"
        "  tarvo-admin demo [--if-empty] [--fid N] [--year Y] [--seed S] [--port P]\n"
        "                   [--partners N] [--lines N] [--accounts N]\n"
        "  tarvo-admin report BROJ --company ID --year GGGG [--port P] [--ex KATALOG] [--key IME=VRIJEDNOST]...\n"
        "              [--master SQL --master-key IME=PREDLOZAK... [--flowing]] -o FAJL.pdf\n"
        "  tarvo-admin report-install [--port P] [--ex KATALOG]\n"
        "  tarvo-admin dnevnik-blagajne --company ID --year GGGG [--od M] [--do M] [--konto KONTO] [--port P] -o FAJL.pdf\n"
        "  tarvo-admin archive [--all | --company ID --year Y] [--permanent [--replace]] [--batch] [--folder DIR] [--port P]\n"
        "  tarvo-admin restore FILE [--year Y] [--baza IME] [--port P] [--ex KATALOG]\n",
        out);
    std::fputs(tarvo::admin::kLedgerReportUsage, out);
    std::fputs(tarvo::admin::kBankUsage, out);
    std::fputs(tarvo::admin::kYearEndUsage, out);
    std::fputs(tarvo::admin::kCompanyUsage, out);
    std::fputs(tarvo::admin::kAssetsUsage, out);
    std::fputs(tarvo::admin::kOpenItemsUsage, out);
    std::fputs(tarvo::admin::kAutopostUsage, out);
    std::fputs(tarvo::admin::kClusterUsage, out);
    std::fputs(tarvo::admin::kImportFmkUsage, out);
    std::fputs(tarvo::admin::kStructureUsage, out);
    std::fputs("Opis svake komande: man tarvo-admin\n", out);
}

// A malformed command: the usage on stderr, exit 2.
int usage() {
    printUsage(stderr);
    return 2;
}

// Stops the server of `dir` only, and only when it runs on `port` where one is named.
int stopServer(const std::filesystem::path& dir, std::optional<unsigned> port) {
    // The running port is read before stopping, so it can still be printed afterwards.
    const unsigned running = tarvo::server::portOf(dir);
    // With --port given, a mismatch stops nothing and exits 1. Without --port, the server of the
    // folder is stopped on whatever port it uses.
    if (port && *port != running) {
        std::fprintf(stderr, "Privatni server foldera %s nije pokrenut na portu %u; ništa nije zaustavljeno.\n",
                     dir.c_str(), *port);
        return 1;
    }
    // A false result from stop means no private server was running in the folder.
    if (!tarvo::server::stop(dir)) {
        std::fprintf(stderr, "U folderu %s ne radi privatni server; ništa nije zaustavljeno.\n", dir.c_str());
        return 1;
    }
    std::printf("Zaustavljen server: 127.0.0.1:%u, %s\n", running, dir.c_str());
    return 0;
}

// args[0] is the sub-command, and options start at index 1. The default folder and port 3306 apply
// unless overridden. --fresh is accepted only after start, so "server stop --fresh" exits 2.
int serverCommand(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    tarvo::server::PrivateServer server{tarvo::server::defaultServerDir(), 3306};
    std::optional<unsigned> port;
    bool fresh = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--dir" && i + 1 < args.size()) server.dir = args[++i];
        else if (args[i] == "--port" && i + 1 < args.size()) port = static_cast<unsigned>(std::stoul(args[++i]));
        else if (args[i] == "--fresh" && args[0] == "start") fresh = true;
        else return usage();
    }
    // stop is handled before the start check; any other sub-command word exits 2.
    if (args[0] == "stop") return stopServer(server.dir, port);
    if (args[0] != "start") return usage();
    if (port) server.port = *port;
    // --fresh stops any server in the folder and deletes the folder before starting. The new
    // folder is marked as throwaway only after the server has started.
    if (fresh) {
        tarvo::server::stop(server.dir);
        std::filesystem::remove_all(server.dir);
    }
    // Port 0 asks for a free port, so with --port 0 the printed port is the one picked here.
    if (server.port == 0) server.port = tarvo::server::freePort();
    tarvo::server::start(server);
    if (fresh) tarvo::server::markThrowaway(server.dir);
    std::printf("server: 127.0.0.1:%u, %s\n", server.port, server.dir.c_str());
    return 0;
}

// Messages go to the terminal; nobody is there to answer a question, so every answer is No.
class ConsolePrompt : public tarvo::UserPrompt {
public:
    void message(const std::string& text) override { std::printf("%s\n", text.c_str()); }
    // The question is echoed with "(Ne)" so the output shows the answer that was taken.
    bool ask(const std::string& question) override {
        std::printf("%s (Ne)\n", question.c_str());
        return false;
    }
};

void printFailures(const tarvo::CreationReport& report) {
    for (const std::string& failure : report.failures) std::fprintf(stderr, "%s\n", failure.c_str());
}

// Unknown options and options without a value exit 2; options not given keep the defaults of
// DemoOptions.
int demoCommand(const std::vector<std::string>& args) {
    tarvo::DemoOptions options;
    unsigned port = 3306;
    bool ifEmpty = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--if-empty") ifEmpty = true;
        else if (args[i] == "--fid" && hasValue) options.fid = std::stoi(args[++i]);
        else if (args[i] == "--year" && hasValue) options.godina = std::stoi(args[++i]);
        else if (args[i] == "--seed" && hasValue) options.seed = static_cast<std::uint32_t>(std::stoul(args[++i]));
        else if (args[i] == "--port" && hasValue) port = static_cast<unsigned>(std::stoul(args[++i]));
        else if (args[i] == "--partners" && hasValue) options.partners = std::stoi(args[++i]);
        else if (args[i] == "--lines" && hasValue) options.lines = std::stoll(args[++i]);
        else if (args[i] == "--accounts" && hasValue) options.accounts = std::stoi(args[++i]);
        else return usage();
    }
    const tarvo::db::ConnectionParams server = tarvo::admin::localServer(port);
    // A list names servers of an office's own; only the one local server is started when silent.
    if (!tarvo::admin::adminHostIsList()) {
        // Only the probe carries the root passwords; the catalogue below connects with the plain
        // local parameters. The message is printed only when ensureServer returns true.
        tarvo::db::ConnectionParams probe = server;
        probe.passwords = tarvo::rootPasswords();
        if (tarvo::server::ensureServer(probe, tarvo::server::defaultServerDir()))
            std::printf("server: pokrenut privatni server %s:%u, %s\n", probe.host.c_str(), port,
                        tarvo::server::defaultServerDir().c_str());
    }

    ConsolePrompt prompt;
    // The console prompt answers every question No, so no step of the setup waits for input.
    tarvo::TDM_firma catalogue(prompt, tarvo::admin::adminHost(), server);
    if (!catalogue.srediKonekciju()) return 1;
    // Failures are printed before the result is judged; a preparation that is not ok exits 1
    // before any company is created.
    const tarvo::CreationReport prepared = prepareServer(catalogue);
    printFailures(prepared);
    if (!prepared.ok()) return 1;

    // --if-empty counts the rows of the catalogue's firma table. With 3 companies it prints the
    // count and exits 0 without creating the demo company.
    if (ifEmpty) {
        const long long companies =
            catalogue.MyConnection1().scalar("select count(*) from " + catalogue.names().ex + ".firma").asInt();
        if (companies > 0) {
            std::printf("katalog već ima firmi (%lld): demo firma nije napravljena\n", companies);
            return 0;
        }
    }
    const tarvo::DemoCompanyReport demo = tarvo::createDemoCompany(catalogue, options);
    printFailures(demo.report);
    if (!demo.ok()) return 1;
    // Debit turnover is kept in cents and divided by 100 before formatting: 1234567 cents is
    // passed as 12345.67.
    std::printf("demo firma %d \"%s\", godina %d: %d partnera, %lld naloga, %lld stavki, promet %s KM (%s, %s)\n",
                options.fid, options.naziv.c_str(), options.godina, demo.partners, demo.books.vouchers,
                demo.books.lines,
                tarvo::formatFixed(2, 0, false, static_cast<double>(demo.books.debitCents) / 100).c_str(),
                demo.prDatabase.c_str(), demo.finDatabase.c_str());
    std::printf("izvodi banke: %d čekaju kontiranje; izvod za uvoz: %s\n", demo.bankStatements,
                demo.bankStatementFile.string().c_str());
    return 0;
}

}  // namespace

// The program name is dropped. takeHostOption runs before the command word is read, as in the
// usage line where --host comes ahead of the command.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        tarvo::admin::takeHostOption(args);
        if (args.empty()) return usage();
        // Help goes to stdout with exit 0, while a malformed command prints the usage to stderr
        // with exit 2.
        if (args[0] == "--help" || args[0] == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (args[0] == "--version") {
            std::printf("tarvo-admin %s\n", TARVO_VERSION);
            return 0;
        }
        // Each command gets the arguments that follow its name and returns the process exit code
        // itself.
        if (args[0] == "server") return serverCommand({args.begin() + 1, args.end()});
        if (args[0] == "demo") return demoCommand({args.begin() + 1, args.end()});
        if (args[0] == "report") return tarvo::admin::reportCommand({args.begin() + 1, args.end()});
        if (args[0] == "report-install") return tarvo::admin::reportInstallCommand({args.begin() + 1, args.end()});
        if (args[0] == "dnevnik-blagajne") return tarvo::admin::cashJournalCommand({args.begin() + 1, args.end()});
        if (args[0] == "bank") return tarvo::admin::bankCommand({args.begin() + 1, args.end()});
        if (args[0] == "archive") return tarvo::admin::archiveCommand({args.begin() + 1, args.end()});
        if (args[0] == "yearend") return tarvo::admin::yearEndCommand({args.begin() + 1, args.end()});
        if (args[0] == "company") return tarvo::admin::companyCommand({args.begin() + 1, args.end()});
        if (args[0] == "year") return tarvo::admin::yearCommand({args.begin() + 1, args.end()});
        if (args[0] == "ios") return tarvo::admin::openItemsCommand({args.begin() + 1, args.end()});
        if (args[0] == "kompenzacija") return tarvo::admin::compensationCommand({args.begin() + 1, args.end()});
        if (args[0] == "restore") return tarvo::admin::restoreCommand({args.begin() + 1, args.end()});
        if (args[0] == "assets") return tarvo::admin::assetsCommand({args.begin() + 1, args.end()});
        if (args[0] == "autopost") return tarvo::admin::autopostCommand({args.begin() + 1, args.end()});
        if (args[0] == "cluster") return tarvo::admin::clusterCommand({args.begin() + 1, args.end()});
        if (args[0] == "scheme-install") return tarvo::admin::schemeInstallCommand({args.begin() + 1, args.end()});
        if (args[0] == "import-fmk") return tarvo::admin::importFmkCommand({args.begin() + 1, args.end()});
        if (args[0] == "structure") return tarvo::admin::structureCommand({args.begin() + 1, args.end()});
        // An unknown command word exits 2 with the usage.
        return usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
