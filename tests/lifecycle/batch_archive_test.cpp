/*
 * Tests the batch archive, which dumps each database of a company year into its own .sql file, and
 * the two ways back. dearhiviraj restores one dump into its database. izvrsiPrijem receives a dump
 * either after deletion or by merging rows under a chosen option. File names carry the company id,
 * the role and a stamp, and batchDumpRole reads the role back from the name alone. The failure
 * cases check that a broken, unknown or missing dump leaves the live data as it was and leaves no
 * work databases behind.
 */
#include <gtest/gtest.h>
#include <fstream>

#include "archive_fixture.h"
#include "lifecycle/archive/archive_restore.h"
#include "lifecycle/archive/batch_archive.h"
#include "lifecycle/transfer/prijem.h"

using namespace tarvo;

TEST(BatchArchive, CommandsFollowTheFileNames) {
    TFirma firma(12, "X", 2024, "finansije_12_2024", "materijal_12_2024", "prodaja_12_2024", "opl_12_2024", "", "", "",
                 "");
    // The commands come in the order fin, mat, pr, op. Each argument is a database name, and each
    // output is folder/f<id><role>_<stamp>.sql with the stamp copied unchanged.
    const auto one = batchCommands(firma, "/a", "241231235959");
    ASSERT_EQ(one.size(), 4u);
    EXPECT_EQ(one[0].argument, "finansije_12_2024");
    EXPECT_EQ(one[0].output, "/a/f12fin_241231235959.sql");
    EXPECT_EQ(one[1].output, "/a/f12mat_241231235959.sql");
    EXPECT_EQ(one[2].output, "/a/f12pr_241231235959.sql");
    EXPECT_EQ(one[3].argument, "opl_12_2024");
    // Without a company there is one command, for every database, written to s<stamp>.sql.
    const auto all = batchCommands(std::nullopt, "/a", "241231235959");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].argument, "--all-databases");
    EXPECT_EQ(all[0].output, "/a/s241231235959.sql");

    EXPECT_EQ(batchDumpRole("/x/f12fin_241231235959.sql"), DbRole::Fin);
    EXPECT_EQ(batchDumpRole("/x/f3pr_1.sql"), DbRole::Pr);
    EXPECT_EQ(batchDumpRole("/x/f3mat_1.sql"), DbRole::Mat);
    EXPECT_EQ(batchDumpRole("/x/f3op_1.sql"), DbRole::Op);
    // The last case shows that a "fin_" inside the folder path does not count.
    EXPECT_EQ(batchDumpRole("/fin_x/s2412.sql"), std::nullopt) << "only the file's own name counts";
}

TEST(BatchArchive, VouchersDeletedByMistakeComeBackFromTheDump) {
    test::ArchiveFixture f;
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    const auto before = f.checksums(f.firma.db_fin);

    std::vector<std::string> log;
    // The dumps go into the fixture folder, which the fixture removes afterwards.
    const ArchiveResult made = runBatchArchive(f.catalogue.dm, f.firma, f.folder, [&](const std::string& l) { log.push_back(l); });
    for (const std::string& error : made.errors) ADD_FAILURE() << error;
    std::filesystem::path finDump;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(f.folder)) {
        ++files;
        if (entry.path().filename().string().find("fin_") != std::string::npos) finDump = entry.path();
        EXPECT_EQ(entry.path().extension(), ".sql");
    }
    EXPECT_EQ(files, 4);
    ASSERT_FALSE(finDump.empty());
    // The credentials never reach the log or a lasting file.
    for (const std::string& line : log) EXPECT_EQ(line.find("client.cnf"), std::string::npos);

    // Deletes vouchers 3 to 20, removing their konnal lines before the vouchers themselves, so the
    // checksums now differ from before.
    c.execute("delete from " + f.firma.db_fin + ".konnal where nalogid between 3 and 20");
    c.execute("delete from " + f.firma.db_fin + ".nalog where id between 3 and 20");
    const auto damaged = f.checksums(f.firma.db_fin);
    ASSERT_NE(damaged, before);

    // A dump that fails after every table was loaded changes nothing and leaves no working databases.
    const std::filesystem::path broken = f.folder / "f1fin_broken.sql";
    // The f1fin_ prefix makes batchDumpRole return Fin, so the broken copy is restored into db_fin
    // like the real dump.
    std::filesystem::copy_file(finDump, broken);
    std::ofstream(broken, std::ios::app) << "\ninsert into nalog values (;\n";
    const RestoreOutcome failed = dearhiviraj(f.catalogue.dm, f.firma, broken);
    EXPECT_FALSE(failed.ok);
    // rfind from position 0 checks that the message starts with the error prefix.
    EXPECT_EQ(failed.message.rfind("GREŠKA! ", 0), 0u) << failed.message;
    EXPECT_EQ(f.checksums(f.firma.db_fin), damaged);
    // Work databases are found by their prefixes. The backslashes escape the underscore, which
    // like would otherwise match as any single character.
    auto workingDatabases = [&] {
        return c.scalar("select count(*) from information_schema.schemata where schema_name like 'tarvo\\_povrat\\_%'"
                        " or schema_name like 'tarvo\\_staro\\_%'")
            .asInt();
    };
    EXPECT_EQ(workingDatabases(), 0);
    std::filesystem::remove(broken);

    // Restoring the intact dump brings the fin checksums back exactly to their state before the
    // deletion.
    const RestoreOutcome restored = dearhiviraj(f.catalogue.dm, f.firma, finDump);
    EXPECT_TRUE(restored.ok) << restored.message;
    EXPECT_EQ(restored.message, "Podaci su uspješno raspakovani!");
    EXPECT_EQ(restored.database, f.firma.db_fin);
    EXPECT_EQ(f.checksums(f.firma.db_fin), before);
    EXPECT_EQ(workingDatabases(), 0);
}

