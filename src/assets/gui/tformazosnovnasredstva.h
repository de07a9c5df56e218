#pragma once
#include <memory>
#include <optional>
#include <string>

#include "assets/asset_tables.h"
#include "journal/gui/tformaztab.h"
#include "util/dates.h"

class QDateEdit;
class QMenuBar;
class QTableView;

namespace tarvo {
class TDM_firma;
class TFirma;
class TMyRep;
namespace ui {
class DatasetModel;
}
}  // namespace tarvo

namespace tarvo::assets {

// What the window needs besides its tables: the catalogue (for the previous year), the open company year
// and the report engine.
struct AssetWindowContext {
    TDM_firma& catalogue;
    const TFirma& company;
    TMyRep& reports;
    UserPrompt& prompt;
};

// "EVIDENCIJA OSNOVNIH/STALNIH SREDSTAVA": the register on the table window, the changes of the current
// asset below it, the calculation dates and the menus of the runs, transfers and reports.
class TFormAzOsnovnaSredstva : public journal::TFormAzTab {
    Q_OBJECT
public:
    TFormAzOsnovnaSredstva(FixedAssetTables& tables, AssetWindowContext context, QWidget* parent = nullptr);
    ~TFormAzOsnovnaSredstva() override;

    QMenuBar* menuBar() const { return menuBar_; }
    QDateEdit* datumAmortizacije() const { return amDatum_; }
    QDateEdit* datumRevalorizacije() const { return revDatum_; }
    QTableView* changesGrid() const { return changesGrid_; }
    QPushButton* dodajPromjenuButton() const { return bbDodaj_; }
    QPushButton* ispraviPromjenuButton() const { return bbIspravi_; }

    void Amortizacija1Click();
    void Revalorizacija1Click();
    void Ponitiamortizaciju1Click();
    void Ponitirevalorizaciju1Click();
    void Ponitiiamortizacijuirevalorizaciju1Click();
    void Prenosunovugodinu1Click();
    void Prenosizprethodnegodine1Click();
    void popisnaLista();
    void popisnaListaSaAmortizacijom();
    void pregledObracunaAmortizacije();
    void PLDI1043();
    void RevalorizacioneStope1Click();
    // "DODAJ", "ISPRAVI": the change panel for a new or the current change; "briši promjenu".
    void BBdodajClick();
    void BBispraviClick();
    void briipromjenu1Click();
    // The search and the editors of partners and accounts; the choice goes into `partnerid` or `kontoid`.
    void traziPartnera(const QString& typed);
    void traikonto1Click();
    void dodajnovogpartnera1Click();
    void dodatinovikonto1Click();

protected:
    std::string fieldForNew() const override { return "id"; }
    std::string fieldForEdit() const override { return "naziv"; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInputs();
    void buildMenus();
    void buildDates();
    void buildChanges();
    void buildLookupMenus();
    void choose(const std::string& field, const std::optional<std::string>& value);
    // The changes of the current asset, and which change buttons are usable.
    void refreshChanges();
    void reopenTables();
    void ponisti(Ponistavanje what);
    void printReport(const char* number);
    void editChange(bool adding);
    Date amDatum() const;

    FixedAssetTables& tables_;
    AssetWindowContext context_;
    QMenuBar* menuBar_ = nullptr;
    QDateEdit* amDatum_ = nullptr;
    QDateEdit* revDatum_ = nullptr;
    QWidget* changesPanel_ = nullptr;
    QTableView* changesGrid_ = nullptr;
    ui::DatasetModel* changesModel_ = nullptr;
    QPushButton* bbDodaj_ = nullptr;
    QPushButton* bbIspravi_ = nullptr;
    ChangeEditor changes_;
};

// "AŽURIRANJE TABELE REVALORIZACIONIH STOPA".
class TFormAzRevalStope : public journal::TFormAzTab {
    Q_OBJECT
public:
    TFormAzRevalStope(FixedAssetTables& tables, UserPrompt& prompt, QWidget* parent = nullptr);

protected:
    std::string fieldForNew() const override { return "opis"; }
};

}  // namespace tarvo::assets
