/*
 * Copies one parameter row from a source company database into the `parametar` table of every
 * other database listed in `names.ex`.baza with vbid=1. It checks the source name and that the key
 * exists there. It then lists the targets, shows the count and asks the user before anything is
 * written. The writing itself is handed to copyToAll through a CopyToAllJob, whose callbacks build
 * the statement, log line and status line for each target. The outcome is shown to the user and
 * returned.
 */
#include "data/params/copy_parameter.h"

#include "data/catalogue/identifiers.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/params/parameter_keys.h"
#include "util/user_prompt.h"

namespace tarvo {

std::optional<CopyToAllResult> copyParameterToAllCompanies(db::Connection& connection, const CatalogueNames& names,
                                                           UserPrompt& prompt, const std::string& key,
                                                           const std::string& sourceDatabase,
                                                           const CopyToAllProgress& progress) {
    // The name is pasted into SQL below, so it is checked before any query is built; nullopt here
    // and on every early exit means nothing was written.
    if (!isValidDatabaseName(sourceDatabase)) {
        prompt.message("Neispravan naziv baze podataka: \"" + sourceDatabase + "\"");
        return std::nullopt;
    }
    const std::string source = sourceDatabase + ".parametar";
    // The key goes through storedParameterKey, so the row looked up and copied is the one held
    // under the name that fits the key column.
    const std::string condition = " where id=" + sqlQuoted(storedParameterKey(key));
    bool present = false;
    try {
        present = !connection.query("select 1 from " + source + condition).empty();
    } catch (const db::DbError&) {
        // A source database or table that does not exist holds no row either.
    }
    if (!present) {
        prompt.message("Parametar \"" + key + "\" ne postoji u bazi " + sourceDatabase + ". Kopiranje nije pokrenuto.");
        return std::nullopt;
    }

    // The source itself is excluded, and ordering by id fixes the order in which targets are
    // copied and numbered in status lines.
    const std::string targetsSql = "select naziv from " + requireDatabaseName(names.ex) +
                                   ".baza where vbid=1 and naziv<>" + sqlQuoted(sourceDatabase) + " order by id";
    if (progress.log) progress.log("Izvršavam upit: " + targetsSql);
    CopyToAllJob job;
    const db::ResultSet targets = connection.query(targetsSql);
    for (const db::Row& row : targets.rows()) job.targets.push_back(row[0].asString());
    const std::string count = std::to_string(job.targets.size());
    if (progress.status) progress.status("BROJAČ BAZA: 0/" + count);
    if (!prompt.ask("Promjene obuhvataju " + count + " baza. Nastaviti?")) return std::nullopt;

    // Captures by reference; source and condition outlive copyToAll below. Each target gets one
    // statement, and replace into overwrites a row with the same id.
    job.statementsFor = [&](const std::string& target) {
        return std::vector<CopyStatement>{{"replace into " + requireDatabaseName(target) +
                                               ".parametar(id,value) select id,value from " + source + condition,
                                           true}};
    };
    job.logLine = [](const std::string& target) { return "Dodajem odabrani parametar u bazu \"" + target + "\""; };
    job.statusLine = [](std::size_t i, std::size_t n) {
        return "DODAVANJE PARAMETRA...BAZA: " + std::to_string(i) + "/" + std::to_string(n);
    };
    CopyToAllResult result = copyToAll(connection, job, progress);

    std::string done = "Kopiranje završeno!";
    // The failure lines from the result are appended, so the closing message lists what was not
    // copied.
    if (result.failures() > 0) {
        done += "\n\nNije uspjelo (" + std::to_string(result.failures()) + "):";
        for (const std::string& line : result.failureLines()) done += "\n" + line;
    }
    prompt.message(done);
    return result;
}

}  // namespace tarvo
