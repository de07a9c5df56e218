// Output runs: the PDF of a plain report, and master/detail with own pages or flowing masters.
#include "data/db/connection.h"
#include "data/db/error.h"
#include "reporting/core/my_rep.h"
#include "reporting/core/pdf_surface.h"
#include "reporting/pdf/my_pdf.h"
#include "reporting/pdf/pdf_error.h"
#include "reporting/pdf/viewer.h"
#include "util/paths.h"
#include "util/sqltext.h"
#include "util/strings.h"

namespace tarvo {

namespace {

constexpr const char* kNoData = "Nema podataka za izvještaj!";
constexpr const char* kCancelled = "Izrada izvještaja je prekinuta.";

// Ends the engine's run on every way out.
class RunScope {
 public:
  explicit RunScope(TMyRep& rep) : rep_(rep) {}
  ~RunScope() { rep_.endRun(); }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  TMyRep& rep_;
};

}  // namespace

void TMyRep::startMaster(bool newPagePerMaster) {
  masterMode_ = true;
  newPagePerMaster_ = newPagePerMaster;
  masterKeys_.clear();
}

bool TMyRep::otvoriMaster(const std::string& sql) {
  master_ = {};
  if (!context_.connection) return false;
  try {
    master_ = context_.connection->query(sql);
    return true;
  } catch (const db::DbError&) {
    prompt_.message("GREŠKA! UPIT:\r\n" + sql);
    return false;
  }
}

void TMyRep::defMasterKey(const std::string& key, const std::string& templateText) {
  // The key takes its place in the substitution order now, as callers expect.
  if (!findKey(key)) SetujKljucSql(key, "");
  masterKeys_.emplace_back(key, templateText);
}

void TMyRep::endMaster() {
  masterMode_ = false;
  newPagePerMaster_ = false;
  masterKeys_.clear();
  master_ = {};
}

// Every master key's template filled from the master row: printed with the plain values, substituted
// into SQL with the values escaped.
void TMyRep::prepareMasterKeys(std::size_t row) {
  for (const auto& [key, templateText] : masterKeys_) {
    std::string shown = templateText;
    std::string sql = templateText;
    for (std::size_t c = 0; c < master_.columns().size(); ++c) {
      const std::string placeholder = "#" + master_.columns()[c].name + "#";
      const std::string value = master_.at(row, c).asString();
      shown = replaceAll(shown, placeholder, value);
      sql = replaceAll(sql, placeholder, escapeSqlString(value));
    }
    putKey(key, shown, sql);
  }
}

void TMyRep::ostranici(PdfReportSurface& surface, int page) {
  if (def_.brstrane != "da") return;
  std::string text = "str." + std::to_string(page);
  if (!masterMode_) text += "/" + std::to_string(pageCount_);
  surface.pageNumber(text);
}

// Draws every block into the document; false when no page got anything.
bool TMyRep::printToMyPDF(TMyPDF& pdf, PdfReportSurface& surface) {
  const bool fromForm = def_.usesPdfForm();
  if (!masterMode_) {
    const int pages = nadjiBrojStrana();
    for (int p = 1; p <= pages; ++p) {
      if (p > 1) {
        pdf.addPage(fromForm);
        pdf.selectPage(p - 1);
      }
      ostranici(surface, p);
      CrtajStranu(surface, p);
    }
    return pages > 0;
  }

  int documentPages = 0;  // pages used so far; the first exists from the start
  baseY_ = -1;
  flowState_ = {};
  for (std::size_t m = 0; m < master_.size(); ++m) {
    if (masterProgress_ && !masterProgress_(m, master_.size())) {
      cancelled_ = true;
      return false;
    }
    prepareMasterKeys(m);
    if (newPagePerMaster_) {
      const int pages = nadjiBrojStrana();
      if (pages <= 0) continue;
      for (int p = 1; p <= pages; ++p) {
        if (documentPages > 0) pdf.addPage(fromForm);
        pdf.selectPage(documentPages);
        ++documentPages;
        ostranici(surface, documentPages);
        CrtajStranu(surface, p);
      }
      continue;
    }
    loadDetail("CrtajStranu(): GREŠKA! UPIT:");
    pageCount_ = currentPageCount();
    // A master without rows has nothing to show, as in the reports with pages of their own.
    if (detailHasFrom_ && detail_.empty()) continue;
    if (flowState_.pageTotals.size() != pageTotalColumns_.size() ||
        flowState_.runningTotals.size() != runningTotalColumns_.size()) {
      flowState_.pageTotals.assign(pageTotalColumns_.size(), 0);
      flowState_.runningTotals.assign(runningTotalColumns_.size(), 0);
    }
    printed_ = 0;
    masterFinished_ = false;
    for (int p = 1; !masterFinished_; ++p) {
      if (baseY_ < 0) {
        baseY_ = 0;
        documentPages = std::max(documentPages, 1);
      } else if (baseY_ == 0) {
        pdf.addPage(fromForm);
        ++documentPages;
      }
      pdf.selectPage(documentPages - 1);
      ostranici(surface, documentPages);
      CrtajStranu(surface, p);
    }
  }
  return documentPages > 0;
}

bool TMyRep::writePdf(const std::filesystem::path& file, bool landscape, int rotation) {
  if (!loaded_) return false;
  if (!beginRun()) return false;
  RunScope scope(*this);
  if (def_.landscape()) {
    landscape = true;
    rotation = 90;
  }
  if (!masterMode_) {
    if (nadjiBrojStrana() <= 0) {
      prompt_.message(kNoData);
      return false;
    }
  }
  try {
    TMyPDF pdf;
    if (def_.usesPdfForm()) pdf.createFromForm(file, mapStoredPath(trimmed(def_.putdoslike)));
    else pdf.createNew(landscape);
    PdfReportSurface surface(pdf, landscape, rotation);
    // Every run starts from its first page, whatever an earlier run or preview left.
    pageStart_.clear();
    cancelled_ = false;
    if (!printToMyPDF(pdf, surface)) {
      prompt_.message(cancelled_ ? kCancelled : kNoData);
      return false;
    }
    pdf.setOutputFileName(file);
    pdf.saveToFile();
  } catch (const PdfError& error) {
    prompt_.message(error.what());
    return false;
  }
  return true;
}

bool TMyRep::doMyPdf(bool landscape, int rotation) {
  const std::filesystem::path file = previewFile();
  if (!writePdf(file, landscape, rotation)) return false;
  if (!startViewer(file)) {
    prompt_.message("Ne mogu da otvorim PDF pregled " + file.string() + "!");
    return false;
  }
  return true;
}

}  // namespace tarvo
