#pragma once
#include <QDialog>

class QPlainTextEdit;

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

    // "Kreiraj bazu podataka": the statements go to the log; a rejected one stops the run with a message.
    void kreirajBazuPodataka();
    // "FMK->KELMA" of the context menu: the import window preset for the open company, then the company
    // year's tables reopened.
    void prenosIzFmk();

private:
    Session& session_;
    QPlainTextEdit* log_;
};

}  // namespace tarvo::lifecycle
