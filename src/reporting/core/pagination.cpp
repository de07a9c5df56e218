/*
 * Turns a report's page rules into a layout, then works out from the row count alone how many
 * pages there are and which rows each page gets; chunkTable instead cuts rows by group value.
 * pageCount and pageSlice both read the layout's t, e and detRps, so they must be given the same
 * layout for the slices to cover exactly the counted pages.
 */
#include "reporting/core/pagination.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Geometry in inches is decimal: (3 - 0.2) / 0.2 must give 14, not 13.999...
constexpr double kEpsilon = 1e-6;

// For positive a this rounds the quotient up; for negative a it truncates toward zero, which also
// rounds up, so ceilDiv(-10, 54) is 0.
long long ceilDiv(long long a, long long b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

}  // namespace

PageLayout pageLayout(const PageRules& rules) {
  PageLayout layout;
  layout.detRps = std::max(1, rules.detRps);
  layout.t = rules.footerEveryPage ? layout.detRps : std::max(layout.detRps, rules.detRpsMax);
  // e counts the rows of height razmakd that fit into diostrd less 0.2 inch, which is 14 with the
  // defaults; a zero razmakd leaves e at 0 and avoids the division.
  if (!rules.headerEveryPage && rules.razmakd != 0)
    layout.e = std::max(0, static_cast<int>(std::floor((rules.diostrd - 0.2) / rules.razmakd + kEpsilon)));
  return layout;
}

std::vector<RowSlice> chunkTable(const std::vector<std::string>& groupValues, int limit) {
  limit = std::max(1, limit);
  std::vector<RowSlice> chunks;
  long long start = 0;
  const auto size = static_cast<long long>(groupValues.size());
  while (start < size) {
    long long end = start + 1;
    while (end < size && groupValues[end] == groupValues[start]) ++end;
    for (long long offset = start; offset < end; offset += limit)
      chunks.push_back({offset, std::min<long long>(limit, end - offset), offset != start});
    start = end;
  }
  return chunks;
}

int pageCount(long long n, const PageLayout& layout) {
  if (n <= 0) return 0;
  const long long t = layout.t;
  const long long e = layout.e;
  long long pages = 0;
  if (e == 0) {
    pages = ceilDiv(n, t);
    // An extra page is needed when the last page leaves no room for the footer: with detRps 40 and
    // t 50, n 45 gives 2 pages and n 100 gives 3.
    if (n % t > layout.detRps || (layout.detRps < t && n % t == 0)) ++pages;
  } else {
    pages = ceilDiv(n - t, t + e) + 1;
    if ((n - t) % (t + e) > layout.detRps + e) ++pages;
  }
  return static_cast<int>(pages);
}

RowSlice pageSlice(int p, int pages, long long n, const PageLayout& layout) {
  RowSlice slice;
  if (pages == 1) {
    slice.count = n;
    return slice;
  }
  const long long t = layout.t;
  const long long e = layout.e;
  if (e == 0) {
    slice = {(p - 1) * t, t, false};
  } else if (p == 1) {
    slice = {0, t, false};
  } else {
    // Later pages follow a first page of t rows, so with n 100, t 40 and e 14, page 3 starts at 94
    // and is clipped to 6 rows.
    slice = {(p - 2) * (t + e) + t, t + e, false};
  }
  slice.offset = std::min(slice.offset, n);
  slice.count = std::clamp<long long>(n - slice.offset, 0, slice.count);
  return slice;
}

}  // namespace tarvo
