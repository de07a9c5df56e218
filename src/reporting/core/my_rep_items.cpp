// What one definition item prints and draws.
#include <cctype>
#include <cmath>
#include <regex>

#include "reporting/core/my_rep.h"
#include "reporting/core/report_format.h"
#include "util/sqltext.h"
#include "util/wrap.h"

namespace tarvo {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The prefixes are ASCII; comparing them needs no Unicode case folding.
std::string replacedEverywhere(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // replaced again; for example, "#a#" becoming "'#a#'" is done once per occurrence.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Compares byte by byte with std::tolower. The unsigned char casts keep bytes above 127 out of
// tolower's undefined range.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Only a value that looks like a date is turned round: "2021.03.17" prints as "17.03.2021".
std::string keyDate(const std::string& value) {
  // Either "." or "-" may separate the parts. "2021-03-17" takes substr(8,2)="17",
  // substr(5,2)="03" and substr(0,4)="2021", giving "17.03.2021". Anything else, such as
  // "17.03.2021" or "", is returned unchanged.
  static const std::regex date(R"(^\d{4}[.-]\d\d[.-]\d\d$)");
  if (!std::regex_match(value, date)) return value;
  return value.substr(8, 2) + "." + value.substr(5, 2) + "." + value.substr(0, 4);
}

std::string columnText(const db::Column& column, const db::Value& value, const std::string& akfmt) {
  // Without an item format, floats get "%7.2f" and integers "%5d", while text prints as stored.
  switch (column.type) {
    case db::TypeClass::Float:
      return formatReportValue(akfmt.empty() ? "%7.2f" : akfmt, value.asString());
    case db::TypeClass::Integer:
      return formatReportValue(akfmt.empty() ? "%5d" : akfmt, value.asString());
    case db::TypeClass::Date: {
      const std::string& text = value.asString();
      // Only the first ten characters are used, so a timestamp loses its time part before being
      // turned round. An item format applies to the turned-round text.
      const std::string shown = keyDate(text.substr(0, 10));
      return akfmt.empty() ? shown : formatReportValue(akfmt, shown);
    }
    default:
      return akfmt.empty() ? value.asString() : formatReportValue(akfmt, value.asString());
  }
}

std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> result;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) ++length;
    result.emplace_back(text.substr(i, length));
    i += length;
  }
  return result;
}

int angleOf(std::string_view style) {
  // When both words appear, -90 wins.
  if (contains(style, "rot-90")) return -90;
  if (contains(style, "rot90")) return 90;
  return 0;
}

}  // namespace

// "--" or "++" prints only a negative or positive number and also blanks the label if the value
// ends empty. A single sign filters without touching the label. A following "!" marks a centred
// wrap (read in MyPrint) and is dropped here. The first character of the rest then picks how the
// key is read.
std::string TMyRep::keyValue(const TDefIz& item, bool& blankLabel) {
  std::string_view key = item.kljuc;
  bool negativeOnly = false, positiveOnly = false;
  if (startsWith(key, "--") || startsWith(key, "++")) {
    negativeOnly = key[0] == '-';
    positiveOnly = key[0] == '+';
    blankLabel = true;
    key.remove_prefix(2);
  } else if (startsWith(key, "-") || startsWith(key, "+")) {
    negativeOnly = key[0] == '-';
    positiveOnly = key[0] == '+';
    key.remove_prefix(1);
  }
  if (startsWith(key, "!")) key.remove_prefix(1);
  const std::string name(key);
  std::string value;
  if (name.empty()) {
    value = "";
  } else if (name[0] == '$') {
    const std::string stored = kljuc(name);
    double number = 0;
    const bool isNumber = parseReportNumber(stored, number);
    if (negativeOnly || positiveOnly) {
      // Comparing number*100 rounded means values that show as 0.00 count as zero; -0.004 gives
      // -0.4, which rounds to 0, so "-$x" prints nothing. A shown value loses its sign, so -12.5
      // under "-" prints as 12.5.
      const bool shown = isNumber && (negativeOnly ? std::round(number * 100) < 0 : std::round(number * 100) > 0);
      if (!shown) return "";
      number = std::abs(number);
      value = item.akfmt.empty() ? reportNumberText(number) : formatReportValue(item.akfmt, reportNumberText(number));
    } else {
      // The item format is applied only when the stored text parses as a number; other text prints
      // as stored.
      value = item.akfmt.empty() || !isNumber ? stored : formatReportValue(item.akfmt, stored);
    }
  } else if (name[0] == 'd') {
    // Every key starting with 'd' goes through keyDate, which only changes values shaped like a
    // date.
    value = keyDate(kljuc(name));
  } else if (name == "#rbr" || name == "#rbrp" || name == "#ukBrStr" || name == "#tekBrStr") {
    const long long number = name == "#rbr"       ? rbr_
                             : name == "#rbrp"    ? rbrp_
                             : name == "#ukBrStr" ? pageCount_
                                                  : currentPage_;
    value = formatReportValue(item.akfmt.empty() ? "%2d." : item.akfmt, std::to_string(number));
  } else {
    value = kljuc(name);
    if (!item.akfmt.empty()) value = formatReportValue(item.akfmt, value);
  }
  // The early return above leaves blankLabel set. Here it stays true only when the value came out
  // empty.
  blankLabel = blankLabel && value.empty();
  return value;
}

