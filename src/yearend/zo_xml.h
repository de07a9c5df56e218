#pragma once

// The year-end XML export (zo.xml) that the year-end workbook's own import reads.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "yearend/synthesis_result.h"

namespace tarvo {

using CompanyParameter = std::function<std::string(std::string_view key)>;

// The company parameters of `osnovniPodaci`, in the document's order.
const std::vector<std::string_view>& zoCompanyParameters();

// The document as UTF-8 text with its declaration, every line ended by CR LF.
std::string buildZoXml(const CompanyParameter& parameter, const std::vector<SynthesisResultRow>& rows);

// Writes the document over `path`; the folder must exist. Throws std::runtime_error with a message
// for the user.
void writeZoXml(const std::filesystem::path& path, const std::string& document);

}  // namespace tarvo
