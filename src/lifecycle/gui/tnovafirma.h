#pragma once
#include <QDialog>
#include <vector>

#include "data/catalogue/firma.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Otvaranje nove firme": the selected company's databases, with chosen tables taken from template
// databases.
class TNovaFirma : public QDialog {
    Q_OBJECT
public:
    TNovaFirma(TDM_firma& catalogue, TFirma firma, QWidget* parent = nullptr);

    QListWidget* lista(size_t tab) const { return tabs_.at(tab).list; }
    QLineEdit* izvor(size_t tab) const { return tabs_.at(tab).source; }
    QCheckBox* potvrdi(size_t tab) const { return tabs_.at(tab).confirm; }
    QPlainTextEdit* log() const { return log_; }

    // "KREIRAJ BAZE I PREUZMI ODABRANE TABELE"; closes with OK when everything was made.
    void kreirajIPreuzmi();
    // "zapamti imena izvornih baza".
    void zapamtiIzvore();

private:
    struct Tab {
        QListWidget* list;
        QLineEdit* source;
        QCheckBox* confirm;
    };
    TDM_firma& catalogue_;
    TFirma firma_;
    std::vector<Tab> tabs_;
    QPlainTextEdit* log_ = nullptr;
};

}  // namespace tarvo::lifecycle