std::string TMyRep::itemValue(const TDefIz& item, const Source& source, bool& skip, bool& blankLabel) {
  std::string column = item.atribut;
  // A "#TR#" item is skipped entirely, label included, unless the key "rekapitulacijaTroskova" is
  // exactly "da".
  if (startsWithNoCase(column, "#TR#")) {
    if (kljuc("rekapitulacijaTroskova") != "da") {
      skip = true;
      return "";
    }
    column = column.substr(4);
  }
  if (!column.empty() && source.set && source.row < source.set->size()) {
    const auto cached = [&]() -> std::optional<std::size_t> {
      // The item's offset in def_.items indexes the per-run column cache. An item past the cache
      // falls back to a lookup by name.
      const auto position = static_cast<std::size_t>(&item - def_.items.data());
      return position < detailColumns_.size() ? detailColumns_[position] : source.set->columnIndex(column);
    };
    const auto index = source.set == &detail_ ? cached() : source.set->columnIndex(column);
    if (index) {
      const db::Value& value = source.set->at(source.row, *index);
      // A missing column, a row past the end or a NULL value falls through to the item's key.
      if (!value.isNull()) return columnText(source.set->columns()[*index], value, item.akfmt);
    }
  }
  return keyValue(item, blankLabel);
}

bool TMyRep::dodajSpecUpit(const std::string& sql, int perRow, double step) {
  if (specUpiti_.size() >= 2 || perRow < 1) return false;
  specUpiti_.push_back({sql, perRow, step});
  return true;
}

void TMyRep::printSubDetail(ReportSurface& surface, const TDefIz& item, double y, const Source& source) {
  // "ds." + n + "." + column
  const std::string rest = item.atribut.substr(3);
  const std::size_t dot = rest.find('.');
  // Only "1" and "2" are accepted, mapping to the first and second registered query; an
  // unregistered one prints nothing.
  if (dot == std::string::npos || (rest.substr(0, dot) != "1" && rest.substr(0, dot) != "2")) return;
  const std::size_t n = rest[0] == '1' ? 0 : 1;
  if (n >= specUpiti_.size()) return;
  const SpecUpit& upit = specUpiti_[n];

  std::string sql = UbaciParametre(upit.sql);
  const std::string group = kljuc("GroupForOnePage");
  // With the key "GroupForOnePage" unset, the SQL is run with its "#…#" placeholder untouched. A
  // column the source lacks substitutes an escaped empty value.
  if (!group.empty()) {
    std::string value;
    if (source.set && source.row < source.set->size())
      if (const auto index = source.set->columnIndex(group)) value = source.set->at(source.row, *index).asString();
    sql = replacedEverywhere(sql, "#" + group + "#", escapeSqlString(value));
  }
  const db::ResultSet& rows = sectionResult(sql, "GREŠKA! Spec.det.upit=");

  TDefIz cell = item;
  cell.atribut = rest.substr(dot + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto column = static_cast<double>(i % static_cast<std::size_t>(upit.perRow));
    const auto line = static_cast<double>(i / static_cast<std::size_t>(upit.perRow));
    cell.xpos = item.xpos + column * upit.step;
    MyPrint(surface, cell, y + line * def_.razmakd, {&rows, i});
  }
}

