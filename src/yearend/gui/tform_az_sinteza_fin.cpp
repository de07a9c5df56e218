/*
 * An editing window for synthesis positions. The constructor binds the editor's columns to input
 * lines in four groups. The chosen data source decides whether the books group or the workbook
 * group is visible, both on each show and on each click of the choice. Alt+V and Alt+W keep a row
 * offset and a column in the window. Alt+U passes these, with the grid's current field, to the
 * SynthesisEditor to shift that cell name, and the grid reloads only when the editor reports a
 * change.
 */
#include "yearend/gui/tform_az_sinteza_fin.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>

#include "util/user_prompt.h"

#include "yearend/synthesis_editor.h"

namespace tarvo::yearend {

TFormAzSintezaFin::TFormAzSintezaFin(TDataModule1& data, UserPrompt& prompt, const std::string& orgTip, QWidget* parent)
    : journal::TFormAzTab(std::make_unique<SynthesisEditor>(data, prompt, orgTip), parent) {
  QFormLayout* position = addInputGroup(QString::fromUtf8("Pozicija"));
  kratkiOpis_ = inputs().addLine(position, editor(), "kratki_opis", "Kratki opis");
  dugiOpis_ = inputs().addLine(position, editor(), "dugi_opis", "Dugi opis");
  inputs().addLine(position, editor(), "izvj_svojstvo", "Svojstvo u izvještaju", "->PretGod: podatak prethodne godine");
  inputs().addLine(position, editor(), "izvj_pozicija", "Pozicija u izvještaju");
  inputs().addLine(position, editor(), "faza_generisanja", "Faza generisanja");
  inputs().addLine(position, editor(), "kor_god", "Korekcija godine u odnosu na tekuću");
  // The toggle in DBCheckBox1Exit compares the clicked button's label with "Excel", so the labels
  // here and there must stay in step.
  source_ = inputs().addChoice(position, "izvor_druge_godine", "Izvor podataka",
                                            {{"Tarvo(KELMA)", "kelma"}, {"Excel", "excel"}});

  QFormLayout* kelma = addInputGroup(QString::fromUtf8("Izvor podataka je u KELMAU(Tarvo)"));
  // The group box behind the layout is kept so it can be hidden; if the cast fails, the pointer is
  // null and the toggle skips that group.
  kelmaGroup_ = qobject_cast<QGroupBox*>(kelma->parentWidget());
  regUslov_ = inputs().addLine(kelma, editor(), "reg_uslov", "Regularni izraz za konta");
  inputs().addLine(kelma, editor(), "iznosd", "Iznos duguje");
  inputs().addLine(kelma, editor(), "iznosp", "Iznos potražuje");
  inputs().addChoice(kelma, "gledajpstanje", QString::fromUtf8("Početno stanje"), {{"da", "da"}, {"ne", "ne"}});

  QFormLayout* excel = addInputGroup(QString::fromUtf8("Izvor podataka je u Excelu (c:\\kelma\\zavrsni\\fX\\ZO_PRED(UDR)_GOD.XLSX)"));
  excelGroup_ = qobject_cast<QGroupBox*>(excel->parentWidget());
  inputs().addLine(excel, editor(), "eid_druga_godina", QString::fromUtf8("Ćelija"));
  inputs().addLine(excel, editor(), "sheet_ime", "List", "prazno: list B.Uspjeha");

  const QString hint = QString::fromUtf8("Šifra Excel-ćelije ili prazno ako se ne prenosi u Excel !");
  QFormLayout* cells = addInputGroup(QString::fromUtf8("Ćelije obrasca"));
  const std::pair<const char*, const char*> cellFields[] = {
      {"eid_dug_ukupno", "Ukupan promet duguje"},   {"eid_pot_ukupno", "Ukupan promet potražuje"},
      {"eid_dug_saldo", "Saldo duguje"},            {"eid_pot_saldo", "Saldo potražuje"},
      {"eid_dug_ps_ukupno", "Početno stanje duguje"}, {"eid_pot_ps_ukupno", "Početno stanje potražuje"},
      {"eid_dug_ps_saldo", "Saldo poč. st. duguje"}, {"eid_pot_ps_saldo", "Saldo poč. st. potražuje"},
      {"eid_dug_tp_ukupno", "Tekući promet duguje"}, {"eid_pot_tp_ukupno", "Tekući promet potražuje"}};
  // Each of the ten form-cell fields gets the same hint and is bound to the editor column of the
  // same name.
  for (const auto& [field, label] : cellFields) inputs().addLine(cells, editor(), field, QString::fromUtf8(label), hint);

  connect(kratkiOpis_, &QLineEdit::editingFinished, this, &TFormAzSintezaFin::DBEdit3Exit);
  connect(source_, &QButtonGroup::buttonClicked, this, &TFormAzSintezaFin::DBCheckBox1Exit);
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_V), this), &QShortcut::activated, this,
          &TFormAzSintezaFin::askRowOffset);
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_W), this), &QShortcut::activated, this,
          &TFormAzSintezaFin::askColumn);
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this), &QShortcut::activated, this,
          &TFormAzSintezaFin::shiftCurrentCell);
}

