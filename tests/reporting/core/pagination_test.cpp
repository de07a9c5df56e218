/*
 * Checks how report rows are split into pages and how a sorted column is cut into table chunks.
 * Each case builds a `PageRules`, derives a `PageLayout` with `pageLayout`, then asks `pageCount`
 * for the number of pages and `pageSlice` for each page's rows. The same `PageLayout` must feed
 * both calls. `chunkTable` is tested on its own.
 */
#include "reporting/core/pagination.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

// One table row: `n` rows to place, the rules, the expected page count, and one expected slice per
// page in page order.
struct PaginationCase {
  const char* name;
  long long n;
  PageRules rules;
  int pages;
  std::vector<RowSlice> slices;  // offset and count of every page
};

// The defaults 3 and 0.2 give every case 14 extra rows when the header is not repeated. The
// `PageLayout` test passes 0 as the last argument to show that no extra rows come then.
PageRules rules(int detRps, int detRpsMax, bool headerEveryPage, bool footerEveryPage, double diostrd = 3,
                double razmakd = 0.2) {
  return {detRps, detRpsMax, headerEveryPage, footerEveryPage, diostrd, razmakd};
}

class PaginationTable : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginationTable, PagesAndTheirRows) {
  const PaginationCase& c = GetParam();
  const PageLayout layout = pageLayout(c.rules);
  const int pages = pageCount(c.n, layout);
  ASSERT_EQ(pages, c.pages);
  ASSERT_EQ(c.slices.size(), static_cast<size_t>(pages));
  long long covered = 0;
  // Pages are numbered from 1, and `pageSlice` also needs the total page count, so the last page
  // can be told apart.
  for (int p = 1; p <= pages; ++p) {
    const RowSlice slice = pageSlice(p, pages, c.n, layout);
    EXPECT_EQ(slice.offset, c.slices[p - 1].offset) << "page " << p;
    EXPECT_EQ(slice.count, c.slices[p - 1].count) << "page " << p;
    // `covered` is the sum of the earlier counts. Each page must start exactly where the previous
    // one ended, and after the loop the pages must have placed all `n` rows.
    EXPECT_EQ(slice.offset, covered) << "pages leave no gap and repeat no row";
    covered += slice.count;
  }
  EXPECT_EQ(covered, c.n);
}

// Traced example for `full_last_page_gets_footer_page`: `detRpsMax` 20 applies, so 40 rows fill
// pages of 20 and 20. A third page at offset 40 with 0 rows then carries only the footer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaginationTable,
    ::testing::Values(
        PaginationCase{"header_every_page", 95, rules(40, 0, true, false), 3, {{0, 40}, {40, 40}, {80, 15}}},
        // Pages without the header hold e = (3 - 0.2) / 0.2 = 14 more rows; page 3 starts at row 2t + 14.
        PaginationCase{"extra_rows_14", 100, rules(20, 0, false, false), 4, {{0, 20}, {20, 34}, {54, 34}, {88, 12}}},
        // The last page is full and the footer needs room: one more page with the footer only.
        PaginationCase{"full_last_page_gets_footer_page", 40, rules(10, 20, true, false), 3, {{0, 20}, {20, 20}, {40, 0}}},
        PaginationCase{"last_rows_leave_no_room_for_footer", 35, rules(10, 20, true, false), 3, {{0, 20}, {20, 15}, {35, 0}}},
        PaginationCase{"footer_every_page_uses_det_rps", 25, rules(10, 50, true, true), 3, {{0, 10}, {10, 10}, {20, 5}}},
        PaginationCase{"no_rows_no_pages", 0, rules(40, 0, false, false), 0, {}},
        PaginationCase{"zero_rows_per_page_is_one", 3, rules(0, 0, true, false), 3, {{0, 1}, {1, 1}, {2, 1}}},
        PaginationCase{"fewer_rows_than_one_page_with_extra", 5, rules(40, 0, false, false), 1, {{0, 5}}},
        PaginationCase{"extra_rows_last_page_overflows_footer", 84, rules(10, 20, false, false), 4,
                       {{0, 20}, {20, 34}, {54, 30}, {84, 0}}},
        PaginationCase{"one_page_takes_every_row", 12, rules(40, 0, true, true), 1, {{0, 12}}}),
    [](const auto& info) { return std::string(info.param.name); });

// `e` is 0 whenever the header is on every page or the gap is 0. `t` takes `detRpsMax` (60) only
// while the footer is not on every page; otherwise it falls back to `detRps` (20).
TEST(PageLayout, ExtraRowsComeOnlyWithoutHeaderOnEveryPage) {
  EXPECT_EQ(pageLayout(rules(20, 0, false, false)).e, 14);
  EXPECT_EQ(pageLayout(rules(20, 0, true, false)).e, 0);
  EXPECT_EQ(pageLayout(rules(20, 0, false, false, 3, 0)).e, 0);
  EXPECT_EQ(pageLayout(rules(20, 60, false, false)).t, 60);
  EXPECT_EQ(pageLayout(rules(20, 60, false, true)).t, 20);
}

// Equal neighbouring values form a group, and a group longer than the limit is cut. Here "b" (12
// rows, limit 5) becomes 5, 5 and 2, and every chunk after its first is a continuation. The "a"
// and "c" groups fit whole, so they are not continuations.
TEST(ChunkTable, GroupsAreCutIntoPagesOfTheLimit) {
  std::vector<std::string> values(5, "a");
  values.insert(values.end(), 12, "b");
  values.push_back("c");
  const std::vector<RowSlice> chunks = chunkTable(values, 5);
  const std::vector<RowSlice> expected = {{0, 5, false}, {5, 5, false}, {10, 5, true}, {15, 2, true}, {17, 1, false}};
  ASSERT_EQ(chunks.size(), expected.size());
  for (size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_EQ(chunks[i].offset, expected[i].offset) << i;
    EXPECT_EQ(chunks[i].count, expected[i].count) << i;
    EXPECT_EQ(chunks[i].continuation, expected[i].continuation) << i;
  }
}

// A limit of 0 still makes progress: each of the 3 values becomes its own chunk. No values give no
// chunks.
TEST(ChunkTable, ZeroLimitStillEnds) {
  EXPECT_EQ(chunkTable({"a", "a", "b"}, 0).size(), 3u);
  EXPECT_TRUE(chunkTable({}, 10).empty());
}

}  // namespace
}  // namespace tarvo
