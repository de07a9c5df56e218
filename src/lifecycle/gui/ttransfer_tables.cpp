/*
 * Shows the table-transfer dialog in one of two modes chosen by izvoz. For export, the ticked base
 * and code-table names go to prenesiUFajl, which writes a file into the archive folder. For
 * import, preuzmiIzFajla first reads a chosen file, hides every list item not found in it, and
 * enables receiving only if something was found. primiUFirmu then sends the ticked tables and
 * replace options, and may open TFPPPar so the user can edit the old-to-new partner id mapping
 * before it is applied. Report errors are shown one by one.
 */
#include "lifecycle/gui/ttransfer_tables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/catalogue/dm_firma.h"
#include "data/db/error.h"
#include "util/paths.h"

namespace tarvo::lifecycle {
namespace {

// Items are checkable, start from each table's ticked flag, and belong to the list.
QListWidget* checkList(const std::vector<TransferTable>& tables) {
    auto* list = new QListWidget;
    for (const TransferTable& table : tables) {
        auto* item = new QListWidgetItem(QString::fromStdString(table.name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(table.ticked ? Qt::Checked : Qt::Unchecked);
    }
    return list;
}

// replace is an out parameter set to the replace button. Merge starts checked so that it is the
// default, and callers read only replace.
QGroupBox* choice(const QString& title, QRadioButton*& replace) {
    auto* group = new QGroupBox(title);
    auto* layout = new QVBoxLayout(group);
    replace = new QRadioButton("potpuno zamijeni, tj. izbriši postojeći pa prenesi (OPREZ!)");
    auto* merge = new QRadioButton("samo dopuni postojeći ( preporučuje se izbor ove opcije)");
    merge->setChecked(true);
    layout->addWidget(replace);
    layout->addWidget(merge);
    return group;
}

}  // namespace

TTransferTables::TTransferTables(TDM_firma& catalogue, TFirma firma, TransferKind kind, bool izvoz, QWidget* parent,
                                 ArchiveDatabases archive)
    : QDialog(parent), catalogue_(catalogue), transfer_(catalogue, firma, kind, std::move(archive)) {
    setWindowTitle("TRANSFER TABELA");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // The header names the company's id and name and its four database names.
    layout->addWidget(new QLabel(QString::fromStdString(
        "Firma ID: " + std::to_string(firma.id) + "   Naziv firme: " + firma.naziv + "\nBaza - PRODAJA: " + firma.db_pr +
        "   Baza - FINANSIJE: " + firma.db_fin + "   Baza - MATERIJAL: " + firma.db_mat + "   Baza - PLATE: " + firma.db_op)));
    const TransferKindInfo& info = transfer_.kind();
    base_ = checkList(info.base);
    code_ = checkList(info.code);
    auto* lists = new QHBoxLayout;
    auto* baseBox = new QGroupBox("Osnovne tabele");
    (new QVBoxLayout(baseBox))->addWidget(base_);
    auto* codeBox = new QGroupBox("Pomoćne - tabele šifrarnika");
    (new QVBoxLayout(codeBox))->addWidget(code_);
    lists->addWidget(baseBox);
    lists->addWidget(codeBox);

    if (izvoz) {
        layout->addWidget(new QLabel("Izaberi tabele koje želiš prenijeti"));
        layout->addLayout(lists);
        auto* ok = new QPushButton("Prenesi podatke u fajl");
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &TTransferTables::prenesi);
    } else {
        auto* fileRow = new QHBoxLayout;
        fileRow->addWidget(new QLabel("Izaberi fajl sa podacima"));
        file_ = new QLineEdit;
        fileRow->addWidget(file_, 1);
        auto* browse = new QPushButton("...");
        fileRow->addWidget(browse);
        auto* load = new QPushButton("Preuzmi podatke iz fajla");
        fileRow->addWidget(load);
        layout->addLayout(fileRow);
        auto* note = new QLabel(
            "Ova opcija za sada pouzdano radi samo ako se ne koriste specijalne varijante tipa \"zajednički šifrarnik "
            "artikala, partnera ili konta\".  Osnovne tabele tj. tabele dokumenata se uvijek prenose u kompletu, tj. za "
            "sada ne postoji mogućnost djelimičnog prenosa (npr. samo dokumenata određenog tipa i slično). ");
        note->setWordWrap(true);
        layout->addWidget(note);
        // On import the lists stay hidden until a file with known tables is loaded.
        baseBox->hide();
        codeBox->hide();
        layout->addLayout(lists);
        auto* how = new QGroupBox("Kako prenijeti podatke iz tabela ?");
        auto* howLayout = new QVBoxLayout(how);
        howLayout->addWidget(choice("Partneri", partnersReplace_));
        // The account choice and the voucher filter are created only for FinNalozi; primiUFirmu
        // tests these pointers before using them.
        if (kind == TransferKind::FinNalozi) {
            howLayout->addWidget(choice("Konta", accountsReplace_));
            auto* vouchers = new QGroupBox("Finansijski nalozi koji se prenose:");
            auto* vLayout = new QHBoxLayout(vouchers);
            svi_ = new QCheckBox("svi    ...    ili samo ove vrste:");
            svi_->setChecked(true);
            types_ = new QComboBox;
            types_->setEnabled(false);
            // A DbError while listing types leaves the combo empty or only partly filled, and the
            // dialog is still built.
            try {
                for (const VoucherType& type : transfer_.vrsteNaloga()) types_->addItem(QString::fromStdString(type.text), type.id);
            } catch (const db::DbError& e) {
                catalogue_.prompt().message(e.what());
            }
            // Preselects the type whose item data is 2, if the list has one.
            const int preselected = types_->findData(2);
            if (preselected >= 0) types_->setCurrentIndex(preselected);
            vLayout->addWidget(svi_);
            vLayout->addWidget(types_, 1);
            howLayout->addWidget(vouchers);
            // The combo is usable only while svi is unticked.
            connect(svi_, &QCheckBox::toggled, types_, [this](bool all) { types_->setEnabled(!all); });
        }
        layout->addWidget(how);
        primi_ = new QPushButton("Primi podatke u firmu");
        primi_->setEnabled(false);
        layout->addWidget(primi_);
        // The filter matches files named with the kind's prefix followed by "_f" and ending in
        // ".sql".
        const QString pattern = QString::fromStdString(info.prefix + "_f*.sql");
        connect(browse, &QPushButton::clicked, this, [this, pattern, info] {
            const QString chosen = QFileDialog::getOpenFileName(
                this, "Izaberi fajl sa podacima", QString::fromStdString(familySubfolder("arhiva").string()),
                QString::fromStdString("SQL fajlovi-prenos podataka " + info.label + " firme (") + pattern + ")");
            if (!chosen.isEmpty()) file_->setText(chosen);
        });
        // After loading, the lists are shown only if preuzmi enabled receiving.
        connect(load, &QPushButton::clicked, this, [this, baseBox, codeBox] {
            preuzmi();
            baseBox->setVisible(primi_->isEnabled());
            codeBox->setVisible(primi_->isEnabled());
        });
        connect(primi_, &QPushButton::clicked, this, &TTransferTables::primiUFirmu);
    }
    resize(760, 560);
}

// Hidden items count as unticked, so after an import file is loaded only tables found in it can be
// sent.
std::vector<std::string> TTransferTables::ticked(const QListWidget* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden() && list->item(i)->checkState() == Qt::Checked)
            names.push_back(list->item(i)->text().toStdString());
    return names;
}

void TTransferTables::prenesi() {
    std::vector<std::string> tables = ticked(base_);
    // Base table names come first, followed by the code tables.
    for (std::string& table : ticked(code_)) tables.push_back(std::move(table));
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const TransferReport report = transfer_.prenesiUFajl(tables, transfer_.transferFile(familySubfolder("arhiva")));
        // The cursor is restored before any message, and the catch restores it too if the transfer
        // throws.
        QApplication::restoreOverrideCursor();
        for (const std::string& error : report.errors) catalogue_.prompt().message(error);
        catalogue_.prompt().message("PRENOS JE IZVRŠEN - POTRAŽITE FAJL U C:\\KELMA\\ARHIVA!");
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        catalogue_.prompt().message(e.what());
    }
}

