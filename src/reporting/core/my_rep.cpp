/*
 * A report engine: it loads a numbered definition, keeps named keys that are substituted into its
 * queries, runs the detail query and draws pages with page and running totals. Reload clears the
 * keys and loads the definition. The SetujKljuc calls fill the keys, and nadjiBrojStrana or
 * CrtajStranu then run the detail query, caching its result under the substituted SQL text.
 * pageStart_ holds the totals state at the start of each page reached, so drawing page n replays
 * earlier pages without a surface. In flowing mode, pages follow printed_ and flowState_ instead.
 */
#include "reporting/core/my_rep.h"

#include <algorithm>
#include <cctype>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "reporting/core/report_format.h"
#include "util/paths.h"
#include "util/sqltext.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {

namespace {

// Total column names longer than 30 characters are cut to 30 before they become "$" keys.
constexpr std::size_t kTotalNameLength = 30;

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// A footer key without its sign prefix ("++", "--", "+", "-").
std::string_view unsignedKey(std::string_view key) {
  // Two-character signs are tested first, so "++$iznos" loses both signs. "-$$saldo" becomes
  // "$$saldo".
  if (startsWith(key, "++") || startsWith(key, "--")) return key.substr(2);
  if (startsWith(key, "+") || startsWith(key, "-")) return key.substr(1);
  return key;
}

}  // namespace

TMyRep::TMyRep(UserPrompt& prompt) : prompt_(prompt) {}

bool TMyRep::beginRun() {
  // While busy_ is set, Reload refuses in the same way, so a definition cannot change mid-run.
  if (busy_) {
    prompt_.message("Izvještaj se već izrađuje. Sačekajte da se završi!");
    return false;
  }
  busy_ = true;
  return true;
}

bool TMyRep::Reload(const std::string& number) {
  if (busy_) {
    prompt_.message("Izvještaj se već izrađuje. Sačekajte da se završi!");
    return false;
  }
  // Keys and definition are cleared before the number is even checked, so a failed Reload leaves
  // no keys from the earlier report.
  keys_.clear();
  def_ = TIzvjestaj{};
  loaded_ = false;
  resetRun();
  int id = 0;
  try {
    // std::stoi parses a leading number, so "41" and "41a" both give 41, while "abc" throws and
    // shows the message.
    id = std::stoi(number);
  } catch (const std::exception&) {
    prompt_.message("Neispravan broj izvještaja: \"" + number + "\"!");
    return false;
  }
  if (!context_.connection) {
    prompt_.message("Nema konekcije za izvještaj!");
    return false;
  }
  try {
    auto found = loadReportDefinition(*context_.connection, id);
    if (!found) {
      // A missing definition is inserted empty and read again. If it is still not found, Reload
      // fails without a message.
      insertEmptyDefinition(*context_.connection, id);
      found = loadReportDefinition(*context_.connection, id);
    }
    if (!found) return false;
    def_ = std::move(*found);
  } catch (const db::DbError& error) {
    prompt_.message(std::string("Greška pri čitanju izvještaja ") + number + ": " + error.what());
    return false;
  }
  loaded_ = true;
  return true;
}

void TMyRep::resetRun() {
  detailSql_.reset();
  detail_ = {};
  chunks_.clear();
  pageStart_.clear();
  sectionResults_.clear();
  pageTotalColumns_.clear();
  runningTotalColumns_.clear();
  rbr_ = 0;
  currentPage_ = 0;
  pageCount_ = 0;
  baseY_ = 0;
}

TMyRep::Key* TMyRep::findKey(const std::string& name) {
  for (Key& key : keys_)
    if (key.name == name) return &key;
  return nullptr;
}

const TMyRep::Key* TMyRep::findKey(const std::string& name) const {
  for (const Key& key : keys_)
    if (key.name == name) return &key;
  return nullptr;
}

// An existing name is overwritten in place. `value` is what kljuc returns, and `sqlValue` is what
// UbaciParametre substitutes.
void TMyRep::putKey(const std::string& name, std::string value, std::string sqlValue) {
  if (Key* key = findKey(name)) {
    key->value = std::move(value);
    key->sqlValue = std::move(sqlValue);
  } else {
    keys_.push_back({name, std::move(value), std::move(sqlValue)});
  }
}

void TMyRep::SetujKljuc(const std::string& key, const std::string& value) {
  // The value is escaped for SQL, whereas SetujKljucSql stores the fragment unchanged in both
  // fields.
  putKey(key, value, escapeSqlString(value));
}

void TMyRep::SetujKljucSql(const std::string& key, const std::string& fragment) { putKey(key, fragment, fragment); }

