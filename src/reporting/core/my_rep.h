#pragma once

// The report engine: one stored definition laid out on pages and drawn on a report surface.
// One instance serves the whole program; it keeps the keys and the state of one run at a time.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue/substitution.h"
#include "data/db/result_set.h"
#include "reporting/core/pagination.h"
#include "reporting/core/report_definition.h"
#include "reporting/core/report_surface.h"
#include "util/user_prompt.h"

namespace tarvo {

namespace db {
class Connection;
}
class TMyPDF;
class PdfReportSurface;

// Where the engine reads definitions and data: the company's pr connection, its role names and prefixes.
struct ReportContext {
  db::Connection* connection = nullptr;
  RoleNames roles;
  SharedTablePrefixes prefixes;
  // A local parameter of the company ("putDoLoga"); empty when unset.
  std::function<std::string(const std::string&)> param;
};

class TMyRep {
 public:
  explicit TMyRep(UserPrompt& prompt);
  TMyRep(const TMyRep&) = delete;
  TMyRep& operator=(const TMyRep&) = delete;

  void setContext(ReportContext context) { context_ = std::move(context); }
  const ReportContext& context() const { return context_; }
  UserPrompt& prompt() { return prompt_; }

  // Loads report `number`; a missing one gets an empty definition row. Empties the keys and the run state.
  // False when no definition could be read (the reason was shown).
  bool Reload(const std::string& number);
  const TIzvjestaj& definition() const { return def_; }

  // A key for printing and for the SQL; in the SQL the value is escaped for a quoted literal.
  void SetujKljuc(const std::string& key, const std::string& value);
  void SetujKljuc(const std::string& key, long long value) { SetujKljuc(key, std::to_string(value)); }
  // A key holding SQL text the program built itself (conditions, lists): substituted as it is.
  void SetujKljucSql(const std::string& key, const std::string& fragment);
  // The printed value of a key; empty when it is not set.
  std::string kljuc(const std::string& key) const;

  // Prefixes, keys in their order, database roles. A placeholder without a key stays.
  std::string UbaciParametre(std::string_view sql) const;

  int nadjiBrojStrana();
  // Draws page p (from 1) of a plain report. Pages may be drawn in any order: each starts from the
  // totals and counters the pages before it left.
  void CrtajStranu(ReportSurface& surface, int page);

  // Master/detail: the master query (already substituted) runs once; every row fills the master keys.
  void startMaster(bool newPagePerMaster);
  bool otvoriMaster(const std::string& sql);
  void defMasterKey(const std::string& key, const std::string& templateText);
  void endMaster();
  // For outputs that run the master loop themselves (the text print): the master rows, and filling the
  // master keys from one of them.
  bool masterMode() const { return masterMode_; }
  std::size_t masterRows() const { return master_.size(); }
  void useMasterRow(std::size_t row) { prepareMasterKeys(row); }

  // Called before each master row of a master run with the rows done and the rows in all; returning false
  // cancels the run, which then writes nothing. Empty: no progress is reported.
  using MasterProgress = std::function<bool(std::size_t done, std::size_t total)>;
  void setMasterProgress(MasterProgress progress) { masterProgress_ = std::move(progress); }

  // One run at a time: a second caller is refused with a message while a run is in progress.
  bool beginRun();
  void endRun() { busy_ = false; }
  bool busy() const { return busy_; }

  // Sub-detail queries (at most two): in `sql`, "#" + the column named by the key "GroupForOnePage" + "#"
  // is replaced by that column's value in the row the header sees. A header item "ds.<n>.<column>" prints
  // once for every row of query n, `perRow` to a line `step` inches apart, each line `razmakd` lower.
  // False (nothing registered) when two are registered already or `perRow` is below 1.
  bool dodajSpecUpit(const std::string& sql, int perRow, double step);
  void ukloniSpecUpite() { specUpiti_.clear(); }

