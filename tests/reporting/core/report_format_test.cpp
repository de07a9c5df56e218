#include "reporting/core/report_format.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvo {
namespace {

struct FormatCase {
  std::string format;
  std::string value;
  std::string expected;
};

class ReportFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReportFormat, OneSafeConversion) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(formatReportValue(c.format, c.value), c.expected) << c.format << " / " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFormat,
    ::testing::Values(FormatCase{"%7.2f", "1234.5", "1234,50"}, FormatCase{"%10.2f", "-2.675", "     -2,68"},
                      FormatCase{"%7.2f", "0,125", "   0,13"}, FormatCase{"%5d", "42", "   42"},
                      FormatCase{"%2d.", "5", " 5."}, FormatCase{"%-6s|", "ab", "ab    |"},
                      FormatCase{"%.3s", "abcdef", "abc"}, FormatCase{"Konto: %s", "2000", "Konto: 2000"},
                      // Letters, not bytes: a letter is never cut in half, and names longer than 30 keep
                      // the length asked for.
                      FormatCase{"%.2s", "Čšć", "Čš"}, FormatCase{"%-6s|", "Čelik", "Čelik |"},
                      FormatCase{"%.40s", std::string(45, 'x'), std::string(40, 'x')},
                      FormatCase{"%05.1f", "3.14159", "003,1"}, FormatCase{"%+d", "7", "+7"},
                      FormatCase{"%d", "12.6", "13"}, FormatCase{"100%% %s", "x", "100% x"},
                      // A value that does not fit the conversion is printed as it is.
                      FormatCase{"%7.2f", "abc", "abc"}, FormatCase{"%5d", "", ""},
                      // Never more than one conversion, and no writing conversions.
                      FormatCase{"%s %s", "x", "x %s"}, FormatCase{"%n", "x", "x"},
                      FormatCase{"%s%n", "x", "x%n"}, FormatCase{"bez formata", "x", "bez formata"},
                      FormatCase{"%", "x", "%"}));

TEST(ReportNumberText, DecimalCommaAndFifteenDigits) {
  EXPECT_EQ(reportNumberText(0), "0");
  EXPECT_EQ(reportNumberText(1234.5), "1234,5");
  EXPECT_EQ(reportNumberText(0.1 + 0.2), "0,3");
  double value = 0;
  ASSERT_TRUE(parseReportNumber("1234,5", value));
  EXPECT_DOUBLE_EQ(value, 1234.5);
}

}  // namespace
}  // namespace tarvo
