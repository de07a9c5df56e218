#pragma once
// The drop-down lists of the scheme-line editor, from the columns of the scheme's view.
#include <string>
#include <vector>

namespace tarvo {
class TFirma;
namespace db {
class Connection;
struct Column;
}  // namespace db
}  // namespace tarvo

namespace tarvo::autopost {

struct RuleChoices {
    std::vector<std::string> amount;       // debit and credit
    std::vector<std::string> date;
    std::vector<std::string> document;
    std::vector<std::string> description;
    std::vector<std::string> account;
    std::vector<std::string> partner;
};

// The lists for these columns; with none, only their fixed entries.
RuleChoices ruleChoicesFor(const std::vector<db::Column>& columns);

// The columns of the view, learnt without running it ("limit 0"); a view that fails gives the fixed entries.
RuleChoices ruleChoices(db::Connection& connection, const TFirma& firma, const std::string& upit);

}  // namespace tarvo::autopost
