#include "reporting/textprint/dos_conversion.h"

#include <array>

#include "util/codepage.h"

namespace tarvo::textprint {

namespace {

struct Replacement {
  char32_t letter;
  char national;  // 8to7
  char plain;     // 8toA
};

constexpr std::array<Replacement, 10> kLetters{{
    {U'Š', '[', 'S'}, {U'š', '{', 's'}, {U'Ć', ']', 'C'}, {U'ć', '}', 'c'}, {U'Č', '^', 'C'},
    {U'č', '~', 'c'}, {U'Ž', '@', 'Z'}, {U'ž', '`', 'z'}, {U'Đ', '\\', 'D'}, {U'đ', '|', 'd'},
}};

}  // namespace

KonvZnakova konvZnakovaFrom(std::string_view setting) {
  if (setting == "8to7") return KonvZnakova::osamUSedam;
  if (setting == "7to8") return KonvZnakova::sedamUOsam;
  if (setting == "8toA") return KonvZnakova::osamUAscii;
  if (setting == "7toA") return KonvZnakova::sedamUAscii;
  return KonvZnakova::ne;
}

std::string toPrinterBytes(std::string_view utf8, KonvZnakova mode) {
  std::string bytes = utf8ToCp1250(utf8);
  // The ne, 7to8 and 7toA modes return the converted bytes with no replacement.
  if (mode != KonvZnakova::osamUSedam && mode != KonvZnakova::osamUAscii) return bytes;
  // Holds each letter's code page 1250 byte in kLetters order, so index i in codes and in kLetters
  // names the same letter. It is built on the first call that needs replacement.
  static const std::array<unsigned char, 10> codes = [] {
    std::array<unsigned char, 10> result{};
    for (std::size_t i = 0; i < kLetters.size(); ++i) result[i] = *unicodeToCodePage(CodePage::Cp1250, kLetters[i].letter);
    return result;
  }();
  for (char& byte : bytes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // A byte is compared with all ten codes, and the first match is replaced; break stops the
      // scan so the new byte is not compared again.
      if (static_cast<unsigned char>(byte) != codes[i]) continue;
      byte = mode == KonvZnakova::osamUSedam ? kLetters[i].national : kLetters[i].plain;
      break;
    }
  }
  return bytes;
}

}  // namespace tarvo::textprint
