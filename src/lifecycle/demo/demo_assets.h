#pragma once
// The demo company's fixed assets: a dozen assets of several years and kinds, with two changes.
namespace tarvo::db {
class Connection;
}

namespace tarvo::demo {

inline constexpr int kDemoAssets = 12;

// Writes the assets into the connection's current (finance) database for the business year `godina`:
// the value written off up to its start is the depreciation of the years before, worked by the same
// rules as the program's run; one asset is written off and one sold during the year.
void writeDemoAssets(db::Connection& connection, int godina);

}  // namespace tarvo::demo