std::string TMyRep::kljuc(const std::string& key) const {
  const Key* found = findKey(key);
  return found ? found->value : std::string();
}

std::string TMyRep::UbaciParametre(std::string_view sql) const {
  std::vector<SqlKey> keys;
  keys.reserve(keys_.size());
  for (const Key& key : keys_) keys.push_back({key.name, key.sqlValue, true});
  return substituteSql(sql, context_.prefixes, keys, context_.roles);
}

void TMyRep::declareTotals() {
  pageTotalColumns_.clear();
  runningTotalColumns_.clear();
  for (const TDefIz& item : def_.items) {
    if (item.sekcija != 'f') continue;
    const std::string_view key = unsignedKey(item.kljuc);
    // After the sign is stripped, footer keys "$col" make page totals and "$$col" make running
    // totals; "+$$iznos" adds "iznos" to the running list. Keys without '$' are skipped.
    auto& list = startsWith(key, "$$") ? runningTotalColumns_ : pageTotalColumns_;
    if (!startsWith(key, "$")) continue;
    std::string column(key.substr(startsWith(key, "$$") ? 2 : 1));
    if (column.size() > kTotalNameLength) column.resize(kTotalNameLength);
    if (std::find(list.begin(), list.end(), column) == list.end()) list.push_back(column);
  }
  // Indexes are resolved against detail_, so this must run after the detail query. A column the
  // query lacks gets no index and is never summed.
  const auto indexes = [this](const std::vector<std::string>& columns) {
    std::vector<std::optional<std::size_t>> result;
    for (const std::string& column : columns) result.push_back(detail_.columnIndex(column));
    return result;
  };
  pageTotalIndex_ = indexes(pageTotalColumns_);
  runningTotalIndex_ = indexes(runningTotalColumns_);
}

void TMyRep::loadDetail(const char* failureMessage) {
  const std::string sql = UbaciParametre(def_.upitd);
  // The same substituted SQL keeps the loaded rows and the cached page states. Changed keys force
  // a new query and drop every cache built on the old rows.
  if (detailSql_ && *detailSql_ == sql) return;
  detailSql_ = sql;
  detail_ = {};
  chunks_.clear();
  pageStart_.clear();
  sectionResults_.clear();
  // A query without "from" anywhere in its text counts as a single page.
  detailHasFrom_ = utf8Lower(sql).find("from") != std::string::npos;
  if (!sql.empty() && context_.connection) {
    try {
      detail_ = context_.connection->query(sql);
    } catch (const db::DbError&) {
      // A failed query prints nothing: the report is empty.
      prompt_.message(std::string(failureMessage) + "\r\n" + sql);
      detail_ = {};
    }
  }
  declareTotals();
  detailColumns_.clear();
  for (const TDefIz& item : def_.items) {
    // A "#tr#" prefix, in any case, is dropped before the lookup, so "#TR#iznos" reads the column
    // "iznos".
    const bool costRecap = item.atribut.size() >= 4 && utf8Lower(item.atribut.substr(0, 4)) == "#tr#";
    detailColumns_.push_back(detail_.columnIndex(costRecap ? item.atribut.substr(4) : item.atribut));
  }

  // The "GroupForOnePage" key splits the rows into chunks, and each chunk becomes a page. A row
  // shorter than the group column contributes an empty value.
  const std::string group = kljuc("GroupForOnePage");
  if (!group.empty() && !sql.empty() && !detail_.empty()) {
    const auto column = detail_.columnIndex(group);
    if (!column) {
      prompt_.message("limitiranBrSlogovaPoStrani(): GREŠKA! UPIT:" + sql);
    } else {
      std::vector<std::string> values;
      values.reserve(detail_.size());
      for (const db::Row& row : detail_.rows()) values.push_back((*column < row.size()) ? row[*column].asString() : "");
      chunks_ = limitiranBrSlogovaPoStrani(values, std::max(def_.det_rps, def_.det_rps_max));
    }
  }
}

int TMyRep::currentPageCount() {
  // Chunks win over the layout, and a query without "from" gives one page.
  if (!chunks_.empty()) return static_cast<int>(chunks_.size());
  if (!detailHasFrom_) return 1;
  return pageCount(static_cast<long long>(detail_.size()), pageLayout(def_.pageRules()));
}

int TMyRep::nadjiBrojStrana() {
  // Returns 0 until a definition is loaded.
  if (!loaded_) return 0;
  loadDetail("nadjiBrojStrana(): GREŠKA! UPIT:");
  pageCount_ = currentPageCount();
  return pageCount_;
}

