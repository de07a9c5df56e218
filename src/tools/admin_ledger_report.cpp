/*
 * Parses the ledger-report options into LedgerArgs and then completes them into the criteria that
 * the report query uses. parseLedgerOption handles one argument per call for an outer command
 * loop, moving the index past any value. ledgerCriteria runs after all options are read; it fills
 * the period defaults, moves the account, and applies the per-report check boxes.
 */
#include "tools/admin_ledger_report.h"

#include <stdexcept>

namespace tarvo::admin {

namespace {

Date dateArgument(const std::string& text) {
  // "yyyy-mm-dd" as scripts write it, or the local "dd.mm.yyyy".
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    // Rearranges "yyyy-mm-dd" into "dd.mm.yyyy" so one parser reads both forms. A ten-character
    // text with dashes that fails this way does not get a second try.
    if (const auto date = parseDate(text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4))) return *date;
  } else if (const auto date = parseDate(text)) {
    return *date;
  }
  throw std::invalid_argument("Neispravan datum: " + text);
}

}  // namespace

// Flags set the criteria directly. Any option outside the value list returns false and leaves `i`
// unchanged. A value option with nothing after it throws.
bool parseLedgerOption(const std::vector<std::string>& args, std::size_t& i, LedgerArgs& parsed) {
  const std::string& arg = args[i];
  LedgerCriteria& c = parsed.criteria;
  if (arg == "--analytic" || arg == "--synthetic") {
    parsed.listedAccount = true;
    // Both flags mark the account as listed; only --synthetic sets sinteticki.
    c.sinteticki = arg == "--synthetic";
  } else if (arg == "--class-subtotals") {
    c.subtotalKlasa = true;
  } else if (arg == "--summary") {
    c.zbirnaKartica = true;
  } else if (arg == "--new-page") {
    c.novaStranica = true;
  } else if (arg != "--from" && arg != "--to" && arg != "--account" && arg != "--partner" && arg != "--type" &&
             arg != "--ordering") {
    return false;
  } else if (i + 1 >= args.size()) {
    throw std::invalid_argument("Nedostaje vrijednost za " + arg);
  } else {
    const std::string& value = args[++i];
    if (arg == "--from") parsed.from = dateArgument(value);
    else if (arg == "--to") parsed.to = dateArgument(value);
    else if (arg == "--account") c.uslov = value;
    else if (arg == "--partner") c.partner = std::stoll(value);
    else if (arg == "--type") c.vrstaNaloga = std::stoll(value);
    else {
      // Accepts only 1 to 4, which is then cast straight to CardOrdering.
      const int ordering = std::stoi(value);
      if (ordering < 1 || ordering > 4) throw std::invalid_argument("Poredak je broj od 1 do 4");
      c.ordering = static_cast<CardOrdering>(ordering);
    }
  }
  return true;
}

LedgerCriteria ledgerCriteria(const LedgerArgs& parsed, const std::string& number, int year) {
  LedgerCriteria c = parsed.criteria;
  const std::chrono::year y{year};
  // Without --from and --to the period runs from 1 January to 31 December of the business year.
  c.od = parsed.from.value_or(Date{y, std::chrono::January, std::chrono::day{1}});
  c.doDatuma = parsed.to.value_or(Date{y, std::chrono::December, std::chrono::day{31}});
  // With --analytic or --synthetic, the --account text moves from the condition into the account
  // field.
  if (parsed.listedAccount && !c.uslov.empty()) {
    c.konto = c.uslov;
    c.uslov.clear();
    c.zbirnaKartica = false;  // the dialog unticks the summary card when an account is chosen
  }
  // These two numbers force their boxes whatever the options said. 1137 turns the summary card
  // back on even after the account step above cleared it.
  if (number == "1137") c.zbirnaKartica = true;
  if (number == "1138") c.subtotalKlasa = true;
  return c;
}

}  // namespace tarvo::admin
