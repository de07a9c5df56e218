#pragma once
#include <QDialog>

#include "data/catalogue/firma.h"
#include "lifecycle/archive/archive_databases.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "IZABERITE NEKU OD POSTOJEĆIH ARHIVA": restores a catalogued archive into the archive databases and
// gives the company object the archive's company year. Accepted when an archive was opened.
class TFizborArhive : public QDialog {
    Q_OBJECT
public:
    TFizborArhive(TDM_firma& catalogue, TFirma& firma, QWidget* parent = nullptr, ArchiveDatabases archive = {});

    QTableWidget* grid() const { return grid_; }
    QComboBox* vrsta() const { return vrsta_; }
    QLineEdit* trazi() const { return trazi_; }
    QPushButton* otvori() const { return otvori_; }

    void refreshGrid();
    // "OTVORI ODABRANU ARHIVU"
    void otvoriOdabranu();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pripremiUslove();

    TDM_firma& catalogue_;
    TFirma& firma_;
    ArchiveDatabases archive_;
    QComboBox* vrsta_;
    QComboBox* godina_;
    QComboBox* fid_;
    QLineEdit* trazi_;
    QTableWidget* grid_;
    QLabel* strip_;
    QPushButton* otvori_;
    QPushButton* odustani_;
    bool shown_ = false;
};

}  // namespace tarvo::lifecycle
