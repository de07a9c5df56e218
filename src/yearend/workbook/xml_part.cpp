/*
 * Looks up elements and attributes by local name, parses and writes package parts, and turns
 * relationship targets into package part names. Lookups compare only the text after the first
 * colon, so prefixed and unprefixed names match alike, and sameLocalPrefix lets a new element
 * reuse a sibling's prefix. parsePart keeps declarations and whitespace text (parse_full), so
 * serializePart can write the part back with format_raw and add no indentation.
 */
#include "yearend/workbook/xml_part.h"

#include <fmt/format.h>

#include <sstream>
#include <vector>

#include "yearend/workbook/workbook_error.h"

namespace tarvo::workbook {

namespace {
// Returns the text after the first colon, or the whole name when there is none: "x:row" and "row"
// both give "row".
std::string_view afterColon(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

std::string_view localName(const pugi::xml_node& node) { return afterColon(node.name()); }
std::string_view localName(const pugi::xml_attribute& attribute) { return afterColon(attribute.name()); }

// Only element children are checked, so text and comment nodes never match; the first match in
// document order wins, and a null node comes back when none matches.
pugi::xml_node childByLocalName(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node child : parent.children())
    if (child.type() == pugi::node_element && localName(child) == name) return child;
  return {};
}

// The first attribute in order wins; a null attribute comes back when none matches.
pugi::xml_attribute attributeByLocalName(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_attribute attribute : node.attributes())
    if (localName(attribute) == name) return attribute;
  return {};
}

// Keeps the prefix up to and including the first colon: beside "x:sheetData", "c" becomes "x:c";
// beside an unprefixed sibling the name comes back unchanged.
std::string sameLocalPrefix(const pugi::xml_node& sibling, std::string_view name) {
  const std::string_view full = sibling.name();
  const auto colon = full.find(':');
  if (colon == std::string_view::npos) return std::string(name);
  return std::string(full.substr(0, colon + 1)) + std::string(name);
}

void parsePart(pugi::xml_document& document, const std::string& content, const std::string& partName,
               const std::string& fileName) {
  const pugi::xml_parse_result result =
      document.load_buffer(content.data(), content.size(), pugi::parse_full, pugi::encoding_auto);
  // A part with no root element, such as an empty one, is rejected too; the parse result is then
  // true and has no error description, so the fixed text is used.
  if (!result || !document.document_element())
    throw WorkbookError(fmt::format("Fajl {} nije ispravan Excel-obrazac (oštećen ili nepotpun): dio {}: {}",
                                    fileName, partName, result ? "prazan" : result.description()));
}

// format_no_declaration only stops pugixml from adding a declaration; one kept by parse_full is
// written as an ordinary node.
std::string serializePart(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

// Targets starting with '/' are package-absolute; others are joined to the owner's folder. For
// example, owner "xl/workbook.xml" with target "worksheets/../sheet1.xml" gives "xl/sheet1.xml".
std::string resolvePartName(std::string_view ownerPart, std::string_view target) {
  std::string path;
  if (!target.empty() && target.front() == '/') {
    path = std::string(target.substr(1));
  } else {
    const auto slash = ownerPart.rfind('/');
    path = (slash == std::string_view::npos ? std::string() : std::string(ownerPart.substr(0, slash + 1))) +
           std::string(target);
  }
  std::vector<std::string> segments;
  std::istringstream in(path);
  for (std::string segment; std::getline(in, segment, '/');) {
    // Empty segments (doubled or leading slashes) and "." are dropped; ".." removes one segment
    // but never climbs above the package root, so "../../x" from "xl/a.xml" gives "x".
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else {
      segments.push_back(segment);
    }
  }
  std::string resolved;
  // Segments are joined with single slashes and no leading slash.
  for (const auto& segment : segments) resolved += (resolved.empty() ? "" : "/") + segment;
  return resolved;
}

std::string relationshipsPart(std::string_view ownerPart) {
  const auto slash = ownerPart.rfind('/');
  const std::string folder = slash == std::string_view::npos ? "" : std::string(ownerPart.substr(0, slash + 1));
  const std::string file = slash == std::string_view::npos ? std::string(ownerPart) : std::string(ownerPart.substr(slash + 1));
  return folder + "_rels/" + file + ".rels";
}

}  // namespace tarvo::workbook
