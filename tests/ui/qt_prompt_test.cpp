/*
 * Runs Qt widgets with QTest. A timer armed before the prompt's blocking call answers the question
 * and message boxes and records their buttons and width. The amount input's key filtering is
 * checked by typing into a shown line edit. The locked-field palette is checked for WCAG contrast.
 * watchNextBox must be called before the call that opens the box, because that call blocks in the
 * box's event loop until the timer answers it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "qt_application.h"
#include "ui/amount_input.h"
#include "ui/locked_colours.h"
#include "ui/qt_prompt.h"

namespace {

// The texts of the buttons of the box that opens next, and the box's width against its title's; then
// the box is answered with `key`.
struct SeenBox {
    QStringList buttons;
    // This stays false if no message box was active when the timer fired.
    bool titleFits = false;
};

void watchNextBox(SeenBox& seen, Qt::Key key) {
    // The 50 ms delay gives the modal box time to open. seen is captured by reference, which works
    // because ask and message do not return until the box closes.
    QTimer::singleShot(50, [&seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Only a QMessageBox is recorded and answered; for any other modal widget, or none, the
        // lambda does nothing.
        if (!box) return;
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
        // The title fits when the box is wider than the title's pixel advance in the box's font.
        seen.titleFits = box->width() > box->fontMetrics().horizontalAdvance(box->windowTitle());
        QTest::keyClick(box, key);
    });
}

TEST(QtPrompt, QuestionsAnswerDaOrNeAndEscMeansNe) {
    // A long application name is set before the prompt is made, so titleFits tests the box against
    // a long title.
    QApplication::setApplicationName(QString::fromUtf8("Finansijsko knjigovodstvo, verzija:21.3.17.1"));
    tarvo::ui::QtPrompt prompt;
    SeenBox seen;
    watchNextBox(seen, Qt::Key_Escape);
    // Escape closes the question, and ask returns false, the same as "Ne".
    EXPECT_FALSE(prompt.ask("Zaista želite obrisati prikazanu stavku?"));
    // The list is sorted so the check does not depend on the order in which the box lays out its
    // buttons.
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
    // The keypad's period key, sent with KeypadModifier, must type a comma. The letter x typed
    // next is dropped.
    QTest::keyClick(&edit, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(&edit, "5x");
    EXPECT_EQ(edit.text(), "12,5") << "letters are not typed";
    EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(AmountInput, TakesNoMoreDigitsThanTheColumnHolds) {
    QLineEdit edit;
    // A {15, 2} column leaves 13 whole digits. The 14th digit of 10.000.000.000.000 is not taken,
    // and neither is a third decimal. The minus sign and the comma are still allowed.
    tarvo::ui::AmountInput::install(&edit, {15, 2});
    edit.show();
    QTest::keyClicks(&edit, "9.999.999.999.999,999");
    EXPECT_EQ(edit.text(), "9.999.999.999.999,99") << "a third decimal is not typed";
    edit.clear();
    QTest::keyClicks(&edit, "10.000.000.000.000");
    EXPECT_EQ(edit.text(), "10.000.000.000.00") << "a fourteenth whole digit is not typed";
    edit.clear();
    QTest::keyClicks(&edit, "-1,5");
    EXPECT_EQ(edit.text(), "-1,5");
}

// WCAG contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        // Each sRGB channel is linearised, with a straight segment below 0.03928 and a 2.4 power
        // curve above it.
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    // The lighter luminance over the darker, each plus 0.05. White on black gives (1 + 0.05) / (0
    // + 0.05) = 21, and identical colours give 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST(LockedColours, LockedFieldsShareOneColourAndStayReadable) {
    // The palette is applied to the whole application before the line edit exists, so the disabled
    // edit inherits it.
    tarvo::ui::applyLockedColours(*qApp);
    QLineEdit disabled("1.234,56");
    disabled.setEnabled(false);
    const QPalette palette = disabled.palette();
    const QColor background = palette.color(QPalette::Disabled, QPalette::Base);
    EXPECT_EQ(background, QColor(QRgb{tarvo::ui::kLockedBackground}));
    // 4.5 is the WCAG AA minimum for normal text. It must hold for the text of the locked field
    // and for captions on the window background.
    EXPECT_GE(contrast(palette.color(QPalette::Disabled, QPalette::Text), background), 4.5);
    EXPECT_GE(contrast(palette.color(QPalette::Disabled, QPalette::WindowText), palette.color(QPalette::Window)), 4.5)
        << "captions of locked fields";
}

}  // namespace
