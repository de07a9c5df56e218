#pragma once

// What the report query dialog proposes and keeps: the period of the last report.

#include <string_view>

#include "util/dates.h"

namespace tarvo {

struct ReportPeriod {
  Date od;
  Date doDatuma;
};

// The stored "izv_datumOd" and "izv_datumDo" ("dd.mm.yyyy"); a missing or unreadable start is 1 January
// of the business year, a missing or unreadable end is today.
ReportPeriod initialReportPeriod(std::string_view storedOd, std::string_view storedDo, int businessYear, Date today);

}  // namespace tarvo
