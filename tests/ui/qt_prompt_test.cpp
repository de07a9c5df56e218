#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "qt_application.h"
#include "ui/amount_input.h"
#include "ui/qt_prompt.h"

namespace {

// The texts of the buttons of the box that opens next, and the box's width against its title's; then
// the box is answered with `key`.
struct SeenBox {
    QStringList buttons;
    bool titleFits = false;
};

void watchNextBox(SeenBox& seen, Qt::Key key) {
    QTimer::singleShot(50, [&seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        seen.titleFits = box->width() > box->fontMetrics().horizontalAdvance(box->windowTitle());
        QTest::keyClick(box, key);
    });
}

TEST(QtPrompt, QuestionsAnswerDaOrNeAndEscMeansNe) {
    QApplication::setApplicationName(QString::fromUtf8("Finansijsko knjigovodstvo, verzija:21.3.17.1"));
    tarvo::ui::QtPrompt prompt;
    SeenBox seen;
    watchNextBox(seen, Qt::Key_Escape);
    EXPECT_FALSE(prompt.ask("Zaista želite obrisati prikazanu stavku?"));
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, QStringList({"Da", "Ne"}));
    EXPECT_TRUE(seen.titleFits) << "the box is wide enough for its title";

    SeenBox message;
    watchNextBox(message, Qt::Key_Return);
    prompt.message("Nalog je ažuriran.");
    EXPECT_EQ(message.buttons, QStringList({"U redu"}));
}

TEST(AmountInput, TheKeypadDecimalKeyTypesAComma) {
    QLineEdit edit;
    tarvo::ui::AmountInput::install(&edit);
    edit.show();
    QTest::keyClicks(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(&edit, "5x");
    EXPECT_EQ(edit.text(), "12,5") << "letters are not typed";
    EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

}  // namespace
