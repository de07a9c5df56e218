#pragma once
#include <QDialog>
#include <filesystem>

#include "data/catalogue/firma.h"
#include "lifecycle/archive/archive_databases.h"
#include "lifecycle/structure/structure_change.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Modifikacije struktura odabrane firme": a structure-change script run against the company year's databases.
class TFModStrukt : public QDialog {
    Q_OBJECT
public:
    // The shared and archive databases are named by the caller, so that tests run against their own.
    TFModStrukt(TDM_firma& catalogue, TFirma firma, SharedDatabases shared, ArchiveDatabases archive,
                QWidget* parent = nullptr);

    QLineEdit* odabrano() const { return odabrano_; }
    QPushButton* izvrsi() const { return izvrsi_; }
    QPushButton* promijeniV2() const { return promijeniV2_; }
    QPlainTextEdit* uspjesni() const { return uspjesni_; }
    QPlainTextEdit* neuspjesni() const { return neuspjesni_; }

    // What "...traži..." does once a file is chosen.
    void odaberiFajl(const std::filesystem::path& file);
    // "IZVRŠI PROMJENE" (statement by statement) and "PROMIJENI V.2" (the whole script).
    void izvrsiPromjene(StructureMode mode);

private:
    TDM_firma& catalogue_;
    TFirma firma_;
    std::filesystem::path file_;
    SharedDatabases shared_;
    ArchiveDatabases archive_;
    QLineEdit* odabrano_;
    QPlainTextEdit* uspjesni_;
    QPlainTextEdit* neuspjesni_;
    QPushButton* izvrsi_;
    QPushButton* promijeniV2_;
};

}  // namespace tarvo::lifecycle
