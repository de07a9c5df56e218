/*
 * Declares the receive dialog, which keeps copies of the company and of the options it collects.
 * rows_ and files_ line up by role index, and row(role) and file(role) expect a role below 4.
 */
#pragma once
#include <QDialog>
#include <array>

#include "data/catalogue/firma.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Prijem podataka": batch-method dumps of another office into the selected company's databases.
class TPrijem : public QDialog {
    Q_OBJECT
public:
    TPrijem(TDM_firma& catalogue, TFirma firma, QWidget* parent = nullptr);

    QCheckBox* obrisati() const { return obrisati_; }
    QCheckBox* row(size_t role) const { return rows_[role]; }
    QLineEdit* file(size_t role) const { return files_[role]; }
    void izvrsiPrijem();

private:
    TDM_firma& catalogue_;
    TFirma firma_;
    QCheckBox* obrisati_;
    QGroupBox* options_;
    QButtonGroup* bezBrisanja_;
    QCheckBox* arhivirati_;
    std::array<QCheckBox*, 4> rows_{};
    std::array<QLineEdit*, 4> files_{};
};

}  // namespace tarvo::lifecycle
