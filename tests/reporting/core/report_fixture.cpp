/*
 * Test support for the report engine. `RecordingSurface` turns every drawing call into a text
 * line, so layout can be compared as strings. `ReportFixture` creates the report definition tables
 * and a `stavke` data table in a scratch database, then points the engine at that connection.
 * Tests define reports and items as SQL literals, fill rows, render, and read PDFs back through
 * external `qpdf` and `pdftotext`. Output files go in a temp folder named after the database,
 * which the destructor removes.
 */
#include "report_fixture.h"

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/schema/table_definitions.h"

namespace tarvo::test {

namespace {

// Three decimals keep recorded coordinates stable against tiny floating-point differences.
std::string inches(double value) { return fmt::format("{:.3f}", value); }

// Stderr is merged into the output so tool errors appear in test messages. `status` is the raw
// `pclose` result, or -1 if the pipe could not be opened.
std::string run(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  status = pclose(pipe);
  return output;
}

}  // namespace

// The drawn text comes after the first '|', and `texts()` relies on that to cut it out. The font
// fields recorded here are whatever `setFont` last stored.
void RecordingSurface::text(double x, double y, std::string_view text, int angle) {
  calls.push_back(fmt::format("text {} {} {} {} {} {}|{}", inches(x), inches(y), font_.name, font_.size,
                              font_.styleText, angle, text));
}

void RecordingSurface::line(double x1, double y1, double x2, double y2) {
  calls.push_back(fmt::format("line {} {} {} {}", inches(x1), inches(y1), inches(x2), inches(y2)));
}

void RecordingSurface::rectangle(double x1, double y1, double x2, double y2, FillColour fill) {
  calls.push_back(fmt::format("rect {} {} {} {} {}", inches(x1), inches(y1), inches(x2), inches(y2),
                              static_cast<int>(fill)));
}

void RecordingSurface::roundShape(double x1, double y1, double x2, double y2, FillColour fill) {
  calls.push_back(fmt::format("round {} {} {} {} {}", inches(x1), inches(y1), inches(x2), inches(y2),
                              static_cast<int>(fill)));
}

void RecordingSurface::picture(const std::filesystem::path& file, double shrink) {
  calls.push_back(fmt::format("picture {} {}", file.string(), shrink));
}

std::vector<std::string> RecordingSurface::texts() const {
  std::vector<std::string> result;
  for (const std::string& call : calls) {
    // `rfind` with position 0 only tests whether the call starts with "text ".
    if (call.rfind("text ", 0) == 0) result.push_back(call.substr(call.find('|') + 1));
  }
  return result;
}

// The connection is opened in the initializer list, so it exists before the tables are created and
// the engine's context is set.
ReportFixture::ReportFixture() : connection(db.connect()) {
  connection.execute(tableDefinition("izvjestaj"));
  connection.execute(tableDefinition("defiz"));
  connection.execute(
      "create table stavke(id int not null primary key, naziv char(20), grupa int, iznos double)");
  ReportContext context;
  context.connection = &connection;
  // All four roles name the scratch database, so every role the engine resolves points at this one
  // database.
  context.roles = {db.name(), db.name(), db.name(), db.name()};
  rep.setContext(context);
}

ReportFixture::~ReportFixture() {
  std::error_code ignored;
  // The error code makes a failed removal silent instead of throwing from a destructor.
  std::filesystem::remove_all(std::filesystem::temp_directory_path() / db.name(), ignored);
}

// Values are pasted into the statement as given, so strings must come already quoted. `replace`
// lets a second call with the same id overwrite the row.
void ReportFixture::defineReport(int id, const std::vector<std::pair<std::string, std::string>>& columns) {
  std::string names = "id";
  std::string values = std::to_string(id);
  for (const auto& [name, value] : columns) {
    names += "," + name;
    values += "," + value;
  }
  connection.execute("replace into izvjestaj (" + names + ") values (" + values + ")");
}

void ReportFixture::addItem(int iid, char section, const std::vector<std::pair<std::string, std::string>>& columns) {
  std::string names = "iid,sekcija";
  // The section character is wrapped in quotes to become a one-character SQL string.
  std::string values = std::to_string(iid) + ",'" + std::string(1, section) + "'";
  for (const auto& [name, value] : columns) {
    names += "," + name;
    values += "," + value;
  }
  connection.execute("insert into defiz (" + names + ") values (" + values + ")");
}

// All rows go in one multi-row insert, so `n` should be at least 1. For id 4 the row is
// (4,'stavka-004',1,5.3).
void ReportFixture::fillRows(int n) {
  std::string sql = "insert into stavke values ";
  for (int id = 1; id <= n; ++id)
    sql += fmt::format("{}({},'{}',{},{})", id == 1 ? "" : ",", id, naziv(id), id % 3, iznos(id));
  connection.execute(sql);
}

std::string ReportFixture::naziv(int id) { return fmt::format("stavka-{:03d}", id); }

double ReportFixture::iznos(int id) { return id * 1.25 + 0.3; }

// Both commands run even if the check fails. The `EXPECT`s record failures without stopping, and
// the text is returned regardless. The "-" argument sends `pdftotext` output to stdout.
std::string ReportFixture::pdfTextOf(const std::filesystem::path& file) {
  int status = 0;
  const std::string check = run("qpdf --check '" + file.string() + "'", status);
  EXPECT_EQ(status, 0) << check;
  const std::string text = run("pdftotext -layout '" + file.string() + "' -", status);
  EXPECT_EQ(status, 0) << text;
  return text;
}

// This is the same folder the destructor removes, created on demand.
std::filesystem::path ReportFixture::outputFile(const std::string& name) const {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / db.name();
  std::filesystem::create_directories(folder);
  return folder / name;
}

}  // namespace tarvo::test
