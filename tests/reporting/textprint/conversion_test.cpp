/*
 * Checks how letters are converted for the text printer and what TxtOutput records while it
 * writes. The parameterized cases feed UTF-8 text through toPrinterBytes under each conversion
 * mode named by its string. The TxtOutput tests follow one writer through text, newlines, control
 * codes and a form feed, checking its counters and bytes after each step.
 */
#include <gtest/gtest.h>

#include <string>

#include "reporting/textprint/dos_conversion.h"
#include "reporting/textprint/txt_output.h"
#include "util/codepage.h"

namespace tarvo::textprint {
namespace {

struct ConversionCase {
  const char* mode;
  const char* text;
  std::string expected;  // code page 1250 bytes
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, WritesOneByteForEachLetter) {
  const ConversionCase& c = GetParam();
  // The mode string goes through konvZnakovaFrom. The "ne", "7to8", "7toA" and empty modes all
  // leave the letters as plain code page 1250.
  const std::string bytes = toPrinterBytes(c.text, konvZnakovaFrom(c.mode));
  EXPECT_EQ(bytes, c.expected) << c.mode << " " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Conversion,
    ::testing::Values(ConversionCase{"8toA", "Đorđe Čolić", "Dorde Colic"},
                      ConversionCase{"8toA", "ŠšĆćČčŽžĐđ", "SsCcCcZzDd"},
                      ConversionCase{"8to7", "ŠšĆćČčŽžĐđ", "[{]}^~@`\\|"},
                      ConversionCase{"8to7", "š i ž", "{ i `"},
                      ConversionCase{"ne", "Đorđe Čolić", utf8ToCp1250("Đorđe Čolić")},
                      ConversionCase{"7to8", "Đorđe Čolić", utf8ToCp1250("Đorđe Čolić")},
                      ConversionCase{"7toA", "Đorđe Čolić", utf8ToCp1250("Đorđe Čolić")},
                      ConversionCase{"", "žuč", utf8ToCp1250("žuč")},
                      ConversionCase{"8toA", "Café 10,50 KM", utf8ToCp1250("Café 10,50 KM")},
                      ConversionCase{"8to7", "[Ok] {x}", "[Ok] {x}"}));

TEST(TxtOutput, CountsCharactersLinesAndTheFormFeed) {
  TxtOutput out(KonvZnakova::osamUAscii);
  // Two line breaks come first, then three spaces of indent, so the column is 3 + 5 letters = 8.
  out.txtWrite("Čolić", 3, 2);
  EXPECT_EQ(out.lines(), 2);
  EXPECT_EQ(out.column(), 8);
  out.boldOn();
  EXPECT_TRUE(out.bold());
  EXPECT_EQ(out.column(), 8);  // control codes take no place on the line
  out.txtNewLine();
  EXPECT_EQ(out.lines(), 3);
  EXPECT_EQ(out.column(), 0);
  out.txtFormFeed();
  // The form feed starts a new page, so the line count returns to 0.
  EXPECT_EQ(out.lines(), 0);
  EXPECT_EQ(out.bytes(), "\r\n\r\n   Colic\x1bG\x1b" "E\r\n\f");
}

TEST(TxtOutput, ControlSequences) {
  TxtOutput out(KonvZnakova::ne);
  out.boldOff();
  out.condensed10();
  out.condensed12();
  out.notCondensed10();
  out.notCondensed12();
  out.draftQuality();
  out.letterQuality();
  out.underline(true);
  out.underline(false);
  // Each call appends its own sequence in call order.
  EXPECT_EQ(out.bytes(),
            "\x1bH\x1b" "F" "\x0f\x1bP" "\x0f\x1bM" "\x12\x1bP" "\x12\x1bM" "\x1bx0\x1bO" "\x1bx1\x1bO" "\x1b-1" "\x1b-0");
  EXPECT_FALSE(out.underlined());
}

}  // namespace
}  // namespace tarvo::textprint
