#pragma once
// The three tables of the fixed-asset window, on the company year's finance connection, and their editors:
// the register, the changes of the current asset, and the revaluation rates.
#include <memory>
#include <string>

#include "assets/asset_register.h"
#include "assets/asset_rules.h"
#include "data/db/dataset.h"
#include "journal/tables/table_editor.h"

namespace tarvo {
class TDataModule1;
}

namespace tarvo::assets {

inline constexpr const char* kAssetsCaption = "EVIDENCIJA OSNOVNIH/STALNIH SREDSTAVA";
inline constexpr const char* kOprezUcitavanje =
    "OPREZ - ako ovo uradite povratka na sadašnje podatke nema! Zaista želite zamijeniti postojeću tabelu?";
inline constexpr const char* kRevalStopeCaption = "AŽURIRANJE TABELE REVALORIZACIONIH STOPA";

class FixedAssetTables {
public:
    explicit FixedAssetTables(TDataModule1& data);
    FixedAssetTables(const FixedAssetTables&) = delete;
    FixedAssetTables& operator=(const FixedAssetTables&) = delete;

    // In the order the window opens them: rates, register, changes. Throws db::DbError.
    void otvori();
    void zatvori();

    db::Dataset& osnovnosredstvo() { return osnovnosredstvo_; }
    db::Dataset& os_promjena() { return os_promjena_; }
    db::Dataset& reval_stope() { return reval_stope_; }
    FixedAssetRegister& registar() { return register_; }
    TDataModule1& data() { return data_; }

    // Shows only the changes of the current asset (none while there is no asset).
    void filterPromjenaOS();
    // The current asset as the rules see it.
    AssetFacts tekuceSredstvo() const;

private:
    TDataModule1& data_;
    db::Dataset reval_stope_;
    db::Dataset osnovnosredstvo_;
    db::Dataset os_promjena_;
    FixedAssetRegister register_;
};

// The register: next inventory number and status of a new asset, the save rules, a supplier or account
// left empty saved as 0 and "", and the asset's changes deleted with it.
class AssetEditor : public tables::TableEditor {
public:
    AssetEditor(FixedAssetTables& tables, UserPrompt& prompt);

    // The changes are saved to and loaded from their own file first ("os_promjena.sql").
    void snimiTabeluUFajl() override;
    void ucitajTabeluIzFajla() override;

protected:
    void newRecordDefaults() override;
    std::optional<tables::SaveRefusal> refusalBeforeSave() override;
    // "briši stavku": the changes of the deleted asset go with it.
    void afterDelete(const std::string& key) override;

private:
    FixedAssetTables& tables_;
};

// The changes of the current asset.
class ChangeEditor : public tables::TableEditor {
public:
    ChangeEditor(FixedAssetTables& tables, UserPrompt& prompt);

protected:
    void newRecordDefaults() override;
    std::optional<tables::SaveRefusal> refusalBeforeSave() override;

private:
    FixedAssetTables& tables_;
};

std::unique_ptr<tables::TableEditor> revalStopeEditor(FixedAssetTables& tables, UserPrompt& prompt);

}  // namespace tarvo::assets
