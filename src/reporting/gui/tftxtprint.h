#pragma once

// "PREGLED DOKUMENTA (TXT-BRZA ŠTAMPA)": the loaded report written as text for a dot-matrix printer, shown, and
// sent to the printer port on request.

#include <QDialog>

#include <filesystem>
#include <functional>
#include <string>

#include "reporting/textprint/text_print_job.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo {
class TDataModule1;
class TFirma;
class TMyRep;
}

namespace tarvo::reporting {

struct TextPrintSetup {
  textprint::TextPrintCompany company;
  textprint::KonvZnakova mode = textprint::KonvZnakova::ne;
  // The stored "dosPrinterPort", and storing a new one.
  std::function<std::string()> storedPort;
  std::function<void(const std::string&)> storePort;
  std::filesystem::path file;  // empty: textprint::textPrintFile()
};

class TFTxtPrint : public QDialog {
  Q_OBJECT
 public:
  TFTxtPrint(TMyRep& rep, TextPrintSetup setup, QWidget* parent = nullptr);

  QPlainTextEdit* viewer() const { return viewer_; }
  QLineEdit* portEdit() const { return port_; }
  QPushButton* printButton() const { return print_; }
  // The report was written and is shown.
  bool ready() const { return ready_; }
  const std::filesystem::path& file() const { return setup_.file; }

  // "PRINT (CTRL_P)": the file to the port; a failure is shown, never reported as done.
  bool stampaj();
  void fontPlus();
  void fontMinus();
  // Leaving the port field: a changed port may become the stored one.
  void portLeft();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void activate();
  // The arrows scroll the viewer by a line or five characters, Page Up and Page Down by a page.
  bool scroll(int key);
  void setFontSize(int size);

  TMyRep& rep_;
  TextPrintSetup setup_;
  QPlainTextEdit* viewer_;
  QLineEdit* port_;
  QPushButton* print_;
  std::string shownPort_;
  int fontSize_ = 10;
  bool activated_ = false;
  bool ready_ = false;
};

// The text print of the report loaded in the engine, with the company year's port and the global conversion.
void tekstualniIspis(TMyRep& rep, TDataModule1& data, const TFirma& company, const std::string& konvZnakovaZaDos,
                     QWidget* parent);

}  // namespace tarvo::reporting
