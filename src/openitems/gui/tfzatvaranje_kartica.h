#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "openitems/closing/closing_parameters.h"

class QButtonGroup;
class QDateEdit;
class QGroupBox;
class QLineEdit;

namespace tarvo {
class ParameterTable;
class UserPrompt;
namespace db {
class Dataset;
}
namespace closing {
class CardClosing;
}
namespace journal {
class LookupCombo;
}

// "ZATVARANJE KARTICA": the kind of closing, the voucher type and date, the accounts of each kind, and
// "GENERIŠI NALOG", which leaves the generated voucher open in the main window's entry and closes.
class TFZatvaranjeKartica : public QDialog {
    Q_OBJECT
public:
    TFZatvaranjeKartica(closing::CardClosing& closing, ParameterTable& parameters, const db::Dataset& vrstanal,
                        int businessYear, UserPrompt& prompt, QWidget* parent = nullptr);

    // The revenue and expense expressions the main window holds, shown instead of the stored ones (before the
    // window is first shown).
    void setHeldPatterns(std::string prihodi, std::string rashodi);
    // Runs after "zapamti" stored new expressions, so the main window takes them at once.
    void setPatternsRemembered(std::function<void()> hook) { patternsRemembered_ = std::move(hook); }
    // A voucher was generated (and the window closed).
    bool generated() const { return generated_; }

    void RGvrstaClick(int item);
    void BBzapamtiClick();
    void BBzapamtiPDVClick();
    void BitBtn1Click();
    void Edit3Exit();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    closing::ClosingParameters shownParameters() const;
    QLineEdit* addEdit(QWidget* box, const char* name, const char* caption);

    closing::CardClosing& closing_;
    ParameterTable& parameters_;
    int businessYear_;
    UserPrompt& prompt_;
    std::function<void()> patternsRemembered_;
    std::string heldPrihodi_, heldRashodi_;
    bool patternsHeld_ = false;
    bool activated_ = false;
    bool generated_ = false;
    bool inEdit3Exit_ = false;

    QButtonGroup* RGvrsta_ = nullptr;
    journal::LookupCombo* DBLookupComboBox1_ = nullptr;
    QDateEdit* DateTimePicker1_ = nullptr;
    QGroupBox* groups_[3] = {};
    QLineEdit *Eprihodi_ = nullptr, *Erashodi_ = nullptr, *EprenosPrihoda_ = nullptr, *EprenosRashoda_ = nullptr,
              *EukPrihodi_ = nullptr, *EukRashodi_ = nullptr, *EobPorez_ = nullptr, *EnerDobit_ = nullptr,
              *Egubitak_ = nullptr;
    QLineEdit *Epot1_ = nullptr, *Eobav1_ = nullptr, *Epot2_ = nullptr, *Eobav2_ = nullptr;
    QLineEdit *EditKonta_ = nullptr, *EditPartneri_ = nullptr, *Edit3_ = nullptr;
    QButtonGroup* RGnacin_ = nullptr;
};

}  // namespace tarvo
