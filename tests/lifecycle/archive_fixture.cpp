/*
 * Builds a throwaway demo company year inside a test catalogue, with four uniquely named archive
 * databases and a temporary archive folder, and removes them again in the destructor. Tests call
 * archive() to run the catalogue archiver on that year; each call clears the captured log and then
 * refills it. fakeArchive() plants catalogue rows that point at small placeholder files, so
 * rotation and replacement can be checked. catalogued() and checksums() read back the resulting
 * state, and request() is shared by archive() and by tests that drive an archiver of their own.
 */
#include "archive_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo::test {

// catalogue is declared first in the class, so it is constructed before this body uses
// catalogue.dm. archiveDbs and folder are then initialised in declaration order.
ArchiveFixture::ArchiveFixture(int vouchers)
    : archiveDbs{uniqueName("xpr"), uniqueName("xfin"), uniqueName("xmat"), uniqueName("xop")},
      folder(std::filesystem::temp_directory_path() / uniqueName("arhiva")) {
    DemoOptions options;
    options.fid = uniqueCompanyId();
    options.godina = 2024;
    options.vouchers = vouchers;
    demo = createDemoCompany(catalogue.dm, options);
    // Creation problems become non-fatal test failures instead of exceptions, so each test still
    // checks demo.ok() before going on.
    for (const std::string& failure : demo.report.failures) ADD_FAILURE() << failure;
    firma = TFirma(options.fid, options.naziv, options.godina);
    // Fills the company's database names, such as db_fin, from the catalogue. Tests reach the live
    // databases only through these names.
    catalogue.dm.GetBazeFirme(firma);
}

ArchiveFixture::~ArchiveFixture() {
    // A destructor must not throw, so any exception here is swallowed and the folder is still
    // removed below.
    try {
        db::Connection admin = connect();
        for (const std::string* name : {&archiveDbs.pr, &archiveDbs.fin, &archiveDbs.mat, &archiveDbs.op})
            admin.execute("drop database if exists `" + *name + "`");
    } catch (...) {
        // The server is gone at the end of a broken run.
    }
    // The error_code overload keeps remove_all from throwing when the folder was never created.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Only base tables are listed, so views are left out. One CHECKSUM TABLE is run per table, and
// column 1 of its single row is the checksum. Equal maps taken before and after an operation mean
// the table contents match.
std::map<std::string, std::string> ArchiveFixture::checksums(const std::string& database) {
    std::map<std::string, std::string> sums;
    db::Connection& c = catalogue.connection();
    const db::ResultSet tables = c.query("select table_name from information_schema.tables where table_schema='" +
                                         database + "' and table_type='BASE TABLE'");
    for (const db::Row& row : tables.rows())
        sums[row[0].asString()] =
            c.query("checksum table `" + database + "`.`" + row[0].asString() + "`").at(0, 1).asString();
    return sums;
}

ArchiveRequest ArchiveFixture::request(ArchiveKind kind, bool replace) const {
    ArchiveRequest request;
    request.company = std::pair{firma.id, firma.godina};
    request.kind = kind;
    request.replace = replace;
    request.folder = folder;
    return request;
}

// A fresh archiver is made for each call, and the log is cleared first, so f.log holds only the
// latest run's lines, which tests compare exactly.
ArchiveResult ArchiveFixture::archive(ArchiveKind kind, bool replace, bool force) {
    ArchiveRequest r = request(kind, replace);
    r.force = force;
    CatalogueArchiver archiver(catalogue.dm, archiveDbs);
    log.clear();
    return archiver.novaArhiva(r, [this](const std::string& line) { log.push_back(line); });
}

// The row is inserted with an empty fajl because the file name comes from the auto-increment id.
// The one-line file carrying that id is written next, and its path is stored last. datum is taken
// as given, so a test decides which fake counts as oldest or latest.
int ArchiveFixture::fakeArchive(const std::string& status, const std::string& datum) {
    db::Connection& c = catalogue.connection();
    const std::string ex = catalogue.names.ex;
    c.execute("insert into " + ex + ".katalogarhiva(naziv,opis,fid,godina,status,fajl,datum) values ('" + firma.naziv +
              "','arhiva odabrane firme'," + std::to_string(firma.id) + "," + std::to_string(firma.godina) + ",'" +
              status + "','','" + datum + "')");
    const int id = static_cast<int>(c.lastInsertId());
    const std::filesystem::path file = folder / archiveFileName(id);
    // create_directories does nothing when the folder exists, and it lets a fake precede any real
    // archive.
    std::filesystem::create_directories(folder);
    std::ofstream(file) << "arhiva " << id << "\n";
    c.execute("update " + ex + ".katalogarhiva set fajl='" + file.string() + "' where id=" + std::to_string(id));
    return id;
}

// Rows are ordered by id, so the result compares directly with ids collected in insertion order.
std::vector<int> ArchiveFixture::catalogued(const std::string& status) {
    std::vector<int> ids;
    const db::ResultSet rows = catalogue.connection().query(
        "select id from " + catalogue.names.ex + ".katalogarhiva where fid=" + std::to_string(firma.id) +
        " and godina=" + std::to_string(firma.godina) + " and status='" + status + "' order by id");
    for (const db::Row& row : rows.rows()) ids.push_back(static_cast<int>(row[0].asInt()));
    return ids;
}

}  // namespace tarvo::test
