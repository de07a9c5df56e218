#pragma once

// "kopiraj izvještaj u sve ostale firme": one report definition with its items replaces the report of the same
// number in every other company's pr database of the catalogue, through the one copy-to-all mechanism.
// Every target is checked first (its tables can take the columns), targets on another server are left out,
// and each target is replaced in one transaction, so a target that fails keeps what it had.

#include <optional>
#include <string>
#include <vector>

#include "data/copy_to_all.h"

namespace tarvo {

class UserPrompt;
namespace db {
class Connection;
}

namespace reports {

struct ReportCopySource {
  std::string ex;        // the catalogue database
  std::string database;  // the company's pr database (db_pr)
  std::string host;      // where it is catalogued
  int reportId = 0;
};

struct ReportCopyOutcome {
  CopyToAllResult copied;                 // the targets that passed the check
  std::vector<CopyTargetResult> skipped;  // failed the check or catalogued on another server: untouched
};

// Logs "Izvršavam upit: ", asks "Promjene obuhvataju N baza. Nastaviti?", copies and shows the summary.
// Nothing when there was nothing to do, the user said no, or the source could not be read (after a message).
std::optional<ReportCopyOutcome> kopirajIzvjestajUSveFirme(db::Connection& connection, const ReportCopySource& source,
                                                           UserPrompt& prompt, const CopyToAllProgress& progress = {});

}  // namespace reports
}  // namespace tarvo
