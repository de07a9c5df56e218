/*
 * Tests the helpers that propose the next position number and short description, and that move a
 * cell name by rows or onto another column.
 */
#include "yearend/synthesis_editor.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(SynthesisEditorTest, ProposalsForANewPosition) {
  // A numeric number is incremented and padded to five digits ("7" gives "00008"). Anything
  // non-numeric, including empty, restarts at "00001".
  const std::pair<const char*, const char*> positions[] = {{"00012", "00013"}, {"7", "00008"}, {"x1", "00001"}, {"", "00001"}};
  for (const auto& [previous, next] : positions) EXPECT_EQ(nextPositionNumber(previous), next) << previous;
  // The width is kept while it suffices ("0150" gives "0151") and grows when it does not ("99"
  // gives "100"). Non-numeric input gives an empty proposal.
  const std::pair<const char*, const char*> descriptions[] = {{"0150", "0151"}, {"99", "100"}, {"20a", ""}, {"", ""}};
  for (const auto& [previous, next] : descriptions) EXPECT_EQ(nextShortDescription(previous), next) << previous;
}

TEST(SynthesisEditorTest, ShiftingCellNames) {
  struct Case {
    const char* cell;
    int offset;
    const char* column;
    const char* expected;
  };
  // Column "*" keeps the letters. A shift that would reach row 0 or below leaves the name
  // unchanged, and so does a name that is not a cell reference.
  const Case cases[] = {
      {"AE13", 2, "*", "AE15"}, {"AE13", -12, "*", "AE1"}, {"AE13", -13, "*", "AE13"},  // never row 0
      {"AE13", 0, "D", "D13"},  {"B.Uspjeha", 1, "*", "B.Uspjeha"}, {"", 1, "*", ""},
      {"13", 1, "*", "13"},
  };
  for (const Case& c : cases) EXPECT_EQ(shiftCellName(c.cell, c.offset, c.column), c.expected) << c.cell << c.offset;
}

}  // namespace
}  // namespace tarvo
