/*
 * Creates a demo company year and fills it. After registering the year and resolving its sales and
 * finance databases, it stops if either already holds partners or vouchers. Otherwise it writes
 * partners, company parameters, expense accounts, a year of journal vouchers and fixed assets, all
 * committed together. Bank statements and the sibling programs' documents follow after that
 * commit, each in its own try, so their failures land in the report without touching the books.
 * The journal generator gives the same vouchers for the same plan and partners, which lets
 * vouchersForLines size a year by dry runs; generateLargeBooks reuses that generator for
 * benchmark-sized books.
 */
#include "lifecycle/demo/demo_books.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/identifiers.h"
#include "data/catalogue/server_setup.h"
#include "data/db/bulk_loader.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/params/parameter_table.h"
#include "lifecycle/demo/demo_assets.h"
#include "lifecycle/demo/demo_bank.h"
#include "lifecycle/demo/demo_documents.h"
#include "lifecycle/demo/demo_journal.h"
#include "lifecycle/demo/demo_partners.h"
#include "util/paths.h"

namespace tarvo {

namespace {

// Matches the demo company's default partner count, so benchmark books refer to the same partner
// ids.
constexpr int kLargeBooksPartners = 40;
// Role numbers passed to izBaza to find the sales and the finance database of the company year.
constexpr int kRoleProdaja = 1;
constexpr int kRoleFinansije = 2;

void writePartners(db::Connection& connection, const std::vector<demo::DemoPartner>& partners) {
    // The column order here must follow the value order in add() below, because the loader's rows
    // are positional.
    db::BulkLoader loader(connection, "partner",
                          {"id", "naziv", "pttbroj", "mjesto", "ulica", "telefon", "fax", "email", "porbroj",
                           "identbroj", "popust", "rokpldana", "oblast", "drzava", "racun", "id2", "dob_kuf"});
    for (const demo::DemoPartner& p : partners) {
        // Fax and discount are fixed, the country is always BiH, and every partner is marked as
        // inside the VAT system.
        loader.add({std::to_string(p.id), p.naziv, p.pttbroj, p.mjesto, p.ulica, p.telefon, "", p.email, p.porbroj,
                    p.identbroj, "0", std::to_string(p.rokpldana), p.oblast, "BiH", p.racun, p.id2, "u PDV"});
    }
    loader.flush();
}

void writeExpenseAccounts(db::Connection& connection, int count) {
    db::BulkLoader loader(connection, "konto", {"id", "naziv"});
    // The codes come from the journal's own expenseAccountCode, so the accounts the cash desk
    // posts to exist in the chart.
    for (int i = 0; i < count; ++i) loader.add({demo::expenseAccountCode(i), demo::expenseAccountName(i)});
    loader.flush();
}

std::vector<std::pair<std::string, std::string>> companyDetails(const DemoOptions& options) {
    // The e-mail domain is built from the first word of the company name; when the slug comes out
    // empty, "demo" is used instead.
    const std::string slug = demo::asciiSlug(options.naziv.substr(0, options.naziv.find(' ')));
    const std::string domain = (slug.empty() ? std::string("demo") : slug) + ".ba";
    return {
        {"godinaRada", std::to_string(options.godina)},
        // The month of invoices and payroll is posted when the main window opens.
        {"automatskiKontiraj", "da"},
        {"imeFirme", options.naziv},
        {"ulica", "Zmaja od Bosne 12"},
        {"ostatakAdrese", "71000 Sarajevo"},
        {"opcina", "73"},
        {"JIB_JMB", "4200123450008"},
        {"porBroj", "200123450008"},
        {"telefonFirme", "033/555-120"},
        {"emailFirme", "info@" + domain},
        {"vrstaDjelatnosti", "Nespecijalizovana trgovina na veliko"},
        {"vrstaDjelatnosti_novaSifra", "46.90"},
        {"vrstaDjelatnosti_staraSifra", "51.90"},
        {"preteznaDjelatnost", "46.90"},
        {"nazivBanka1", "Prva komercijalna banka d.d. Sarajevo"},
        {"racunBanka1", "1610000012345678"},
        {"nazivBanka2", "Bosanska štedna banka d.d. Tuzla"},
        {"racunBanka2", "1990000087654321"},
        {"racunovodja_ime", "Amra Hodžić"},
        {"racunovodja_brDozvole", "1234/15"},
        {"racunovodja_brTelefona", "061/234-567"},
        {"racunovodja_adresa", "Titova 5, 71000 Sarajevo"},
        {"racunovodja_JMB", "1203985175012"},
        {"racunovodja_email", "racunovodja@" + domain},
        {"firma_kanton", "Kanton Sarajevo"},
        {"firma_vecinskiVlasnik", "Edin Kovačević"},
        {"firma_procenatVV", "100,00"},
        {"firma_direktor", "Edin Kovačević"},
        {"firma_kantUredPU", "Kantonalni porezni ured Sarajevo"},
        {"firma_ispostavaPU", "Porezna ispostava Centar"},
        {"firma_brPoslJed", "1"},
        {"firma_uPDVsistemu", "da"},
    };
}

// Writes through the sales database's local parameter table. A rejected key throws DbError before
// the transaction is committed, and createDemoCompany reports it as a failure.
void writeCompanyDetails(db::Connection& connection, const std::string& prDatabase, const DemoOptions& options) {
    ParameterTable parameters = localParameters(connection, prDatabase);
    for (const auto& [key, value] : companyDetails(options)) {
        if (!parameters.setParam(key, value)) throw db::DbError("Parametar " + key + " nije upisan");
    }
}

bool hasRows(db::Connection& connection, const std::string& table) {
    // The table name is joined into the SQL as given, so the caller must pass a qualified name
    // built from catalogue names.
    return !connection.query("select 1 from " + table + " limit 1").empty();
}

// Counts lines by running the whole year into a sink that never stops it; nothing is written.
long long journalLines(const demo::JournalPlan& plan, const std::vector<demo::DemoPartner>& partners) {
    long long lines = 0;
    demo::generateDemoJournal(plan, partners, [&](const demo::DemoVoucher& voucher) {
        lines += static_cast<long long>(voucher.lines.size());
        return true;
    });
    return lines;
}

// The size of a year that holds at least `lines` lines: estimated from a small year, then grown until a
// dry run of the whole year reaches it, so that the books end close to 31 December.
long long vouchersForLines(demo::JournalPlan plan, const std::vector<demo::DemoPartner>& partners,
                           long long lines) {
    // Starts from a sample of 1000 vouchers to learn how many lines a voucher holds on average.
    plan.vouchers = 1000;
    long long reached = journalLines(plan, partners);
    for (;;) {
        // Scales the voucher count by wanted over reached, with 2 % extra, and grows it by at
        // least one so the loop always advances. Example: if 1000 vouchers gave 5000 lines and
        // 20000 are wanted, the next try is 1000 × 20000 × 102 / 500000 = 4080.
        plan.vouchers = std::max(plan.vouchers + 1, plan.vouchers * lines * 102 / (reached * 100));
        reached = journalLines(plan, partners);
        if (reached >= lines) return plan.vouchers;
    }
}

}  // namespace

DemoCompanyReport createDemoCompany(TDM_firma& catalogue, const DemoOptions& options) {
    DemoCompanyReport result;
    result.report = registerCompanyYear(catalogue, options.fid, options.naziv, options.godina, "PRED");
    // A failed registration already carries its failures, and no database is touched.
    if (!result.report.ok()) return result;
    result.prDatabase = catalogue.izBaza(options.fid, kRoleProdaja, options.godina);
    result.finDatabase = catalogue.izBaza(options.fid, kRoleFinansije, options.godina);
    if (result.prDatabase.empty() || result.finDatabase.empty()) {
        result.report.failures.push_back("Baze demo firme nisu registrovane");
        return result;
    }
    try {
        db::Connection connection(catalogue.connectionParams());
        // If either table holds rows, the year is in use, so the function returns here before
        // writing anything.
        if (hasRows(connection, result.prDatabase + ".partner") ||
            hasRows(connection, result.finDatabase + ".nalog")) {
            result.report.failures.push_back("Firma " + std::to_string(options.fid) +
                                             " već ima partnere ili naloge u " + std::to_string(options.godina) +
                                             ". godini: demo podaci nisu upisani.");
            return result;
        }
        // Partners come from a generator of their own; the journal seeds its own generator from
        // plan.seed, so the partner list does not depend on the size of the books.
        demo::DemoRandom random(options.seed);
        const std::vector<demo::DemoPartner> partners = demo::demoPartners(random, options.partners);

        // Partners, parameters, chart accounts, vouchers and assets are all committed at the
        // single commit below; a throw before it skips that commit.
        db::Transaction transaction(connection);
        connection.selectDatabase(result.prDatabase);
        writePartners(connection, partners);
        writeCompanyDetails(connection, result.prDatabase, options);
        connection.selectDatabase(result.finDatabase);
        demo::BooksWriter writer(connection);
        writeExpenseAccounts(connection, options.accounts);
        demo::JournalPlan plan{options.godina, options.seed, options.vouchers, options.accounts};
        // A line target can only raise the voucher count, never lower it below options.vouchers.
        if (options.lines > 0)
            plan.vouchers = std::max(plan.vouchers, vouchersForLines(plan, partners, options.lines));
        demo::generateDemoJournal(plan, partners,
                                  [&](const demo::DemoVoucher& voucher) {
                                      writer.add(voucher);
                                      return true;
                                  });
        writer.finish();
        // The assets go into the finance database, which is still the selected one.
        demo::writeDemoAssets(connection, options.godina);
        transaction.commit();
        result.partners = static_cast<int>(partners.size());
        result.books = writer.totals();
        // Statements and documents are written after the commit, so a failure here is reported
        // while the books stay written.
        try {
            const demo::DemoBankStatements statements =
                demo::createDemoBankStatements(connection, catalogue.names().ex, options.fid, options.godina, partners,
                                               options.seed, familySubfolder("izvodi"));
            result.bankStatements = statements.waiting;
            result.bankStatementFile = statements.camtFile;
        } catch (const std::runtime_error& error) {
            result.report.failures.push_back(std::string("Izvodi banke demo firme nisu upisani: ") + error.what());
        }
        try {
            // The payroll program's database is looked up by its role, and createDemoDocuments
            // checks the name it gets.
            const std::string op = catalogue.izBaza(options.fid, static_cast<int>(DbRole::Op), options.godina);
            const demo::DemoDocuments documents =
                demo::createDemoDocuments(connection, result.prDatabase, op, options.godina, partners, options.seed);
            result.outgoingInvoices = documents.outgoing;
            result.incomingInvoices = documents.incoming;
            result.payrolls = documents.payrolls;
        } catch (const std::exception& error) {
            result.report.failures.push_back(std::string("Dokumenti za automatsko kontiranje nisu upisani: ") +
                                             error.what());
        }
    } catch (const db::DbError& error) {
        // Database failures are reported with the server's message. An invalid_argument, which the
        // journal throws when the partners hold no customer or no goods supplier, is reported with
        // its own text.
        result.report.failures.push_back("Demo podaci nisu upisani: " + error.serverMessage());
    } catch (const std::invalid_argument& error) {
        result.report.failures.push_back(error.what());
    }
    return result;
}

BooksTotals generateLargeBooks(db::Connection& connection, const std::string& finDatabase, std::size_t lines,
                               std::uint32_t seed, int godina) {
    requireDatabaseName(finDatabase);
    // Zero lines asks for nothing, so no transaction is opened and empty totals come back.
    if (lines == 0) return {};
    demo::DemoRandom random(seed);
    const std::vector<demo::DemoPartner> partners = demo::demoPartners(random, kLargeBooksPartners);
    const long long wanted = static_cast<long long>(lines);
    // The plan is sized by dry runs first; the real run below stops on the line count, so the
    // estimate only has to be large enough.
    const demo::JournalPlan plan{godina, seed, vouchersForLines({godina, seed, 0}, partners, wanted)};

    db::DatabaseScope scope(connection);
    connection.selectDatabase(finDatabase);
    db::Transaction transaction(connection);
    demo::BooksWriter writer(connection);
    demo::generateDemoJournal(plan, partners, [&](const demo::DemoVoucher& voucher) {
        writer.add(voucher);
        // The check runs after add, so the voucher that crosses the target is written whole, and
        // the total can pass `lines` by up to that voucher's lines.
        return writer.totals().lines < wanted;
    });
    writer.finish();
    transaction.commit();
    return writer.totals();
}

}  // namespace tarvo
