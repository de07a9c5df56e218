#pragma once
#include "journal/gui/tformaztab.h"

namespace tarvo {
class TDM_firma;
}

namespace tarvo::lifecycle {

// "Ažuriranje baza podataka firme": the database registrations of one company, and the creation of the
// registered databases with their tables.
class TFormAzBaza : public journal::TFormAzTab {
    Q_OBJECT
public:
    TFormAzBaza(TDM_firma& catalogue, int fid, QWidget* parent = nullptr);

    QPushButton* kreirajButton() const { return kreiraj_; }
    // "Kreiraj bazu i tabele": every database registered for the company.
    void kreirajBazuITabele();

protected:
    std::string fieldForNew() const override { return "naziv"; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM_firma& catalogue_;
    int fid_;
    QPushButton* kreiraj_ = nullptr;
};

}  // namespace tarvo::lifecycle
