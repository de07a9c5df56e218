/*
 * Connects the TForm11 query dialog to a ledger report run. adaptDialog shows the controls a
 * report needs before the dialog runs, and criteriaOf and outputOf read the answers back.
 * runLedgerOutput then opens the master loop and sends the report to PDF, preview or text print.
 * Controls that adaptDialog leaves hidden are read as absent, so the criteria carry only what the
 * user could see.
 */
#include "reporting/gui/ledger_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>

#include "reporting/gui/report_runs.h"
#include "reporting/gui/tform11.h"

namespace tarvo::reporting {

namespace {

Date dateOf(const QDate& date) {
  return Date{std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
              std::chrono::day(static_cast<unsigned>(date.day()))};
}

std::optional<long long> idOf(const std::optional<std::string>& key) {
  if (!key) return std::nullopt;
  try {
    // std::stoll reads leading digits and stops, so "12x" gives 12; a key with no leading number,
    // or one out of range, gives nothing.
    return std::stoll(*key);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The PDF with a progress bar and "Prekini" over the master rows.
void writePdf(TMyRep& rep, QWidget* parent) {
  QProgressDialog progress("Izrada izvještaja...", "Prekini", 0, 100, parent);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  // Each callback resets the maximum to the current total, pumps the event loop so the cancel
  // button can be clicked, and returns false once it has been clicked.
  rep.setMasterProgress([&progress](std::size_t done, std::size_t total) {
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(done));
    QApplication::processEvents();
    return !progress.wasCanceled();
  });
  rep.doMyPdf(false, 0);
  // The callback holds a reference to the local progress dialog, so it is cleared before that
  // dialog is destroyed.
  rep.setMasterProgress({});
}

}  // namespace

void adaptDialog(TForm11& dialog, const LedgerReportInfo& info, const std::string& storedOrdering) {
  dialog.prikaziKonta(info.accountGroup);
  dialog.prikaziPartnere(info.partnerGroup);
  dialog.RadioGroup1->button(info.synthetic ? 1 : 0)->setChecked(true);
  if (info.report == LedgerReport::Kartica) {
    dialog.CBzbirnaKartica->show();
    dialog.CBkarticaNaNovuStranu->show();
    dialog.RadioGroup2Box->show();
    int ordering = 1;
    try {
      ordering = std::stoi(storedOrdering);
    } catch (const std::exception&) {
      ordering = 1;
    }
    // A stored value that cannot be read or is out of range falls back to 1; ordering 3 clicks
    // button 2, because the button ids are one less than the ordering.
    if (ordering < 1 || ordering > 4) ordering = 1;
    dialog.RadioGroup2->button(ordering - 1)->click();
  }
  if (info.report == LedgerReport::Specifikacija) dialog.CBsubtotalKlasa->show();
}

LedgerCriteria criteriaOf(const TForm11& dialog) {
  LedgerCriteria c;
  c.od = dateOf(dialog.DateTimePicker1->date());
  c.doDatuma = dateOf(dialog.DateTimePicker2->date());
  const auto shown = [](const QWidget* widget) { return !widget->isHidden(); };
  c.vrstaNaloga = idOf(dialog.vrstaNaloga());
  if (shown(dialog.DBLookupListBox1->parentWidget())) c.partner = idOf(dialog.partner());
  if (shown(dialog.DBLookupListBox3->parentWidget())) {
    c.konto = dialog.konto();
    c.sinteticki = dialog.RadioGroup1->checkedId() == 1;
    c.uslov = dialog.Edit1->text().toStdString();
  }
  // The ordering is read for every report, card or not; adding 1 to the checked id reverses what
  // adaptDialog does.
  c.ordering = static_cast<CardOrdering>(dialog.RadioGroup2->checkedId() + 1);
  c.slobodniPoredak = dialog.Edit2->text().toStdString();
  c.zbirnaKartica = shown(dialog.CBzbirnaKartica) && dialog.CBzbirnaKartica->isChecked();
  c.novaStranica = shown(dialog.CBkarticaNaNovuStranu) && dialog.CBkarticaNaNovuStranu->isChecked();
  c.subtotalKlasa = shown(dialog.CBsubtotalKlasa) && dialog.CBsubtotalKlasa->isChecked();
  return c;
}

LedgerOutput outputOf(const TForm11& dialog) {
  // The PDF check box takes precedence over the print-kind choice; in that group only id 1 means
  // text, and any other id means the printer.
  if (dialog.CheckBox1->isChecked()) return LedgerOutput::Pdf;
  return dialog.RGvrstaIspisa->checkedId() == 1 ? LedgerOutput::Text : LedgerOutput::Printer;
}

void runLedgerOutput(TMyRep& rep, const LedgerReportInfo& info, const LedgerCriteria& criteria,
                     const LedgerSettings& settings, LedgerOutput output, QWidget* parent,
                     const std::function<void()>& textPrint) {
  // The scope object ends the master loop when it goes out of scope, including on the early return
  // below.
  LedgerMasterScope scope(rep);
  if (!openLedgerMaster(rep, ledgerMasterOf(info, criteria, output), criteria, settings, output)) return;
  if (output == LedgerOutput::Text) textPrint();
  else if (output == LedgerOutput::Pdf) writePdf(rep, parent);
  else previewReport(rep, parent);
}

}  // namespace tarvo::reporting
