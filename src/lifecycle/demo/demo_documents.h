#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lifecycle/demo/demo_partners.h"

namespace tarvo::db {
class Connection;
}

namespace tarvo::demo {

// The month of the sibling programs' documents.
inline constexpr unsigned kDocumentsMonth = 11;

struct DemoDocuments {
    int outgoing = 0;  // invoices of the sales program (`dokument` with item lines)
    int incoming = 0;  // the purchase book (`kuf`)
    int payrolls = 0;  // the payroll program (`obracun`)
};

// A month (November of `godina`) of what the family's sales and payroll programs leave in the company's
// databases, waiting for automatic posting: invoices to customers with items at 17 % and 0 % VAT, the
// suppliers' invoices in the purchase book, and the month's payroll with its contributions. The same seed
// gives the same documents.
DemoDocuments createDemoDocuments(db::Connection& connection, const std::string& prDatabase,
                                  const std::string& opDatabase, int godina, const std::vector<DemoPartner>& partners,
                                  std::uint32_t seed);

}  // namespace tarvo::demo