TEST(BatchArchive, AFileOfNoKnownModuleIsRefused) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    std::filesystem::create_directories(f.folder);
    // A name of the form s<stamp>.sql, as made for all databases, gives no role, so the file's
    // drop statement is never run and nalog keeps its rows.
    const std::filesystem::path file = f.folder / "s241231235959.sql";
    std::ofstream(file) << "drop table nalog;\n";
    const RestoreOutcome outcome = dearhiviraj(f.catalogue.dm, f.firma, file);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "Nije prepoznat modul u kojem je pravljena arhiva!!!");
    EXPECT_GT(f.catalogue.connection().scalar("select count(*) from " + f.firma.db_fin + ".nalog").asInt(), 0);
}

TEST(BatchArchive, AFailingDumpLeavesNoFile) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    TFirma missing = f.firma;
    // A missing fin database makes its dump fail. No fin_ file may remain, not even a partial one;
    // files of the other roles may exist.
    missing.db_fin = "nema_te_baze";
    const ArchiveResult made = runBatchArchive(f.catalogue.dm, missing, f.folder, [](const std::string&) {});
    EXPECT_FALSE(made.ok());
    for (const auto& entry : std::filesystem::directory_iterator(f.folder))
        EXPECT_EQ(entry.path().filename().string().find("fin_"), std::string::npos) << entry.path();
}

// A workstation of an office names several servers; the dump tool's client goes down the list as ours does.
TEST(BatchArchive, AHostListReachesTheDumpTool) {
    test::ArchiveFixture f(5);
    ASSERT_TRUE(f.demo.ok());
    // The first entry points at port 1, so the dumps can only succeed if the dump tool falls
    // through to the second host. Four non-empty files show that it did.
    const std::string list = "127.0.0.1:1,127.0.0.1:" + std::to_string(test::serverParams().port);
    test::TestCatalogue station(true, HostArgument::parse(list));
    ASSERT_TRUE(station.connected);
    const ArchiveResult made = runBatchArchive(station.dm, f.firma, f.folder, [](const std::string&) {});
    for (const std::string& error : made.errors) ADD_FAILURE() << error;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(f.folder)) {
        ++files;
        EXPECT_GT(std::filesystem::file_size(entry.path()), 0u) << entry.path();
    }
    EXPECT_EQ(files, 4);
}

TEST(Prijem, ReceivingADumpMakesASafetyArchiveFirstEvenWithoutChanges) {
    test::ArchiveFixture f(20);
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    // A safety archive already exists and nothing changes afterwards, yet the receive must still
    // make another one.
    ASSERT_EQ(f.archive(ArchiveKind::Safety).made.size(), 1u);
    const auto before = f.checksums(f.firma.db_fin);
    const std::filesystem::path dumps = f.folder / "dumps";
    ASSERT_TRUE(runBatchArchive(f.catalogue.dm, f.firma, dumps, [](const std::string&) {}).ok());
    std::filesystem::path finDump;
    for (const auto& entry : std::filesystem::directory_iterator(dumps))
        if (entry.path().filename().string().find("fin_") != std::string::npos) finDump = entry.path();
    // Emptying konnal means only the received dump can restore the earlier checksums.
    c.execute("delete from " + f.firma.db_fin + ".konnal");

    PrijemRequest request;
    // The fin dump goes into slot 1 of files.
    request.files[1] = finDump;
    request.archiveFolder = f.folder;
    const PrijemResult received = izvrsiPrijem(f.catalogue.dm, f.firma, request, f.archiveDbs);
    EXPECT_TRUE(received.ok);
    EXPECT_EQ(received.messages.back(), "Prijem podataka završen!");
    // Two safety archives: the earlier one plus the one the receive made first.
    EXPECT_EQ(f.catalogued("sigurnosna").size(), 2u) << "the data as they were before the receive";
    EXPECT_EQ(f.checksums(f.firma.db_fin), before);

    // The same request with a file that does not exist must fail, with the error prefix on its
    // first message.
    request.files[1] = f.folder / "nema.sql";
    const PrijemResult failed = izvrsiPrijem(f.catalogue.dm, f.firma, request, f.archiveDbs);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messages.front().rfind("Tarvo......... - Greška!", 0), 0u);
}

