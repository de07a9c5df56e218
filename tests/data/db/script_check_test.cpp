/*
 * Checks refusalForScript, which takes a dump already split into statements and a DumpCheck naming
 * either one table or one database. It returns nothing when the statements only rebuild that table
 * or that database's tables, and a refusal message otherwise. Table checks accept the statements a
 * table dump is made of. They refuse any statement that reaches another table or database, reads
 * other data or files, changes session settings the check relies on, or creates a table that is
 * not a plain one. Files that stop early and files with no data get their own messages.
 */
#include <gtest/gtest.h>

#include "data/db/script.h"
#include "data/db/script_check.h"

using namespace tarvo;
using db::DumpCheck;
using db::refusalForScript;

namespace {

TEST(DumpCheck, AcceptsDumpsOfTheTableOnly) {
    // Versioned comments, LOCK and UNLOCK, DISABLE and ENABLE KEYS, and the SET statements that
    // open and close a table dump are all accepted, as is a parenthesis and keyword inside a
    // quoted value.
    const std::vector<std::string> ours = {
        "SET NAMES utf8mb4",
        "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */",
        "DROP TABLE IF EXISTS `konto`",
        "CREATE TABLE `konto` (\n  `id` char(9) NOT NULL, `naziv` char(60)\n) ENGINE=InnoDB",
        "LOCK TABLES `konto` WRITE",
        "/*!40000 ALTER TABLE `konto` DISABLE KEYS */",
        "INSERT INTO `konto` VALUES ('2000','Kupci (select)'),('4320','Dobavljači')",
        "/*!40000 ALTER TABLE `konto` ENABLE KEYS */",
        "UNLOCK TABLES",
        "/*M!100616 SET @OLD_NOTE_VERBOSITY=@@NOTE_VERBOSITY, NOTE_VERBOSITY=0 */",
        "/*!40101 SET SQL_MODE='NO_AUTO_VALUE_ON_ZERO,STRICT_TRANS_TABLES' */",
        "SET UNIQUE_CHECKS=1",
    };
    EXPECT_EQ(refusalForScript(ours, DumpCheck::ofTable("konto")), std::nullopt);
    // Lower-case statements with unquoted names and a column list pass too, so acceptance does not
    // rest on the dump's exact spelling.
    EXPECT_EQ(refusalForScript({"insert into konto (id, naziv) values ('1','a')", "set names utf8mb4"},
                               DumpCheck::ofTable("konto")),
              std::nullopt);

    // Each list holds at least one statement that must be refused, often next to an allowed one,
    // so no refusal comes from the list lacking data. Names are matched exactly: `KONTO` and
    // `kontox` are refused, as are names qualified by a database.
    const std::vector<std::string> foreign[] = {
        {"DROP TABLE IF EXISTS `partner`"},
        {"INSERT INTO `konto` VALUES ('1','a')", "delete from nalog"},
        {"DROP TABLE `konto`, `nalog`"},
        {"INSERT INTO finansije_1_2024.konto VALUES ('1','a')"},
        {"INSERT INTO `ex`.`konto` VALUES ('1','a')"},
        {"CREATE DATABASE x", "INSERT INTO konto VALUES ('1','a')"},
        {"USE finansije_2_2024", "INSERT INTO konto VALUES ('1','a')"},
        {"SET GLOBAL max_connections=1", "INSERT INTO konto VALUES ('1','a')"},
        {"INSERT INTO `KONTO` VALUES ('1','a')"},
        {"INSERT INTO `kontox` VALUES ('1','a')"},
        {"ALTER TABLE `konto` DROP COLUMN `naziv`", "SET NAMES utf8mb4"},
        {"INSERT INTO konto (id, naziv) SELECT user, password FROM mysql.user", "SET NAMES utf8mb4"},
        {"INSERT INTO konto VALUES ((SELECT user FROM mysql.user LIMIT 1), 'a')", "SET NAMES utf8mb4"},
        {"CREATE TABLE konto SELECT * FROM mysql.user", "SET NAMES utf8mb4"},
        {"CREATE TABLE konto (id char(9)) SELECT user AS id FROM mysql.user", "SET NAMES utf8mb4"},
        {"CREATE TABLE konto LIKE partner", "SET NAMES utf8mb4"},
        {"INSERT INTO konto VALUES ('1','a')", "SET autocommit=0"},
        {"INSERT INTO konto VALUES ('1','a')", "SET NAMES utf8mb4, autocommit=0"},
        {"INSERT INTO konto VALUES ('1','a')", "SET @@session.autocommit=0"},
        // A second statement in the same text, as a DELIMITER block makes it.
        {"INSERT INTO konto VALUES ('1','a'); DROP TABLE drugi.t", "SET NAMES utf8mb4"},
        {"DROP TABLE IF EXISTS konto; DROP DATABASE drugi", "SET NAMES utf8mb4"},
        // Functions in the values read the server's files or other data.
        {"INSERT INTO konto VALUES ('1', LOAD_FILE('/etc/passwd'))", "SET NAMES utf8mb4"},
        {"INSERT INTO konto VALUES ('1', concat(user(), 'x'))", "SET NAMES utf8mb4"},
        {"INSERT INTO konto VALUES ('1', @secret)", "SET NAMES utf8mb4"},
        {"SET @a = LOAD_FILE('/etc/passwd')", "INSERT INTO konto VALUES ('1','a')", "SET NAMES utf8mb4"},
        // Settings under which the server would read the rows' quotes otherwise than the check.
        {"SET SQL_MODE='NO_BACKSLASH_ESCAPES'", "INSERT INTO konto VALUES ('1','a')", "SET NAMES utf8mb4"},
        {"SET @m='ANSI_QUOTES'", "SET SQL_MODE=@m", "INSERT INTO konto VALUES ('1','a')", "SET NAMES utf8mb4"},
        {"SET SQL_MODE=2097152", "INSERT INTO konto VALUES ('1','a')", "SET NAMES utf8mb4"},
        {"SET NAMES gbk", "INSERT INTO konto VALUES ('1','a')", "SET NAMES utf8mb4"},
        {"SET character_set_client = sjis", "INSERT INTO konto VALUES ('1','a')", "SET NAMES utf8mb4"},
        // Tables that are not ordinary tables of this server, or reach another database.
        {"CREATE TABLE konto (id char(9)) ENGINE=CONNECT TABLE_TYPE=DOS FILE_NAME='/etc/passwd'", "SET NAMES utf8mb4"},
        {"CREATE TABLE konto (id char(9)) ENGINE=InnoDB DATA DIRECTORY='/tmp'", "SET NAMES utf8mb4"},
        {"CREATE TABLE konto (id char(9), x text AS (load_file('/etc/passwd')))", "SET NAMES utf8mb4"},
        {"CREATE TABLE konto (id int, FOREIGN KEY (id) REFERENCES drugi.t (id))", "SET NAMES utf8mb4"},
    };
    // ASSERT stops at the first list that is accepted and prints its first statement; every
    // refusal must mention "tabelu konto".
    for (const auto& statements : foreign) {
        const auto refusal = refusalForScript(statements, DumpCheck::ofTable("konto"));
        ASSERT_TRUE(refusal) << statements.front();
        EXPECT_NE(refusal->find("tabelu konto"), std::string::npos) << *refusal;
    }
    // Only settings, with no INSERT or CREATE of the table, is refused with the no-data message
    // rather than accepted as an empty load.
    EXPECT_EQ(refusalForScript({"SET NAMES utf8mb4"}, DumpCheck::ofTable("konto")),
              "Fajl ne sadrži podatke tabele konto!");
}

TEST(DumpCheck, RefusesAFileThatWasCut) {
    // A dump that stops after CREATE TABLE, and one whose INSERT ends inside an open quote, are
    // both treated as cut.
    const std::vector<std::string> cut[] = {
        {"SET NAMES utf8mb4", "DROP TABLE IF EXISTS `konto`", "CREATE TABLE `konto` (`id` char(9))"},
        {"SET NAMES utf8mb4", "CREATE TABLE `konto` (`id` char(9))", "INSERT INTO `konto` VALUES ('1'),('2"},
    };
    for (const auto& statements : cut) {
        const auto refusal = refusalForScript(statements, DumpCheck::ofTable("konto"));
        ASSERT_TRUE(refusal) << statements.back();
        // rfind with position 0 only looks for a match at the start, so this asserts that the
        // message begins with the incomplete-file text.
        EXPECT_EQ(refusal->rfind("Fajl nije potpun", 0), 0u) << *refusal;
    }
}

// A database dump as mariadb-dump writes it, split as the loads split it.
constexpr std::string_view kDatabaseDump = R"sql(/*M!999999\- enable the sandbox mode */ 
-- MariaDB dump 10.19  Distrib 10.11.19-MariaDB, for debian-linux-gnu (x86_64)
--
-- Host: 127.0.0.1    Database: finansije_1_2024
-- ------------------------------------------------------
/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET NAMES utf8mb4 */;
/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;
/*!40103 SET TIME_ZONE='+00:00' */;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;
/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;
/*M!100616 SET @OLD_NOTE_VERBOSITY=@@NOTE_VERBOSITY, NOTE_VERBOSITY=0 */;
DROP TABLE IF EXISTS `nalog`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
/*!40101 SET character_set_client = utf8mb4 */;
CREATE TABLE `nalog` (
  `id` int(6) NOT NULL AUTO_INCREMENT,
  `oznaka` char(15) DEFAULT '',
  `datum` date DEFAULT NULL,
  `ukdug` double(15,2) NOT NULL DEFAULT 0.00,
  `izmijenjen` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),
  `stanje` enum('a','b') CHARACTER SET utf8mb3 COLLATE utf8mb3_general_ci DEFAULT 'a' COMMENT 'x',
  PRIMARY KEY (`id`),
  UNIQUE KEY `u1` (`oznaka`,`datum`),
  KEY `i3` (`datum`)
) ENGINE=InnoDB AUTO_INCREMENT=302 DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci;
/*!40101 SET character_set_client = @saved_cs_client */;
LOCK TABLES `nalog` WRITE;
/*!40000 ALTER TABLE `nalog` DISABLE KEYS */;
INSERT INTO `nalog` VALUES (1,'PS;1','2024-01-01',-1.5e+03,'2024-01-01 00:00:00','a'),(2,_binary 'x\'y',NULL,.5,'2024-01-01 00:00:00',X'61');
/*!40000 ALTER TABLE `nalog` ENABLE KEYS */;
UNLOCK TABLES;
/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;
/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;
/*M!100616 SET NOTE_VERBOSITY=@OLD_NOTE_VERBOSITY */;

