/*
 * Reads and writes xlsx and xlsm workbooks inside their zip package. The constructor finds the
 * workbook part, its sheets, the shared strings and the styles that show dates. Sheet parts are
 * parsed only when first used and are kept in loaded_ with a map from row number to row element.
 * cell reads through that map, while setNumber and setText edit the parsed sheet and mark it
 * dirty. save writes the dirty sheets back, drops the calculation chain and asks for a full
 * recalculation on load, so every change must come before save.
 */
#include "yearend/workbook/workbook.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include "yearend/workbook/xml_part.h"
#include "yearend/workbook/zip_package.h"

namespace tarvo::workbook {

// A parsed sheet. rows maps each row number to its element and is kept in step by ensureCell;
// dirty marks a sheet that save must write back.
struct SheetPart {
  std::string part;
  pugi::xml_document document;
  pugi::xml_node sheetData;
  std::map<int, pugi::xml_node> rows;
  bool dirty = false;
};

namespace {

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // Only the text's characters are lowered, so the suffix must be given in lower case; "Book.XLS"
  // then ends with ".xls".
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool hasOleSignature(const std::filesystem::path& path) {
  // A file that cannot be opened, or has fewer than four bytes, gives false and leaves any error
  // to the zip package.
  std::ifstream in(path, std::ios::binary);
  char head[4] = {};
  in.read(head, 4);
  return in.gcount() == 4 && static_cast<unsigned char>(head[0]) == 0xD0 &&
         static_cast<unsigned char>(head[1]) == 0xCF && static_cast<unsigned char>(head[2]) == 0x11 &&
         static_cast<unsigned char>(head[3]) == 0xE0;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  // from_chars takes no leading '+' or space. A value outside int range gives nothing, and so does
  // trailing text.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseDouble(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  // One leading '+' is dropped because from_chars rejects it. Exponents are accepted, so " 1E3 "
  // gives 1000, while infinity and NaN give nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text of a string item: its <t>, or the <t> of every rich-text run (phonetic runs left out).
std::string stringItemText(const pugi::xml_node& item) {
  std::string text;
  // Only t and r children add text, so phonetic runs and other elements are left out.
  for (pugi::xml_node child : item.children()) {
    if (localName(child) == "t") {
      text += child.text().get();
    } else if (localName(child) == "r") {
      if (pugi::xml_node t = childByLocalName(child, "t")) text += t.text().get();
    }
  }
  return text;
}

bool isBuiltInDateFormat(int id) {
  // Built-in number format ids in these ranges count as date or time formats.
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A custom format is a date (or time) format when it has d, m, y, h or s outside quoted text,
// escapes and bracketed parts ("[Red]", "[$-141A]").
bool isDateFormatCode(std::string_view code) {
  bool quoted = false;
  int bracket = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      ++bracket;
    } else if (c == ']') {
      // An unmatched ']' never takes the bracket depth below 0.
      bracket = std::max(0, bracket - 1);
    } else if (bracket == 0 && std::strchr("dmyhsDMYHS", c) && c != '\0') {
      return true;
    }
  }
  return false;
}

// The row or column number a node stands for: its own "r", else the one after the previous.
int rowNumberOf(const pugi::xml_node& row, int previous) {
  // A missing, unreadable or non-positive r gives previous + 1; for example, after row 5 a row
  // without r is row 6.
  if (const auto r = parseInt(attributeByLocalName(row, "r").value()); r && *r > 0) return *r;
  return previous + 1;
}

int columnOf(const pugi::xml_node& cell, int previous) {
  // Callers start previous at -1, so the first cell without r is column A.
  if (const auto ref = parseCellRef(attributeByLocalName(cell, "r").value())) return ref->column;
  return previous + 1;
}

std::string numberText(double value) {
  if (!std::isfinite(value)) throw WorkbookError("Neispravan broj za upis u Excel-ćeliju.");
  char buffer[64];
  // to_chars writes the shortest text that reads back as the same double, so 0.1 is written as
  // "0.1".
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

void removeChildren(pugi::xml_node& cell, std::initializer_list<std::string_view> names) {
  // The next sibling is taken before the removal, because a removed node no longer leads to it.
  for (pugi::xml_node child = cell.first_child(); child;) {
    pugi::xml_node next = child.next_sibling();
    if (child.type() == pugi::node_element &&
        std::find(names.begin(), names.end(), localName(child)) != names.end())
      cell.remove_child(child);
    child = next;
  }
}

// The dimension's range grown to hold the cell.
void extendDimension(pugi::xml_node worksheet, CellRef ref) {
  pugi::xml_node dimension = childByLocalName(worksheet, "dimension");
  if (!dimension) return;
  pugi::xml_attribute range = attributeByLocalName(dimension, "ref");
  const std::string text = range.value();
  const auto colon = text.find(':');
  // For example, "A1:D20" grown by F25 gives "A1:F25". A range without a colon counts as both
  // corners, and an unreadable one is replaced by the cell alone.
  auto first = parseCellRef(text.substr(0, colon));
  auto last = colon == std::string::npos ? first : parseCellRef(text.substr(colon + 1));
  if (!first || !last) {
    first = last = ref;
  }
  CellRef low{std::min(first->row, ref.row), std::min(first->column, ref.column)};
  CellRef high{std::max(last->row, ref.row), std::max(last->column, ref.column)};
  const std::string grown = low == high ? cellName(low) : cellName(low) + ":" + cellName(high);
  // A dimension without a ref attribute gets one.
  if (!range) range = dimension.append_attribute("ref");
  range.set_value(grown.c_str());
}

// The children of <workbook> that come before <calcPr>, in their schema order.
constexpr std::string_view kBeforeCalcPr[] = {"fileVersion",  "fileSharing",         "workbookPr",
                                              "workbookProtection", "bookViews",     "sheets",
                                              "functionGroups", "externalReferences", "definedNames"};

}  // namespace

Workbook::Workbook(const std::filesystem::path& path) {
  // Old .xls files are refused, by extension or by their header, before the zip package is opened.
  if (endsWithNoCase(path.string(), ".xls") || hasOleSignature(path))
    throw WorkbookError(fmt::format(
        "Fajl {} je u starom Excel-formatu (.xls), koji program ne čita. Sačuvajte ga kao .xlsx ili .xlsm.",
        path.string()));
  package_ = std::make_unique<ZipPackage>(path);
  const std::string file = path.string();

  workbookPart_ = "xl/workbook.xml";
  // Without package relationships, or without one of type officeDocument, the part stays
  // "xl/workbook.xml". Of several such relationships, the last one wins.
  if (package_->contains("_rels/.rels")) {
    pugi::xml_document rels;
    parsePart(rels, package_->read("_rels/.rels"), "_rels/.rels", file);
    for (pugi::xml_node rel : rels.document_element().children())
      if (endsWith(attributeByLocalName(rel, "Type").value(), "/officeDocument"))
        workbookPart_ = resolvePartName("", attributeByLocalName(rel, "Target").value());
  }
  workbookRels_ = relationshipsPart(workbookPart_);

  pugi::xml_document workbook;
  parsePart(workbook, package_->read(workbookPart_), workbookPart_, file);
  pugi::xml_document rels;
  parsePart(rels, package_->read(workbookRels_), workbookRels_, file);

  // Relationship ids map to part names resolved against the workbook part; the sheet entries refer
  // to them by id.
  std::map<std::string, std::string> targets;
  std::string stylesPart, sharedStringsPart;
  for (pugi::xml_node rel : rels.document_element().children()) {
    const std::string type = attributeByLocalName(rel, "Type").value();
    const std::string target = resolvePartName(workbookPart_, attributeByLocalName(rel, "Target").value());
    targets[attributeByLocalName(rel, "Id").value()] = target;
    if (endsWith(type, "/styles")) stylesPart = target;
    if (endsWith(type, "/sharedStrings")) sharedStringsPart = target;
  }

  const pugi::xml_node root = workbook.document_element();
  const std::string date1904 = attributeByLocalName(childByLocalName(root, "workbookPr"), "date1904").value();
  date1904_ = date1904 == "1" || date1904 == "true";
  // Sheets keep the workbook's order. A sheet whose relationship id has no target is left out, so
  // hasSheet and sheetPart never see it.
  for (pugi::xml_node sheet : childByLocalName(root, "sheets").children()) {
    if (localName(sheet) != "sheet") continue;
    const auto target = targets.find(attributeByLocalName(sheet, "id").value());
    if (target != targets.end()) sheets_.emplace_back(attributeByLocalName(sheet, "name").value(), target->second);
  }

  if (!sharedStringsPart.empty() && package_->contains(sharedStringsPart)) {
    pugi::xml_document strings;
    parsePart(strings, package_->read(sharedStringsPart), sharedStringsPart, file);
    // Shared strings keep their position as their index, which is the number "s" cells refer to.
    for (pugi::xml_node item : strings.document_element().children())
      if (localName(item) == "si") sharedStrings_.push_back(stringItemText(item));
  }
  if (!stylesPart.empty() && package_->contains(stylesPart)) {
    pugi::xml_document styles;
    parsePart(styles, package_->read(stylesPart), stylesPart, file);
    const pugi::xml_node styleSheet = styles.document_element();
    std::set<int> dateFormats;
    for (pugi::xml_node format : childByLocalName(styleSheet, "numFmts").children()) {
      const auto id = parseInt(attributeByLocalName(format, "numFmtId").value());
      if (id && isDateFormatCode(attributeByLocalName(format, "formatCode").value())) dateFormats.insert(*id);
    }
    int index = 0;
    // dateStyles_ holds each xf's position among cellXfs, which is the number a cell's s attribute
    // names. Only xf elements advance the position.
    for (pugi::xml_node xf : childByLocalName(styleSheet, "cellXfs").children()) {
      if (localName(xf) != "xf") continue;
      const auto id = parseInt(attributeByLocalName(xf, "numFmtId").value());
      if (id && (isBuiltInDateFormat(*id) || dateFormats.count(*id))) dateStyles_.insert(index);
      ++index;
    }
  }
}

Workbook::~Workbook() = default;

std::vector<std::string> Workbook::sheetNames() const {
  std::vector<std::string> names;
  for (const auto& sheet : sheets_) names.push_back(sheet.first);
  return names;
}

bool Workbook::hasSheet(const std::string& sheet) const {
  return std::any_of(sheets_.begin(), sheets_.end(), [&](const auto& s) { return s.first == sheet; });
}

// The first call for a sheet parses its part and indexes its rows. Later calls return the cached
// part, so writes through it persist until save. An unknown sheet throws WorkbookError, and so
// does a part without sheetData.
SheetPart& Workbook::sheetPart(const std::string& sheet) const {
  const auto found = std::find_if(sheets_.begin(), sheets_.end(), [&](const auto& s) { return s.first == sheet; });
  if (found == sheets_.end())
    throw WorkbookError(fmt::format("Obrazac {} nema list \"{}\".", package_->path().string(), sheet));
  auto& slot = loaded_[found->second];
  if (!slot) {
    auto part = std::make_unique<SheetPart>();
    part->part = found->second;
    parsePart(part->document, package_->read(found->second), found->second, package_->path().string());
    part->sheetData = childByLocalName(part->document.document_element(), "sheetData");
    if (!part->sheetData)
      throw WorkbookError(fmt::format("Fajl {} nije ispravan Excel-obrazac (oštećen ili nepotpun): list \"{}\" nema podataka.",
                                      package_->path().string(), sheet));
    int previous = 0;
    for (pugi::xml_node row : part->sheetData.children()) {
      if (localName(row) != "row") continue;
      // If a row number repeats, the later element replaces the earlier one in rows.
      previous = rowNumberOf(row, previous);
      part->rows[previous] = row;
    }
    slot = std::move(part);
  }
  return *slot;
}

namespace {
// Cells are scanned in order, and the first one at the column wins; a row without that column
// gives a null node.
pugi::xml_node findCell(const pugi::xml_node& row, int column) {
  int previous = -1;
  for (pugi::xml_node cell : row.children()) {
    if (localName(cell) != "c") continue;
    previous = columnOf(cell, previous);
    if (previous == column) return cell;
  }
  return {};
}
}  // namespace

std::optional<Date> Workbook::serialToDate(double serial) const {
  // Serials outside 0 to 2958465 give nothing, and floor drops the time of day.
  if (serial < 0 || serial > 2958465) return std::nullopt;
  using namespace std::chrono;
  const int days = static_cast<int>(std::floor(serial));
  sys_days base = date1904_ ? sys_days{1904y / January / 1} : sys_days{1899y / December / 30};
  // Serial 60 is the 29 February 1900 the spreadsheet's calendar invented; days before it count from 31 December 1899.
  if (!date1904_ && days < 61) {
    // For example, serial 1 is 1 January 1900, counted from 31 December 1899, and serial 61 is 1
    // March 1900, counted from 30 December 1899. Serials 0 and 60 have no real day. With 1904
    // dates, counting starts at 1 January 1904 and serial 0 is that day.
    if (days == 60 || days == 0) return std::nullopt;
    base = sys_days{1899y / December / 31};
  }
  return year_month_day{base + std::chrono::days{days}};
}

CellValue Workbook::cell(const std::string& sheet, CellRef ref) const {
  SheetPart& part = sheetPart(sheet);
  const auto row = part.rows.find(ref.row);
  // A missing row or cell reads as a default CellValue.
  if (row == part.rows.end()) return {};
  const pugi::xml_node cell = findCell(row->second, ref.column);
  if (!cell) return {};
  const std::string type = attributeByLocalName(cell, "t").value();
  const pugi::xml_node v = childByLocalName(cell, "v");
  CellValue value;
  // Inline strings are checked before v because they keep their text in is, not in v.
  if (type == "inlineStr") {
    value.kind = CellKind::Text;
    value.text = stringItemText(childByLocalName(cell, "is"));
    return value;
  }
  if (!v) return {};
  const std::string raw = v.text().get();
  if (type == "s") {
    const auto index = parseInt(raw);
    // A shared-string index that is not a number or is out of range makes an Error cell.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= sharedStrings_.size()) {
      value.kind = CellKind::Error;
      return value;
    }
    value.kind = CellKind::Text;
    value.text = sharedStrings_[static_cast<std::size_t>(*index)];
  } else if (type == "str" || type == "d") {
    value.kind = CellKind::Text;
    value.text = raw;
  } else if (type == "e") {
    value.kind = CellKind::Error;
    value.text = raw;
  } else if (type == "b") {
    // Any value other than "1" or "0" makes an Error with number 0.
    value.kind = raw == "1" || raw == "0" ? CellKind::Boolean : CellKind::Error;
    value.number = raw == "1" ? 1 : 0;
  } else {
    // Cells with t "n" or with no t are numbers; text that parseDouble rejects makes an Error
    // carrying the raw text.
    const auto number = parseDouble(raw);
    if (!number) {
      value.kind = CellKind::Error;
      value.text = raw;
      return value;
    }
    value.kind = CellKind::Number;
    value.number = *number;
    const auto style = parseInt(attributeByLocalName(cell, "s").value());
    // A date style makes a Date that keeps the serial in number. date stays empty when
    // serialToDate gives nothing.
    if (style && dateStyles_.count(*style)) {
      value.kind = CellKind::Date;
      value.date = serialToDate(*number);
    }
  }
  return value;
}

int Workbook::lastRow(const std::string& sheet) const {
  const SheetPart& part = sheetPart(sheet);
  // Returns the highest row element's number even if that row has no cells, and 0 when the sheet
  // has no rows.
  return part.rows.empty() ? 0 : part.rows.rbegin()->first;
}

namespace {

pugi::xml_node ensureCell(SheetPart& part, CellRef ref) {
  auto found = part.rows.find(ref.row);
  if (found == part.rows.end()) {
    // A new row goes before the first higher row, or at the end, so rows stay ascending both in
    // the XML and in the map.
    const auto after = part.rows.upper_bound(ref.row);
    const std::string name = sameLocalPrefix(part.sheetData, "row");
    pugi::xml_node row = after == part.rows.end() ? part.sheetData.append_child(name.c_str())
                                                  : part.sheetData.insert_child_before(name.c_str(), after->second);
    found = part.rows.emplace(ref.row, row).first;
  }
  pugi::xml_node row = found->second;
  // Rows and cells get an explicit r before anything is inserted near them. Without r, their
  // number depends on the siblings before them, and an insertion would shift it.
  if (!attributeByLocalName(row, "r")) row.prepend_attribute("r").set_value(ref.row);
  // An existing cell is returned as it is, keeping its style and other attributes.
  if (pugi::xml_node cell = findCell(row, ref.column)) {
    if (!attributeByLocalName(cell, "r")) cell.prepend_attribute("r").set_value(cellName(ref).c_str());
    return cell;
  }
  // Spans are only a hint; a stale one is worse than none.
  row.remove_attribute("spans");
  pugi::xml_node before;
  int previous = -1;
  for (pugi::xml_node cell : row.children()) {
    if (localName(cell) != "c") continue;
    previous = columnOf(cell, previous);
    // Every cell up to the insertion point gets r. Once the cell after the new one has its own r,
    // the cells after it keep their columns.
    if (!attributeByLocalName(cell, "r")) {
      cell.prepend_attribute("r").set_value(cellName({ref.row, previous}).c_str());
    }
    if (previous > ref.column) {
      before = cell;
      break;
    }
  }
  const std::string name = sameLocalPrefix(part.sheetData, "c");
  // Inserting before the first higher column keeps the cells in ascending column order.
  pugi::xml_node cell = before ? row.insert_child_before(name.c_str(), before) : row.append_child(name.c_str());
  if (!before) {
    // Keep an extension list, if any, last.
    if (pugi::xml_node extension = childByLocalName(row, "extLst")) row.insert_move_after(extension, cell);
  }
  cell.append_attribute("r").set_value(cellName(ref).c_str());
  return cell;
}

}  // namespace

void Workbook::setNumber(const std::string& sheet, CellRef ref, double value) {
  // The number text is made first, so a non-finite value throws before the sheet is touched.
  const std::string text = numberText(value);
  SheetPart& part = sheetPart(sheet);
  pugi::xml_node cell = ensureCell(part, ref);
  // Without t the cell is numeric. Its formula and any old value or inline string go, so the
  // written number is not recomputed over.
  cell.remove_attribute(attributeByLocalName(cell, "t"));
  removeChildren(cell, {"f", "v", "is"});
  cell.prepend_child(sameLocalPrefix(part.sheetData, "v").c_str()).text().set(text.c_str());
  extendDimension(part.document.document_element(), ref);
  // written_ makes save run prepareForSave.
  part.dirty = written_ = true;
}

void Workbook::setText(const std::string& sheet, CellRef ref, const std::string& value) {
  SheetPart& part = sheetPart(sheet);
  pugi::xml_node cell = ensureCell(part, ref);
  pugi::xml_attribute type = attributeByLocalName(cell, "t");
  if (!type) type = cell.append_attribute("t");
  // The text is stored inline, so the shared string table never changes.
  type.set_value("inlineStr");
  removeChildren(cell, {"f", "v", "is"});
  pugi::xml_node inlineString = cell.prepend_child(sameLocalPrefix(part.sheetData, "is").c_str());
  pugi::xml_node t = inlineString.append_child(sameLocalPrefix(part.sheetData, "t").c_str());
  // xml:space preserve keeps the text's leading and trailing spaces.
  t.append_attribute("xml:space").set_value("preserve");
  t.text().set(value.c_str());
  extendDimension(part.document.document_element(), ref);
  part.dirty = written_ = true;
}

void Workbook::prepareForSave() {
  const std::string file = package_->path().string();
  // Only sheets changed through setNumber or setText are serialized back into the package.
  for (auto& [name, part] : loaded_)
    if (part->dirty) package_->replace(name, serializePart(part->document));

  // Cached chains name the cells that held formulas; written cells make them stale, so the part goes.
  pugi::xml_document rels;
  // The relationships and the workbook part are read back from the package, so the changes here
  // build on whatever earlier saves left.
  parsePart(rels, package_->read(workbookRels_), workbookRels_, file);
  std::vector<std::string> chains;
  // Every calcChain relationship is removed, and its part name is kept so the matching
  // content-type override and the part itself can go too.
  for (pugi::xml_node rel = rels.document_element().first_child(); rel;) {
    pugi::xml_node next = rel.next_sibling();
    if (endsWith(attributeByLocalName(rel, "Type").value(), "/calcChain")) {
      chains.push_back(resolvePartName(workbookPart_, attributeByLocalName(rel, "Target").value()));
      rels.document_element().remove_child(rel);
    }
    rel = next;
  }
  if (!chains.empty()) {
    package_->replace(workbookRels_, serializePart(rels));
    pugi::xml_document types;
    parsePart(types, package_->read("[Content_Types].xml"), "[Content_Types].xml", file);
    for (pugi::xml_node override = types.document_element().first_child(); override;) {
      pugi::xml_node next = override.next_sibling();
      const std::string partName = attributeByLocalName(override, "PartName").value();
      if (std::find(chains.begin(), chains.end(), resolvePartName("", partName)) != chains.end())
        types.document_element().remove_child(override);
      override = next;
    }
    package_->replace("[Content_Types].xml", serializePart(types));
    for (const auto& chain : chains)
      if (package_->contains(chain)) package_->remove(chain);
  }

  pugi::xml_document workbook;
  parsePart(workbook, package_->read(workbookPart_), workbookPart_, file);
  pugi::xml_node root = workbook.document_element();
  pugi::xml_node calcPr = childByLocalName(root, "calcPr");
  if (!calcPr) {
    // A new calcPr goes after the last child that the schema puts before it, or first when none of
    // those is present.
    pugi::xml_node after;
    for (pugi::xml_node child : root.children())
      if (std::find(std::begin(kBeforeCalcPr), std::end(kBeforeCalcPr), localName(child)) != std::end(kBeforeCalcPr))
        after = child;
    const std::string name = sameLocalPrefix(root, "calcPr");
    calcPr = after ? root.insert_child_after(name.c_str(), after) : root.prepend_child(name.c_str());
  }
  pugi::xml_attribute full = attributeByLocalName(calcPr, "fullCalcOnLoad");
  if (!full) full = calcPr.append_attribute("fullCalcOnLoad");
  // fullCalcOnLoad set to 1 asks the spreadsheet program to recalculate every formula on opening,
  // which brings formulas that read written cells up to date.
  full.set_value("1");
  package_->replace(workbookPart_, serializePart(workbook));
}

void Workbook::save() { save(package_->path()); }

void Workbook::save(const std::filesystem::path& target) {
  // An unchanged workbook is saved as it was read, without any calcPr or calcChain change.
  if (written_) prepareForSave();
  package_->save(target);
}

std::optional<std::string> cellText(const CellValue& value) {
  switch (value.kind) {
    case CellKind::Empty:
      return std::string();
    case CellKind::Text:
      return value.text;
    case CellKind::Error:
      return std::nullopt;
    case CellKind::Boolean:
      return value.number != 0 ? "1" : "0";
    case CellKind::Date:
      // A Date whose serial gave no day falls through and is shown as its number.
      if (value.date) return formatDate(*value.date);
      [[fallthrough]];
    case CellKind::Number: {
      // Uses fifteen significant digits with a decimal comma: 1234.5 gives "1234,5", and 0.1 + 0.2
      // gives "0,3".
      std::string text = fmt::format("{:.15g}", value.number);
      std::replace(text.begin(), text.end(), '.', ',');
      return text;
    }
  }
  return std::nullopt;
}

}  // namespace tarvo::workbook
