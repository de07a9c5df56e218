#pragma once
#include <QDialog>

#include "lifecycle/fmkimport/fmk_import.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tarvo {
class TDM_firma;
class UserPrompt;
}  // namespace tarvo

namespace tarvo::lifecycle {

// "Prenos podataka iz FMK u KELMA": the options of the import from the other package, its progress and log;
// the work is the core's.
class TFFMKtoKELMA : public QDialog {
    Q_OBJECT
public:
    TFFMKtoKELMA(TDM_firma& catalogue, UserPrompt& prompt, QWidget* parent = nullptr);

    // The administration window's presets: one company, the open one into itself, its own code tables,
    // the open year only, a repeated import from a refreshed copy.
    void postaviZaFirmu(int firma, int godina);

    fmkimport::FmkImportOptions options() const;
    // "IZVRŠI PRENOS".
    void izvrsiPrenos();

    QLineEdit* lokacijaOriginala() const { return original_; }
    QLineEdit* lokacijaKopije() const { return copy_; }
    QCheckBox* prvoKopiraj() const { return refresh_; }
    QSpinBox* brojFirmi() const { return count_; }
    QCheckBox* samoJednaFirma() const { return single_; }
    QSpinBox* idFirmeFmk() const { return source_; }
    QSpinBox* idFirmeKelma() const { return target_; }
    QCheckBox* sifrarniciOdvojeni() const { return separate_; }
    QSpinBox* sifrarniciUFirmu() const { return sharedTarget_; }
    QSpinBox* tekucaGodina() const { return year_; }
    QCheckBox* prethodnaGodina() const { return previous_; }
    QCheckBox* ponovljeniPrenos() const { return repeat_; }
    QComboBox* kodnaStrana() const { return codePage_; }
    QProgressBar* progress() const { return progress_; }
    QPlainTextEdit* log() const { return log_; }

private:
    void enableCompanyChoice();

    TDM_firma& catalogue_;
    UserPrompt& prompt_;
    QLineEdit* original_;
    QLineEdit* copy_;
    QCheckBox* refresh_;
    QSpinBox* count_;
    QCheckBox* single_;
    QSpinBox* source_;
    QSpinBox* target_;
    QCheckBox* separate_;
    QSpinBox* sharedTarget_;
    QCheckBox* fin_;
    QCheckBox* kalk_;
    QCheckBox* fakt_;
    QSpinBox* year_;
    QCheckBox* previous_;
    QCheckBox* repeat_;
    QComboBox* codePage_;
    QCheckBox* openPrevious_;
    QProgressBar* progress_;
    QPlainTextEdit* log_;
    QPushButton* izvrsi_;
};

}  // namespace tarvo::lifecycle
