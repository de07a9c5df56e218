/*
 * Builds the report designer dialog on top of ReportDesigner. At the top are the definition's
 * fields and section boxes, then the report buttons, then the item grid with its navigator, the
 * current item's field form and a table of test keys. Buttons call the window's methods, which run
 * the designer action and then redraw through showDefinition, showItems and showCurrentItem. The
 * grid only selects rows; edits go through the input forms, which store into the editors before
 * they post. Reload must succeed before the dialog is shown, as odaberiDefinicijuIzvjestaja does.
 */
#include "reporting/gui/my_report_window.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reporting/core/my_rep.h"
#include "reporting/pdf/viewer.h"
#include "ui/dataset_model.h"
#include "ui/enter_as_tab.h"

namespace tarvo::reporting {

namespace {

constexpr const char* kKeysHint =
    "Key='GroupForOnePage', Value='imeAtributa' ako je potrebno više pojedinačnih izvještaja (koji staju svaki na "
    "jednu stranicu) odjednom";

// setAutoDefault(false) keeps a focused button from becoming the dialog's default for Enter, and
// the receiver bounds how long the connection lives.
QPushButton* button(QLayout* layout, const QString& caption, QObject* receiver, std::function<void()> action) {
  auto* pushButton = new QPushButton(caption);
  pushButton->setAutoDefault(false);
  QObject::connect(pushButton, &QPushButton::clicked, receiver, std::move(action));
  layout->addWidget(pushButton);
  return pushButton;
}

}  // namespace

MyReportWindow::MyReportWindow(TMyRep& rep, db::Connection& connection, const std::string& database,
                               UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), designer_(rep, connection, database, prompt), prompt_(prompt) {
  setObjectName("MyRep");
  setWindowTitle("MyReport");
  resize(1200, 800);
  tables::TableEditor& definition = designer_.definition();

  auto* top = new QFormLayout;
  definitionInputs_.addLine(top, definition, "id", "id", {}, true);
  definitionInputs_.addLine(top, definition, "naziv", "naziv");
  definitionInputs_.addCheck(top, "polozi_stranu", "Položena strana");

  auto* header = new QGroupBox("Zaglavlje");
  auto* headerForm = new QFormLayout(header);
  definitionInputs_.addText(headerForm, "upith", "upith");
  definitionInputs_.addLine(headerForm, definition, "diostrh", "diostrh");
  definitionInputs_.addCheck(headerForm, "svakastrh", "ispisivati zaglavlje na svakoj strani");
  definitionInputs_.addLine(headerForm, definition, "putdoslike", "putdoslike");
  definitionInputs_.addCheck(headerForm, "logotip", "ispis logotipa");
  definitionInputs_.addLine(headerForm, definition, "logox", "logox");
  definitionInputs_.addLine(headerForm, definition, "logoy", "logoy");
  auto* detail = new QGroupBox("Detalji");
  auto* detailForm = new QFormLayout(detail);
  detailForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
  definitionInputs_.addText(detailForm, "upitd", "upitd");
  definitionInputs_.addLine(detailForm, definition, "diostrd", "diostrd");
  definitionInputs_.addLine(detailForm, definition, "razmakd", "Razmak između redova");
  definitionInputs_.addLine(detailForm, definition, "det_rps", "Slogova po strani:");
  definitionInputs_.addLine(detailForm, definition, "det_rps_max",
                            "Maksimalno slogova po strani (slučaj ne ispisivanja podnožja na svakoj strani)");
  auto* footer = new QGroupBox("Podnožje");
  auto* footerForm = new QFormLayout(footer);
  definitionInputs_.addText(footerForm, "upitf", "upitf");
  definitionInputs_.addLine(footerForm, definition, "diostrf", "diostrf");
  definitionInputs_.addCheck(footerForm, "brstrane", "ispisivati broj strane");
  definitionInputs_.addCheck(footerForm, "svakastrf", "ispisivati podnožje na svakoj strani");
  auto* sections = new QHBoxLayout;
  for (QGroupBox* box : {header, detail, footer}) sections->addWidget(box, 1);

  auto* reportButtons = new QHBoxLayout;
  button(reportButtons, "Snimi parametre", this, [this] { snimiParametre(); });
  button(reportButtons, "otvori novi izvještaj", this, [this] { otvoriNoviIzvjestaj(); });
  button(reportButtons, "kopiraj izvještaj u novi", this, [this] { kopirajIzvjestajUNovi(); });
  button(reportButtons, "probni ispis", this, [this] { probniIspis(); });
  reportButtons->addStretch();
  button(reportButtons, "Zatvori", this, [this] { reject(); });

  // Items: grid and navigator on the left, the current item's fields on the right.
  tables::TableEditor& items = designer_.items();
  grid_ = new QTableView;
  grid_->setObjectName("stavke");
  // The grid allows one selected row at a time and no in-place editing: it picks the current item,
  // and that item's fields are edited in the Stavka form.
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The grid shows the same eight columns as the item editor's setup in the designer.
  model_ = new ui::DatasetModel(items.dataset(), {"id", "sekcija", "opis", "atribut", "kljuc", "xpos", "ypos", "sirina"},
                                {}, this);
  grid_->setModel(model_);
  auto* navigator = new QHBoxLayout;
  button(navigator, "+ (INSERT)", this, [this] { novaStavka(); });
  button(navigator, "Potvrdi stavku", this, [this] { snimiStavku(); });
  button(navigator, "Otkaži", this, [this] {
    // Cancelling reloads the form from the dataset so discarded input does not stay on screen.
    designer_.items().otkazi();
    showCurrentItem();
  });
  button(navigator, "kopiraj stavku", this, [this] { kopirajStavku(); });
  button(navigator, "briši stavku", this, [this] { brisiStavku(); });
  button(navigator, "preuzmi stavke iz drugog izvještaja", this, [this] { preuzmiStavke(); });

  auto* itemBox = new QGroupBox("Stavka");
  auto* itemForm = new QFormLayout(itemBox);
  // Each choice pairs the shown text with the value stored in the field, such as header with h.
  itemInputs_.addChoice(itemForm, "sekcija", "sekcija", {{"header", "h"}, {"detail", "d"}, {"footer", "f"}});
  itemInputs_.addLine(itemForm, items, "opis", "opis");
  itemInputs_.addLine(itemForm, items, "opfmt", "opfmt");
  itemInputs_.addChoice(itemForm, "prikaziopis", "opis štampaj", {{"gore", "gore"}, {"lijevo", "lijevo"}, {"ne", "ne"}});
  for (const char* field : {"atribut", "kljuc", "akfmt", "imefonta", "stilfonta", "velfonta"})
    itemInputs_.addLine(itemForm, items, field, field);
  itemInputs_.addChoice(itemForm, "linetype", "linetype",
                        {{"prava linija", "prava"}, {"pravougaonik", "pravoug"}, {"krug", "krug"}, {"ne crtaj", "ne"}});
  for (const char* field : {"lx", "ly", "ltox", "ltoy", "xpos", "ypos", "sirina", "redova", "vrvpomak", "brushcolor",
                            "spejsing"})
    itemInputs_.addLine(itemForm, items, field, field);

  // Ten fixed rows of key and value, which typedKeys reads for the test print.
  keys_ = new QTableWidget(10, 2);
  keys_->setObjectName("VLE1");
  keys_->setHorizontalHeaderLabels({"Key", "Value"});
  keys_->horizontalHeader()->setStretchLastSection(true);
  keys_->setToolTip(kKeysHint);

  auto* left = new QVBoxLayout;
  left->addLayout(navigator);
  left->addWidget(grid_, 1);
  left->addWidget(new QLabel("Ključevi za probni ispis:"));
  left->addWidget(keys_);
  auto* itemsRow = new QHBoxLayout;
  itemsRow->addLayout(left, 3);
  auto* itemScroll = new QScrollArea;
  itemScroll->setWidget(itemBox);
  itemScroll->setWidgetResizable(true);
  itemsRow->addWidget(itemScroll, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(sections, 2);
  layout->addLayout(reportButtons);
  layout->addLayout(itemsRow, 3);

  // Selecting a grid row moves the items dataset to that row through rowChosen.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { rowChosen(current.row()); });
  ui::EnterAsTab::installOn(this);
}

bool MyReportWindow::Reload(int number) {
  if (!designer_.Reload(number)) return false;
  showDefinition();
  showItems();
  return true;
}

void MyReportWindow::showDefinition() { definitionInputs_.load(designer_.definition()); }

// syncing_ makes rowChosen ignore the selection changes caused by reloading the model and
// reselecting the dataset's current row.
void MyReportWindow::showItems() {
  syncing_ = true;
  model_->reload();
  const db::Dataset& items = designer_.items().dataset();
  // At the end of the data there is no current row to select, so the grid is left without one.
  if (!items.eof()) grid_->selectRow(static_cast<int>(items.position()));
  syncing_ = false;
  showCurrentItem();
}

void MyReportWindow::showCurrentItem() { itemInputs_.load(designer_.items()); }

void MyReportWindow::rowChosen(int row) {
  // Negative rows come from a cleared selection.
  if (syncing_ || row < 0) return;
  // Moving to another item saves the one being edited, as the grid of a data-aware form does.
  if (designer_.items().editing() && !snimiStavku()) return;
  // Grid rows are used as dataset positions, which relies on the model listing the dataset's rows
  // in order.
  designer_.items().dataset().moveTo(static_cast<std::size_t>(row));
  showCurrentItem();
}

bool MyReportWindow::snimiParametre() {
  tables::TableEditor& definition = designer_.definition();
  // Outside an edit, ispravka is asked to start one; if it refuses, nothing is stored.
  if (!definition.editing() && !definition.ispravka()) return false;
  if (!definitionInputs_.store(definition)) return false;
  // The form's values are already in the dataset at this point; the designer posts them and
  // rereads the row.
  const bool saved = designer_.snimiParametre();
  // The definition is redrawn whether or not the save worked, so the form reflects the row as it
  // now stands.
  showDefinition();
  return saved;
}

bool MyReportWindow::snimiStavku() {
  tables::TableEditor& items = designer_.items();
  // With no current item and no insert in progress there is nothing to save.
  if (items.dataset().eof() && !items.editing()) return false;
  if (!items.editing() && !items.ispravka()) return false;
  // Input goes into the dataset before it is posted; if either step fails, false is returned
  // without a redraw.
  if (!itemInputs_.store(items) || !items.potvrdi().saved) return false;
  showItems();
  return true;
}

void MyReportWindow::novaStavka() {
  // An item being edited is saved first, and if that save fails no new item is started.
  if (designer_.items().editing() && !snimiStavku()) return;
  if (!designer_.novaStavka()) return;
  showCurrentItem();
  itemInputs_.focus("opis");
}

void MyReportWindow::brisiStavku() {
  if (designer_.brisiStavku()) showItems();
}

void MyReportWindow::kopirajStavku(std::optional<int> target) {
  // Without a given target the user picks one; cancelling that choice does nothing.
  if (!target) target = chooseReport("KOPIRANJE STAVKE U DRUGI IZVJEŠTAJ");
  if (target && designer_.kopirajStavku(*target)) showItems();
}

void MyReportWindow::preuzmiStavke(std::optional<int> source) {
  if (!source) source = chooseReport("KOPIRANJE STAVKI IZ DRUGOG IZVJEŠTAJA");
  if (source && designer_.preuzmiStavke(*source)) showItems();
}

void MyReportWindow::otvoriNoviIzvjestaj() {
  // The designer has already moved to the new report, so both halves of the window are redrawn.
  if (designer_.otvoriNoviIzvjestaj()) {
    showDefinition();
    showItems();
  }
}

void MyReportWindow::kopirajIzvjestajUNovi() {
  if (designer_.kopirajIzvjestajUNovi()) {
    showDefinition();
    showItems();
  }
}

std::vector<std::pair<std::string, std::string>> MyReportWindow::typedKeys() const {
  std::vector<std::pair<std::string, std::string>> keys;
  for (int row = 0; row < keys_->rowCount(); ++row) {
    const QTableWidgetItem* key = keys_->item(row, 0);
    const QTableWidgetItem* value = keys_->item(row, 1);
    // Rows whose key is blank after trimming are left out. The key is trimmed but the value is
    // kept as typed, and a missing value cell gives an empty value; for example " A " and "x" give
    // ("A", "x").
    if (key && !key->text().trimmed().isEmpty())
      keys.emplace_back(key->text().trimmed().toStdString(), value ? value->text().toStdString() : std::string());
  }
  return keys;
}

void MyReportWindow::probniIspis() {
  designer_.setTestKeys(typedKeys());
  const std::filesystem::path file = TMyRep::previewFile();
  // The viewer is started only when the PDF was written, and only the viewer's own failure is
  // reported here.
  if (designer_.probniIspis(file) && !startViewer(file))
    prompt_.message("Ne mogu da otvorim PDF pregled " + file.string() + "!");
}

std::optional<int> MyReportWindow::chooseReport(const QString& caption) {
  QDialog box(this);
  box.setWindowTitle(caption);
  auto* list = new QListWidget;
  for (const auto& [id, naziv] : designer_.izvjestaji()) {
    auto* item = new QListWidgetItem(QString("%1 - %2").arg(id).arg(QString::fromStdString(naziv)), list);
    // The report number is kept in UserRole, so the choice does not depend on parsing the shown
    // text.
    item->setData(Qt::UserRole, id);
  }
  list->setCurrentRow(0);
  auto* buttons = new QHBoxLayout;
  button(buttons, "POTVRDI", &box, [&box] { box.accept(); });
  button(buttons, "OTKAŽI", &box, [&box] { box.reject(); });
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(caption));
  layout->addWidget(list);
  layout->addLayout(buttons);
  connect(list, &QListWidget::itemDoubleClicked, &box, &QDialog::accept);
  // An empty list leaves no current item, so nothing is returned even after POTVRDI.
  if (box.exec() != QDialog::Accepted || !list->currentItem()) return std::nullopt;
  return list->currentItem()->data(Qt::UserRole).toInt();
}

void odaberiDefinicijuIzvjestaja(TMyRep& rep, db::Connection& connection, const std::string& database,
                                 UserPrompt& prompt, QWidget* parent) {
  QDialog chooser(parent);
  chooser.setObjectName("OdaberiIzvjestaj");
  chooser.setWindowTitle("Odaberi izvještaj");
  // Unlike the designer's queries, this statement puts the database name in without backquotes.
  db::Dataset reports = db::Dataset::query(connection, "select id,naziv from " + database + ".izvjestaj order by id");
  try {
    reports.open();
  } catch (const db::DbError& error) {
    prompt.message(error.serverMessage());
    return;
  }
  auto* grid = new QTableView;
  auto* model = new ui::DatasetModel(reports, {}, {}, &chooser);
  grid->setModel(model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  const auto open = [&] {
    const QModelIndex current = grid->currentIndex();
    if (!current.isValid()) return;
    // The dataset is moved to the clicked row so that the id read below belongs to that row.
    reports.moveTo(static_cast<std::size_t>(current.row()));
    MyReportWindow designer(rep, connection, database, prompt, &chooser);
    // The designer is shown only when it could load the chosen report.
    if (designer.Reload(static_cast<int>(reports.asInt("id")))) designer.exec();
    // After the designer closes, the list is reread so that new, copied or renamed reports appear.
    reports.refresh();
    model->reload();
  };
  QObject::connect(grid, &QTableView::doubleClicked, &chooser, open);
  auto* menu = new QMenu(grid);
  // The context menu runs the same open action as a double click.
  menu->addAction("otvori definiciju izvještaja", &chooser, open);
  QObject::connect(grid, &QWidget::customContextMenuRequested, &chooser,
                   [menu, grid](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
  auto* layout = new QVBoxLayout(&chooser);
  layout->addWidget(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  button(buttons, "zatvori", &chooser, [&chooser] { chooser.reject(); });
  layout->addLayout(buttons);
  chooser.resize(500, 500);
  chooser.exec();
}

}  // namespace tarvo::reporting