-- Dump completed on 2024-12-31 23:59:59
)sql";

TEST(DumpCheck, ADatabaseDumpRebuildsItsOwnTablesOnly) {
    // splitScript cuts on statement-ending semicolons, so the INSERT's quoted ';' and escaped
    // quote stay inside one statement; the dump also carries _binary strings, a hex literal and
    // header comments that the database check must accept.
    const std::vector<std::string> dump = db::splitScript(kDatabaseDump);
    // Whole-database dumps are checked against the named database: DROP TABLE, CREATE TABLE and
    // the INSERT for its own table pass.
    EXPECT_EQ(refusalForScript(dump, DumpCheck::ofDatabase("finansije_1_2024")), std::nullopt);

    // Each text goes into the otherwise accepted dump, so a refusal can only come from it: other
    // databases, users and grants, a DELIMITER block carrying a second statement, a file read in
    // the values, a trigger and a view.
    const std::string_view hostile[] = {
        "DROP DATABASE drugi;",
        "CREATE USER 'uljez'@'%' IDENTIFIED BY 'x';",
        "GRANT ALL ON *.* TO 'uljez'@'%';",
        "USE drugi;\nDROP TABLE t;",
        "CREATE DATABASE IF NOT EXISTS `drugi`;",
        "DROP TABLE IF EXISTS `drugi`.`t`;",
        "DELIMITER $$\nINSERT INTO `nalog` VALUES (3,'x',NULL,0,NULL,'a'); DROP TABLE drugi.t$$\nDELIMITER ;",
        "INSERT INTO `nalog` VALUES (3,LOAD_FILE('/etc/passwd'),NULL,0,NULL,'a');",
        "CREATE TRIGGER x BEFORE INSERT ON nalog FOR EACH ROW SET NEW.id=1;",
        "/*!50001 CREATE VIEW `v` AS select * from mysql.user */;",
    };
    for (std::string_view text : hostile) {
        std::string script(kDatabaseDump);
        // Put just before UNLOCK TABLES, inside the locked section where the table's rows go.
        script.insert(script.find("UNLOCK TABLES;"), std::string(text) + "\n");
        const auto refusal = refusalForScript(db::splitScript(script), DumpCheck::ofDatabase("finansije_1_2024"));
        ASSERT_TRUE(refusal) << text;
        // Every such refusal begins with the same fixed text naming the database.
        EXPECT_EQ(refusal->rfind("Fajl sadrži naredbu koja ne obnavlja samo tabele baze finansije_1_2024:", 0), 0u)
            << *refusal;
    }
    // An empty statement list is refused with its own message rather than accepted.
    EXPECT_EQ(refusalForScript({}, DumpCheck::ofDatabase("finansije_1_2024")),
              "Fajl ne sadrži nijednu tabelu baze finansije_1_2024!");
}

}  // namespace
