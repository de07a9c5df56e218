#pragma once

// A report database of the test's own: the definition tables, a table of rows to report on, and the
// engine pointed at it. Also a surface that records every drawing call as text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/db/connection.h"
#include "reporting/core/my_rep.h"
#include "reporting/core/report_surface.h"
#include "test_server.h"
#include "util/user_prompt.h"

namespace tarvo::test {

class RecordingSurface : public ReportSurface {
 public:
  bool isPdf() const override { return false; }
  void beginPage() override { calls.push_back("page"); }
  void setFont(const ReportFont& font) override { font_ = font; }
  double textWidth(std::string_view text) override { return 0.07 * static_cast<double>(text.size()); }
  double textHeight(std::string_view) override { return 0.15; }
  void text(double x, double y, std::string_view text, int angle) override;
  void line(double x1, double y1, double x2, double y2) override;
  void rectangle(double x1, double y1, double x2, double y2, FillColour fill) override;
  void roundShape(double x1, double y1, double x2, double y2, FillColour fill) override;
  void picture(const std::filesystem::path& file, double shrink) override;

  // The texts drawn, in order.
  std::vector<std::string> texts() const;

  std::vector<std::string> calls;

 private:
  ReportFont font_;
};

// One defiz item as SQL column assignments, e.g. {"sekcija", "'d'"}.
struct ItemColumns {
  std::vector<std::pair<std::string, std::string>> values;
};

class ReportFixture : public ::testing::Test {
 protected:
  ReportFixture();
  ~ReportFixture() override;

  // `izvjestaj` row `id` with the given columns (SQL literals) over the defaults.
  void defineReport(int id, const std::vector<std::pair<std::string, std::string>>& columns);
  void addItem(int iid, char section, const std::vector<std::pair<std::string, std::string>>& columns);
  // Rows 1..n of `stavke`: naziv "stavka-NNN", grupa id % 3, iznos id * 1.25 + 0.3.
  void fillRows(int n);
  static std::string naziv(int id);
  static double iznos(int id);

  // pdftotext of a file, pages separated by form feeds; qpdf --check must pass.
  static std::string pdfText(const std::filesystem::path& file) { return pdfTextOf(file); }

 public:
  static std::string pdfTextOf(const std::filesystem::path& file);

 protected:
  std::filesystem::path outputFile(const std::string& name) const;

  ScratchDatabase db{"rep"};
  db::Connection connection;
  ScriptedPrompt prompt;
  TMyRep rep{prompt};
};

}  // namespace tarvo::test
