#pragma once
#include <functional>
#include <optional>
#include <string>
#include <QDialog>

#include "lifecycle/transfer/transfer_tables.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo::lifecycle {

// "TRANSFER TABELA": export of a company's tables into a transfer file, or their import from one.
class TTransferTables : public QDialog {
    Q_OBJECT
public:
    TTransferTables(TDM_firma& catalogue, TFirma firma, TransferKind kind, bool izvoz, QWidget* parent = nullptr,
                    ArchiveDatabases archive = {});

    QLineEdit* fileField() const { return file_; }
    QCheckBox* sviNalozi() const { return svi_; }
    QComboBox* vrsteNaloga() const { return types_; }
    QPushButton* primi() const { return primi_; }

    // "Prenesi podatke u fajl"
    void prenesi();
    // "Preuzmi podatke iz fajla"
    void preuzmi();
    // "Primi podatke u firmu"
    void primiUFirmu();

private:
    static std::vector<std::string> ticked(const QListWidget* list);

    TDM_firma& catalogue_;
    TransferTables transfer_;
    QListWidget* base_;
    QListWidget* code_;
    QLineEdit* file_ = nullptr;
    QCheckBox* svi_ = nullptr;
    QComboBox* types_ = nullptr;
    QRadioButton* partnersReplace_ = nullptr;
    QRadioButton* accountsReplace_ = nullptr;
    QPushButton* primi_ = nullptr;
};

// "Priprema za prenos partnera": the partner mapping, whose new ids the user may change.
class TFPPPar : public QDialog {
    Q_OBJECT
public:
    // `partnerName` gives the company's partner of an id, for the name beside a typed new id.
    using PartnerName = std::function<std::optional<std::string>(int)>;
    TFPPPar(std::vector<PartnerMapping>& mapping, PartnerName partnerName, QWidget* parent = nullptr);
};

}  // namespace tarvo::lifecycle
