#pragma once
#include <string>
#include <utility>
#include <vector>

class QListWidget;

namespace tarvo::lifecycle {

// A check list of table names with their ticks (the new-year and populate windows).
QListWidget* tableCheckList(const std::vector<std::pair<std::string, bool>>& tables);
std::vector<std::pair<std::string, bool>> tickedTables(const QListWidget* list);

}  // namespace tarvo::lifecycle
