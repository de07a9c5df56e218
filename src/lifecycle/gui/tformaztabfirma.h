#pragma once
#include "journal/gui/tformaztab.h"

class QButtonGroup;
class QCheckBox;

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Ažuriranje firmi za koje se vodi knjigovodstvena evidencija": the company list. Confirming a company
// registers its databases and, for a new one, creates them with their first parameters.
class TFormAzTabFirma : public journal::TFormAzTab {
    Q_OBJECT
public:
    explicit TFormAzTabFirma(TDM_firma& catalogue, QWidget* parent = nullptr);

    QCheckBox* kreirajBaze() const { return kreirajBaze_; }
    QCheckBox* defaultTabele() const { return defaultTabele_; }
    QPushButton* detaljiButton() const { return detalji_; }
    QPushButton* bazeButton() const { return baze_; }
    // "PRED", "UDR" or "SDT" as "Tip org." shows it; the last one confirmed stays for the run.
    std::string orgTip() const;
    void setOrgTip(const std::string& orgTip);

    void potvrdiFirmu();
    void detaljiOFirmi();
    void bazePodatakaFirme();

protected:
    std::string fieldForNew() const override { return "naziv"; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCreationBoxes(bool visible);

    TDM_firma& catalogue_;
    QCheckBox* kreirajBaze_ = nullptr;
    QCheckBox* defaultTabele_ = nullptr;
    QButtonGroup* tipOrg_ = nullptr;
    QPushButton* detalji_ = nullptr;
    QPushButton* baze_ = nullptr;
};

}  // namespace tarvo::lifecycle
