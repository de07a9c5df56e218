/*
 * Checks that deferSecondaryKeys splits a printed CREATE TABLE into a statement without its plain
 * KEY entries plus one ALTER TABLE that adds them. It also checks that it declines, with an empty
 * result, any statement whose shape it does not handle. The accepted cases show that PRIMARY,
 * UNIQUE and FULLTEXT keys stay in the table, and that commas inside quoted defaults and comments
 * do not split an entry.
 */
#include <gtest/gtest.h>

#include "data/db/deferred_keys.h"

using namespace tarvo;

namespace {

constexpr const char* kTail = ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_general_ci";

// Joins the items two spaces in, with a comma after each but the last: for {"a","b"}, ++i gives 1
// < 2 and then 2, so the body is "  a,\n  b\n" before kTail.
std::string printed(std::initializer_list<const char*> items) {
    std::string out = "CREATE TABLE `t` (\n";
    size_t i = 0;
    for (const char* item : items) out += std::string("  ") + item + (++i < items.size() ? ",\n" : "\n");
    return out + kTail;
}

TEST(DeferredKeys, PlainKeysMoveIntoOneAlterAndTheRestKeepsItsCommas) {
    struct Case {
        std::string statement, create, addKeys;
    };
    // In the third case UNIQUE KEY `u`, led by the AUTO_INCREMENT column, stays in the table, so
    // only the plain KEY `a` moves into the ALTER.
    const Case cases[] = {
        {printed({"`id` int(11) NOT NULL", "`a` char(9) DEFAULT ','", "PRIMARY KEY (`id`)", "KEY `i1` (`a`)",
                  "KEY `i2` (`a`,`id`) COMMENT 'x, y'"}),
         printed({"`id` int(11) NOT NULL", "`a` char(9) DEFAULT ','", "PRIMARY KEY (`id`)"}),
         "ALTER TABLE `t` ADD KEY `i1` (`a`), ADD KEY `i2` (`a`,`id`) COMMENT 'x, y'"},
        {printed({"`id` int(11) NOT NULL", "`a` text", "KEY `i1` (`id`)", "UNIQUE KEY `u` (`id`)",
                  "FULLTEXT KEY `f` (`a`)"}),
         printed({"`id` int(11) NOT NULL", "`a` text", "UNIQUE KEY `u` (`id`)", "FULLTEXT KEY `f` (`a`)"}),
         "ALTER TABLE `t` ADD KEY `i1` (`id`)"},
        {printed({"`id` int(11) NOT NULL AUTO_INCREMENT", "`a` int(11)", "UNIQUE KEY `u` (`id`,`a`)",
                  "KEY `a` (`a`,`id`)"}),
         printed({"`id` int(11) NOT NULL AUTO_INCREMENT", "`a` int(11)", "UNIQUE KEY `u` (`id`,`a`)"}),
         "ALTER TABLE `t` ADD KEY `a` (`a`,`id`)"},
    };
    for (const Case& c : cases) {
        const auto deferred = db::deferSecondaryKeys(c.statement);
        ASSERT_TRUE(deferred) << c.statement;
        EXPECT_EQ(deferred->create, c.create);
        EXPECT_EQ(deferred->addKeys, c.addKeys);
    }
}

TEST(DeferredKeys, OtherShapesRunAsTheyAre) {
    const std::string cases[] = {
        printed({"`id` int(11) NOT NULL", "PRIMARY KEY (`id`)"}),
        printed({"`id` int(11) NOT NULL", "`p` int(11)", "KEY `p` (`p`)",
                 "CONSTRAINT `fk` FOREIGN KEY (`p`) REFERENCES `o` (`id`)"}),
        printed({"`id` int(11) NOT NULL", "KEY `i` (`id`)"}) + "\n PARTITION BY HASH (`id`)\nPARTITIONS 2",
        printed({"`n` int(11) NOT NULL", "`id` int(11) NOT NULL AUTO_INCREMENT", "PRIMARY KEY (`n`,`id`)",
                 "KEY `id` (`id`)"}),
        "create table t(\n  id int,\n  index i (id)\n)",
        "CREATE TABLE `t` (\n  `id` int(11) NOT NULL\n  KEY `i` (`id`)\n)",
        "CREATE TABLE `t` (`id` int, KEY `i` (`id`))",
        "INSERT INTO `t` VALUES (1)",
    };
    // Declined shapes: no plain key, a foreign key, partitioning, an AUTO_INCREMENT column that
    // only a plain key leads, lower-case unquoted text, a missing comma, a one-line statement and
    // a statement that is not a CREATE.
    for (const std::string& statement : cases) EXPECT_FALSE(db::deferSecondaryKeys(statement)) << statement;
}

}  // namespace
