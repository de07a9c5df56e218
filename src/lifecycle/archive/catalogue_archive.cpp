/*
 * Implements the catalogue archive method. novaArhiva reads the local databases that are not in
 * archive status from ex.baza and groups them by company and year. For each group it decides
 * whether an archive is needed, copies each role into the archive databases through
 * prepareRoleArchive, writes them into a new numbered file with writeArchiveScript, and registers
 * that file in ex.katalogarhiva. The catalogue row and the file are tied together by one
 * transaction and by a temporary file that is published only once complete. Afterwards the surplus
 * safety archives, or the replaced permanent one, lose both file and row. Errors are collected per
 * group, so one failed group does not stop the rest.
 */
#include "lifecycle/archive/catalogue_archive.h"

#include <array>
#include <fstream>

#include "data/catalogue/dm_firma.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/params/parameter_table.h"
#include "lifecycle/archive/archive_copy.h"
#include "lifecycle/archive/archive_file.h"
#include "util/dates.h"
#include "util/numbers.h"
#include "util/paths.h"
#include "util/sqltext.h"
#include "util/strings.h"

namespace tarvo {
namespace {

// The order in which roles are copied. Every role is visited even when the group has no database
// for it, so each archive gets one entry per role.
constexpr std::array kRoles{DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op};

// One company year's databases, filled from consecutive rows of the ordered query. database(role)
// indexes the slots by the role's numeric value minus one, matching vbid 1 to 4.
struct Group {
    int fid = 0;
    int godina = 0;
    std::string naziv;
    std::array<std::string, 4> databases;  // by vbid - 1

    const std::string& database(DbRole role) const { return databases[static_cast<size_t>(role) - 1]; }
    // Returns all four slots, the empty ones included, in vbid order.
    std::vector<std::string> all() const { return {databases.begin(), databases.end()}; }
};

// The newest catalogued archive of a group. For safety runs it may have any status; for permanent
// runs it is permanent only.
struct LatestArchive {
    int id = 0;
    std::string fajl;
    std::string datum;
};

std::string archiveDescription(const ArchiveRequest& request) {
    return request.company ? "arhiva odabrane firme" : "arhiva svih promijenjenih";
}

}  // namespace

// Each backslash is written twice; undoubledBackslashes reverses this.
std::string doubledBackslashes(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += c;
        out += c;
    }
    return out;
}

std::string undoubledBackslashes(std::string_view text) {
    std::string out(text);
    // The next search starts at at + 1, so the backslash that was kept is not paired again. Four
    // backslashes become two, not one.
    for (size_t at = out.find("\\\\"); at != std::string::npos; at = out.find("\\\\", at + 1)) out.erase(at, 1);
    return out;
}

// The stored value is trimmed and mapped to a local path. An empty or blank value falls back to
// the family folder.
std::filesystem::path defaultArchiveFolder(TDM_firma& catalogue) {
    const std::string stored = undoubledBackslashes(catalogue.izGlobPar("dirArhive"));
    if (!trimmed(stored).empty()) return mapStoredPath(trimmed(stored));
    return familySubfolder("arhiva");
}

// For example, id 42 gives kelma_000042.xsql.
std::string archiveFileName(int id) { return "kelma_" + zeroPadded(id, 6) + ".xsql"; }

CatalogueArchiver::CatalogueArchiver(TDM_firma& catalogue, ArchiveDatabases archive)
    : catalogue_(catalogue), archive_(std::move(archive)) {}

