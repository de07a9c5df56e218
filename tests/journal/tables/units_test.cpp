#include <gtest/gtest.h>

#include "data/db/value.h"
#include "journal/tables/field_text.h"
#include "journal/tables/next_code.h"
#include "journal/tables/table_script_check.h"
#include "journal/tables/table_sort.h"

using namespace tarvo;
using namespace tarvo::tables;

namespace {

TEST(NextFreeCode, FollowsTheTrailingDigitsOfTheHighestCode) {
    struct Case {
        const char* typed;
        const char* highest;
        const char* next;
    };
    const Case cases[] = {
        {"AB", "AB099", "AB100"},
        {"AB", "AB09", "AB10"},
        {"AB", "", "1"},            // nothing starts with the typed text
        {"", "000123", "000124"},   // zero-padded to the code's length
        {"", "AB12", "0013"},       // a leading non-digit part is not kept
        {"", "999", "1000"},
        {"", "", "1"},              // empty table
        {"", "ABC", "ABC1"},        // no trailing digits
        {"K", "KX", "KX1"},
        {"AB1", "AB12", "AB13"},    // the digits never reach into the typed text
        {"AB12", "AB12", "AB121"},
        {"A", "A0005", "A6"},       // not zero-padded after a typed text
        {"Č", "Č9", "Č10"},         // the typed text counts characters, not bytes
        {"", "99999999999999999999", "100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextFreeCode(c.typed, c.highest), c.next) << "typed \"" << c.typed << "\", highest \"" << c.highest << "\"";
}

TEST(NextFreeCode, EscapesLikeWildcards) {
    EXPECT_EQ(escapeLikePattern("a%b_c\\d"), "a\\%b\\_c\\\\d");
    EXPECT_EQ(escapeLikePattern("AB"), "AB");
}

TEST(TableSort, ShiftAddsTheColumnToAnExistingOrdering) {
    EXPECT_EQ(orderingAfterClick("", "naziv", false), "naziv");
    EXPECT_EQ(orderingAfterClick("naziv", "id", false), "id");
    EXPECT_EQ(orderingAfterClick("naziv", "id", true), "naziv;id");
    EXPECT_EQ(orderingAfterClick("", "id", true), "id");
    EXPECT_EQ(sortStatusText("naziv;id"), "Tabela sortirana po kolonama: \"naziv;id\"");
}

TEST(FieldText, ShowsAndReadsValuesTheWayTheScreenWritesThem) {
    db::Column text{.name = "naziv", .type = db::TypeClass::Text, .length = 240};
    db::Column amount{.name = "popust", .type = db::TypeClass::Float, .length = 6, .decimals = 2};
    db::Column required{.name = "nk1", .type = db::TypeClass::Float, .length = 9, .decimals = 3, .notNull = true};
    db::Column whole{.name = "rokpldana", .type = db::TypeClass::Integer, .length = 4};
    db::Column day{.name = "datum", .type = db::TypeClass::Date, .length = 10};

    EXPECT_EQ(displayText(amount, db::Value("12.50")), "12,50");
    EXPECT_EQ(displayText(day, db::Value("2024-03-05")), "05.03.2024");
    EXPECT_EQ(displayText(text, db::Value::null()), "");
    EXPECT_EQ(fieldSize(text), 60u);
    EXPECT_EQ(fieldSize(whole), 0u);

    EXPECT_EQ(valueFromInput(amount, "12,5"), db::Value("12.5"));
    EXPECT_EQ(valueFromInput(amount, ""), db::Value::null());
    EXPECT_EQ(valueFromInput(required, " "), db::Value("0")) << "a NOT NULL number gets 0, never NULL";
    EXPECT_EQ(valueFromInput(whole, " 7 "), db::Value("7"));
    EXPECT_EQ(valueFromInput(day, "5.3.24"), db::Value("2024-03-05"));
    EXPECT_EQ(valueFromInput(text, "  x "), db::Value("  x ")) << "text is kept as typed";
    EXPECT_FALSE(valueFromInput(whole, "7a"));
    EXPECT_EQ(valueFromInput(amount, "1.234,5"), db::Value("1234.5")) << "dots group thousands";
    EXPECT_FALSE(valueFromInput(amount, "12.50")) << "a decimal dot is refused, never misread";
    EXPECT_FALSE(valueFromInput(amount, "10.000,00")) << "more than a double(6,2) holds";
    EXPECT_FALSE(valueFromInput(amount, "1,235")) << "a third decimal would be rounded away";
    EXPECT_EQ(valueFromInput(required, "1,235"), db::Value("1.235"));
    EXPECT_FALSE(valueFromInput(day, "31.02.2024"));
}

TEST(TableScriptCheck, AcceptsDumpsOfTheTableOnly) {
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
    EXPECT_EQ(refusalForTableScript(ours, "konto"), std::nullopt);
    EXPECT_EQ(refusalForTableScript({"insert into konto (id, naziv) values ('1','a')", "set names utf8mb4"}, "konto"),
              std::nullopt);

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
    };
    for (const auto& statements : foreign) {
        const auto refusal = refusalForTableScript(statements, "konto");
        ASSERT_TRUE(refusal) << statements.back();
        EXPECT_NE(refusal->find("tabelu konto"), std::string::npos) << *refusal;
    }
    EXPECT_EQ(refusalForTableScript({"SET NAMES utf8mb4"}, "konto"), "Fajl ne sadrži podatke tabele konto!");
}

TEST(TableScriptCheck, RefusesAFileThatWasCut) {
    const std::vector<std::string> cut[] = {
        {"SET NAMES utf8mb4", "DROP TABLE IF EXISTS `konto`", "CREATE TABLE `konto` (`id` char(9))"},
        {"SET NAMES utf8mb4", "CREATE TABLE `konto` (`id` char(9))", "INSERT INTO `konto` VALUES ('1'),('2"},
    };
    for (const auto& statements : cut) {
        const auto refusal = refusalForTableScript(statements, "konto");
        ASSERT_TRUE(refusal) << statements.back();
        EXPECT_EQ(refusal->rfind("Fajl nije potpun", 0), 0u) << *refusal;
    }
}

}  // namespace
