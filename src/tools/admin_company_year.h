#pragma once
// What the headless commands share: where their messages go and how they open a company year.
#include <memory>
#include <string>
#include <vector>

#include "data/catalogue/dm_firma.h"
#include "data/catalogue/firma.h"
#include "data/catalogue/host_argument.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "util/user_prompt.h"

namespace tarvo::admin {

// Messages go to the error output, where a script sees them; nobody is there to answer, so every answer is No.
class StderrPrompt : public UserPrompt {
public:
    void message(const std::string& text) override;
    bool ask(const std::string&) override { return false; }
};

// Takes `--host LIST` out of a command line, wherever it stands: the servers every command then talks to,
// tried in order ("node-a,node-b:3307"; `--port` is the port of those named without one). Without it the
// commands talk to 127.0.0.1. Throws std::invalid_argument when the list is missing or malformed.
void takeHostOption(std::vector<std::string>& args);
// The server argument of the headless commands, as the program's own first argument.
const HostArgument& adminHost();
bool adminHostIsList();

// The server a headless command talks to: `port` on the host of adminHost().
db::ConnectionParams localServer(unsigned port);

// A company year opened as the program's start-up opens it: the catalogue, the company's databases and
// its data module on them.
struct CompanyYear {
    CompanyYear(UserPrompt& prompt, const std::string& ex, unsigned port);
    TDM_firma catalogue;
    TFirma firma;
    TDataModule1 data;
};

// Null, with the reason on the error output, when the catalogue does not answer or the company or its
// year is unknown.
std::unique_ptr<CompanyYear> openCompanyYear(UserPrompt& prompt, const std::string& ex, unsigned port, int company,
                                             int year);

}  // namespace tarvo::admin