// Without deletion the dump's rows are merged into the tables as they are, by the chosen option, and a
// row the server refuses leaves every table of the role untouched.
TEST(Prijem, ReceivingWithoutDeletionMergesByTheChosenOption) {
    test::ArchiveFixture f(20);
    ASSERT_TRUE(f.demo.ok());
    db::Connection& c = f.catalogue.connection();
    const std::string fin = f.firma.db_fin;
    const std::filesystem::path dumps = f.folder / "dumps";
    ASSERT_TRUE(runBatchArchive(f.catalogue.dm, f.firma, dumps, [](const std::string&) {}).ok());
    std::filesystem::path finDump;
    for (const auto& entry : std::filesystem::directory_iterator(dumps))
        if (entry.path().filename().string().find("fin_") != std::string::npos) finDump = entry.path();
    const auto count = [&](const std::string& sql) { return c.scalar(sql).asInt(); };
    const long long vouchers = count("select count(*) from " + fin + ".nalog");
    // lastVoucher is deleted by changeBooks and must come back from the dump.
    const long long lastVoucher = count("select max(id) from " + fin + ".nalog");
    const std::string firstAccount = c.scalar("select min(id) from " + fin + ".konto").asString();
    const std::string accountName = c.scalar("select naziv from " + fin + ".konto where id='" + firstAccount + "'").asString();
    const auto receive = [&](PrijemBezBrisanja option, const std::filesystem::path& file) {
        PrijemRequest request;
        request.files[1] = file;
        request.obrisati = false;
        request.arhivirati = false;
        request.bezBrisanja = option;
        return izvrsiPrijem(f.catalogue.dm, f.firma, request, f.archiveDbs);
    };
    const auto accountNow = [&] {
        return c.scalar("select naziv from " + fin + ".konto where id='" + firstAccount + "'").asString();
    };
    const auto changeBooks = [&] {
        c.execute("update " + fin + ".konto set naziv='PROMIJENJENO' where id='" + firstAccount + "'");
        c.execute("delete from " + fin + ".konnal where nalogid=" + std::to_string(lastVoucher));
        c.execute("delete from " + fin + ".nalog where id=" + std::to_string(lastVoucher));
    };
    // This konto row is not in the dump; it shows that merging leaves rows the dump lacks in
    // place.
    c.execute("insert into " + fin + ".konto(id,naziv) values ('99999','Samo ovdje')");

    changeBooks();
    // Zamijeni replaces rows whose key matches, so the account name returns to its dumped value.
    EXPECT_TRUE(receive(PrijemBezBrisanja::Zamijeni, finDump).ok);
    EXPECT_EQ(accountNow(), accountName) << "the same key takes the received row";
    EXPECT_EQ(count("select count(*) from " + fin + ".nalog"), vouchers);
    EXPECT_EQ(count("select count(*) from " + fin + ".konto where id='99999'"), 1) << "rows the dump lacks stay";

    changeBooks();
    // Zadrzi keeps existing rows with a matching key but still adds rows that are missing.
    EXPECT_TRUE(receive(PrijemBezBrisanja::Zadrzi, finDump).ok);
    EXPECT_EQ(accountNow(), "PROMIJENJENO") << "the same key keeps the old row";
    EXPECT_EQ(count("select count(*) from " + fin + ".nalog"), vouchers) << "the missing voucher comes back";

    // A refused row: nothing of the dump is taken.
    const std::filesystem::path broken = f.folder / "f1fin_broken.sql";
    std::filesystem::copy_file(finDump, broken);
    // An insert with a single value cannot fill nalog, which has at least id and opis. The whole
    // role is therefore refused, and the checksums taken after changeBooks must not move.
    std::ofstream(broken, std::ios::app) << "\nINSERT INTO `nalog` VALUES (1);\n";
    changeBooks();
    const auto before = f.checksums(fin);
    const PrijemResult failed = receive(PrijemBezBrisanja::Zamijeni, broken);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messages.front().rfind("Tarvo......... - Greška!", 0), 0u);
    EXPECT_EQ(f.checksums(fin), before);

    // Worked count: after Zadrzi nalog holds vouchers rows; changeBooks removed one, leaving
    // vouchers - 1. The refused receive changed nothing, and Dodaj adds all vouchers from the
    // dump, giving 2 * vouchers - 1.
    EXPECT_TRUE(receive(PrijemBezBrisanja::Dodaj, finDump).ok);
    EXPECT_EQ(count("select count(*) from " + fin + ".nalog"), 2 * vouchers - 1) << "every voucher added with a new id";
    EXPECT_EQ(count("select count(*) from " + fin + ".konto where id='" + firstAccount + "'"), 1)
        << "a row whose key is no counter cannot be added twice";
}
