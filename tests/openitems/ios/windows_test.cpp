// The statement-of-open-items and compensation windows over a company year of the test's own.
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "open_items_fixture.h"
#include "openitems/gui/tfios.h"
#include "openitems/gui/tfkompenzacija.h"
#include "qt_application.h"
#include "reporting/core/my_rep.h"

namespace tarvo::test {
namespace {

using openitems::TFIOS;
using openitems::TFKompenzacija;

class Windows : public OpenItemsFixture {
protected:
    // Alfa has two invoices and an unnumbered payment, Beta one invoice. Prompts are cleared so
    // assertions see only this test's prompts.
    void SetUp() override {
        OpenItemsFixture::SetUp();
        line(kAlfa, "2100", 500, 0, "R-1");
        line(kAlfa, "2100", 0, 499.95, "");
        line(kAlfa, "2100", 80, 0, "R-2");
        line(kBeta, "2100", 20, 0, "R-3");
        company.prompt.messages.clear();
        company.prompt.answers.clear();
    }

    // Skips empty cells; -1 when no row of the column holds the text.
    int rowOf(QTableWidget* grid, int column, const QString& text) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, column) && grid->item(r, column)->text() == text) return r;
        return -1;
    }

    TMyRep rep{company.prompt};
};

// The partner grid lists Alfa and Beta. Alfa's open balance is 500 + 80 - 499.95 = 80,05.
TEST_F(Windows, IosMarksLinesCopiesDocumentNumbersAndRunsTheAssistant) {
    TFIOS window({data, rep, company.prompt, false, false, 2024});
    window.show();
    ASSERT_EQ(window.DBGpartneri->rowCount(), 2);
    window.DBGpartneri->setCurrentCell(rowOf(window.DBGpartneri, 1, "Alfa d.o.o."), 1);
    ASSERT_EQ(window.DBGstavke->rowCount(), 3);
    EXPECT_EQ(window.NEosaldo->text(), "80,05");

    // Space closes the current line and opens it again.
    window.DBGstavke->setCurrentCell(2, 0);
    // Row 2 is the 80 invoice, as the closed balance 80,00 shows; a second Space reopens it.
    QTest::keyClick(window.DBGstavke, Qt::Key_Space);
    EXPECT_EQ(window.DBGstavke->item(2, 8)->text(), "ZATVORENA");
    EXPECT_EQ(window.NEzsaldo->text(), "80,00");
    QTest::keyClick(window.DBGstavke, Qt::Key_Space);
    EXPECT_EQ(window.DBGstavke->item(2, 8)->text(), "");

    // C on the invoice, S on the payment: the payment carries R-1 and the assistant closes both.
    window.DBGstavke->setCurrentCell(rowOf(window.DBGstavke, 4, "R-1"), 0);
    // C copies the invoice number into EuzetDok and S writes it onto the payment, giving two R-1
    // lines.
    QTest::keyClick(window.DBGstavke, Qt::Key_C);
    EXPECT_EQ(window.EuzetDok->text(), "R-1");
    window.DBGstavke->setCurrentCell(rowOf(window.DBGstavke, 4, ""), 0);
    QTest::keyClick(window.DBGstavke, Qt::Key_S);
    EXPECT_EQ(count("partnerid=10 and dokument='R-1'"), 2);
    // Answering no limits the assistant to the shown partner, so Beta keeps its status.
    company.prompt.answers = {false};  // only the partner shown
    window.asistent();
    EXPECT_EQ(company.prompt.questions.back(), ios::kAssistantQuestion);
    // R-1 closes (500 against 499.95), leaving R-2's 80 open and a closed balance of 0,05.
    EXPECT_EQ(window.NEodug->text(), "80,00");
    EXPECT_EQ(window.NEzsaldo->text(), "0,05");
    EXPECT_EQ(count("partnerid=11 and v1='Z'"), 0);

    window.zatvoriSveStavke();
    EXPECT_EQ(window.NEosaldo->text(), "0,00");
    window.otvoriSveStavke();
    EXPECT_EQ(window.NEzsaldo->text(), "0,00");
}

