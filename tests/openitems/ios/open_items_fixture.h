#pragma once
// A company year with the invoices and payments of a few partners on customer and supplier accounts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "company_year_fixture.h"
#include "journal/voucher_entry.h"

namespace tarvo::test {

class OpenItemsFixture : public ::testing::Test {
protected:
    static constexpr long long kAlfa = 10, kBeta = 11, kGama = 12, kDelta = 13;

    void SetUp() override;

    // One posting line of voucher 1; `dokument` nullopt writes NULL, `v1` nullopt writes NULL.
    void line(long long partner, const std::string& konto, double duguje, double potrazuje,
              std::optional<std::string> dokument, std::optional<std::string> v1 = std::string(),
              const std::string& datum = "2024-03-01");
    long long count(const std::string& where);
    std::string pdfText(const std::filesystem::path& file);
    std::filesystem::path outputFile(const std::string& name) const;

    CompanyYear& company = companyYear();
    TDataModule1& data = company.data;
    db::Connection& fin = data.MyConnection2();
    BooksNames names;
    int rbr = 0;
};

}  // namespace tarvo::test