void TTransferTables::preuzmi() {
    // A blank path does nothing and leaves the lists as they were.
    if (file_->text().trimmed().isEmpty()) return;
    std::vector<std::string> found;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        found = transfer_.preuzmiIzFajla(file_->text().trimmed().toStdString());
        QApplication::restoreOverrideCursor();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        catalogue_.prompt().message(e.what());
        return;
    }
    for (QListWidget* list : {base_, code_})
        for (int i = 0; i < list->count(); ++i) {
            // Names must match exactly. An item is shown and ticked only if its name is in found,
            // so found {"a"} hides every item except "a".
            const bool present = std::find(found.begin(), found.end(), list->item(i)->text().toStdString()) != found.end();
            list->item(i)->setHidden(!present);
            list->item(i)->setCheckState(present ? Qt::Checked : Qt::Unchecked);
        }
    // Receiving is allowed only when the file held at least one known table.
    primi_->setEnabled(!found.empty());
}

void TTransferTables::primiUFirmu() {
    TransferImport import;
    import.base = ticked(base_);
    import.code = ticked(code_);
    import.replacePartners = partnersReplace_ && partnersReplace_->isChecked();
    import.replaceAccounts = accountsReplace_ && accountsReplace_->isChecked();
    // voucherType is set only when svi is unticked and the combo has a current item; its value is
    // that item's type id.
    if (svi_ && !svi_->isChecked() && types_->currentIndex() >= 0) import.voucherType = types_->currentData().toInt();
    // The callback runs TFPPPar modally on the mapping vector, which the dialog edits in place.
    // Closing it without the button leaves the mapping unchanged.
    const TransferReport report = transfer_.primiUFirmu(import, [this](std::vector<PartnerMapping>& mapping) {
        TFPPPar review(mapping, [this](int id) { return transfer_.partnerName(id); }, this);
        review.exec();
    });
    for (const std::string& error : report.errors) catalogue_.prompt().message(error);
    catalogue_.prompt().message(report.ok() ? "PRIJEM JE IZVRŠEN!" : "PRIJEM NIJE IZVRŠEN U POTPUNOSTI!");
}