void TFormAzSintezaFin::askRowOffset() {
  bool ok = false;
  const QString typed = QInputDialog::getText(
      this, QString::fromUtf8("Imena ćelija poput onih u Excelu - definisanje pomaka po vertikali"), QString(),
      QLineEdit::Normal, QString::number(rowOffset_), &ok);
  if (!ok) return;
  bool isNumber = false;
  // Typed text is trimmed, so " -3 " gives -3, while "2a" is reported and the old offset stays;
  // Cancel above also keeps it.
  const int offset = typed.trimmed().toInt(&isNumber);
  if (!isNumber) {
    editor().prompt().message("Pomak po vertikali mora biti cijeli broj: \"" + typed.toStdString() + "\"");
    return;
  }
  rowOffset_ = offset;
}

void TFormAzSintezaFin::askColumn() {
  bool ok = false;
  const QString typed = QInputDialog::getText(
      this, QString::fromUtf8("Imena ćelija poput onih u Excelu - definisanje pomaka po horizontali"), QString(),
      QLineEdit::Normal, column_, &ok);
  // Cancel or blank input keeps the column; otherwise the text is trimmed and upper-cased, so " ab
  // " becomes "AB".
  if (ok && !typed.trimmed().isEmpty()) column_ = typed.trimmed().toUpper();
}

void TFormAzSintezaFin::shiftCurrentCell() {
  // Acts only while the grid has focus, so Alt+U pressed inside an input line does nothing.
  if (!grid()->hasFocus()) return;
  const std::string field = currentGridField();
  if (field.empty()) return;
  auto& synthesis = static_cast<SynthesisEditor&>(editor());
  // The grid reloads only when the editor reports that it changed the cell.
  if (synthesis.shiftCurrentCell(field, rowOffset_, column_.toStdString())) reloadGrid();
}

void TFormAzSintezaFin::showEvent(QShowEvent* event) {
  journal::TFormAzTab::showEvent(event);
  // Matches the visible source group to the record shown when the window opens.
  DBCheckBox1Exit();
}

void TFormAzSintezaFin::DBEdit3Exit() {
  const QString shortDescription = kratkiOpis_->text();
  // Only an empty long description is filled; one already typed is kept.
  if (dugiOpis_->text().trimmed().isEmpty()) dugiOpis_->setText(shortDescription);
  const QString pattern = regUslov_->text().trimmed();
  // A lone "^" counts as empty: a short description of "20" turns it into "^20".
  if (pattern.isEmpty() || pattern == "^") regUslov_->setText("^" + shortDescription);
}

void TFormAzSintezaFin::DBCheckBox1Exit() {
  const QAbstractButton* chosen = source_->checkedButton();
  // With no button checked, the books group stays visible and the workbook group stays hidden.
  const bool excel = chosen && chosen->text() == "Excel";
  if (kelmaGroup_) kelmaGroup_->setVisible(!excel);
  if (excelGroup_) excelGroup_->setVisible(excel);
}

void openSynthesisEditor(TDataModule1& data, UserPrompt& prompt, const std::string& orgTip, QWidget* parent) {
  // The window lives on the stack and exec blocks until it is closed, so the editor and its data
  // are used only during this call.
  TFormAzSintezaFin window(data, prompt, orgTip, parent);
  window.exec();
}

}  // namespace tarvo::yearend
