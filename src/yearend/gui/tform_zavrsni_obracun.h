#pragma once
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTableView;

namespace tarvo {
class Session;
namespace db {
class Dataset;
}
namespace ui {
class DatasetModel;
}
}  // namespace tarvo

namespace tarvo::yearend {

// "PRIPREMA ZAVRŠNOG OBRAČUNA": generates the synthesis figures, fills the year-end workbook, writes
// zo.xml and builds the PB-800-A filing of the open company year.
class TFormZavrsniObracun : public QDialog {
  Q_OBJECT
 public:
  // `osnovniPodaci` opens the company details window of the open company, modally.
  TFormZavrsniObracun(Session& session, std::function<void()> osnovniPodaci, QWidget* parent = nullptr);
  ~TFormZavrsniObracun() override;

  void Button1Click();   // "GENERIŠI PODATKE"
  void BitBtn1Click();   // "PREBACI PODATKE U EXCEL"
  void Button2Click();   // "GENERIŠI XML-FAJL ZA PRENOS PODATAKA U EXCEL"
  void Button3Click();   // "OSNOVNI PODACI"
  void Button4Click();   // "El.por.bilans PB-800-A"

  QTableView* resultGrid() const { return grid_; }
  QPlainTextEdit* textBox() const { return memo_; }
  QComboBox* municipalityBox() const { return opcina_; }
  QLineEdit* filingDateBox() const { return datumPodnosenja_; }
  QComboBox* operationBox() const { return operacija_; }
  QLineEdit* receiptDateBox() const { return datumPrijema_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void reloadResult();
  void offerToOpenOutput();
  void offerToStoreMunicipality();
  std::optional<int> storedMunicipality() const;
  void progress(int done, int total);

  Session& session_;
  std::function<void()> osnovniPodaci_;
  std::unique_ptr<db::Dataset> result_;
  ui::DatasetModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QLineEdit* datumPodnosenja_ = nullptr;
  QComboBox* opcina_ = nullptr;
  QComboBox* operacija_ = nullptr;
  QLineEdit* datumPrijema_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QString lastFileName_;
};

}  // namespace tarvo::yearend
