/*
 * Gathers the query results for a text print and writes them to a file. collectTextReport checks
 * for a layout and a connection, copies company, date, mode and the dOd/dDo keys, then adds blocks
 * from runBlock: one block, or one per master row. runBlock runs the detail query first and
 * queries header and footer only when there are detail rows. runSection fills in the parameters
 * and turns a failed query, or an empty one where it is required, into a prompt message.
 * writeTextPrint passes the input to writeTextReport and writes the bytes to the file.
 */
#include "reporting/textprint/text_print_job.h"

#include <fstream>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "reporting/core/my_rep.h"
#include "util/paths.h"
#include "util/strings.h"

namespace tarvo::textprint {

namespace {

enum class Section { detalji, zaglavlje, podnozje };

const char* sectionName(Section section) {
  switch (section) {
    case Section::detalji: return "detalji";
    case Section::zaglavlje: return "zaglavlje";
    case Section::podnozje: return "podnožje";
  }
  return "";
}

// The query of a section. A failed query is reported, and so is an empty result when `required`.
std::optional<db::ResultSet> runSection(TMyRep& rep, const std::string& storedSql, Section section, bool required) {
  // Parameters are filled in before the query, so the messages below show the SQL exactly as it
  // was sent.
  const std::string sql = rep.UbaciParametre(storedSql);
  const std::string what = std::string("Nema podataka za izvještaj (") + sectionName(section) + ")!";
  db::ResultSet result;
  try {
    result = rep.context().connection->query(sql);
  } catch (const db::DbError& error) {
    rep.prompt().message(what + "\r\n" + sql + "\r\n" + error.serverMessage());
    return std::nullopt;
  }
  if (result.empty() && required) {
    rep.prompt().message(what + "\r\n" + sql);
    return std::nullopt;
  }
  return result;
}

// Detail, header and footer of the current keys.
std::optional<TextBlock> runBlock(TMyRep& rep, bool required) {
  const TIzvjestaj& def = rep.definition();
  TextBlock block;
  auto detail = runSection(rep, def.upitd, Section::detalji, required);
  if (!detail) return std::nullopt;
  block.detail = std::move(*detail);
  // With no detail rows, header and footer are not queried at all; in master mode the caller then
  // drops the block.
  if (block.detail.empty()) return block;
  for (auto [stored, section, target] : {std::tuple{&def.upith, Section::zaglavlje, &block.header},
                                         std::tuple{&def.upitf, Section::podnozje, &block.footer}}) {
    if (trimmed(*stored).empty()) continue;  // the layouts read the detail rows instead
    // Header and footer are always required once detail rows exist, whatever `required` says.
    auto result = runSection(rep, *stored, section, true);
    if (!result) return std::nullopt;
    *target = std::move(*result);
  }
  return block;
}

}  // namespace

std::filesystem::path textPrintFile() { return familySubfolder("txt") / "Tarvo.txt"; }

std::optional<TextReportInput> collectTextReport(TMyRep& rep, const TextPrintCompany& company, KonvZnakova mode,
                                                 Date today) {
  TextReportInput input;
  input.reportNumber = rep.definition().id;
  if (!hasTextLayout(input.reportNumber)) {
    rep.prompt().message(kNoTextLayout);
    return std::nullopt;
  }
  if (!rep.context().connection) {
    rep.prompt().message("Nema konekcije za izvještaj!");
    return std::nullopt;
  }
  input.companyNumber = company.number;
  input.companyName = company.name;
  input.today = today;
  input.mode = mode;
  input.dOd = rep.kljuc("dOd");
  input.dDo = rep.kljuc("dDo");
  // Without a master, a single block is run with `required` set, so an empty detail already stops
  // with a message.
  if (!rep.masterMode()) {
    auto block = runBlock(rep, true);
    if (!block) return std::nullopt;
    input.blocks.push_back(std::move(*block));
    return input;
  }
  // Each master row sets the keys for its own run. Rows without details are skipped without a
  // message, and the detail message is shown only when every row was empty.
  for (std::size_t m = 0; m < rep.masterRows(); ++m) {
    rep.useMasterRow(m);
    auto block = runBlock(rep, false);
    if (!block) return std::nullopt;
    if (!block->detail.empty()) input.blocks.push_back(std::move(*block));
  }
  if (input.blocks.empty()) {
    rep.prompt().message("Nema podataka za izvještaj (detalji)!");
    return std::nullopt;
  }
  return input;
}

bool writeTextPrint(TMyRep& rep, const TextPrintCompany& company, KonvZnakova mode, Date today,
                    const std::filesystem::path& file) {
  const std::optional<TextReportInput> input = collectTextReport(rep, company, mode, today);
  if (!input) return false;
  const std::optional<std::string> bytes = writeTextReport(*input);
  if (!bytes) {
    rep.prompt().message(kNoTextLayout);
    return false;
  }
  std::error_code ignored;
  // A folder that cannot be created is not reported here; opening or writing below then fails, and
  // the message names the file.
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  out.close();
  // Checked after close, so a failure in opening, writing or flushing leads to the same message.
  if (!out) {
    rep.prompt().message("Ne mogu upisati izlazni fajl " + file.string() + "!");
    return false;
  }
  return true;
}

}  // namespace tarvo::textprint
