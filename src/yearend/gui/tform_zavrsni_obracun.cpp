/*
 * A year-end dialog on the open session. Each button builds a fresh YearEndRun from the session's
 * catalogue, data, company and prompt, then runs one step: generating figures, filling the
 * workbook, writing zo.xml or building the PB-800-A XML. The grid reads the synthesis result
 * query. It is reopened after generating and on each non-spontaneous show, which also refills the
 * municipality list. Long steps report through progress, which drives the gauge and repaints. The
 * PB-800-A text lands in the memo, where it can be edited before it is saved.
 */
#include "yearend/gui/tform_zavrsni_obracun.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "data/company_year/tdatamodule1.h"
#include "data/db/dataset.h"
#include "journal/tables/field_text.h"
#include "reporting/pdf/viewer.h"
#include "shell/startup/session.h"
#include "ui/dataset_model.h"
#include "util/dates.h"
#include "util/paths.h"
#include "yearend/synthesis_result.h"
#include "yearend/xml_text.h"
#include "yearend/year_end_run.h"

namespace tarvo::yearend {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

constexpr const char* kOpenQuestion = "Otvoriti odgovarajuće obrasce u Excelu?";

}  // namespace

TFormZavrsniObracun::TFormZavrsniObracun(Session& session, std::function<void()> osnovniPodaci, QWidget* parent)
    : QDialog(parent), session_(session), osnovniPodaci_(std::move(osnovniPodaci)) {
  setWindowTitle(QString::fromUtf8("PRIPREMA ZAVRŠNOG OBRAČUNA"));
  auto* layout = new QVBoxLayout(this);

  auto* buttons = new QHBoxLayout;
  // Each caption is wired to a member function through its pointer, and the buttons appear in the
  // order they are added.
  const auto addButton = [&](const char* caption, void (TFormZavrsniObracun::*action)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    connect(button, &QPushButton::clicked, this, action);
    buttons->addWidget(button);
  };
  addButton("OSNOVNI PODACI", &TFormZavrsniObracun::Button3Click);
  addButton("GENERIŠI PODATKE", &TFormZavrsniObracun::Button1Click);
  addButton("PREBACI PODATKE U EXCEL", &TFormZavrsniObracun::BitBtn1Click);
  addButton("GENERIŠI XML-FAJL ZA PRENOS PODATAKA U EXCEL", &TFormZavrsniObracun::Button2Click);
  layout->addLayout(buttons);

  gauge_ = new QProgressBar(this);
  gauge_->hide();
  layout->addWidget(gauge_);

  // The model reads the rows of this dataset, so the dataset is reopened before each model reload.
  result_ = std::make_unique<db::Dataset>(db::Dataset::query(session_.data().MyConnection2(), kSynthesisResultQuery));
  std::vector<std::string> columns = {"id", "sinteza_id", "dugi_opis", "kratki_opis", "iznosd", "iznosp", "saldod",
                                      "saldop", "psiznosd", "psiznosp", "psaldod", "psaldop", "tpiznosd", "tpiznosp"};
  model_ = new ui::DatasetModel(*result_, columns, tables::displayText, this);
  grid_ = new QTableView(this);
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(grid_, 1);

  auto* pb = new QGroupBox("PB", this);
  auto* form = new QFormLayout(pb);
  datumPodnosenja_ = new QLineEdit(qs(todayShort()), pb);
  // The mask admits only digits, in three pairs separated by dots.
  datumPodnosenja_->setInputMask("99.99.99");
  form->addRow(QString::fromUtf8("Datum podnošenja"), datumPodnosenja_);
  opcina_ = new QComboBox(pb);
  form->addRow(QString::fromUtf8("Općina"), opcina_);
  operacija_ = new QComboBox(pb);
  operacija_->addItems({"Prijava_od_strane_poreznog_obveznika", "Izmjena"});
  form->addRow("Operacija", operacija_);
  datumPrijema_ = new QLineEdit(qs(todayShort()), pb);
  datumPrijema_->setInputMask("99.99.99");
  form->addRow("Datum prijema", datumPrijema_);
  auto* button4 = new QPushButton("El.por.bilans PB-800-A", pb);
  connect(button4, &QPushButton::clicked, this, &TFormZavrsniObracun::Button4Click);
  form->addRow(button4);
  memo_ = new QPlainTextEdit(pb);
  form->addRow(memo_);
  layout->addWidget(pb);
  resize(1000, 720);
}

TFormZavrsniObracun::~TFormZavrsniObracun() = default;

void TFormZavrsniObracun::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Shows raised by the window system, such as restoring a minimised window, do not reload the
  // list and the grid.
  if (!event->spontaneous()) FormActivate();
}

void TFormZavrsniObracun::FormActivate() {
  // The list is cleared first, so repeated activation does not duplicate its entries.
  opcina_->clear();
  try {
    for (const Municipality& m : municipalities(session_.data(), session_.company().db_op))
      opcina_->addItem(qs(m.naziv), m.id);
  } catch (const std::exception& error) {
    // The list stays empty; the figures are still shown.
    session_.prompt().message(error.what());
  }
  // Read without storing: a default must never reach the official forms on its own.
  opcina_->setCurrentIndex(opcina_->findData(storedMunicipality().value_or(1)));
  reloadResult();
}

