/*
 * Copies one report definition and its items from a company's pr database into every other
 * database listed in the catalogue's baza table, replacing any report of the same number there.
 * The source columns are read once. Each candidate target is then screened by host and by a
 * probing query, and only the targets that pass are handed to copyToAll as a CopyToAllJob, whose
 * statementsFor callback yields four statements per target. Skipped targets and copy failures are
 * merged into one summary shown through the prompt.
 */
#include "reporting/definitions/report_copy.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "reporting/definitions/column_lists.h"
#include "util/strings.h"
#include "util/user_prompt.h"
#include "util/utf8.h"

namespace tarvo::reports {

namespace {

void say(const CopyToAllProgress& progress, const std::string& text) {
  if (progress.log) progress.log(text);
}

std::string quotedName(const std::string& database) { return "\"" + database + "\""; }

bool sameHost(const std::string& a, const std::string& b) {
  const auto normal = [](const std::string& host) {
    const std::string name = utf8Lower(trimmed(host));
    return name.empty() || name == "127.0.0.1" ? std::string("localhost") : name;
  };
  return normal(a) == normal(b);
}

// "select <columns> from D.table limit 0": the target's table exists and has every column of the source.
std::optional<std::string> checkTarget(db::Connection& connection, const std::string& target,
                                       const std::string& izvjestajColumns, const std::string& defizColumns) {
  if (!isValidDatabaseName(target)) return "Neispravan naziv baze podataka";
  try {
    // With limit 0 no rows are fetched, so these queries fail only when the table or one of the
    // listed columns is missing; the server's message then becomes the skip reason.
    connection.query("select " + izvjestajColumns + " from `" + target + "`.izvjestaj limit 0");
    connection.query("select " + defizColumns + " from `" + target + "`.defiz limit 0");
  } catch (const db::DbError& error) {
    return error.serverMessage();
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReportCopyOutcome> kopirajIzvjestajUSveFirme(db::Connection& connection, const ReportCopySource& source,
                                                           UserPrompt& prompt, const CopyToAllProgress& progress) {
  // Both names are checked up front because they are pasted into SQL below, and source.ex goes in
  // without backquotes.
  if (!isValidDatabaseName(source.database) || !isValidDatabaseName(source.ex)) {
    prompt.message("Neispravan naziv baze podataka: \"" + source.database + "\"");
    return std::nullopt;
  }
  const std::string number = std::to_string(source.reportId);
  std::vector<std::string> defizNames;
  std::string izvjestajColumns;
  try {
    izvjestajColumns = columnList(tableColumns(connection, source.database, "izvjestaj"));
    defizNames = tableColumns(connection, source.database, "defiz");
    // Without the report in the source, each target's report would be deleted and nothing inserted
    // in its place, so the run stops here.
    if (connection.query("select id from `" + source.database + "`.izvjestaj where id=" + number).empty()) {
      prompt.message("Izvještaj " + number + " ne postoji u bazi " + source.database + ". Kopiranje nije pokrenuto.");
      return std::nullopt;
    }
  } catch (const db::DbError& error) {
    prompt.message("Ne mogu pročitati definiciju izvještaja: " + error.serverMessage());
    return std::nullopt;
  }

  const std::string targetsSql = "select * from " + source.ex + ".baza where vbid=1 and naziv<>" +
                                 quotedName(source.database) + " order by id";
  say(progress, "Izvršavam upit: " + targetsSql);
  db::ResultSet rows;
  try {
    rows = connection.query(targetsSql);
  } catch (const db::DbError& error) {
    prompt.message(error.serverMessage());
    return std::nullopt;
  }
  if (rows.empty()) {
    prompt.message("Nema drugih baza!");
    return std::nullopt;
  }
  // The count in the question covers every candidate row, including targets the loop below may
  // skip.
  if (!prompt.ask("Promjene obuhvataju " + std::to_string(rows.size()) + " baza. Nastaviti?")) return std::nullopt;

  const std::string defizColumns = columnList(defizNames);
  ReportCopyOutcome outcome;
  CopyToAllJob job;
  const std::size_t nameColumn = rows.requireColumn("naziv");
  // A baza table without a host column gives every target an empty host, which counts as
  // localhost.
  const auto hostColumn = rows.columnIndex("host");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string target = rows.at(r, nameColumn).asString();
    const std::string host = hostColumn ? rows.at(r, *hostColumn).asString() : std::string();
    if (!sameHost(host, source.host)) {
      const std::string reason = "baza je na drugom serveru (" + host + "), preskačem je";
      say(progress, "Baza " + quotedName(target) + ": " + reason);
      outcome.skipped.push_back({target, false, reason});
      continue;
    }
    if (auto problem = checkTarget(connection, target, izvjestajColumns, defizColumns)) {
      say(progress, "Baza " + quotedName(target) + " ne može primiti izvještaj, preskačem je: " + *problem);
      outcome.skipped.push_back({target, false, *problem});
      continue;
    }
    job.targets.push_back(target);
  }

  const std::string src = "`" + source.database + "`";
  // The callback captures locals by reference; it is only used inside copyToAll below, while they
  // are still alive.
  job.statementsFor = [&](const std::string& target) {
    const std::string d = "`" + requireDatabaseName(target) + "`";
    // For each target: delete the report row and the items with this number, copy the row, then
    // copy the items with id set to null so the target numbers them itself.
    return std::vector<CopyStatement>{
        {"delete from " + d + ".izvjestaj where id=" + number},
        {"delete from " + d + ".defiz where iid=" + number},
        {"insert into " + d + ".izvjestaj(" + izvjestajColumns + ") select " + izvjestajColumns + " from " + src +
             ".izvjestaj where id=" + number,
         true},
        {"insert into " + d + ".defiz(" + defizColumns + ") select " + columnList(defizNames, "id", "null") + " from " + src +
         ".defiz where iid=" + number},
    };
  };
  job.logLine = [](const std::string& target) {
    return "Brišem odabrani izvještaj iz baze " + quotedName(target) + "\nDodajem odabrani izvještaj u bazu " +
           quotedName(target) + "\nDodajem stavke definicije odabranog izvještaja u bazu " + quotedName(target);
  };
  job.statusLine = [](std::size_t i, std::size_t n) {
    return "KOPIRANJE IZVJEŠTAJA...BAZA: " + std::to_string(i) + "/" + std::to_string(n);
  };
  outcome.copied = copyToAll(connection, job, progress);

  std::string done = "Kopiranje završeno!";
  // Skipped targets are counted as not copied alongside copyToAll's failures, so the summary lists
  // both.
  const std::size_t failed = outcome.copied.failures() + outcome.skipped.size();
  if (failed > 0) {
    done += "\n\nNije kopirano (" + std::to_string(failed) + "):";
    for (const CopyTargetResult& target : outcome.skipped) done += "\n" + target.target + ": " + target.error;
    for (const std::string& line : outcome.copied.failureLines()) done += "\n" + line;
  }
  prompt.message(done);
  return outcome;
}

}  // namespace tarvo::reports
