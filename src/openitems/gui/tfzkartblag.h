#pragma once
// "Zatvaranje kartica po dnevnoj shemi za blagajnu": the settings of the daily closing of the cash cards
// and the button that generates the voucher into the main window's voucher entry.
#include <QDialog>

#include <map>
#include <string>

#include "openitems/cash/daily_closing.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tarvo {
class ParameterTable;
namespace db {
class Dataset;
}
}  // namespace tarvo

namespace tarvo::openitems {

class TFzKartBlag : public QDialog {
    Q_OBJECT
public:
    // `vrstanal` lists the voucher types; `today` is the first date of "Datum naloga".
    TFzKartBlag(cash::CashCardClosing& closing, ParameterTable& parameters, const db::Dataset& vrstanal, int businessYear,
                Date today, QWidget* parent = nullptr);

    QLineEdit* field(const std::string& key) const { return edits_.at(key); }
    QCheckBox* generisati(const std::string& key) const { return switches_.at(key); }
    QComboBox* vrstaNaloga() const { return types_; }
    QDateEdit* datumNaloga() const { return datum_; }
    QGroupBox* nePrviPrvi() const { return start_; }
    QDateEdit* datumOd() const { return datumOd_; }
    QLineEdit* zadnjiBrDnevnika() const { return zadnjiBr_; }
    QPushButton* generisiButton() const { return generate_; }
    // The last run's outcome.
    const cash::ClosingOutcome& outcome() const { return outcome_; }

    // "GENERIŠI NALOG": the run, then the window closes.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void nePrviPrviClick(bool ticked);
    cash::ClosingRequest request() const;

    cash::CashCardClosing& closing_;
    ParameterTable& parameters_;
    const db::Dataset& vrstanal_;
    int businessYear_;
    std::map<std::string, QLineEdit*> edits_;
    std::map<std::string, QCheckBox*> switches_;
    QLineEdit* gotovinski_ = nullptr;
    QComboBox* types_ = nullptr;
    QDateEdit* datum_ = nullptr;
    QGroupBox* start_ = nullptr;
    QDateEdit* datumOd_ = nullptr;
    QLineEdit* zadnjiBr_ = nullptr;
    QPushButton* generate_ = nullptr;
    cash::ClosingOutcome outcome_;
    bool activated_ = false;
};

}  // namespace tarvo::openitems
