/*
 * Applies one printf-style conversion from a stored format to a text value without handing the
 * stored format to printf. findConversion finds the first conversion not written as "%%" and
 * parses its flags, width, precision and letter. formatReportValue then converts the value by that
 * letter, pads it by letter count through signed_ and pad, and joins the literal text around it. A
 * value that a numeric conversion cannot read, or an unknown letter, returns the raw value alone,
 * without the surrounding text.
 */
#include "reporting/core/report_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "util/numbers.h"
#include "util/utf8.h"

namespace tarvo {

namespace {

struct Conversion {
  std::size_t start = 0;  // index of '%'
  std::size_t end = 0;    // one past the conversion letter
  bool left = false, plus = false, space = false, zero = false;
  int width = 0;
  int precision = -1;
  char type = 0;
};

// Returns false both when there is no conversion and when the format ends before the letter, as in
// "%5."; the caller then prints only the format's literal text. '#' is accepted and ignored, and
// l/h length letters are skipped.
bool findConversion(std::string_view format, Conversion& conv) {
  std::size_t i = 0;
  while ((i = format.find('%', i)) != std::string_view::npos) {
    if (i + 1 < format.size() && format[i + 1] == '%') {
      i += 2;
      continue;
    }
    conv = {};
    conv.start = i++;
    for (; i < format.size(); ++i) {
      const char c = format[i];
      if (c == '-') conv.left = true;
      else if (c == '+') conv.plus = true;
      else if (c == ' ') conv.space = true;
      else if (c == '0') conv.zero = true;
      else if (c == '#') continue;
      else break;
    }
    for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
      conv.width = std::min(conv.width * 10 + (format[i] - '0'), 200);
    if (i < format.size() && format[i] == '.') {
      conv.precision = 0;
      for (++i; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
        conv.precision = std::min(conv.precision * 10 + (format[i] - '0'), 1000);
    }
    while (i < format.size() && (format[i] == 'l' || format[i] == 'h')) ++i;
    if (i >= format.size()) return false;
    conv.type = format[i];
    conv.end = i + 1;
    return true;
  }
  return false;
}

// Literal text of a format around the conversion: "%%" stands for "%".
std::string literal(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ++i;
  }
  return out;
}

// Widths count letters, not bytes: "Čelik" is five wide.
std::string pad(std::string body, const Conversion& conv, bool numeric) {
  const auto length = static_cast<int>(utf8Length(body));
  if (length >= conv.width) return body;
  const auto fill = static_cast<std::size_t>(conv.width - length);
  if (conv.left) return body + std::string(fill, ' ');
  if (conv.zero && numeric) {
    // Zeros go after any sign, so "%05d" with -42 gives "-0042".
    const std::size_t sign = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    return body.insert(sign, fill, '0');
  }
  return std::string(fill, ' ') + body;
}

std::string signed_(std::string body, double value, const Conversion& conv) {
  // The '-' check covers negative zero: -0.0 passes value >= 0 but prints with its minus, so "+"
  // adds no second sign.
  if (value >= 0 && body.front() != '-') {
    if (conv.plus) return "+" + body;
    if (conv.space) return " " + body;
  }
  return body;
}

}  // namespace

bool parseReportNumber(std::string_view text, double& value) {
  const auto parsed = tryParseAmount(text, false);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

std::string reportNumberText(double value) {
  char buffer[64];
  // The value is printed with up to 15 significant digits, then every point becomes a comma:
  // 1234.5 gives "1234,5".
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

std::string formatReportValue(std::string_view format, std::string_view value) {
  Conversion conv;
  if (!findConversion(format, conv)) return literal(format);
  const std::string before = literal(format.substr(0, conv.start));
  const std::string after = literal(format.substr(conv.end));

  std::string body;
  switch (conv.type) {
    case 's': {
      std::string text =
          conv.precision >= 0 ? utf8Substr(value, 0, static_cast<std::size_t>(conv.precision)) : std::string(value);
      body = pad(std::move(text), conv, false);
      break;
    }
    case 'd':
    case 'i':
    case 'u': {
      double number = 0;
      // Values beyond ±9e18 stay raw because llround could not fit them in long long; others are
      // rounded to nearest, so "%5d" with "12,6" gives "   13".
      if (!parseReportNumber(value, number) || std::abs(number) > 9e18) return std::string(value);
      const auto whole = static_cast<long long>(std::llround(number));
      body = pad(signed_(std::to_string(whole), static_cast<double>(whole), conv), conv, true);
      break;
    }
    case 'f':
    case 'F': {
      double number = 0;
      if (!parseReportNumber(value, number)) return std::string(value);
      // Precision defaults to 6, as in printf, and is capped at 30.
      const int decimals = conv.precision < 0 ? 6 : std::min(conv.precision, 30);
      body = pad(signed_(formatFixed(decimals, 0, false, number), number, conv), conv, true);
      break;
    }
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
      double number = 0;
      if (!parseReportNumber(value, number)) return std::string(value);
      // The pattern is rebuilt from the letter alone, such as "%.*e", so the stored flags and
      // width never reach snprintf; sign and padding are added afterwards.
      const char pattern[] = {'%', '.', '*', conv.type, 0};
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, pattern, conv.precision < 0 ? 6 : std::min(conv.precision, 30), number);
      std::string text = buffer;
      for (char& c : text)
        if (c == '.') c = ',';
      body = pad(signed_(text, number, conv), conv, true);
      break;
    }
    default:
      // Unknown letters such as 'x' also drop the literal text and return the value unchanged.
      return std::string(value);
  }
  return before + body + after;
}

}  // namespace tarvo
