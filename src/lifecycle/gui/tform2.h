#pragma once
#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QTableWidget;

namespace tarvo {
class Session;
}

namespace tarvo::lifecycle {

// "ADMINISTRACIJA": the launcher of the open company's code-table editors and of the maintenance functions.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(Session& session, bool identBrojPartneraObavezan, QWidget* parent = nullptr);

    QPlainTextEdit* log() const { return log_; }
    QGroupBox* odaberiIzvjestaj() const { return reports_; }
    QTableWidget* izvjestaji() const { return reportGrid_; }

    // "Kreiraj bazu podataka": the statements go to the log; a rejected one stops the run with a message.
    void kreirajBazuPodataka();
    // "Definicije izvještaja": the report list of the company's pr database.
    void prikaziIzvjestaje();

private:
    void otvoriDefiniciju();

    Session& session_;
    QPlainTextEdit* log_;
    QGroupBox* reports_;
    QTableWidget* reportGrid_;
};

}  // namespace tarvo::lifecycle
