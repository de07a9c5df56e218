/*
 * Declares the transfer dialog. It owns a Prenos built from the old company and vrsta, and keeps
 * the loaded definitions in rows_, whose entries line up with the grid rows. The accessors expose
 * its widgets to callers; tabela(n) indexes a four-slot array without a check, so n must be below
 * 4.
 */
#pragma once
#include <QDialog>
#include <array>
#include <vector>

#include "lifecycle/transfer/prenos.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tarvo::lifecycle {

// "Prenošenje podataka": opening balances ("stanje") or other carry-overs ("ostalo") by stored definition.
class TPrenos : public QDialog {
    Q_OBJECT
public:
    TPrenos(TDM_firma& catalogue, TFirma staraFirma, const std::string& vrsta, QWidget* parent = nullptr);

    QTableWidget* definicije() const { return definitions_; }
    QPlainTextEdit* upit() const { return text_; }
    QTableWidget* tabela(size_t n) const { return grids_[n]; }
    QPushButton* azuriraj() const { return azuriraj_; }

    // Context menu of the definitions: "omogući ispravke vrsta prenosa" / "zabrani ispravke vrsta prenosa".
    void omoguciIspravke(bool on);

    void generisiPregled();
    void pripremiUpite();
    void azurirajNaOsnovuUpita();
    void kreirajFajl();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ucitajDefinicije();
    void showDefinitions();
    void saveEdit(QTableWidgetItem* item);
    const PrenosDefinition* selected() const;

    TDM_firma& catalogue_;
    Prenos prenos_;
    std::vector<PrenosDefinition> rows_;
    QTableWidget* definitions_;
    QPlainTextEdit* text_;
    // There are four preview slots, null until the constructor fills them.
    std::array<QLabel*, 4> labels_{};
    std::array<QTableWidget*, 4> grids_{};
    QPushButton* pripremi_;
    QPushButton* azuriraj_;
    QPushButton* fajl_;
    // shown_ lets the first-show load run only once; filling_ is set while code writes grid items.
    bool shown_ = false;
    bool filling_ = false;
};

}  // namespace tarvo::lifecycle