const TMyRep::RunState& TMyRep::stateBefore(int page) {
  // pageStart_[k] is the state at the start of page k+1. For page 3 with only the initial state
  // cached, pages 1 and 2 are drawn without a surface, and the states for pages 2 and 3 are
  // stored.
  if (pageStart_.empty()) {
    RunState initial;
    initial.pageTotals.assign(pageTotalColumns_.size(), 0);
    initial.runningTotals.assign(runningTotalColumns_.size(), 0);
    pageStart_.push_back(std::move(initial));
  }
  while (static_cast<int>(pageStart_.size()) < page) {
    RunState state = pageStart_.back();
    drawPage(nullptr, static_cast<int>(pageStart_.size()), state);
    pageStart_.push_back(std::move(state));
  }
  return pageStart_[page - 1];
}

void TMyRep::CrtajStranu(ReportSurface& surface, int page) {
  if (!loaded_ || page < 1) return;
  // Flowing mode draws from flowState_ and skips the detail reload and the page cache.
  if (flowing()) {
    drawPage(&surface, page, flowState_);
    return;
  }
  loadDetail("CrtajStranu(): GREŠKA! UPIT:");
  pageCount_ = currentPageCount();
  RunState state = stateBefore(page);
  drawPage(&surface, page, state);
  // When this page was the last one cached, its end state is stored as the start of the next page,
  // so drawing pages in order never replays.
  if (static_cast<int>(pageStart_.size()) == page) pageStart_.push_back(std::move(state));
}

void TMyRep::publishTotals(const RunState& state) {
  // Totals become keys "$col" and "$$col" holding the formatted number, so items and section
  // queries can name them.
  for (std::size_t i = 0; i < pageTotalColumns_.size(); ++i) {
    const std::string text = reportNumberText(state.pageTotals[i]);
    putKey("$" + pageTotalColumns_[i], text, text);
  }
  for (std::size_t i = 0; i < runningTotalColumns_.size(); ++i) {
    const std::string text = reportNumberText(state.runningTotals[i]);
    putKey("$$" + runningTotalColumns_[i], text, text);
  }
}

const db::ResultSet& TMyRep::sectionResult(const std::string& sql, const std::string& failure) {
  auto found = sectionResults_.find(sql);
  // A failing section query is cached as an empty result, so its message appears once per distinct
  // SQL until the detail is reloaded.
  if (found != sectionResults_.end()) return found->second;
  db::ResultSet result;
  try {
    if (context_.connection) result = context_.connection->query(sql);
  } catch (const db::DbError&) {
    prompt_.message(failure + sql);
  }
  return sectionResults_.emplace(sql, std::move(result)).first->second;
}

