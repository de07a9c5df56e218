#pragma once
#include <QDialog>
#include <filesystem>

#include "data/catalogue/firma.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Dearhiviranje (raspakivanje arhive)": a batch-method dump back into the selected company's database.
class TFDearh : public QDialog {
    Q_OBJECT
public:
    TFDearh(TDM_firma& catalogue, TFirma firma, QWidget* parent = nullptr);

    QLineEdit* odabrano() const { return odabrano_; }
    QPushButton* pokreni() const { return pokreni_; }
    QPlainTextEdit* log() const { return log_; }

    // What "...traži..." does once a file is chosen.
    void odaberiFajl(const std::filesystem::path& file);
    // "Pokreni dearhiviranje!"
    void pokreniDearhiviranje();

private:
    TDM_firma& catalogue_;
    TFirma firma_;
    std::filesystem::path file_;
    QLineEdit* odabrano_;
    QPlainTextEdit* log_;
    QPushButton* pokreni_;
};

// "Unesite lozinku": the lock before the restore window. OK is enabled once the password is typed.
class TFLozinka : public QDialog {
    Q_OBJECT
public:
    explicit TFLozinka(QWidget* parent = nullptr);
    QLineEdit* edit() const { return edit_; }
    QPushButton* ok() const { return ok_; }

private:
    QLineEdit* edit_;
    QPushButton* ok_;
};

// "Postavke MySQL-a": the batch file of the batch method.
class TSetMySQL : public QDialog {
    Q_OBJECT
public:
    TSetMySQL(TDM_firma& catalogue, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    // "OK, SNIMI"
    void snimi();

private:
    void GetDefaultVr();

    TDM_firma& catalogue_;
    QLineEdit* field_;
};

}  // namespace tarvo::lifecycle
