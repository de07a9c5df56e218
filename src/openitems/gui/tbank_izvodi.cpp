/*
 * Shows a company's bank-statement transactions in a read-only grid and offers the import of a new
 * statement. The dialog keeps the catalogue connection, the database name and the company given
 * through setFirma. On first show it puts the company id into a disabled field and reads the list
 * without reporting failures. The read button, and an import that was accepted, read the list
 * again and report failures. The rows come from the free function izdvojiStavke and sit in a
 * ResultSetModel that addresses cells by position.
 */
#include "openitems/gui/tbank_izvodi.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/db/connection.h"
#include "data/db/error.h"
#include "openitems/bank_transactions.h"
#include "openitems/gui/bank_import_dialog.h"
#include "util/user_prompt.h"

namespace tarvo::openitems {

// The rows of a query by position: the three joined tables repeat `id` and `datum`.
class ResultSetModel : public QAbstractTableModel {
public:
    void setRows(db::ResultSet rows) {
        // The whole result is replaced inside a model reset, so attached views drop their indexes
        // and ask again for row and column counts.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: a valid parent has no rows and no columns.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.columns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const db::Value& value = rows_.at(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
        // A null value gives an empty cell rather than text. Every other value is shown through
        // its string form.
        return value.isNull() ? QVariant() : QVariant(QString::fromStdString(value.asString()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Rows are numbered from 1: section 0 shows 1.
        if (orientation == Qt::Vertical) return section + 1;
        // Column titles are the result's own names, shown even where they repeat.
        return QString::fromStdString(rows_.columns().at(static_cast<std::size_t>(section)).name);
    }

private:
    db::ResultSet rows_;
};

TBankIzvodi::TBankIzvodi(db::Connection& catalogue, std::string ex, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), ex_(std::move(ex)), prompt_(prompt),
      model_(std::make_unique<ResultSetModel>()) {
    setObjectName("TBankIzvodi");
    setWindowTitle(QString::fromUtf8("Izvodi banke"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* group = new QGroupBox(QString::fromUtf8("ID firme"), this);
    auto* groupLayout = new QHBoxLayout(group);
    companyId_ = new QLineEdit(group);
    companyId_->setObjectName("Edit1");
    // The id is set only from the company. izdvojiStavke reads it back from this field's text.
    companyId_->setEnabled(false);
    groupLayout->addWidget(companyId_);
    group->setFixedWidth(160);
    top->addWidget(group);
    auto* read = new QPushButton(QString::fromUtf8("Izdvoji stavke"), this);
    read->setObjectName("AOLButton1");
    connect(read, &QPushButton::clicked, this, &TBankIzvodi::AOLButton1Click);
    top->addWidget(read);
    auto* import = new QPushButton(QString::fromUtf8("Uvezi izvod banke..."), this);
    import->setObjectName("uvozIzvoda");
    connect(import, &QPushButton::clicked, this, &TBankIzvodi::uvezIzvodClick);
    top->addWidget(import);
    top->addStretch();
    layout->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName("DBGrid1");
    grid_->setModel(model_.get());
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->setShowGrid(true);
    layout->addWidget(grid_, 1);
}

TBankIzvodi::~TBankIzvodi() = default;

void TBankIzvodi::setFirma(const TFirma& firma) { firma_ = firma; }

int TBankIzvodi::rowCount() const { return model_->rowCount(); }

void TBankIzvodi::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Setup runs on the first show only. Later shows keep the list as it is.
    if (shown_) return;
    shown_ = true;
    // setFirma must be called before the first show, or the id of a default-constructed TFirma is
    // used.
    companyId_->setText(QString::number(firma_.id));
    // The first read is silent: on failure the grid stays empty and no message appears.
    izdvojiStavke(false);
    setWindowState(windowState() | Qt::WindowMaximized);
}

bool TBankIzvodi::izdvojiStavke(bool reportFailure) {
    try {
        // The company id is parsed back from the field. QString::toInt gives 0 when the text is
        // not a number.
        model_->setRows(tarvo::izdvojiStavke(catalogue_, ex_, companyId_->text().toInt()));
        grid_->resizeColumnsToContents();
        return true;
    } catch (const db::DbError& error) {
        if (reportFailure) prompt_.message(error.what());
        return false;
    }
}

void TBankIzvodi::AOLButton1Click() { izdvojiStavke(true); }

void TBankIzvodi::uvezIzvodClick() {
    BankImportDialog dialog(catalogue_, ex_, firma_.id, prompt_, this);
    // The list is read again only after an accepted import. A cancelled import leaves it
    // unchanged.
    if (dialog.exec() == QDialog::Accepted) izdvojiStavke(true);
}

}  // namespace tarvo::openitems
