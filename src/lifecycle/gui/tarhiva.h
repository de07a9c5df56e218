#pragma once
#include <QDialog>
#include <optional>

#include "data/catalogue/firma.h"
#include "lifecycle/archive/archive_databases.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Arhiva": safety and permanent archives of one company year, or of every company, by the catalogue
// method, or batch-method dumps.
class TArhiva : public QDialog {
    Q_OBJECT
public:
    // Without a company the window archives every company and year.
    TArhiva(TDM_firma& catalogue, std::optional<TFirma> firma, QWidget* parent = nullptr,
            ArchiveDatabases archive = {});

    QLineEdit* folderBox() const { return folder_; }
    QCheckBox* noviSistem() const { return noviSistem_; }
    QRadioButton* sigurnosna() const { return sigurnosna_; }
    QRadioButton* trajna() const { return trajna_; }
    QRadioButton* zamijeniDa() const { return da_; }
    QPlainTextEdit* log() const { return log_; }

    // "Pokreni arhiviranje!"
    void pokreniArhiviranje();

private:
    void updateOptions();
    void append(const std::string& line);

    TDM_firma& catalogue_;
    std::optional<TFirma> firma_;
    ArchiveDatabases archive_;
    QLineEdit* folder_;
    QCheckBox* noviSistem_;
    QGroupBox* vrsta_;
    QGroupBox* zamjena_;
    QRadioButton* sigurnosna_;
    QRadioButton* trajna_;
    QRadioButton* da_;
    QRadioButton* ne_;
    QPlainTextEdit* log_;
};

}  // namespace tarvo::lifecycle
