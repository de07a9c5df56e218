#pragma once
// A demo company year (with its dozen assets and the shipped report definitions) opened the way the
// program opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/asset_register.h"
#include "data/company_year/tdatamodule1.h"
#include "lifecycle/demo/demo_books.h"
#include "test_catalogue.h"

namespace tarvo::test {

class AssetCompany : public ::testing::Test {
protected:
    static constexpr int kYear = 2024;

    void SetUp() override;
    void TearDown() override;

    // Every column of both tables, ordered, as text: equal snapshots mean equal registers.
    std::string snapshot();
    double amortizacija(const std::string& id);
    db::Connection& fin() { return data.MyConnection2(); }
    assets::FixedAssetRegister registar() { return assets::FixedAssetRegister(fin(), data.db_fin); }
    // The register emptied, then one asset per row of `values` (SQL value lists in the column order
    // id, naziv, datumPocetkaUpotrebe, nabavnaVrijednost, amstopa, otpisanaVrijednost, status,
    // datumZadnjePromjeneStatusa).
    void replaceAssets(const std::vector<std::string>& values);

    TestCatalogue catalogue;
    DemoOptions options;
    DemoCompanyReport demo;
    TFirma firma;
    ScriptedPrompt prompt;
    TDataModule1 data{prompt};
    std::filesystem::path folder;
};

}  // namespace tarvo::test
