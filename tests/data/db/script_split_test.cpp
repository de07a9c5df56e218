/*
 * Checks that splitScript cuts a SQL script into statements without their delimiters, and that a
 * ScriptSplitter handed the same script one byte at a time through feed, then finish, passes the
 * same statements to its callback. Every SplitCase runs through both paths. Any state the splitter
 * keeps between feed calls must therefore survive a cut at any byte. That state includes an open
 * quote, comment, escape or DELIMITER line.
 */
#include <gtest/gtest.h>

#include "data/db/script.h"

using tarvo::db::ScriptSplitter;
using tarvo::db::splitScript;

namespace {

// name becomes the test's parameter name through the lambda at the end of
// INSTANTIATE_TEST_SUITE_P, so it may hold only letters, digits and underscores.
struct SplitCase {
    const char* name;
    std::string script;
    std::vector<std::string> statements;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, CutsStatements) {
    EXPECT_EQ(splitScript(GetParam().script), GetParam().statements);
}

TEST_P(SplitTest, GivesTheSameStatementsFedOneByteAtATime) {
    std::vector<std::string> got;
    ScriptSplitter splitter([&](std::string s) { got.push_back(std::move(s)); });
    // Each view points at the loop variable c, which changes on the next pass, so the splitter
    // must copy anything it keeps before feed returns.
    for (char c : GetParam().script) splitter.feed(std::string_view(&c, 1));
    // finish hands over a last statement that has no delimiter, as in the last_without_delimiter
    // case.
    splitter.finish();
    EXPECT_EQ(got, GetParam().statements);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, SplitTest,
    ::testing::Values(
        SplitCase{"plain", "select 1; select 2;", {"select 1", "select 2"}},
        SplitCase{"last_without_delimiter", "select 1;\nselect 2", {"select 1", "select 2"}},
        SplitCase{"semicolons_in_quotes", "insert into t values ('a;b', \"c;d\", `e;f`);",
                  {"insert into t values ('a;b', \"c;d\", `e;f`)"}},
        SplitCase{"escaped_quotes", "insert into t values ('it\\'s;', 'x''y;', \"q\\\";\");",
                  {"insert into t values ('it\\'s;', 'x''y;', \"q\\\";\")"}},
        SplitCase{"line_comments", "-- heading; with semicolon\nselect 1; # trailing; comment\nselect 2;",
                  {"select 1", "select 2"}},
        SplitCase{"double_dash_without_space_is_minus", "select 1--1;", {"select 1--1"}},
        SplitCase{"block_comment_dropped", "select /* a; b */ 1;", {"select  1"}},
        SplitCase{"executable_comment_kept", "/*!40101 SET NAMES utf8 */;\nselect 1;",
                  {"/*!40101 SET NAMES utf8 */", "select 1"}},
        SplitCase{"crlf", "select 1;\r\nselect\r\n2;\r\n", {"select 1", "select\n2"}},
        SplitCase{"crlf_inside_quotes_kept", "select 'a\r\nb';", {"select 'a\r\nb'"}},
        SplitCase{"delimiter_lines",
                  "DELIMITER ;;\ncreate trigger x before insert on t for each row begin set @a=1; end ;;\n"
                  "DELIMITER ;\nselect 1;",
                  {"create trigger x before insert on t for each row begin set @a=1; end", "select 1"}},
        SplitCase{"only_comments", "-- nothing\n/* here */\n", {}},
        SplitCase{"backslash_in_backticks_is_plain", "select `a\\b`, 'c\\\\'; select 2;",
                  {"select `a\\b`, 'c\\\\'", "select 2"}},
        SplitCase{"rows_of_a_dump",
                  "INSERT INTO `t` VALUES (1,'a\\'b;',NULL,-2.50),(2,'--#/*','x''y',3)/* c */,(3,\"\",'',0);\n"
                  "INSERT INTO `t` VALUES (4,'\\\\',5);",
                  {"INSERT INTO `t` VALUES (1,'a\\'b;',NULL,-2.50),(2,'--#/*','x''y',3),(3,\"\",'',0)",
                   "INSERT INTO `t` VALUES (4,'\\\\',5)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
