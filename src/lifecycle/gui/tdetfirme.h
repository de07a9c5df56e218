#pragma once
#include <QDialog>
#include <map>
#include <memory>
#include <string>

#include "data/catalogue/firma.h"
#include "data/db/connection.h"
#include "lifecycle/company/detalji_firme.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QStatusBar;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Detalji firme": the company's identity, bank accounts, accountant and year-end workbooks, kept as
// local parameters of its pr database. A company without a reachable pr database gets a message and the
// window does not open (ucitan() is false); the program goes on.
class TDetFirme : public QDialog {
    Q_OBJECT
public:
    // `firma` gets the organisation type and workbook paths stored by "AŽURIRAJ".
    TDetFirme(TDM_firma& catalogue, TFirma& firma, QWidget* parent = nullptr);

    bool ucitan() const { return details_ != nullptr; }
    QLineEdit* field(const std::string& key) const;
    QCheckBox* uPdvSistemu() const { return pdv_; }
    QButtonGroup* tipOrg() const { return tipOrg_; }

    // "AŽURIRAJ": stores every field and closes.
    void azuriraj();
    // "preuzmi podatke iz završnog obračuna (excel) prošle godine".
    void preuzmiIzZavrsnogObracuna();
    // "kopiraj podatke o računovođi u ostale firme".
    void kopirajRacunovodju();

private:
    DetaljiVrijednosti values() const;
    void prikazi(const DetaljiVrijednosti& values);

    TDM_firma& catalogue_;
    TFirma& firma_;
    db::Connection connection_;
    std::unique_ptr<DetaljiFirme> details_;
    std::map<std::string, QLineEdit*> fields_;
    QCheckBox* pdv_ = nullptr;
    QButtonGroup* tipOrg_ = nullptr;
    QStatusBar* status_ = nullptr;
};

}  // namespace tarvo::lifecycle
