// The cash journal for a period without a display, through the same core as its window.
#include "tools/admin_cash.h"

#include <cstdio>

#include "data/catalogue/dm_firma.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "journal/field_values.h"
#include "journal/voucher_entry.h"
#include "openitems/cash/cash_desk.h"
#include "tools/admin_company_year.h"
#include "util/user_prompt.h"

namespace tarvo::admin {
namespace {

int usage() {
    std::fputs("upotreba:\n"
               "  tarvo-admin dnevnik-blagajne --company ID --year GGGG [--od M] [--do M] [--konto KONTO] [--port P]\n"
               "              [--ex KATALOG] -o FAJL.pdf\n",
               stderr);
    return 2;
}


struct CashJournalArgs {
    int company = -1;
    int year = -1;
    int od = 1;
    int doMjeseca = 12;
    std::string konto = "2050";
    unsigned port = 3306;
    std::string ex = "ex";
    std::string output;
};

bool parse(const std::vector<std::string>& args, CashJournalArgs& parsed) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return false;
        const std::string& arg = args[i];
        const std::string& value = args[++i];
        if (arg == "--company") parsed.company = std::stoi(value);
        else if (arg == "--year") parsed.year = std::stoi(value);
        else if (arg == "--od") parsed.od = std::stoi(value);
        else if (arg == "--do") parsed.doMjeseca = std::stoi(value);
        else if (arg == "--konto") parsed.konto = value;
        else if (arg == "--port") parsed.port = static_cast<unsigned>(std::stoul(value));
        else if (arg == "--ex") parsed.ex = value;
        else if (arg == "-o") parsed.output = value;
        else return false;
    }
    return parsed.company >= 0 && parsed.year > 0 && parsed.od >= 1 && parsed.od <= parsed.doMjeseca &&
           parsed.doMjeseca <= 12 && !parsed.output.empty();
}

}  // namespace

int cashJournalCommand(const std::vector<std::string>& args) {
    CashJournalArgs parsed;
    try {
        if (!parse(args, parsed)) return usage();
    } catch (const std::exception&) {
        return usage();
    }
    StderrPrompt prompt;
    const std::unique_ptr<CompanyYear> opened =
        openCompanyYear(prompt, parsed.ex, parsed.port, parsed.company, parsed.year);
    if (!opened) return 1;
    TDM_firma& catalogue = opened->catalogue;
    const TFirma& firma = opened->firma;
    TDataModule1& data = opened->data;

    const cash::CashTables tables = cash::cashTablesOf(booksNamesOf(data), catalogue.names().work);
    const long long cashType = parseWholeNumber(data.sgetParam("sifraNalogaBlagajne", "2")).value_or(2);
    cash::CashPeriodPrint journal(data.MyConnection2(), tables, parsed.year, cashType, prompt);
    journal.options.companyName = firma.naziv;
    journal.kontoBlagajne = parsed.konto;
    journal.odMjeseca = parsed.od;
    journal.doMjeseca = parsed.doMjeseca;
    if (!journal.AOLButton1Click() || !journal.ImageButton1Click(parsed.output, false)) return 1;
    std::printf("dnevnik blagajne %d-%d/%d: %zu stavki, %s\n", parsed.od, parsed.doMjeseca, parsed.year,
                journal.rows()->recordCount(), parsed.output.c_str());
    return 0;
}

}  // namespace tarvo::admin
