#pragma once

// How the rows of a report's detail result are cut into pages. Pure arithmetic over the row count, so
// that every page can be sliced from the one result of the detail query.

#include <string>
#include <vector>

namespace tarvo {

struct PageRules {
  int detRps = 40;       // rows on a page that also carries the footer
  int detRpsMax = 0;     // rows on a page when the footer comes only on the last page
  bool headerEveryPage = false;  // svakastrh = "da"
  bool footerEveryPage = false;  // svakastrf = "da"
  double diostrd = 3;
  double razmakd = 0.2;
};

struct PageLayout {
  int t = 1;       // rows per page
  int e = 0;       // extra rows on pages without the header
  int detRps = 1;  // rows that leave room for the footer
};

// Zero or negative row counts in a definition are taken as one row, so a page always holds a row.
PageLayout pageLayout(const PageRules& rules);

struct RowSlice {
  long long offset = 0;
  long long count = 0;
  bool continuation = false;  // a later chunk of a group that did not fit one page
};

// Consecutive rows with the same group value form one group; a group longer than `limit` is cut into
// chunks of `limit` rows. Every chunk is one page.
std::vector<RowSlice> chunkTable(const std::vector<std::string>& groupValues, int limit);

// Pages for n rows; 0 when there is no row (the report has no data).
int pageCount(long long n, const PageLayout& layout);

// The rows of page p (from 1) when the report has `pages` pages; the slice is clipped to the n rows.
RowSlice pageSlice(int p, int pages, long long n, const PageLayout& layout);

}  // namespace tarvo
