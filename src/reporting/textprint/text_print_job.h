#pragma once

// One text print of the report loaded in the engine: its queries run with the engine's keys (per master row
// for the account card), the layout of its number written to the output file.

#include <filesystem>
#include <optional>
#include <string>

#include "reporting/textprint/text_layouts.h"

namespace tarvo {
class TMyRep;
}

namespace tarvo::textprint {

// "txt/Tarvo.txt" in the family folder; the folder is created when it is missing.
std::filesystem::path textPrintFile();

struct TextPrintCompany {
  std::string number;
  std::string name;
};

// Runs the queries into the blocks of a layout. Stops with the engine's prompt showing "Nema podataka za
// izvještaj (detalji|zaglavlje|podnožje)!" and the SQL, or a layout message for another report number.
std::optional<TextReportInput> collectTextReport(TMyRep& rep, const TextPrintCompany& company, KonvZnakova mode,
                                                 Date today);

// Collects and writes the file; false after a message (no data, no layout, a file that cannot be written).
bool writeTextPrint(TMyRep& rep, const TextPrintCompany& company, KonvZnakova mode, Date today,
                    const std::filesystem::path& file);

inline constexpr const char* kNoTextLayout = "Za odabrani pregled nije pripremljena ova vrsta ispisa!";

}  // namespace tarvo::textprint
