/*
 * Exercises the catalogue archiver against a live server through ArchiveFixture. A safety archive
 * must rebuild equal databases from its file alone, and it is skipped when nothing changed. Safety
 * archives rotate to seven, replacing a permanent archive removes only the latest one, an existing
 * file is never overwritten, and a process killed mid-write leaves the catalogue as it was. The
 * last test checks archiveListQuery's filtering and escaping without touching the server. Each
 * test builds its own fixture, so names, folders and archive databases do not collide.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "archive_fixture.h"
#include "lifecycle/archive/archive_restore.h"

using namespace tarvo;

namespace {

// This is an exact whole-line match, not a substring search.
bool logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Reads the path stored in an archive's catalogue row, so it can be compared with the path derived
// from archiveFileName.
std::string fileOf(test::ArchiveFixture& f, int id) {
    return f.catalogue.connection()
        .scalar("select fajl from " + f.catalogue.names.ex + ".katalogarhiva where id=" + std::to_string(id))
        .asString();
}

// Appends one character to a voucher description, which changes the fin checksums. The test below
// expects the archiver to treat this as changed data.
void touchBooks(test::ArchiveFixture& f) {
    f.catalogue.connection().execute("update " + f.firma.db_fin + ".nalog set opis=concat(opis,'x') where id=2");
}

}  // namespace

TEST(CatalogueArchive, SafetyArchiveUnpackedIntoTheArchiveDatabasesEqualsTheLiveYear) {
    test::ArchiveFixture f;
    ASSERT_TRUE(f.demo.ok());
    // The live year's checksums are taken before archiving. They are compared later with the
    // unpacked copies and with the live databases themselves.
    std::map<DbRole, std::map<std::string, std::string>> live;
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) live[role] = f.checksums(f.firma.db(role));

    const ArchiveResult made = f.archive(ArchiveKind::Safety);
    for (const std::string& error : made.errors) ADD_FAILURE() << error;
    ASSERT_EQ(made.made.size(), 1u);
    EXPECT_TRUE(logged(f.log, "Potrebna je prva arhiva za:"));
    EXPECT_TRUE(logged(f.log, "...OK"));
    const int id = made.made.front();
    EXPECT_EQ(fileOf(f, id), (f.folder / archiveFileName(id)).string());
    EXPECT_TRUE(std::filesystem::exists(f.folder / archiveFileName(id)));

    // Whatever the archive databases hold now is thrown away: the file alone rebuilds them.
    db::Connection& c = f.catalogue.connection();
    // Dropping the archive databases proves that otvoriArhivu recreates them from the file instead
    // of reusing what is already there.
    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op})
        c.execute("drop database `" + f.archiveDbs.of(role) + "`");
    const TFirma opened = otvoriArhivu(f.catalogue.dm, id, f.archiveDbs);
    EXPECT_TRUE(opened.arhivski);
    EXPECT_EQ(opened.id, f.firma.id);
    EXPECT_EQ(opened.godina, 2024);
    EXPECT_EQ(opened.db_fin, f.archiveDbs.fin);
    EXPECT_EQ(f.catalogue.dm.izGlobPar("idZadnjeRaspakovaneArhive"), std::to_string(id));

    for (DbRole role : {DbRole::Pr, DbRole::Fin, DbRole::Mat, DbRole::Op}) {
        const auto archived = f.checksums(f.archiveDbs.of(role));
        // Only tables present in the live year are checked; an extra table in an archive database
        // would not fail this loop.
        for (const auto& [table, sum] : live[role]) {
            ASSERT_TRUE(archived.count(table)) << f.firma.db(role) << "." << table;
            EXPECT_EQ(archived.at(table), sum) << f.firma.db(role) << "." << table;
        }
        // Equal live checksums show that neither archiving nor opening wrote to the live year.
        EXPECT_EQ(f.checksums(f.firma.db(role)), live[role]) << "live database untouched: " << f.firma.db(role);
    }
    // This lower bound guards against the checksums matching only because both sides are empty.
    EXPECT_GT(c.scalar("select count(*) from " + f.archiveDbs.fin + ".konnal").asInt(), 100);
}

TEST(CatalogueArchive, SafetyArchiveIsMadeOnlyWhenTheDataChanged) {
    test::ArchiveFixture f(20);
    ASSERT_TRUE(f.demo.ok());
    ASSERT_EQ(f.archive(ArchiveKind::Safety).made.size(), 1u);

    const ArchiveResult unchanged = f.archive(ArchiveKind::Safety);
    EXPECT_TRUE(unchanged.ok());
    EXPECT_TRUE(unchanged.made.empty());
    // With nothing changed, the run makes nothing and logs only its closing line.
    EXPECT_EQ(f.log, std::vector<std::string>{"******* KRAJ *******"});

    // A change on the same day counts: the earlier archive does not hold it.
    touchBooks(f);
    const ArchiveResult changed = f.archive(ArchiveKind::Safety);
    EXPECT_EQ(changed.made.size(), 1u);
    EXPECT_TRUE(logged(f.log, "Potrebna je novija arhiva za:"));
}

TEST(CatalogueArchive, RotationKeepsTheNewestSevenSafetyArchives) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    std::vector<int> earlier;
    // Seven fakes dated 2024-01-01 through 2024-07-01 for i from 0 to 6, so ids and dates rise
    // together.
    for (int i = 0; i < 7; ++i) earlier.push_back(f.fakeArchive("sigurnosna", "2024-0" + std::to_string(i + 1) + "-01"));
    const int permanent = f.fakeArchive("trajna", "2024-01-15");
    // The third argument sets force. The test expects a new archive even though seven safety
    // archives already exist.
    const ArchiveResult r = f.archive(ArchiveKind::Safety, false, true);
    ASSERT_EQ(r.made.size(), 1u);
    // After rotation, earlier[0] (the January fake) is gone, and the six others plus the new
    // archive remain, seven in all. The permanent archive stays.
    std::vector<int> newest(earlier.begin() + 1, earlier.end());
    newest.push_back(r.made.front());
    EXPECT_EQ(f.catalogued("sigurnosna"), newest);
    EXPECT_EQ(f.catalogued("trajna"), std::vector<int>{permanent});
    EXPECT_FALSE(std::filesystem::exists(f.folder / archiveFileName(earlier.front())));
    for (int id : newest) EXPECT_TRUE(std::filesystem::exists(f.folder / archiveFileName(id)));
    EXPECT_TRUE(logged(f.log, "brišem staru sigurnosnu arhivu: " + (f.folder / archiveFileName(earlier.front())).string()));
}

TEST(CatalogueArchive, ReplacingPermanentArchiveRemovesExactlyTheLatestOne) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    // latest is inserted first but dated later, so the test shows that "latest" is decided by
    // datum, not by id.
    const int latest = f.fakeArchive("trajna", "2024-06-01");
    const int older = f.fakeArchive("trajna", "2024-02-01");
    const int safety = f.fakeArchive("sigurnosna", "2024-07-01");
    // replace defaults to false, so this only adds a third permanent archive.
    const int kept = f.archive(ArchiveKind::Permanent).made.at(0);
    EXPECT_EQ(f.catalogued("trajna"), (std::vector<int>{latest, older, kept})) << "\"NE\" keeps every permanent archive";
    // Dating the new archive May places it between older (February) and latest (June), so a
    // replacement must remove the June row rather than the highest id.
    f.catalogue.connection().execute("update " + f.catalogue.names.ex + ".katalogarhiva set datum='2024-05-01' where id=" +
                                     std::to_string(kept));

    const ArchiveResult replaced = f.archive(ArchiveKind::Permanent, true);
    ASSERT_EQ(replaced.made.size(), 1u);
    EXPECT_EQ(f.catalogued("trajna"), (std::vector<int>{older, kept, replaced.made.front()}));
    EXPECT_EQ(f.catalogued("sigurnosna"), std::vector<int>{safety});
    EXPECT_FALSE(std::filesystem::exists(f.folder / archiveFileName(latest)));
    EXPECT_TRUE(std::filesystem::exists(f.folder / archiveFileName(older)));
    EXPECT_TRUE(logged(f.log, "brišem staru trajnu arhivu: " + (f.folder / archiveFileName(latest)).string()));
}

TEST(CatalogueArchive, AnExistingFileIsNeverOverwritten) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    const int first = f.fakeArchive("trajna", "2024-03-01");
    // Another workstation's file already carries the next number.
    const std::filesystem::path taken = f.folder / archiveFileName(first + 1);
    std::ofstream(taken) << "tudja arhiva";
    const ArchiveResult r = f.archive(ArchiveKind::Permanent);
    // The run fails instead of overwriting the file, and no catalogue row is left for the archive
    // it could not write.
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.made.empty());
    std::ifstream in(taken);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "tudja arhiva");
    EXPECT_EQ(f.catalogued("trajna"), std::vector<int>{first}) << "no row without its file";
}

TEST(CatalogueArchive, AKillWhileWritingLeavesTheCatalogueAndThePreviousArchivesAsTheyWere) {
    test::ArchiveFixture f(40);
    ASSERT_TRUE(f.demo.ok());
    std::vector<int> before;
    // Seven safety fakes dated 2024-03-01 to 2024-03-07 fill the rotation before the crash.
    for (int i = 0; i < 7; ++i) before.push_back(f.fakeArchive("sigurnosna", "2024-03-0" + std::to_string(i + 1)));
    std::map<int, uintmax_t> sizes;
    for (int id : before) sizes[id] = std::filesystem::file_size(f.folder / archiveFileName(id));

    // SIGKILL ends the forked child at once, without destructors or cleanup, the same way a crash
    // would.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child works on connections of its own and dies in the middle of the file.
        ScriptedPrompt prompt;
        TDM_firma dm(prompt, {}, test::serverParams(), f.catalogue.names);
        if (!dm.srediKonekciju()) _exit(3);
        CatalogueArchiver archiver(dm, f.archiveDbs);
        ArchiveRequest r = f.request(ArchiveKind::Safety);
        r.force = true;
        int tables = 0;
        // On the 30th call of the third callback, the child sends itself SIGKILL in the middle of
        // writing.
        archiver.novaArhiva(r, [](const std::string&) {}, [&](const std::string&) {
            if (++tables == 30) ::kill(::getpid(), SIGKILL);
        });
        // _exit keeps the child from running the copied fixture's destructor, which would drop the
        // archive databases and the folder. Exit code 4 means the kill never happened.
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the child was not killed by a signal, its exit status is printed: 3 means it had no
    // connection, 4 means it finished.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);

    EXPECT_EQ(f.catalogued("sigurnosna"), before);
    // Unchanged sizes show that none of the previous archive files was rewritten.
    for (int id : before) EXPECT_EQ(std::filesystem::file_size(f.folder / archiveFileName(id)), sizes[id]);
    for (const auto& entry : std::filesystem::directory_iterator(f.folder)) {
        const std::string name = entry.path().filename().string();
        // Only finished .xsql files are checked. Characters 6 to 11 of the name are parsed as an
        // id, which must belong to one of the catalogued rows.
        if (!name.ends_with(".xsql")) continue;
        EXPECT_TRUE(std::count(before.begin(), before.end(), std::stoi(name.substr(6, 6))))
            << "a finished file without its row: " << name;
    }
    // The next run still works and rotates as usual.
    const ArchiveResult next = f.archive(ArchiveKind::Safety, false, true);
    ASSERT_EQ(next.made.size(), 1u);
    std::vector<int> rotated(before.begin() + 1, before.end());
    rotated.push_back(next.made.front());
    EXPECT_EQ(f.catalogued("sigurnosna"), rotated);
}

// An empty filter gives no where clause. Valid filters are quoted or written as numbers, double
// quotes are backslash-escaped, and the name is wrapped in % for like. A non-numeric godina and a
// vrsta containing quotes are left out entirely, which gives back the unfiltered query.
TEST(ArchiveSelection, FiltersAreCheckedAndEscaped) {
    ArchiveFilter filter;
    EXPECT_EQ(archiveListQuery("ex", filter), "select * from ex.katalogarhiva order by id desc");
    filter.vrsta = "trajna";
    filter.godina = "2024";
    filter.fid = "7";
    filter.naziv = "Kuća \"A\"";
    EXPECT_EQ(archiveListQuery("ex", filter),
              "select * from ex.katalogarhiva where status=\"trajna\" and godina=2024 and fid=7 and naziv like "
              "\"%Kuća \\\"A\\\"%\" order by id desc");
    filter = ArchiveFilter{};
    filter.godina = "2024 or 1=1";
    filter.vrsta = "x\" or \"1";
    EXPECT_EQ(archiveListQuery("ex", filter), "select * from ex.katalogarhiva order by id desc");
}
