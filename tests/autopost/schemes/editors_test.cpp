/*
 * Drives the Qt scheme editors against one shared company opened by companyYear(): the line editor
 * for scheme 911 and the scheme list for view 26. SetUp clears the recorded prompt messages and
 * questions, so each test reads only what it caused. The first test copies scheme 926's lines into
 * 911 through the picker, then deletes those lines again to restore the shared data.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "autopost/gui/scheme_editors.h"
#include "company_year_fixture.h"
#include "data/db/dataset.h"
#include "qt_application.h"

namespace tarvo::test {
namespace {

class SchemeEditors : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(company().opened);
        company().prompt.messages.clear();
        company().prompt.questions.clear();
    }
    CompanyYear& company() { return companyYear(); }
    // Builds the editors' view of the books from the company's data module, firma and catalogue
    // names.
    autopost::SchemeBooks books() { return {company().data, company().firma, company().catalogue.names}; }
    std::vector<std::string> items(QComboBox* combo) {
        std::vector<std::string> texts;
        for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
        return texts;
    }
};

TEST_F(SchemeEditors, TheLineEditorShowsOneSchemeWithListsFromItsViewAndCopiesLinesFromAnother) {
    db::Dataset& lines = company().data.MyTable_dsfkidok();
    // Counts every line before the window filters the shared data set down to one scheme.
    const std::size_t all = [&] {
        lines.open();
        return lines.recordCount();
    }();
    {
        autopost::TFormAzDSFKIDok window(books(), company().prompt, 911);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The grid shows only scheme 911's three lines.
        EXPECT_EQ(window.grid()->model()->rowCount(), 3);
        EXPECT_EQ(items(window.ruleList("akontoid")), std::vector<std::string>{"ukonto"});
        EXPECT_EQ(items(window.ruleList("apartnerid")), std::vector<std::string>{"partnerid"});
        EXPECT_EQ(items(window.ruleList("aduguje")).front(), "izravnaj");

        window.kopirajDetalje();
        EXPECT_TRUE(window.picker()->isVisible());
        EXPECT_FALSE(window.grid()->isEnabled());
        // Confirming an empty choice gives the missing-source message, closes the picker and
        // re-enables the grid.
        window.pickerOk();  // nothing chosen
        EXPECT_EQ(company().prompt.messages.back(), "GREŠKA! ID izvorne sheme nije određen, pa kopiranje nije izvršeno!");
        EXPECT_TRUE(window.grid()->isEnabled());

        window.kopirajDetalje();
        const auto found = window.pickerList()->findItems("926", Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        window.pickerList()->setCurrentItem(found.front());
        window.pickerOk();
        EXPECT_FALSE(window.picker()->isVisible());
        // 911's three lines plus the three copied from 926.
        EXPECT_EQ(window.grid()->model()->rowCount(), 6);

        // Loading the table from a file replaces every scheme's lines: nothing happens without a Yes.
        window.editor().ucitajTabeluIzFajla();
        EXPECT_EQ(company().prompt.questions.back(), autopost::SchemeLineEditor::kLoadWarning);
        EXPECT_EQ(window.grid()->model()->rowCount(), 6);
        window.close();
    }
    // The shared data set is unfiltered again.
    lines.refresh();
    // After the window is gone the count covers all schemes again, plus the three copied lines.
    EXPECT_EQ(lines.recordCount(), all + 3);
    // Removes the copied lines so later tests see the shipped data.
    company().data.MyConnection2().execute("delete from dsfkidok where sfkidok_id=911 and akontoid in ('ikonto','2700','1300')");
}

TEST_F(SchemeEditors, SchemesSeenFromAViewAreOnlyThatViewsAndAddingOneStartsWithNothingToCopy) {
    {
        autopost::TFormAzSFKIDok window(books(), company().prompt, 26);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.grid()->model()->rowCount(), 1);
        EXPECT_EQ(window.editor().dataset().asString("opisPogleda"), "Ulazne fakture (dobavljači, PDV, trošak)");
        // While a new scheme is being edited, copying as new is refused with kEditingFirst, and
        // otkazi cancels the insert so the scheme count stays at four.
        window.dodaj();
        window.kopirajKaoNovu();
        EXPECT_EQ(company().prompt.messages.back(), autopost::kEditingFirst);
        window.otkazi();
        window.close();
    }
    db::Dataset& schemes = company().data.MyTable_sfkidok();
    EXPECT_EQ(schemes.recordCount(), 4u);
}

}  // namespace
}  // namespace tarvo::test