// One page: the detail rows of its slice, then header and footer. Without a surface only the run state
// moves on, which is how the state at the start of a later page is found.
void TMyRep::drawPage(ReportSurface* surface, int page, RunState& state) {
  const bool flow = flowing();
  const bool landscape = def_.landscape();
  if (!flow) baseY_ = 0;
  if (surface) surface->beginPage();

  const auto n = static_cast<long long>(detail_.size());
  const PageLayout layout = pageLayout(def_.pageRules());
  RowSlice slice;
  if (flow) {
    // Flowing mode takes up to 1000 unprinted rows, or none once printed_ reaches the row count.
    slice = {printed_, std::clamp<long long>(n - printed_, 0, 1000), false};
    rbr_ = printed_;
  } else if (!chunks_.empty()) {
    slice = chunks_.at(page - 1);
    rbr_ = pageSlice(page, pageCount(n, layout), n, layout).offset;
  } else {
    slice = pageSlice(page, pageCount_, n, layout);
    rbr_ = slice.offset;
  }

  if (surface && !surface->isPdf()) {
    if (def_.logotip == "da" && context_.param) surface->picture(mapStoredPath(context_.param("putDoLoga")), 1);
    if (!trimmed(def_.putdoslike).empty() && !def_.usesPdfForm()) surface->picture(mapStoredPath(def_.putdoslike), 1.5);
  }

  // Pages after the first that have no repeated header start just below baseY_; otherwise the
  // detail starts below the header part diostrd.
  double y = (def_.svakastrh != "da" && page != 1) ? baseY_ + 0.2 : baseY_ + def_.diostrd;
  // Running totals restart on page 1. Page totals and the page row counter restart unless the
  // slice continues the page before.
  if (page == 1) std::fill(state.runningTotals.begin(), state.runningTotals.end(), 0.0);
  if (!slice.continuation) {
    std::fill(state.pageTotals.begin(), state.pageTotals.end(), 0.0);
    state.rbrp = 0;
  }
  currentPage_ = page;
  rbrp_ = state.rbrp;

  std::vector<const TDefIz*> detailItems;
  bool detailReadsTotals = false;
  if (surface)
    for (const TDefIz& item : def_.items)
      if (item.sekcija == 'd') {
        detailItems.push_back(&item);
        // Totals are published before each detail row only when some detail item's key contains
        // '$'.
        detailReadsTotals = detailReadsTotals || item.kljuc.find('$') != std::string::npos;
      }

  // The page height limit applies only in flowing mode and is lower for landscape.
  const double limit = landscape ? 7.6 : 10.0;
  bool full = false;
  Source source;
  if (!def_.upitd.empty()) {
    for (long long i = slice.offset; i < slice.offset + slice.count; ++i) {
      const db::Row& row = detail_.rows()[static_cast<std::size_t>(i)];
      ++rbr_;
      ++state.rbrp;
      rbrp_ = state.rbrp;
      if (surface) {
        source = {&detail_, static_cast<std::size_t>(i)};
        if (detailReadsTotals) publishTotals(state);
        for (const TDefIz* item : detailItems) {
          MyDraw(*surface, *item, y);
          MyPrint(*surface, *item, y, source);
        }
      }
      // Null cells add nothing to the totals.
      for (std::size_t t = 0; t < pageTotalIndex_.size(); ++t)
        if (pageTotalIndex_[t] && !row[*pageTotalIndex_[t]].isNull()) state.pageTotals[t] += row[*pageTotalIndex_[t]].asDouble();
      for (std::size_t t = 0; t < runningTotalIndex_.size(); ++t)
        if (runningTotalIndex_[t] && !row[*runningTotalIndex_[t]].isNull())
          state.runningTotals[t] += row[*runningTotalIndex_[t]].asDouble();
      if (flow) ++printed_;
      y += def_.razmakd;
      // The small tolerance keeps an accumulated y that lands exactly on the limit from counting
      // as overflow.
      if (flow && y > limit + 1e-9) {
        full = true;
        break;
      }
    }
  }
  // Outside flowing mode a page always counts as having run out of rows. In flowing mode that
  // holds only when every row is printed.
  const bool ranOut = !flow || printed_ >= n;
  const double detailEndY = y;
  // Without a surface, only the state and counters move on: nothing is drawn and no key is
  // published.
  if (!surface) return;
  publishTotals(state);

  // Header: after the details, so that its items may name the last row's columns.
  y = baseY_ + def_.diostrh;
  if (!def_.upith.empty()) source = {&sectionResult(UbaciParametre(def_.upith)), 0};
  if (def_.svakastrh == "da" || page == 1) {
    for (const TDefIz& item : def_.items) {
      if (item.sekcija != 'h') continue;
      MyDraw(*surface, item, baseY_);
      MyPrint(*surface, item, y, source);
    }
  }

  double footerY = def_.diostrf;
  // The footer needs all rows drawn, and then either a footer on every page, the last page or
  // flowing mode.
  if (ranOut && (def_.svakastrf == "da" || page == pageCount_ || flow)) {
    const bool flowingFooter = def_.flowingFooter();
    // A flowing footer sits half a unit below the last detail row instead of at its fixed position
    // diostrf.
    footerY = flowingFooter ? detailEndY + 0.5 : def_.diostrf;
    if (!def_.upitf.empty()) source = {&sectionResult(UbaciParametre(def_.upitf)), 0};
    for (const TDefIz& item : def_.items) {
      if (item.sekcija != 'f') continue;
      MyDraw(*surface, item, flowingFooter ? detailEndY : 0);
      MyPrint(*surface, item, footerY, source);
    }
  }

  if (flow) {
    if (ranOut) masterFinished_ = true;
    // When the master's rows end with room left, the next flowing block starts below this one.
    // Past 6.5 (landscape) or 8.8, it starts on a fresh page.
    if (ranOut && !full) {
      baseY_ = std::max(detailEndY, footerY);
      if (baseY_ > (landscape ? 6.5 : 8.8)) baseY_ = 0;
    } else {
      baseY_ = 0;
    }
  } else {
    baseY_ = 0;
  }

  // Page numbers are drawn only on non-PDF surfaces and only when the definition asks for them.
  if (!surface->isPdf() && def_.brstrane == "da") {
    ReportFont font;
    font.size = 7;
    font.italic = true;
    font.styleText = "fsItalic";
    surface->setFont(font);
    surface->text(4.0, 10.6, "str." + std::to_string(page) + "/" + std::to_string(pageCount_), 0);
  }
}

std::filesystem::path TMyRep::previewFile() { return familyFolder() / "my_preview.pdf"; }

}  // namespace tarvo
