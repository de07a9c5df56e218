#pragma once

// Small helpers over pugixml for the package's parts, which may use any namespace prefix.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace tarvo::workbook {

std::string_view localName(const pugi::xml_node& node);
std::string_view localName(const pugi::xml_attribute& attribute);
pugi::xml_node childByLocalName(const pugi::xml_node& parent, std::string_view name);
pugi::xml_attribute attributeByLocalName(const pugi::xml_node& node, std::string_view name);
// The element name `name` with the same prefix as `sibling` ("x:row" beside "x:sheetData").
std::string sameLocalPrefix(const pugi::xml_node& sibling, std::string_view name);

// Parses a part keeping declarations, whitespace text and everything else; throws WorkbookError.
void parsePart(pugi::xml_document& document, const std::string& content, const std::string& partName,
               const std::string& fileName);
// The part's text: raw, with its own declaration (none added).
std::string serializePart(const pugi::xml_document& document);

// A target of a relationship resolved against the folder of the part that owns it.
std::string resolvePartName(std::string_view ownerPart, std::string_view target);
// "_rels/.rels" of "", "xl/_rels/workbook.xml.rels" of "xl/workbook.xml".
std::string relationshipsPart(std::string_view ownerPart);

}  // namespace tarvo::workbook