ArchiveResult CatalogueArchiver::novaArhiva(const ArchiveRequest& request, const ArchiveLog& log,
                                            const ArchiveProgress& progress) {
    ArchiveResult result;
    db::Connection& c = catalogue_.MyConnection1();
    const std::string ex = catalogue_.names().ex;
    const bool safety = request.kind == ArchiveKind::Safety;
    auto fail = [&](const std::string& text) {
        log(text);
        result.errors.push_back(text);
    };

    std::vector<Group> groups;
    try {
        // Ordering by fid and godina keeps each company year's rows consecutive, which the
        // grouping below relies on. With id desc, the newest row of a vbid fills the slot, and
        // later rows with the same vbid are only logged.
        std::string sql = "select a.id,a.naziv,a.fid,a.godina,a.vbid,b.naziv as fnaziv from " + ex +
                          ".baza a left join " + ex +
                          ".firma b on b.id=a.fid where host=\"localhost\" and status<>\"arhiva\"";
        if (request.company)
            sql += " and a.fid=" + std::to_string(request.company->first) +
                   " and a.godina=" + std::to_string(request.company->second);
        sql += " order by fid,godina,id desc";
        const db::ResultSet rows = c.query(sql);
        for (size_t i = 0; i < rows.size(); ++i) {
            const int fid = static_cast<int>(rows.at(i, "fid").asInt());
            const int godina = static_cast<int>(rows.at(i, "godina").asInt());
            if (groups.empty() || groups.back().fid != fid || groups.back().godina != godina)
                groups.push_back(Group{fid, godina, rows.at(i, "fnaziv").asString(), {}});
            const long long vbid = rows.at(i, "vbid").asInt();
            const std::string rowId = rows.at(i, "id").asString();
            // A vbid outside 1 to 4 is reported as an error, but the rest of the group is still
            // archived.
            if (vbid < 1 || vbid > 4) {
                fail("Nepostojeća vrsta baze u zapisu ex.baza.id=" + rowId);
                continue;
            }
            std::string& slot = groups.back().databases[static_cast<size_t>(vbid) - 1];
            if (!slot.empty()) {
                log("Ponovljena vrsta baze u zapisu ex.baza.id=" + rowId);
                continue;
            }
            slot = rows.at(i, "naziv").asString();
        }
        // The archive databases and the folder are ensured once, before any group. A failure here
        // ends the run with nothing archived.
        archive_.ensureExist(c);
        std::filesystem::create_directories(request.folder);
    } catch (const db::DbError& e) {
        fail(e.what());
        log("******* KRAJ *******");
        return result;
    } catch (const std::filesystem::filesystem_error& e) {
        fail("Ne mogu napraviti folder arhive " + request.folder.string() + ": " + e.what());
        log("******* KRAJ *******");
        return result;
    }

    // An unset shared-article parameter counts as "0", and "0" means that no article table is
    // borrowed.
    std::string sharedArticles = trimmed(catalogue_.izGlobPar("zajednickaTabelaArtikala_fid"));
    if (sharedArticles.empty()) sharedArticles = "0";

    for (const Group& group : groups) {
        const std::string where = " where fid=" + std::to_string(group.fid) + " and godina=" + std::to_string(group.godina);
        const std::string label = group.naziv + " (" + std::to_string(group.fid) + ") - " + std::to_string(group.godina);
        try {
            std::optional<LatestArchive> latest;
            // The where clause limits this to the group's company and year. Permanent runs add
            // status trajna, and datum desc, id desc picks the newest entry.
            const db::ResultSet found = c.query(
                "select id,fajl,datum from " + ex + ".katalogarhiva" + where +
                (safety ? std::string() : std::string(" and status=\"trajna\"")) + " order by datum desc,id desc limit 1");
            if (!found.empty())
                latest = LatestArchive{static_cast<int>(found.at(0, "id").asInt()), found.at(0, "fajl").asString(),
                                       found.at(0, "datum").asString()};

            // The fingerprint covers all four databases. A safety archive is skipped when the
            // newest archive's file records the same fingerprint, unless force is set. With no
            // previous archive, or with no fingerprint readable from it, the archive is always
            // made.
            const std::string fingerprint = dataFingerprint(c, group.all());
            std::string heading = "Trajna arhiva za:";
            if (safety) {
                heading = latest ? "Potrebna je novija arhiva za:" : "Potrebna je prva arhiva za:";
                if (latest && !request.force) {
                    const auto previous = readArchiveFingerprint(latest->fajl);
                    if (previous && *previous == fingerprint) continue;
                }
            }
            log("");
            log(heading);
            log(label);
            log("arhiviram...");

            BorrowedTables borrowed;
            // Finds the database with this vbid for another company in the same year: the
            // lowest-id row of ex.baza, or empty when there is none. Callers first check the fid
            // with looksLikeNumber before std::stoi reads it.
            auto databaseOf = [&](int vbid, const std::string& fid) {
                const db::ResultSet b = c.query("select naziv from " + ex + ".baza b where b.vbid=" +
                                                std::to_string(vbid) + " and b.godina=" + std::to_string(group.godina) +
                                                " and b.fid=" + std::to_string(std::stoi(fid)) + " order by id");
                return b.empty() ? std::string() : b.at(0, 0).asString();
            };
            std::string partnersOf, accountsOf;
            // The pr database's parameters name the companies whose partners and accounts this
            // group borrows. A group without a pr database, or whose parameters cannot be read,
            // borrows neither.
            if (!group.database(DbRole::Pr).empty()) {
                try {
                    ParameterTable local = localParameters(c, group.database(DbRole::Pr));
                    partnersOf = trimmed(local.getParam("partneriFirmaBr"));
                    accountsOf = trimmed(local.getParam("kontaFirmaBr"));
                } catch (const db::DbError&) {
                    // A company year without parameters borrows nothing.
                }
            }
            // Articles and partners are borrowed from the named company's vbid 1 database;
            // accounts come from its vbid 2 database.
            if (sharedArticles != "0" && looksLikeNumber(sharedArticles)) borrowed.artikal = databaseOf(1, sharedArticles);
            if (looksLikeNumber(partnersOf)) borrowed.partner = databaseOf(1, partnersOf);
            if (looksLikeNumber(accountsOf)) borrowed.konto = databaseOf(2, accountsOf);

            std::vector<ArchivedDatabase> contents;
            std::vector<std::string> copyErrors;
            // A missing role is logged and still passed to prepareRoleArchive, so contents always
            // holds four entries.
            for (DbRole role : kRoles) {
                if (group.database(role).empty())
                    log("Firma:" + std::to_string(group.fid) + ", godina:" + std::to_string(group.godina) +
                        " - nema vbid=" + std::to_string(static_cast<int>(role)));
                ArchiveCopy copy = prepareRoleArchive(c, archive_, role, group.database(role), borrowed);
                contents.push_back({archive_.of(role), std::move(copy.tables)});
                for (std::string& error : copy.errors) copyErrors.push_back(std::move(error));
            }

            // The row and the file appear together: the row is committed only once the file is complete
            // under its final name; a failure or a kill in between leaves neither. The file's rows are read
            // inside this transaction, so all tables come from one moment.
            db::Transaction transaction(c);
            // The row is inserted with an empty fajl, because the file name needs the
            // auto-increment id. For example, id 42 gives folder/kelma_000042.xsql, which is
            // written first as kelma_000042.xsql.tmp.
            c.execute("insert into " + ex + ".katalogarhiva(naziv,opis,fid,godina,status,fajl,datum)values (\"" +
                      escapeSqlString(group.naziv) + "\",\"" + archiveDescription(request) + "\"," +
                      std::to_string(group.fid) + "," + std::to_string(group.godina) + ",\"" +
                      (safety ? "sigurnosna" : "trajna") + "\",\"\",\"" + formatIsoDate(today()) + "\")");
            const int id = static_cast<int>(c.lastInsertId());
            const std::filesystem::path file = request.folder / archiveFileName(id);
            const std::filesystem::path temporary = file.string() + ".tmp";
            c.execute("update " + ex + ".katalogarhiva set fajl=\"" + escapeSqlString(file.string()) +
                      "\" where id=" + std::to_string(id));
            // Any failure while writing or publishing removes the temporary file and rethrows, so
            // the commit below is never reached.
            try {
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                if (!out) throw db::DbError("Ne mogu otvoriti fajl " + temporary.string());
                writeArchiveScript(c, contents, fingerprint, out, progress);
                out.close();
                if (!out) throw db::DbError("Greška pri pisanju fajla " + temporary.string());
                if (!publishWithoutOverwrite(temporary, file))
                    throw db::DbError("Fajl " + file.string() + " već postoji, ne prepisujem ga");
            } catch (...) {
                std::error_code ignored;
                std::filesystem::remove(temporary, ignored);
                throw;
            }
            transaction.commit();
            // made lists the id even when some tables were not copied. Those tables are reported
            // through fail, so ok() is then false.
            result.made.push_back(id);
            log(file.string());
            if (copyErrors.empty()) {
                log("...OK");
            } else {
                log("...UPOZORENJE: arhiva je napravljena, ali ove tabele nisu kopirane:");
                for (const std::string& error : copyErrors) fail(error);
            }

            // For safety runs, every row from position kSafetyArchivesKept onward in id desc order
            // is obsolete. With 9 safety archives, the two lowest ids go and seven stay, the new
            // one included. For permanent runs, the archive is removed only with replace, and it
            // is the latest one found before this archive was written.
            std::vector<std::pair<int, std::string>> obsolete;
            if (safety) {
                const db::ResultSet kept = c.query("select id,fajl from " + ex + ".katalogarhiva" + where +
                                                   " and status=\"sigurnosna\" order by id desc");
                for (size_t i = kSafetyArchivesKept; i < kept.size(); ++i)
                    obsolete.emplace_back(static_cast<int>(kept.at(i, 0).asInt()), kept.at(i, 1).asString());
            } else if (request.replace && latest) {
                obsolete.emplace_back(latest->id, latest->fajl);
            }
            std::string ids;
            // A file that cannot be deleted is logged, but its row is still removed.
            for (const auto& [oldId, oldFile] : obsolete) {
                log(std::string(safety ? "brišem staru sigurnosnu arhivu: " : "brišem staru trajnu arhivu: ") + oldFile);
                std::error_code error;
                std::filesystem::remove(oldFile, error);
                if (error) log("GREŠKA! Ne mogu obrisati fajl: " + oldFile);
                ids += (ids.empty() ? "" : ",") + std::to_string(oldId);
            }
            if (!ids.empty()) c.execute("delete from " + ex + ".katalogarhiva where id in (" + ids + ")");
        } catch (const db::DbError& e) {
            fail(label + ": " + e.what());
        } catch (const std::exception& e) {
            fail(label + ": " + e.what());
        }
    }
    log("******* KRAJ *******");
    return result;
}

}  // namespace tarvo
