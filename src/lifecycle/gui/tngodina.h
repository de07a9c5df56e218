#pragma once
#include <QDialog>
#include <array>
#include <optional>

#include "data/catalogue/firma.h"
#include "lifecycle/newyear/nova_godina.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Otvaranje nove godine": for the selected company (with the year chosen in the selection) or, without
// one, for every company of the catalogue.
class TnGodina : public QDialog {
    Q_OBJECT
public:
    TnGodina(TDM_firma& catalogue, std::optional<TFirma> staraFirma, QWidget* parent = nullptr);

    QComboBox* godina() const { return year_; }
    // The lists in the order Tarvo, Kvedo, Rulenbaro, Zelu, Zelu_virmani.
    QListWidget* lista(size_t n) const { return lists_.at(n); }
    // "Generisati početno stanje" of Tarvo, Kvedo, Rulenbaro, Zelu.
    QCheckBox* pocetnoStanje(size_t n) const { return balances_.at(n); }
    QCheckBox* obracuni() const { return payroll_; }
    QPlainTextEdit* log() const { return log_; }
    bool otvoreno() const { return !opened_.empty(); }

    // "Otvori novu godinu!".
    void otvoriNovuGodinu();
    // "ispitaj firme".
    std::string ispitajFirme() const;

private:
    NovaGodinaOpcije opcije() const;

    TDM_firma& catalogue_;
    std::optional<TFirma> stara_;
    QComboBox* year_ = nullptr;
    std::array<QListWidget*, 5> lists_{};
    std::array<QCheckBox*, 4> balances_{};
    QCheckBox* payroll_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    std::vector<int> opened_;
};

}  // namespace tarvo::lifecycle
