/*
 * Unit tests of pure helpers used by posting: contribution rounding, the SQL condition built from
 * a kind list, the kind table and attribute read from a view's atributvrste, and the rewriting of
 * a view's query for one company.
 */
#include <gtest/gtest.h>

#include "autopost/schemes/document_selection.h"
#include "autopost/schemes/posting_view.h"
#include "autopost/schemes/scheme_rules.h"
#include "data/catalogue/firma.h"
#include "util/amounts.h"

namespace tarvo::autopost {
namespace {

TEST(ContributionRounding, RoundsUpOnlyWhatReallyExceedsAStep) {
    struct Case {
        double amount;
        int decimals;
        bool upwards;
        double expected;
    };
    // Rounding up ignores floating noise, so 0.1*3 stays 0.3 and 1.15*3 stays 3.45, while 10.01
    // goes to 10.1 and -10.01 to -10.0. Without upwards, 10.5 gives 10 and 11.5 gives 12.
    const std::vector<Case> cases{
        {0.07, 2, true, 0.07},      {0.1 * 3, 1, true, 0.3},  {10.01, 1, true, 10.1}, {10.01, 1, false, 10.0},
        {10.5, 0, false, 10.0},     {11.5, 0, false, 12.0},   {123.4501, 1, true, 123.5}, {-10.01, 1, true, -10.0},
        {1.15 * 3, 2, true, 3.45},  {0.0, 1, true, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toCents(roundContribution(c.amount, c.decimals, c.upwards)), toCents(c.expected))
            << c.amount << " " << c.decimals << " " << c.upwards;
}

TEST(KindCondition, TakesTheNumbersAndIntervalsExactly) {
    EXPECT_EQ(kindCondition("10;13;20:23", "vdokid").value(), "(vdokid in (10,13) or vdokid between 20 and 23)");
    EXPECT_EQ(kindCondition(" 1 ", "vufid").value(), "(vufid in (1))");
    EXPECT_FALSE(kindCondition("  ", "vdokid"));
    // A non-numeric item, a three-part interval, a quote or an empty item throws SelectionError
    // instead of producing SQL.
    for (const char* bad : {"1;x", "1:2:3", "1\" or 1=1", ";"}) EXPECT_THROW(kindCondition(bad, "vdokid"), SelectionError) << bad;
}

TEST(KindOfView, FollowsTheAttributeRules) {
    struct Case {
        const char* atributvrste;
        const char* table;
        const char* attribute;
    };
    // "a>b" gives attribute a and table b; vobrid, vdokid and vufid map to fixed tables, and any
    // other name serves as both.
    for (const Case& c : {Case{"vobrid", "vrstaobr", "vobrid"}, Case{"vdokid>vrstadok", "vrstadok", "vdokid"},
                          Case{"vdokid", "vdok", "vdokid"}, Case{"vufid", "vuf", "vufid"}, Case{"kind", "kind", "kind"}}) {
        const std::optional<DocumentKind> kind = kindOf(c.atributvrste);
        ASSERT_TRUE(kind) << c.atributvrste;
        EXPECT_EQ(kind->table, c.table);
        EXPECT_EQ(kind->attribute, c.attribute);
    }
    EXPECT_FALSE(kindOf(""));
}

TEST(ViewStatement, MarksEveryRowChosenAndNamesTheCompanyDatabases) {
    TFirma firma(7, "T", 2024, "fin_7", "mat_7", "pr_7", "op_7", "", "", "", "");
    // A selection column is put first and each #db_…# placeholder is replaced by the company's
    // database name.
    EXPECT_EQ(viewStatement("SELECT d.id as idbroj from #db_pr#.dokument d join #db_mat#.x, #db_pr#.y", firma),
              "SELECT 1 as stavkaOdabrana,d.id as idbroj from pr_7.dokument d join mat_7.x, pr_7.y");
}

}  // namespace
}  // namespace tarvo::autopost