void TMyRep::MyPrint(ReportSurface& surface, const TDefIz& item, double y, const Source& source) {
  if (startsWithNoCase(item.atribut, "ds.")) {
    // Sub-detail items print only in the header section ('h'); in any other section they print
    // nothing.
    if (item.sekcija == 'h') printSubDetail(surface, item, y, source);
    return;
  }
  ReportFont font;
  font.name = item.imefonta;
  // The font size is rounded to the nearest whole point, so 9.5 becomes 10.
  font.size = static_cast<int>(std::lround(item.velfonta));
  Stil(item.stilfonta, font);
  const int angle = angleOf(item.stilfonta);

  bool skip = false, blankLabel = false;
  const std::string value = itemValue(item, source, skip, blankLabel);
  if (skip) return;
  std::string label = item.opfmt.empty() ? item.opis : formatReportValue(item.opfmt, item.opis);
  if (blankLabel) label.clear();

  surface.setFont(font);
  const double x = item.xpos;
  const double top = item.ypos + y;
  // With "gore" the value goes one label height below the label; with "lijevo" it goes one label
  // width to its right. The label prints even when the value is empty.
  if (item.prikaziopis == "gore" || item.prikaziopis == "lijevo") {
    if (!label.empty()) surface.text(x, top, label, angle);
    if (value.empty()) return;
    if (item.prikaziopis == "gore") surface.text(x, top + surface.textHeight(label), value, angle);
    else surface.text(x + surface.textWidth(label), top, value, angle);
    return;
  }
  if (value.empty()) return;
  // A non-zero spacing places each UTF-8 character at a fixed step, so multi-byte letters stay
  // whole.
  if (item.spejsing && *item.spejsing != 0) {
    const std::vector<std::string> letters = characters(value);
    for (std::size_t i = 0; i < letters.size(); ++i)
      surface.text(x + static_cast<double>(i) * *item.spejsing, top, letters[i], angle);
    return;
  }
  if (item.redova < 2) {
    surface.text(x, top, value, angle);
    return;
  }
  const bool centre = startsWith(item.kljuc, "!") || startsWith(item.kljuc, "+!") || startsWith(item.kljuc, "-!");
  const std::vector<std::string> lines = wrapToLines(value, static_cast<int>(item.sirina), centre);
  // A centred wrap is shifted down by half the unused lines. For example, redova 4 with 2 lines
  // and vrvpomak 0.2 gives an offset of (4-2)*0.5*0.2 = 0.2.
  const double offset = centre ? (item.redova - static_cast<double>(lines.size())) * 0.5 * item.vrvpomak : 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double step = static_cast<double>(i) * item.vrvpomak + offset;
    // Text turned by 90 degrees steps its lines along x instead of y.
    if (angle == 90) surface.text(item.xpos + step, top, lines[i], angle);
    else surface.text(x, top + step, lines[i], angle);
  }
}

void TMyRep::Stil(std::string_view styleText, ReportFont& font) {
  // Matching is case-sensitive and finds the words anywhere; the full text is kept as given.
  font.styleText = std::string(styleText);
  font.bold = contains(styleText, "fsBold");
  font.italic = contains(styleText, "fsItalic");
  font.underline = contains(styleText, "fsUnderline");
}

void TMyRep::MyDraw(ReportSurface& surface, const TDefIz& item, double offsetY) {
  // Only three line types draw anything; any other value is ignored. offsetY moves both y
  // coordinates of the shape.
  if (item.linetype == "prava") {
    surface.line(item.lx, item.ly + offsetY, item.ltox, item.ltoy + offsetY);
  } else if (item.linetype == "pravoug") {
    surface.rectangle(item.lx, item.ly + offsetY, item.ltox, item.ltoy + offsetY, fillColourOf(item.brushcolor));
  } else if (item.linetype == "krug") {
    surface.roundShape(item.lx, item.ly + offsetY, item.ltox, item.ltoy + offsetY, fillColourOf(item.brushcolor));
  }
}

}  // namespace tarvo