  // Writes the report (or every master's block) into `file`; false with a message when nothing was
  // written ("Nema podataka za izvještaj!", a failed form, a failed write).
  bool writePdf(const std::filesystem::path& file, bool landscape, int rotation);
  // "my_preview.pdf" in the family folder, opened in the system's viewer.
  bool doMyPdf(bool landscape, int rotation);
  // Where doMyPdf writes.
  static std::filesystem::path previewFile();

 private:
  struct Key {
    std::string name, value, sqlValue;
  };
  struct RunState {
    long long rbrp = 0;
    std::vector<double> pageTotals, runningTotals;
  };
  // The current result an item reads its column from: detail row, or the header or footer result.
  struct Source {
    const db::ResultSet* set = nullptr;
    std::size_t row = 0;
  };

  Key* findKey(const std::string& name);
  const Key* findKey(const std::string& name) const;
  void putKey(const std::string& name, std::string value, std::string sqlValue);
  void resetRun();

  // Runs the detail SQL when its substituted text changed since the last run; the rows stay for the pages.
  void loadDetail(const char* failureMessage);
  void declareTotals();
  int currentPageCount();
  bool flowing() const { return masterMode_ && !newPagePerMaster_; }
  const RunState& stateBefore(int page);
  void drawPage(ReportSurface* surface, int page, RunState& state);
  void publishTotals(const RunState& state);
  struct SpecUpit {
    std::string sql;
    int perRow = 1;
    double step = 0;
  };
  const db::ResultSet& sectionResult(const std::string& sql, const std::string& failure = "CrtajStranu(): GREŠKA! UPIT:\r\n");
  // A header item of a sub-detail query ("ds.<n>.<column>"): printed once per row of that query.
  void printSubDetail(ReportSurface& surface, const TDefIz& item, double y, const Source& source);

  void MyPrint(ReportSurface& surface, const TDefIz& item, double y, const Source& source);
  void MyDraw(ReportSurface& surface, const TDefIz& item, double offsetY);
  // Style words ("fsBold", "fsItalic", "fsUnderline", anywhere in the text) into the font.
  static void Stil(std::string_view styleText, ReportFont& font);
  std::string itemValue(const TDefIz& item, const Source& source, bool& skip, bool& blankLabel);
  std::string keyValue(const TDefIz& item, bool& blankLabel);

  bool printToMyPDF(TMyPDF& pdf, PdfReportSurface& surface);
  void prepareMasterKeys(std::size_t row);
  void ostranici(PdfReportSurface& surface, int page);

  UserPrompt& prompt_;
  ReportContext context_;
  TIzvjestaj def_;
  bool loaded_ = false;
  std::vector<Key> keys_;
  bool busy_ = false;

  // Detail rows of the current run, in the definition's order.
  std::optional<std::string> detailSql_;
  db::ResultSet detail_;
  bool detailHasFrom_ = false;
  std::vector<RowSlice> chunks_;
  std::vector<std::string> pageTotalColumns_, runningTotalColumns_;
  std::vector<std::optional<std::size_t>> pageTotalIndex_, runningTotalIndex_;
  // Column of the detail result each item prints (by the item's position), looked up once per run.
  std::vector<std::optional<std::size_t>> detailColumns_;
  std::vector<RunState> pageStart_;  // state at the start of page i+1
  std::map<std::string, db::ResultSet> sectionResults_;
  std::vector<SpecUpit> specUpiti_;
  long long rbr_ = 0;
  long long rbrp_ = 0;
  int currentPage_ = 0;
  int pageCount_ = 0;

  // Master/detail.
  bool masterMode_ = false;
  bool newPagePerMaster_ = false;
  db::ResultSet master_;
  std::vector<std::pair<std::string, std::string>> masterKeys_;
  RunState flowState_;
  long long printed_ = 0;
  bool masterFinished_ = false;
  double baseY_ = 0;
  MasterProgress masterProgress_;
  bool cancelled_ = false;
};

}  // namespace tarvo
