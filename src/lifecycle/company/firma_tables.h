#pragma once
// The company list and a company's database registrations on the generic table window.
#include <memory>
#include <string>

#include "data/db/dataset.h"
#include "journal/tables/table_editor.h"

namespace tarvo {

class TDM_firma;

namespace detail {
// Keeps the data set alive for the table editor built on it.
struct OwnedDataset {
    db::Dataset rows;
};
}  // namespace detail

// `firma` of the catalogue: "naziv" and "tekuća poslovna godina".
class FirmaEditor : private detail::OwnedDataset, public tables::TableEditor {
public:
    static constexpr const char* kCaption = "Ažuriranje firmi za koje se vodi knjigovodstvena evidencija";
    static constexpr const char* kDeleteFirma =
        "Jeste li sigurni da želite izbrisati ovu firmu?\r(ako to učinite, možda nećete imati pristup podacima ako ste "
        "ih već imali)\r";

    FirmaEditor(TDM_firma& catalogue, UserPrompt& prompt);

protected:
    std::optional<tables::SaveRefusal> refusalBeforeSave() override;
    std::string deleteQuestion() const override { return kDeleteFirma; }
};

// `baza` of the catalogue for one company, with the role's name `vbNaziv`.
class BazaEditor : private detail::OwnedDataset, public tables::TableEditor {
public:
    static constexpr const char* kCaption = "Ažuriranje baza podataka firme";

    BazaEditor(TDM_firma& catalogue, UserPrompt& prompt, int fid);
    int fid() const { return fid_; }
    // The four roles, for the choice of `vbid`.
    const db::Dataset& vbaze() const { return vbaze_; }

protected:
    void newRecordDefaults() override;
    std::optional<tables::SaveRefusal> refusalBeforeSave() override;

private:
    int fid_;
    db::Dataset vbaze_;
};

}  // namespace tarvo
