#pragma once

// XML documents as the year-end files carry them: UTF-8 without a byte-order mark, CR LF line ends.

#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace tarvo {

// The document indented by two blanks, each line ended by CR LF; with or without the declaration
// node the document itself holds.
std::string xmlText(const pugi::xml_document& document, bool withDeclaration);

// Creates or replaces the file with the text; throws std::runtime_error naming the file.
void writeTextFile(const std::filesystem::path& path, const std::string& text);

}  // namespace tarvo
