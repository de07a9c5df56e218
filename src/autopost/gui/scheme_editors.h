#pragma once
// The windows of the views, schemes and scheme lines, on the generic table window; their own commands are
// in the grid's menu.
#include <optional>
#include <string>

#include "autopost/schemes/scheme_tables.h"
#include "journal/gui/tformaztab.h"

class QComboBox;
class QDialog;
class QListWidget;

namespace tarvo::autopost {

// "FINANSIJSKI POGLEDI NA IZVORNE DOKUMENTE".
class TFormAzFPogIDok : public journal::TFormAzTab {
    Q_OBJECT
public:
    TFormAzFPogIDok(SchemeBooks books, UserPrompt& prompt, QWidget* parent = nullptr);
    void kopirajUDrugeFirme();

protected:
    std::string fieldForNew() const override { return "opis"; }
};

// "ŠEME FINANSIJSKOG KNJIŽENJA IZVORNIH DOKUMENATA": all schemes, or those of one view.
class TFormAzSFKIDok : public journal::TFormAzTab {
    Q_OBJECT
public:
    TFormAzSFKIDok(SchemeBooks books, UserPrompt& prompt, std::optional<long long> viewId, QWidget* parent = nullptr);
    void detaljiSeme();
    void kopirajKaoNovu();
    void kopirajIZamijeni();

protected:
    std::string fieldForNew() const override { return "opis"; }

private:
    SchemeEditor& schemes();
    SchemeBooks books_;
    UserPrompt& prompt_;
};

// "DETALJI ŠEME FINANSIJSKOG KNJIŽENJA IZVORNOG DOKUMENTA": the lines of one scheme.
class TFormAzDSFKIDok : public journal::TFormAzTab {
    Q_OBJECT
public:
    TFormAzDSFKIDok(SchemeBooks books, UserPrompt& prompt, long long schemeId, QWidget* parent = nullptr);
    QComboBox* ruleList(const std::string& field) const;
    // "kopiraj detalje iz druge šeme": the picker over the disabled window.
    void kopirajDetalje();
    QWidget* picker() const { return picker_; }
    QListWidget* pickerList() const { return pickerList_; }
    void pickerOk();
    void pickerCancel();

protected:
    std::string fieldForNew() const override { return "adatum"; }
    std::string fieldForEdit() const override { return "adatum"; }

private:
    SchemeLineEditor& lines();
    void closePicker();
    QWidget* picker_ = nullptr;
    QListWidget* pickerList_ = nullptr;
    bool gridWasEnabled_ = true;
    bool inputWasEnabled_ = true;
};

// Opened modally; a view limits the schemes to that view ("VIDI ŠEME").
void openViewEditor(TDataModule1& data, UserPrompt& prompt, const TFirma& firma, const CatalogueNames& names,
                    QWidget* parent);
void openSchemeEditor(TDataModule1& data, UserPrompt& prompt, const TFirma& firma, const CatalogueNames& names,
                      QWidget* parent, std::optional<long long> viewId = std::nullopt);

}  // namespace tarvo::autopost
