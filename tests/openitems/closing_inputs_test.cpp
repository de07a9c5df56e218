// The closing window's typed inputs: threshold, partner list and the revenue and expense expressions.
#include <gtest/gtest.h>

#include "openitems/closing/closing_inputs.h"

namespace tarvo::closing {
namespace {

// Valid input is rounded to two decimals, written with a decimal comma and right-aligned to 15
// characters: "0,125" becomes 0,13 and " 0.5" becomes 0,50. Letters, a thousands separator or
// empty input are refused, and the default 0,10 is shown instead.
TEST(ClosingInputs, ThresholdIsRewrittenWithTwoDecimalsOrBecomesTheDefault) {
    struct Case {
        const char* typed;
        const char* shown;
        bool valid;
    };
    for (const Case& c : {Case{"0,10", "           0,10", true}, Case{" 0.5", "           0,50", true},
                          Case{"2", "           2,00", true}, Case{"0,125", "           0,13", true},
                          Case{"abc", "           0,10", false}, Case{"1.000,50", "           0,10", false},
                          Case{"", "           0,10", false}}) {
        const NormalisedThreshold normalised = normaliseThreshold(c.typed);
        EXPECT_EQ(normalised.text, c.shown) << c.typed;
        EXPECT_EQ(normalised.valid, c.valid) << c.typed;
    }
}

TEST(ClosingInputs, PartnerListTakesWholeNumbersOnly) {
    // Separators may be ";" or ",". Blanks and a trailing separator are dropped, and leading zeros
    // go, so "007" gives 7. Any other character, a minus included, refuses the whole list.
    EXPECT_EQ(partnerIdList("12;15;"), "12,15");
    EXPECT_EQ(partnerIdList(" 3 , 007;"), "3,7");
    EXPECT_EQ(partnerIdList(""), "");
    EXPECT_EQ(partnerIdList("12;x"), std::nullopt);
    EXPECT_EQ(partnerIdList("1) or (1=1"), std::nullopt);
    EXPECT_EQ(partnerIdList("-4"), std::nullopt);
}

// The two expressions are joined with "|", and an empty one is left out. An alternative that
// matches everything refuses the pattern: empty at either end, doubled, empty inside a group, or
// made only of "^" or "$". An escaped "\|" or a "[|]" class is not a separator.
TEST(ClosingInputs, PatternLeavesOutAnEmptyExpressionAndRefusesAnEmptyAlternative) {
    struct Case {
        const char* prihodi;
        const char* rashodi;
        std::optional<std::string> pattern;
    };
    for (const Case& c : {Case{"^6", "^5", "^6|^5"}, Case{"^6|^7", "", "^6|^7"}, Case{"", "^5", "^5"},
                          Case{"^6\\d00$", "[|]5", "^6\\d00$|[|]5"}, Case{"^6\\|", "^5", "^6\\||^5"},
                          Case{"", "  ", std::nullopt}, Case{"^6|", "^5", std::nullopt},
                          Case{"|^6", "^5", std::nullopt}, Case{"^6||^7", "^5", std::nullopt},
                          Case{"^6", "(^5|)", std::nullopt}, Case{"^6|^", "^5", std::nullopt},
                          Case{"^6", "(?:^5|$)", std::nullopt}}) {
        const AccountPattern result = revenueExpensePattern(c.prihodi, c.rashodi);
        EXPECT_EQ(result.pattern, c.pattern) << c.prihodi << " / " << c.rashodi;
        EXPECT_EQ(result.problem.empty(), c.pattern.has_value()) << c.prihodi << " / " << c.rashodi;
    }
}

}  // namespace
}  // namespace tarvo::closing
