/*
 * Builds the report dialog's starting period from the two stored dates, replacing each unreadable
 * date on its own, so a good start survives a bad end.
 */
#include "reporting/core/report_query.h"

namespace tarvo {

ReportPeriod initialReportPeriod(std::string_view storedOd, std::string_view storedDo, int businessYear, Date today) {
  ReportPeriod period;
  const std::optional<Date> od = parseDate(storedOd);
  const std::optional<Date> doDatuma = parseDate(storedDo);
  period.od = od ? *od : Date{std::chrono::year(businessYear), std::chrono::January, std::chrono::day(1)};
  period.doDatuma = doDatuma ? *doDatuma : today;
  return period;
}

}  // namespace tarvo
