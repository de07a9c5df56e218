#pragma once
// "Automatsko kontiranje": the views, the narrowing of the documents, TEST and KONTIRAJ into the voucher
// open in the entry. What happens is decided by AutomatskoKontiranje; the window shows it.
#include <QDialog>

#include <functional>
#include <memory>

#include "autopost/schemes/posting_run.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo::autopost {

class TForm6 : public QDialog {
    Q_OBJECT
public:
    TForm6(VoucherEntry& entry, SchemePostingContext context, UserPrompt& prompt, QWidget* parent = nullptr);
    ~TForm6() override;

    // Set before showing: TEST takes every document offered, then KONTIRAJ (or "odustani" when none).
    void setAutomatski(bool on) { run_.setAutomatski(on); }
    // "VIDI ŠEME": the scheme editor limited to a view.
    void setSchemeViewer(std::function<void(long long viewId, QWidget* parent)> viewer) { schemeViewer_ = std::move(viewer); }

    AutomatskoKontiranje& run() { return run_; }
    QListWidget* views() const { return views_; }
    QLineEdit* edokIds() const { return edokIds_; }
    QLineEdit* kinds() const { return edit3_; }
    QPushButton* testButton() const { return bbTest_; }
    QPushButton* kontirajButton() const { return button2_; }

    void BBtestClick();
    void Button2Click();
    void BBvrsteDokClick();
    void BBhelpClick();
    void BitBtn1Click();
    void CBshemeClick();
    // The automatic run of the window itself.
    void automatskiKontiraj();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void showView();
    void readControls();
    void onViewChanged(int row);

    UserPrompt& prompt_;
    AutomatskoKontiranje run_;
    std::function<void(long long, QWidget*)> schemeViewer_;
    bool shown_ = false;
    bool filling_ = false;

    QListWidget* views_ = nullptr;
    QDateEdit* dateTimePicker1_ = nullptr;
    QDateEdit* dateTimePicker2_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QLineEdit* edit2_ = nullptr;
    QCheckBox* checkBox2_ = nullptr;
    QLabel* kindsLabel_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    QPushButton* bbVrsteDok_ = nullptr;
    QPushButton* bbHelp_ = nullptr;
    QPushButton* bitBtn1_ = nullptr;
    QLineEdit* edokIds_ = nullptr;
    QPushButton* cbSheme_ = nullptr;
    QCheckBox* cbSamoNeobradjeni_ = nullptr;
    QPushButton* button1_ = nullptr;
    QPushButton* button2_ = nullptr;
    QPushButton* bbTest_ = nullptr;
};

}  // namespace tarvo::autopost