// Rows follow the mapping order, and only the new-id column is editable.
TFPPPar::TFPPPar(std::vector<PartnerMapping>& mapping, PartnerName partnerName, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Priprema za prenos partnera");
    enum Column { OldId, OldName, NewId, NewName, Status };
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QTableWidget(static_cast<int>(mapping.size()), 5);
    grid->setObjectName("DBGrid1");
    grid->setHorizontalHeaderLabels({"stari ID", "stari naziv", "novi ID", "novi naziv", "status"});
    const auto readOnly = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    for (size_t r = 0; r < mapping.size(); ++r) {
        const int row = static_cast<int>(r);
        grid->setItem(row, OldId, readOnly(QString::number(mapping[r].pidold)));
        grid->setItem(row, OldName, readOnly(QString::fromStdString(mapping[r].oldName)));
        grid->setItem(row, NewId, new QTableWidgetItem(QString::number(mapping[r].pidnew)));
        grid->setItem(row, NewName, readOnly(QString::fromStdString(mapping[r].newName)));
        grid->setItem(row, Status, readOnly(QString::fromStdString(mapping[r].status)));
    }
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    // A typed id shows its partner's name, or says that the company has no such partner.
    connect(grid, &QTableWidget::itemChanged, this, [grid, partnerName](QTableWidgetItem* item) {
        if (item->column() != NewId) return;
        bool number = false;
        // Text that is not an integer shows "nema takvog partnera" without calling partnerName.
        // Setting the name cell fires itemChanged again, and the column check stops it there.
        const int id = item->text().trimmed().toInt(&number);
        const std::optional<std::string> name = number ? partnerName(id) : std::nullopt;
        grid->item(item->row(), NewName)->setText(name ? QString::fromStdString(*name) : QString::fromUtf8("nema takvog partnera"));
    });
    layout->addWidget(grid, 1);
    auto* done = new QPushButton(QString::fromUtf8("AŽURIRAJ PROMJENE U DOKUMENTIMA"));
    layout->addWidget(done);
    // mapping is captured by reference, which holds because the caller keeps it alive through
    // exec().
    connect(done, &QPushButton::clicked, this, [this, grid, &mapping] {
        for (size_t r = 0; r < mapping.size(); ++r) {
            bool number = false;
            const int value = grid->item(static_cast<int>(r), NewId)->text().trimmed().toInt(&number);
            // A non-numeric entry keeps that row's previous pidnew.
            if (number) mapping[r].pidnew = value;
        }
        accept();
    });
    resize(720, 420);
}

}  // namespace tarvo::lifecycle
