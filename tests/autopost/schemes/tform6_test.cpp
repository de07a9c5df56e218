/*
 * Drives the automatic posting window over the schemes fixture's books. Each test enters outgoing
 * invoices in the sibling programs' tables, opens a voucher of type 11 and builds a window on the
 * fixture's entry, context and prompt. The first test shows the window and clicks its buttons,
 * answering the modal choice list from a queued timer. The second switches on automatic mode, so
 * exec alone tests and posts and its return value is the outcome. Results are read back from the
 * voucher's lines in the working copy.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "autopost/gui/tform6.h"
#include "qt_application.h"
#include "schemes_fixture.h"

namespace tarvo::test {
namespace {

class TForm6Window : public SchemesFixture {};

TEST_F(TForm6Window, TestOffersTheDocumentsAndKontirajPostsTheChosenOnes) {
    // The first invoice has two item lines at different VAT rates; the posted voucher is checked
    // for three lines, starting on konto 2100.
    outgoingInvoice(1, 1, 7, "2024-03-10", {{100.00, 17}, {33.33, 10}});
    outgoingInvoice(2, 1, 8, "2024-03-11", {{50, 17}});
    const long long voucher = openVoucher(11, {});
    autopost::TForm6 window(*entry, context(), prompt);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The view of the open voucher's type is current.
    EXPECT_EQ(window.views()->currentItem()->text().toStdString(), "Izlazne fakture (kupci, prihod, PDV)");

    // The choice list: the second document is unticked, then OK.
    QTimer::singleShot(0, [] {
        // The click below does not return until the chooser closes, so the answer has to be queued
        // on the timer before the click and read the dialog as the active modal widget.
        auto* chooser = QApplication::activeModalWidget();
        ASSERT_NE(chooser, nullptr);
        auto* list = chooser->findChild<QListWidget*>();
        ASSERT_EQ(list->count(), 2);
        // Unticking the second row leaves only document 1, so edokIds reads "1" and no
        // working-copy line refers to document 2 after posting.
        list->item(1)->setCheckState(Qt::Unchecked);
        static_cast<QDialog*>(chooser)->accept();
    });
    QTest::mouseClick(window.testButton(), Qt::LeftButton);
    EXPECT_EQ(window.edokIds()->text().toStdString(), "1");

    QTest::mouseClick(window.kontirajButton(), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const std::vector<Line> lines = workingLines(voucher);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kontoid, "2100");
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where idokid=2"), 0);
}

TEST_F(TForm6Window, InAutomaticModeTheWindowTestsAndPostsByItself) {
    outgoingInvoice(1, 1, 7, "2024-03-10", {{100, 17}});
    const long long voucher = openVoucher(11, {});
    autopost::TForm6 window(*entry, context(), prompt);
    window.setAutomatski(true);
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(workingLines(voucher).size(), 3u);

    // A second automatic window over the same voucher ends Rejected once the invoice has already
    // been posted.
    autopost::TForm6 again(*entry, context(), prompt);
    again.setAutomatski(true);
    EXPECT_EQ(again.exec(), QDialog::Rejected);
}

}  // namespace
}  // namespace tarvo::test
