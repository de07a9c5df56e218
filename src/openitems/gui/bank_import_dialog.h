#pragma once
#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;

namespace tarvo {
class UserPrompt;
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::openitems {

// The import of a bank statement from the bank's file (camt.053 or CSV) into the catalogue, for one company.
class BankImportDialog : public QDialog {
    Q_OBJECT
public:
    BankImportDialog(db::Connection& catalogue, std::string ex, int fid, UserPrompt& prompt, QWidget* parent = nullptr);

    QLineEdit* fileEdit() const { return file_; }
    QComboBox* accountBox() const { return account_; }
    QLineEdit* bankEdit() const { return bank_; }
    QLineEdit* numberEdit() const { return number_; }
    QLineEdit* columnsEdit() const { return columns_; }
    QLineEdit* suspenseEdit() const { return suspense_; }

    // "Uvezi": imports and reports what was imported (the dialog closes), or says why nothing was (it stays).
    bool uvezi();

private:
    void chooseFile();

    db::Connection& catalogue_;
    std::string ex_;
    int fid_;
    UserPrompt& prompt_;
    QLineEdit* file_ = nullptr;
    QComboBox* account_ = nullptr;
    QLineEdit* bank_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* columns_ = nullptr;
    QLineEdit* suspense_ = nullptr;
};

}  // namespace tarvo::openitems
