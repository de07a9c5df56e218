#include "tools/admin_company_year.h"

#include <cstdio>
#include <stdexcept>

#include "data/catalogue/identifiers.h"

namespace tarvo::admin {

void StderrPrompt::message(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

namespace {

// A function-local static, so the default is built on first use and every caller shares the same
// object.
HostArgument& hostSetting() {
    static HostArgument host = HostArgument::parse("127.0.0.1");
    return host;
}

}  // namespace

// Only the first `--host` is taken. Its value must be present, non-empty and must not start with
// "--". Both entries are erased, so the later parsers never see them:
// {"open","--host","a,b:3307","--year","1"} becomes {"open","--year","1"}.
void takeHostOption(std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--host") continue;
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].starts_with("--"))
            throw std::invalid_argument("--host traži listu servera, npr. --host \"cvor-a,cvor-b:3307\"");
        hostSetting() = HostArgument::parse(args[i + 1]);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return;
    }
}

const HostArgument& adminHost() { return hostSetting(); }

// A comma in the server text means more than one server was named.
bool adminHostIsList() { return adminHost().server().find(',') != std::string::npos; }

db::ConnectionParams localServer(unsigned port) {
    db::ConnectionParams server;
    server.host = "127.0.0.1";
    server.port = port;
    return server;
}

namespace {

// Sets only the catalogue database name and leaves the other names at their defaults;
// requireDatabaseName checks it first.
CatalogueNames catalogueNamed(const std::string& ex) {
    CatalogueNames names;
    names.ex = requireDatabaseName(ex);
    return names;
}

}  // namespace

CompanyYear::CompanyYear(UserPrompt& prompt, const std::string& ex, unsigned port)
    : catalogue(prompt, adminHost(), localServer(port), catalogueNamed(ex)), data(prompt) {}

std::unique_ptr<CompanyYear> openCompanyYear(UserPrompt& prompt, const std::string& ex, unsigned port, int company,
                                             int year) {
    auto opened = std::make_unique<CompanyYear>(prompt, ex, port);
    if (!opened->catalogue.srediKonekciju()) return nullptr;
    const db::ResultSet found = opened->catalogue.MyConnection1().query(
        "select naziv from " + opened->catalogue.names().ex + ".firma where id=" + std::to_string(company));
    if (company < 0 || found.empty()) {
        std::fprintf(stderr, "Nepoznata firma: %d\n", company);
        return nullptr;
    }
    opened->firma = TFirma(company, found.at(0, 0).asString(), year);
    opened->catalogue.GetBazeFirme(opened->firma);
    // An empty name for either database means the company has no such year.
    if (opened->firma.db_pr.empty() || opened->firma.db_fin.empty()) {
        std::fprintf(stderr, "Firma %d nema godinu %d\n", company, year);
        return nullptr;
    }
    // The data module takes the catalogue's server and the company's database names before it
    // connects.
    opened->data.setServer(opened->catalogue.connectionParams());
    opened->data.copyFrom(opened->firma);
    if (!opened->data.srediKonekciju()) return nullptr;
    return opened;
}

}  // namespace tarvo::admin
