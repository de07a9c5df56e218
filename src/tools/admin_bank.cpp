// Bank statements from the bank's files, without the program's windows.
#include "tools/admin_bank.h"

#include <cstdio>

#include "autopost/bank/statement_import.h"
#include "data/catalogue/dm_firma.h"
#include "data/catalogue/server_setup.h"
#include "tools/admin_company_year.h"
#include "util/user_prompt.h"

namespace tarvo::admin {
namespace {

// Nobody is there to answer: messages go to the terminal and every question is answered No.
class TerminalPrompt : public UserPrompt {
public:
    // Each message is printed to stdout on its own line.
    void message(const std::string& text) override { std::printf("%s\n", text.c_str()); }
    // The question is printed with "(Ne)" appended and always answered false.
    bool ask(const std::string& question) override {
        std::printf("%s (Ne)\n", question.c_str());
        return false;
    }
};

// Prints kBankUsage to stderr and returns exit code 2.
int usage() {
    std::fprintf(stderr, "upotreba:\n%s", kBankUsage);
    return 2;
}

}  // namespace

const char* const kBankUsage =
    "  tarvo-admin bank import DATOTEKA --company ID --account RAČUN [--bank BANKA] [--number BROJ]\n"
    "                   [--columns polje=kolona,...] [--suspense KONTO] [--port P]\n";

int bankCommand(const std::vector<std::string>& args) {
    // The subcommand must be "import", followed by the statement file.
    if (args.size() < 2 || args[0] != "import") return usage();
    bank::ImportTarget target;
    bank::CsvStatementOptions csv;
    unsigned port = 3306;
    const std::string file = args[1];
    // Options must come in pairs; an option left without a value gives the usage message.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return usage();
        const std::string& option = args[i];
        const std::string& value = args[++i];
        if (option == "--company") target.fid = std::stoi(value);
        else if (option == "--account") target.racun = value;
        else if (option == "--bank") target.banka = value;
        else if (option == "--number") csv.broj = value;
        else if (option == "--suspense") target.suspenseKonto = value;
        else if (option == "--port") port = static_cast<unsigned>(std::stoul(value));
        else if (option == "--columns") {
            // A bad --columns mapping prints the parser's own message and exits with 2, instead of
            // the general usage text.
            try {
                csv.mapping = bank::CsvMapping::parse(value);
            } catch (const bank::StatementFormatError& error) {
                std::fprintf(stderr, "%s\n", error.what());
                return 2;
            }
        } else return usage();
    }
    // A company id of zero or below, or an empty account, is a usage error.
    if (target.fid <= 0 || target.racun.empty()) return usage();

    TerminalPrompt prompt;
    db::ConnectionParams server;
    server.port = port;
    TDM_firma catalogue(prompt, adminHost(), server);
    if (!catalogue.srediKonekciju()) return 1;
    // The server is prepared before importing; each failure is printed, and any failure stops the
    // command.
    const CreationReport prepared = prepareServer(catalogue);
    for (const std::string& failure : prepared.failures) std::fprintf(stderr, "%s\n", failure.c_str());
    if (!prepared.ok()) return 1;
    target.ex = catalogue.names().ex;
    db::Connection& connection = catalogue.MyConnection1();
    // The company must exist in the catalogue's firma table before any file is read.
    if (connection.scalar("select count(*) from " + target.ex + ".firma where id=" + std::to_string(target.fid)).asInt() == 0) {
        std::fprintf(stderr, "Firma %d ne postoji u katalogu.\n", target.fid);
        return 1;
    }
    // A successful import prints its report and exits with 0.
    try {
        const bank::ImportReport report = bank::importStatementFile(connection, target, file, csv);
        std::printf("%s\n", report.message().c_str());
        return 0;
    } catch (const bank::StatementFormatError& error) {
        std::fprintf(stderr, "%s\n", error.what());
    } catch (const bank::StatementImportError& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    // Either import exception ends here: after its own message, the command adds that nothing was
    // imported and exits with 1.
    std::fprintf(stderr, "Ništa nije uvezeno.\n");
    return 1;
}

}  // namespace tarvo::admin
