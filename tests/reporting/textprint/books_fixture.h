#pragma once

// A small company year of the test's own with books worked out by hand: five accounts, two partners and three
// vouchers (an opening one, an invoice and a bank statement), for the text print through the shipped
// report definitions.

#include <fmt/format.h>

#include "company_year_fixture.h"

namespace tarvo::test {

struct FixtureBooks {
  long long openingVoucher = 0;
  long long invoiceVoucher = 0;
  long long statementVoucher = 0;
};

// Replaces the year's accounts, voucher types, partners and books by the fixture's.
FixtureBooks writeFixtureBooks(CompanyYear& year);

}  // namespace tarvo::test
