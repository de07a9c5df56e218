#pragma once
// "Izvod otvorenih stavki": the partners of an account prefix, the selected partner's lines marked open or
// closed, the totals of both, the matching assistant and the printed statements.
#include <QDialog>

#include <optional>
#include <vector>

#include "openitems/ios/ios_statements.h"
#include "openitems/ios/open_items.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace tarvo {
class TDataModule1;
class TMyRep;
class UserPrompt;
}  // namespace tarvo

namespace tarvo::openitems {

struct TFIOSContext {
    TDataModule1& data;
    TMyRep& reports;
    UserPrompt& prompt;
    bool partnerKoristiID2 = false;
    bool printToTxt = false;
    int businessYear = 0;
};

class TFIOS : public QDialog {
    Q_OBJECT
public:
    TFIOS(TFIOSContext context, QWidget* parent = nullptr);

    QComboBox* DBLCBkonto = nullptr;
    QButtonGroup* RGfilterPartnera = nullptr;
    QTableWidget* DBGpartneri = nullptr;
    QTableWidget* DBGstavke = nullptr;
    QLineEdit* NEtacnost = nullptr;
    QLineEdit* EuzetDok = nullptr;
    QLineEdit *NEzdug = nullptr, *NEzpot = nullptr, *NEzsaldo = nullptr;
    QLineEdit *NEodug = nullptr, *NEopot = nullptr, *NEosaldo = nullptr;
    QLineEdit *NEudug = nullptr, *NEupot = nullptr, *NEusaldo = nullptr;

    void setPartneri();
    void setStavke();
    void setTotal();
    void zatvoriStavku();
    void otvoriStavku();
    void mijenjajStatus();
    void zatvoriSveStavke();
    void otvoriSveStavke();
    void getDok();
    void setDok();
    // "ASISTENT"
    void asistent();
    void NEtacnostExit();
    // "IOS za prikazanog partnera" (false) and "IOS za sve" (true).
    void IOS(bool allPartners);
    // "Specifikacija otvorenih stavki"
    void specifikacija();
    void traziPartnera(const QString& text);

    std::optional<long long> currentPartner() const;
    std::string konto() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The period dialog ("Upit za izvještaj"); nothing when cancelled.
    std::optional<ios::StatementRequest> askPeriod(bool userChoosesPages);
    std::optional<long long> currentLine() const;
    void setLineClosed(bool closed);
    // Runs `work`; a failure of the server is said, never thrown into Qt.
    template <typename Work>
    bool guarded(Work work);

    TFIOSContext context_;
    ios::OpenItems items_;
    std::vector<ios::IosPartner> partners_;
    std::vector<ios::IosLine> lines_;
    std::optional<int> usedFilter_;
    double tolerance_ = 0.1;
    bool activated_ = false;
};

}  // namespace tarvo::openitems
