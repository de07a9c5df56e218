#pragma once
// Copying views and schemes into the other companies' books, through the one copy-to-all mechanism:
// each target's replacement is one transaction, so a target whose tables cannot take the copy keeps
// what it had.
#include <optional>
#include <string>
#include <vector>

#include "data/copy_to_all.h"

namespace tarvo {
class UserPrompt;
}

namespace tarvo::autopost {

struct FinanceDatabase {
    std::string database;
    std::string company;  // the company's name, or its id when the catalogue has none
    int godina = 0;
};

// Every finance database of the catalogue (`baza` with `vbid`=2) except `current`, by name.
std::vector<FinanceDatabase> otherFinanceDatabases(db::Connection& connection, const std::string& ex,
                                                   const std::string& current);

// "FIRMA:" + company + " GODINA:" + year + " BAZA:" + database.
std::string copyStatusText(const FinanceDatabase& target);

// The view with its id replaces the view of that id in each target.
CopyToAllResult copyViewToAll(db::Connection& connection, const std::string& finDatabase, long long viewId,
                              const std::vector<FinanceDatabase>& targets, const CopyToAllProgress& progress = {});
// The scheme and its lines are added to each target as a new scheme, switched off.
CopyToAllResult copySchemeAsNew(db::Connection& connection, const std::string& finDatabase, long long schemeId,
                                const std::vector<FinanceDatabase>& targets, const CopyToAllProgress& progress = {});
// The scheme of the same id and its lines are replaced in each target.
CopyToAllResult copySchemeReplacing(db::Connection& connection, const std::string& finDatabase, long long schemeId,
                                    const std::vector<FinanceDatabase>& targets, const CopyToAllProgress& progress = {});

// "kopiraj detalje iz druge šeme": the lines of scheme `source` are added to scheme `target` of the same
// books. False after the message when no source is chosen, it is the target itself, or the insert fails.
bool kopirajDetaljeIzDrugeSeme(db::Connection& connection, const std::string& finDatabase, long long target,
                               std::optional<long long> source, UserPrompt& prompt);

}  // namespace tarvo::autopost
