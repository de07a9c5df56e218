/*
 * Writes pugixml documents with two-space indentation and CR LF line ends, and writes text files
 * in binary mode so those line ends reach the file unchanged.
 */
#include "yearend/xml_text.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvo {

std::string xmlText(const pugi::xml_document& document, bool withDeclaration) {
  std::ostringstream out;
  unsigned flags = pugi::format_indent;
  if (!withDeclaration) flags |= pugi::format_no_declaration;
  document.save(out, "  ", flags, pugi::encoding_utf8);
  std::string text;
  // pugixml ends lines with LF only, so a CR goes before each one: "<a>\n" becomes "<a>\r\n".
  for (char c : out.str()) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

void writeTextFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error(fmt::format("Ne mogu upisati fajl {}: {}", path.string(), std::strerror(errno)));
  out << text;
  out.close();
  if (!out) throw std::runtime_error(fmt::format("Ne mogu upisati fajl {}.", path.string()));
}

}  // namespace tarvo