std::optional<int> TFormZavrsniObracun::storedMunicipality() const {
  try {
    // std::stoi reads a leading number, so "12x" gives 12, while text with no leading digits
    // throws and yields no value.
    return std::stoi(session_.data().getParam("opcina"));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void TFormZavrsniObracun::reloadResult() {
  try {
    result_->open();
  } catch (const std::exception& error) {
    session_.prompt().message(error.what());
  }
  model_->reload();
}

void TFormZavrsniObracun::progress(int done, int total) {
  gauge_->setMaximum(total);
  gauge_->setValue(done);
  gauge_->show();
  // Repaints the gauge during the synchronous run while holding back clicks and keys until the run
  // returns.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormZavrsniObracun::Button1Click() {
  YearEndRun run(session_.catalogue(), session_.data(), session_.company(), session_.prompt());
  run.generate([this](int done, int total) { progress(done, total); });
  // The gauge is hidden after every run and is shown again only by the next progress report.
  gauge_->hide();
  reloadResult();
}

void TFormZavrsniObracun::offerToOpenOutput() {
  YearEndRun run(session_.catalogue(), session_.data(), session_.company(), session_.prompt());
  if (!session_.prompt().ask(kOpenQuestion)) return;
  const std::string file = run.outputWorkbook().string();
  const std::string failure = "Greška pri pokušaju otvaranja fajla!\n" + file;
  // The opener reports a missing spreadsheet program only by its exit status, after it has started.
  const QPointer<TFormZavrsniObracun> window(this);
  // The status callback queues its message onto the application object. If the dialog has been
  // destroyed by then, the QPointer is null and the message is dropped.
  const bool started = startViewer(file, [window, failure](int status) {
    if (status == 0) return;
    QMetaObject::invokeMethod(qApp, [window, failure] {
      if (window) window->session_.prompt().message(failure);
    }, Qt::QueuedConnection);
  });
  // A viewer that cannot start at all gets the same message at once.
  if (!started) session_.prompt().message(failure);
}

void TFormZavrsniObracun::BitBtn1Click() {
  YearEndRun run(session_.catalogue(), session_.data(), session_.company(), session_.prompt());
  const bool written = run.fillWorkbook([this](int done, int total) { progress(done, total); });
  gauge_->hide();
  if (written) offerToOpenOutput();
}

void TFormZavrsniObracun::Button2Click() {
  YearEndRun run(session_.catalogue(), session_.data(), session_.company(), session_.prompt());
  if (run.writeZoXml()) offerToOpenOutput();
}

// The details feed the forms' company cells and the municipality: they are read again afterwards.
void TFormZavrsniObracun::Button3Click() {
  osnovniPodaci_();
  FormActivate();
}

// The filing names the selected municipality; when it is not the company's own, the company's data
// may be put right at once, so that the next filing and the forms agree.
void TFormZavrsniObracun::offerToStoreMunicipality() {
  if (opcina_->currentIndex() < 0) return;
  const int selected = opcina_->currentData().toInt();
  // An unset or unreadable stored value never equals the selection, so in that case the question
  // is always asked.
  if (storedMunicipality() == selected) return;
  const std::string question = fmt::format(
      "Izabrana općina \"{}\" nije općina iz osnovnih podataka firme.\nSačuvati je kao općinu firme?",
      opcina_->currentText().toStdString());
  // The question is asked first; only a yes that then fails to store gives the message.
  if (session_.prompt().ask(question) && !session_.data().setParam("opcina", std::to_string(selected)))
    session_.prompt().message("Općina nije sačuvana u osnovnim podacima firme.");
}

void TFormZavrsniObracun::Button4Click() {
  // Runs before the filing is built; the filing uses the selection whether or not it was stored.
  offerToStoreMunicipality();
  const TFirma& firma = session_.company();
  YearEndRun run(session_.catalogue(), session_.data(), firma, session_.prompt());
  Pb800aInput input;
  input.jibJmb = session_.data().getParam("JIB_JMB");
  input.imeFirme = session_.data().getParam("imeFirme");
  // Code and name of the municipality from the same row: the one selected.
  if (opcina_->currentIndex() >= 0) {
    input.sifraOpstine = municipalityCode(opcina_->currentData().toInt());
    input.nazivOpstine = opcina_->currentText().toStdString();
  }
  input.datumPodnosenja = datumPodnosenja_->text().toStdString();
  input.operacija = operacija_->currentText().toStdString();
  input.datumPrijema = datumPrijema_->text().toStdString();
  input.year = firma.godina;
  const auto document = run.pb800a(input);
  // No document means the build stopped, and the memo and the file dialog are left untouched.
  if (!document) return;
  // Carriage returns are removed for display and are added back line by line when saving.
  memo_->setPlainText(qs(document->xml).remove('\r'));

  QFileDialog dialog(this, "El.por.bilans PB-800-A", qs(familyFolder().string()), "XML (*.xml)");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("xml");
  // The default name is built only once per dialog; later saves start from the last path chosen.
  if (lastFileName_.isEmpty())
    lastFileName_ = qs(pb800aFileName(firma.id, input.jibJmb, firma.godina));
  dialog.selectFile(lastFileName_);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  lastFileName_ = dialog.selectedFiles().first();
  std::string text;
  // Every line of the memo, which may have been edited, ends in CRLF when written, the last line
  // included.
  for (const QString& line : memo_->toPlainText().split('\n')) text += line.toStdString() + "\r\n";
  try {
    // A write failure is reported, and lastFileName_ stays at the newly chosen path.
    writeTextFile(lastFileName_.toStdString(), text);
  } catch (const std::exception& error) {
    session_.prompt().message(error.what());
  }
}

}  // namespace tarvo::yearend