TEST_F(Windows, IosRemembersTheTolerance) {
    TFIOS window({data, rep, company.prompt, false, false, 2024});
    window.show();
    // A dot is accepted but shown with a comma, and the value is stored as a company parameter.
    window.NEtacnost->setText("0.5");
    window.NEtacnostExit();
    EXPECT_EQ(window.NEtacnost->text(), "0,50");
    EXPECT_EQ(data.getParam(ios::kToleranceParameter), "0,50");
    EXPECT_EQ(company.prompt.messages.back(), ios::kToleranceRemembered);
    // The stored parameter outlives the window, so the default is written back.
    data.setParam(ios::kToleranceParameter, ios::kDefaultTolerance);
}

TEST_F(Windows, KompenzacijaKeepsTheBalanceOfTypedDocumentsAndDeletesEverything) {
    TFKompenzacija window(data, rep, company.prompt);
    window.show();
    const long long id = window.current().id;
    ASSERT_GT(id, 0);
    EXPECT_TRUE(window.RadioGroup1->button(1)->isChecked());  // POVJERILAC
    EXPECT_FALSE(window.EditPovjerilacId->isVisible());

    // Fills the last row, the blank one kept for the next document; processEvents lets the edit be
    // handled, adding a new blank row.
    const auto type = [&](QTableWidget* grid, const QString& broj, const QString& iznos) {
        const int row = grid->rowCount() - 1;
        grid->item(row, 0)->setText(broj);
        grid->item(row, 3)->setText(iznos);
        QApplication::processEvents();
    };
    type(window.DBGridDuznik, "D-1", "100");
    type(window.DBGridDuznik, "D-2", "50");
    type(window.DBGridPovjerilac, "P-1", "120,00");
    // 100 + 50 debtor against 120 creditor gives 30,00.
    EXPECT_EQ(window.DBEditSaldo->text(), "30,00");
    EXPECT_EQ(window.DBGridDuznik->rowCount(), 3);  // two documents and the row for the next one

    window.DBGridDuznik->setCurrentCell(1, 0);
    window.brisiRed(compensation::Lista::Duznik);
    // Row 1 was D-2, so the balance becomes 100 - 120 = -20,00.
    EXPECT_EQ(window.DBEditSaldo->text(), "-20,00");

    // 1.234 could be a thousands or a decimal figure, so it is refused and the creditor list keeps
    // one row.
    window.DBGridPovjerilac->item(window.DBGridPovjerilac->rowCount() - 1, 3)->setText("1.234");
    QApplication::processEvents();
    EXPECT_FALSE(company.prompt.messages.empty());  // an ambiguous amount is refused
    EXPECT_EQ(fin.scalar("select count(*) from povjerilac where kid=" + std::to_string(id)).asInt(), 1);

    // The yes answer confirms the delete; the header and both lists go, and the window moves to
    // another record.
    company.prompt.answers = {true};
    window.brisi();
    EXPECT_EQ(fin.scalar("select count(*) from kompenzacija where id=" + std::to_string(id)).asInt(), 0);
    EXPECT_EQ(fin.scalar("select count(*) from duznik where kid=" + std::to_string(id)).asInt(), 0);
    EXPECT_EQ(fin.scalar("select count(*) from povjerilac where kid=" + std::to_string(id)).asInt(), 0);
    EXPECT_GT(window.current().id, 0);
    EXPECT_NE(window.current().id, id);
}

TEST_F(Windows, KompenzacijaMojaFirmaDuznikEmptiesTheDebtor) {
    fin.execute("insert into kompenzacija (broj, duznikid) values ('K-9', 10)");
    TFKompenzacija window(data, rep, company.prompt);
    window.show();
    while (window.current().broj != "K-9") window.sljedeca();
    EXPECT_EQ(window.DBLookupComboBox2->text(), "Alfa d.o.o.");
    window.RadioGroup1->button(0)->setChecked(true);
    window.RadioGroup1Click();
    // Choosing button 0 empties the debtor both in the record and in the table (NULL).
    EXPECT_FALSE(window.current().duznikid);
    EXPECT_TRUE(fin.scalar("select duznikid from kompenzacija where broj='K-9'").isNull());
}

}  // namespace
}  // namespace tarvo::test
