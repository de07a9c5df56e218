#pragma once
// The editors of the views, the schemes and the scheme lines: the generic table editor with the copies
// to other companies, the filters by view and by scheme, and the line editor's lists.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autopost/schemes/rule_choices.h"
#include "data/catalogue/catalogue_names.h"
#include "data/catalogue/firma.h"
#include "data/copy_to_all.h"
#include "journal/tables/table_editor.h"

namespace tarvo {
class TDataModule1;
}

namespace tarvo::autopost {

inline constexpr const char* kEditingFirst = "Mod unosa/ispravke stavke mora biti okončan prije korištenja ove opcije!";

// The catalogue and the company year whose books the editors show.
struct SchemeBooks {
    TDataModule1& data;
    TFirma firma;
    CatalogueNames names;
};

// `TFormAzFPogIDok`: the views.
class ViewEditor : public tables::TableEditor {
public:
    static constexpr const char* kCaption = "FINANSIJSKI POGLEDI NA IZVORNE DOKUMENTE";
    ViewEditor(SchemeBooks books, UserPrompt& prompt);

    // "kopiranje pogleda u druge firme": nothing when refused or not confirmed.
    std::optional<CopyToAllResult> kopirajUDrugeFirme(const CopyToAllProgress& progress = {});

private:
    SchemeBooks books_;
};

// `TFormAzSFKIDok`: the schemes, all of them or those of one view.
class SchemeEditor : public tables::TableEditor {
public:
    static constexpr const char* kCaption = "ŠEME FINANSIJSKOG KNJIŽENJA IZVORNIH DOKUMENATA";
    SchemeEditor(SchemeBooks books, UserPrompt& prompt, std::optional<long long> viewId = std::nullopt);
    // The shared data set is left unfiltered for its other readers.
    ~SchemeEditor() override;

    std::optional<long long> currentScheme() const;
    // "kopiranje šeme u druge firme" (as a new scheme, switched off).
    std::optional<CopyToAllResult> kopirajKaoNovu(const CopyToAllProgress& progress = {});
    // "kopiraj i pri tome zamijeni postojeću šemu i detalje".
    std::optional<CopyToAllResult> kopirajIZamijeni(const CopyToAllProgress& progress = {});

private:
    bool mayCopy(const char* question);
    SchemeBooks books_;
};

// `TFormAzDSFKIDok`: the lines of one scheme.
class SchemeLineEditor : public tables::TableEditor {
public:
    static constexpr const char* kCaption = "DETALJI ŠEME FINANSIJSKOG KNJIŽENJA IZVORNOG DOKUMENTA";
    static constexpr const char* kLoadWarning =
        "Učitavanjem tabele iz fajla biće zamijenjeni detalji SVIH šema, a ne samo prikazane šeme.\n\r\n\r"
        " Jeste li sigurni da to želite?";
    SchemeLineEditor(SchemeBooks books, UserPrompt& prompt, long long schemeId);
    ~SchemeLineEditor() override;

    long long schemeId() const { return schemeId_; }
    // The lists of the seven rules, from the scheme's view.
    RuleChoices choices();
    // Every scheme of the books, for "kopiraj detalje iz druge šeme".
    std::vector<std::pair<long long, std::string>> schemes();
    bool kopirajDetalje(std::optional<long long> source);
    void ucitajTabeluIzFajla() override;

protected:
    void newRecordDefaults() override;

private:
    SchemeBooks books_;
    long long schemeId_;
};

}  // namespace tarvo::autopost
