// Posting-line entry: numbering, stored defaults, the year check, the balance control, fill and replace.
#include <gtest/gtest.h>

#include "journal/balance_control.h"
#include "journal_fixture.h"
#include "util/amounts.h"

namespace tarvo::test {
namespace {

class Lines : public JournalFixture {
protected:
    // Reads the voucher's lines from the working copy ordered by id, which is the insertion order,
    // not the rbr order.
    db::ResultSet workingLines(long long id, const std::string& columns) {
        return rows("select " + columns + " from " + work() + ".konnal where nalogid=" + std::to_string(id) +
                    " order by id");
    }
};

// The first new line gets rbr 1, the fixed today and empty document and description. After it is
// saved with BitBtn2Click, the next new line copies the document, description and date of the
// saved line and gets rbr 2.
TEST_F(Lines, FirstLineAndCarryOver) {
    const long long id = openVoucher(11, {});
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_EQ(entry->mode(), EntryMode::Stavke);
    EXPECT_EQ(entry->controls().focus, EntryFocus::LineDescription);
    EXPECT_EQ(entry->lineValue("rbr").asInt(), 1);
    EXPECT_EQ(entry->lineValue("datum").asString(), "2024-03-15");
    EXPECT_TRUE(entry->lineValue("dokument").asString().empty());
    EXPECT_TRUE(entry->lineValue("opis").asString().empty());
    ASSERT_TRUE(entry->setLineField("dokument", db::Value("UF-12")));
    ASSERT_TRUE(entry->setLineField("opis", db::Value("nabavka")));
    ASSERT_TRUE(entry->setLineField("datum", db::Value("2024-01-20")));
    ASSERT_TRUE(entry->BitBtn2Click().ok());
    // After a save, the line-confirm control is off and line editing is available again.
    EXPECT_FALSE(entry->controls().lineConfirm);
    EXPECT_TRUE(entry->controls().editLine);

    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_EQ(entry->lineValue("rbr").asInt(), 2);
    EXPECT_EQ(entry->lineValue("dokument").asString(), "UF-12");
    EXPECT_EQ(entry->lineValue("opis").asString(), "nabavka");
    EXPECT_EQ(entry->lineValue("datum").asString(), "2024-01-20");
    // BitBtn7Click drops the unsaved second line, so only one line reaches the working copy and
    // the entry returns to Laviranje.
    entry->BitBtn7Click();
    EXPECT_EQ(entry->mode(), EntryMode::Laviranje);
    EXPECT_EQ(workingLines(id, "count(*)").at(0, 0).asInt(), 1);
}

// The voucher is dated earlier than kToday, and the first line must take the voucher's date rather
// than the clock.
TEST_F(Lines, TheFirstLineTakesTheVouchersDate) {
    NewVoucher voucher;
    voucher.vnalid = 11;
    voucher.datum = Date{std::chrono::year(2024), std::chrono::month(2), std::chrono::day(10)};
    voucher.opis = "test";
    ASSERT_TRUE(entry->startVoucher(voucher).ok());
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_EQ(entry->lineValue("datum").asString(), "2024-02-10") << "not today, 2024-03-15";
    entry->BitBtn7Click();
}

// A line without partner, account or amounts is stored with explicit values, also after the partner is
// cleared; every new line gets an empty open-item mark.
TEST_F(Lines, LinesWithoutPartnerOrAccountAreStored) {
    // The first line is saved with its defaults. The second has its partner and account cleared
    // and its debit set to an empty string.
    const long long id = openVoucher(11, {});
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    ASSERT_TRUE(entry->BitBtn2Click().ok());
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    ASSERT_TRUE(entry->setLineField("partnerid", db::Value::null()));
    ASSERT_TRUE(entry->setLineField("kontoid", db::Value::null()));
    ASSERT_TRUE(entry->setLineField("duguje", db::Value("")));
    ASSERT_TRUE(entry->BitBtn2Click().ok());
    // Both rows must hold partner 0, an empty account, an empty v1 and zero amounts rather than
    // NULLs.
    const db::ResultSet stored = workingLines(id, "partnerid, kontoid, v1, duguje, potrazuje");
    ASSERT_EQ(stored.size(), 2u);
    for (const db::Row& row : stored.rows()) {
        EXPECT_EQ(row[0].asString(), "0");
        EXPECT_EQ(row[1], db::Value(""));
        EXPECT_EQ(row[2], db::Value(""));
        EXPECT_EQ(row[3].asDouble(), 0.0);
        EXPECT_EQ(row[4].asDouble(), 0.0);
    }
    // Posting carries these explicit values into the books, where both lines match the query.
    EXPECT_TRUE(entry->Auriraj1Click().ok());
    EXPECT_EQ(count("select count(*) from " + books() + ".konnal where v1='' and partnerid=0 and nalogid=" +
                    std::to_string(id)),
              2);
}

// The next line number is the highest one plus one, whatever the lines' ordering and gaps.
TEST_F(Lines, NextLineNumberIsTheHighestPlusOne) {
    // With lines ordered by nalogid;kontoid, the dataset lists lines by account, so the last row
    // is not the highest rbr. The lines get rbr 1 to 4 in the order added: 6000=1, 2000=2, 5201=3,
    // 4320=4.
    JournalSettings s;
    s.stavkeIndexi = "nalogid;kontoid";
    recreateEntry(s);
    const long long id = openVoucher(11, {{"6000", 0, 1}, {"2000", 1, 0}, {"5201", 2, 0}, {"4320", 0, 2}});
    entry->lines().last();
    // Under the account ordering, 6000 sorts last even though it has rbr 1.
    EXPECT_EQ(entry->lineValue("kontoid").asString(), "6000");

    entry->lines().locate("kontoid", "5201");
    // The scripted yes answers the deletion's confirmation question.
    prompt.answers = {true};
    // Deleting 5201 removes rbr 3 and leaves 1, 2 and 4.
    ASSERT_TRUE(entry->briistavku1Click().ok());
    entry->lines().last();
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    // The cursor sits on 6000 (rbr 1), yet the new number is 5, the highest remaining (4) plus
    // one. It is neither the current row's number plus one nor the freed 3.
    EXPECT_EQ(entry->lineValue("rbr").asInt(), 5);
    ASSERT_TRUE(entry->BitBtn2Click().ok());
    const db::ResultSet numbers = workingLines(id, "rbr");
    std::vector<long long> rbr;
    for (const db::Row& row : numbers.rows()) rbr.push_back(row[0].asInt());
    EXPECT_EQ(rbr, (std::vector<long long>{1, 2, 4, 5}));
}

TEST_F(Lines, AnOrderingWithAnUnknownColumnGivesWayToTheDefault) {
    JournalSettings s;
    s.stavkeIndexi = "nalogid;nema";
    // The first round gives the bad ordering only through the settings. The second also sets it on
    // the table while it is closed and then reopens it. Both times the unknown column "nema" must
    // give way to nalogid;rbr;id.
    for (const bool reopen : {false, true}) {
        recreateEntry(s);
        if (reopen) {
            working.zatvoriTabele();
            working.MyTable_konnal().setIndexFields(s.stavkeIndexi);
            working.otvoriTabele();
        }
        EXPECT_EQ(working.stavkeIndexi(), "nalogid;rbr;id");
        openVoucher(11, {{"6000", 0, 1}, {"2000", 1, 0}});
        entry->lines().last();
        // Under the default ordering, last() is the line with the highest rbr.
        EXPECT_EQ(entry->lineValue("rbr").asInt(), 2);
        // Deleting the voucher lets the second round start from an empty voucher.
        entry->brisiNalog();
    }
}

TEST_F(Lines, YearCheck) {
    struct Case {
        bool check;
        const char* datum;  // nullptr: no date
        bool accepted;
    };
    const std::string refusal = "Datum stavke neprihvatljiv - ne pripada tekućoj poslovnoj godini!";
    openVoucher(11, {});
    // With the check on, a date before the business year and a missing date are refused, and a
    // date inside the year is accepted. With the check off, both are accepted.
    for (const Case& c : {Case{true, "2023-12-31", false}, Case{true, nullptr, false}, Case{true, "2024-12-31", true},
                          Case{false, "2023-12-31", true}, Case{false, nullptr, true}}) {
        SCOPED_TRACE(std::string(c.datum ? c.datum : "null") + (c.check ? " check" : " no check"));
        // The check is switched per case, and prompt messages are cleared so that each case sees
        // only its own refusal.
        entry->setLineYearCheck(c.check);
        prompt.messages.clear();
        ASSERT_TRUE(entry->BitBtn3Click().ok());
        ASSERT_TRUE(entry->setLineField("datum", c.datum ? db::Value(c.datum) : db::Value::null()));
        const EntryResult result = entry->BitBtn2Click();
        EXPECT_EQ(result.ok(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(entry->mode(), EntryMode::Laviranje);
        } else {
            EXPECT_EQ(prompt.messages, std::vector<std::string>{refusal});
            EXPECT_EQ(entry->mode(), EntryMode::Stavke);
            // A refused line stays in Stavke with the typed date, or NULL, kept as entered.
            EXPECT_EQ(entry->lineValue("datum"), c.datum ? db::Value(c.datum) : db::Value::null());
            // The refused line is cancelled so the next case starts a new line from Laviranje.
            entry->BitBtn7Click();
        }
    }
    entry->setSettings(settings);
    EXPECT_TRUE(entry->lineYearCheck()) << "loading the settings switches the check on again";
}

TEST_F(Lines, BalanceWarnings) {
    JournalSettings s;
    // The three lists name the accounts that must end at zero, the accounts whose balance the
    // messages forbid from turning debit (positive), and the accounts they forbid from turning
    // credit (negative). "20501" is not warned although it starts with 2050, and "20'1" is warned,
    // so only whole entries match, and the quote passes through unchanged.
    s.kontaSaldaNula = "2050,20'1";
    s.kontaSaldaPotrazuje = "4320";
    s.kontaSaldaDuguje = "2000";
    // The balance starts from these posted lines, 4320 at -100 and 2000 at +100, and then adds the
    // voucher's lines. The three 2050 steps run 0,1 then 0,3 then 0, shown with a decimal comma
    // and no trailing zeros. 4320 goes -40 (no warning) then +0,5. 2000 goes 100 - 130,25 =
    // -30,25.
    postDirectly(1, 11, "1", "", {{"4320", 0, 100}, {"2000", 100, 0}});
    const std::string zero = "UPOZORENJE! Ovaj konto mora imati saldo nula, a sada je saldo=";
    struct Step {
        const char* kontoid;
        double duguje;
        double potrazuje;
        std::vector<std::string> warnings;
    };
    const std::vector<Step> steps = {
        {"2050", 0.1, 0, {zero + "0,1"}},
        {"2050", 0.2, 0, {zero + "0,3"}},
        {"2050", 0, 0.3, {}},  // 0.1 + 0.2 - 0.3 is not exactly 0 in doubles
        {"4320", 60, 0, {}},
        {"4320", 40.5, 0, {"UPOZORENJE! Ovaj konto ne smije imati dugovni(pozitivan) saldo, a sada je saldo=0,5"}},
        {"2000", 0, 130.25, {"UPOZORENJE! Ovaj konto ne smije imati potražni(negativan) saldo, a sada je saldo=-30,25"}},
        {"20501", 5, 0, {}},
        {"20'1", 10, 0, {zero + "10"}},
    };
    recreateEntry(s);
    openVoucher(11, {});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.kontoid);
        prompt.messages.clear();
        const EntryResult result = entry->addLine(lineOf(step.kontoid, step.duguje, step.potrazuje));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(prompt.messages, step.warnings);
    }

    // With kontrolaSaldaKonta off, 2050 now stands at 1 and still no warning is given.
    s.kontrolaSaldaKonta = false;
    entry->setSettings(s);
    prompt.messages.clear();
    ASSERT_TRUE(entry->addLine(lineOf("2050", 1, 0)).ok());
    EXPECT_TRUE(prompt.messages.empty());
}

// The posted copy of the voucher being corrected does not count: its working copy stands for it.
TEST_F(Lines, BalanceOfACorrectedVoucherCountsItsWorkingCopyOnly) {
    // Voucher 5 puts 100 on the debit of 2050. If both its posted and working copies counted, the
    // credit of 100 added below would leave 100 + 100 - 100 = 100 and raise the zero-balance
    // warning. Counting only the working copy gives 0 and no warning.
    JournalSettings s;
    s.kontaSaldaNula = "2050";
    recreateEntry(s);
    postDirectly(5, 11, "1", "1", {{"2050", 100, 0}, {"2000", 0, 100}});
    ASSERT_TRUE(entry->Ispravi1Click([] { return std::optional<long long>(5); }).ok());
    ASSERT_TRUE(entry->BitBtn4Click().ok());
    prompt.messages.clear();
    ASSERT_TRUE(entry->addLine(lineOf("2050", 0, 100)).ok());
    EXPECT_TRUE(prompt.messages.empty());
}

// Amounts near the column's limit, debit and credit in turn: summed as amounts, every line adds a rounding
// error and fifty pairs of 0,01 come to 0,49.
TEST_F(Lines, BalanceOfLargeAmountsIsExactToTheCent) {
    // Odd ids are debits of 9999999999999.99 and even ids credits of 9999999999999.98, so the 50
    // pairs each leave 0,01 and the balance must come to exactly 50 cents.
    for (long long id = 1; id <= 100; ++id) {
        const bool debit = id % 2 == 1;
        const double amount = debit ? 9999999999999.99 : 9999999999999.98;
        postDirectly(id, 11, std::to_string(id), "", {{"2050", debit ? amount : 0, debit ? 0 : amount}});
    }
    EXPECT_EQ(toCents(accountBalance(fin, books(), work(), "2050", 1000)), 50);
}

TEST_F(Lines, CopyOfThePreviousAmount) {
    const long long id = openVoucher(11, {});
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    // With no previous line there is nothing to copy, and the field stays 0. In these calls, true
    // writes into duguje and false into potrazuje.
    ASSERT_TRUE(entry->kopirajiznosprethodnestavkesapotranestrane1Click(false).ok());
    EXPECT_EQ(entry->lineValue("potrazuje").asDouble(), 0.0);
    entry->BitBtn7Click();
    ASSERT_TRUE(entry->addLine(lineOf("2000", 12.5, 0)).ok());
    ASSERT_TRUE(entry->addLine(lineOf("6000", 0, 7.25)).ok());
    // Another voucher's later line is not "the previous line".
    fin.execute("insert into " + work() + ".konnal (nalogid,rbr,kontoid,partnerid,duguje,potrazuje,v1) values (" +
                std::to_string(id + 1) + ",1,'2000',0,999,999,'')");
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    // The previous line of this voucher is the 6000 line, with credit 7.25 and debit 0. Its credit
    // lands in duguje, and its zero debit leaves potrazuje at 0.
    ASSERT_TRUE(entry->kopirajiznosprethodnestavkesapotranestrane1Click(true).ok());
    EXPECT_EQ(entry->lineValue("duguje").asDouble(), 7.25);
    ASSERT_TRUE(entry->kopirajiznosprethodnestavkesadugovnestrane1Click(false).ok());
    EXPECT_EQ(entry->lineValue("potrazuje").asDouble(), 0.0);
}

class FillAndReplace : public Lines {
protected:
    // Voucher A is open in the entry; voucher B of another company lies in the same working copy.
    void SetUp() override {
        // Voucher 9000 goes into the working copy before voucher A is opened, so that a change
        // leaking beyond A's lines would show in otherVoucher.
        fin.execute("insert into " + work() + ".nalog (id,vnalid,ukdug,ukpot) values (9000,11,300,0)");
        fin.execute("insert into " + work() + ".konnal (nalogid,rbr,opis,kontoid,partnerid,duguje,potrazuje,v1) values "
                    "(9000,1,'tuđe','5201',0,100,0,''),(9000,2,'tuđe','2000',0,200,0,'')");
        // A's lines are 5201 debit 100, 2000 debit 100, 5201 debit 100 and 6000 credit 300, so the
        // totals are 300 each.
        a = openVoucher(11, {{"5201", 100, 0}, {"2000", 100, 0}, {"5201", 100, 0}, {"6000", 0, 300}});
        entry->lines().first();
    }
    db::ResultSet otherVoucher() {
        return rows("select rbr,opis,kontoid,duguje,fpogidokid from " + work() + ".konnal where nalogid=9000 order by id");
    }
    long long a = 0;
};

TEST_F(FillAndReplace, FillChangesEveryLineOfTheVoucherOnly) {
    const db::ResultSet before = otherVoucher();
    // Fill mode writes the replace text into the opis of every line of A and reports how many
    // lines changed (4). The current row shows the new value too.
    std::optional<TFFillAndReplace> dialog = entry->popuniilizamijenivrijednostukoloni1Click("opis");
    ASSERT_TRUE(dialog);
    // FormActivate sets up the dialog for the column's type: a text group, the condition column
    // kontoid, and in fill mode the find box disabled.
    dialog->FormActivate(kToday);
    EXPECT_EQ(dialog->groupCaption(), "TEKST");
    EXPECT_EQ(dialog->conditionColumn(), "kontoid");
    dialog->setMode(TFFillAndReplace::Mode::Fill);
    EXPECT_EQ(dialog->replaceLabel(), "popuni sa");
    EXPECT_FALSE(dialog->findEnabled());
    dialog->setReplaceText("zajedničko");

    EXPECT_EQ(dialog->izvrsiPromjenu(), 4u);

    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(a) +
                    " and opis='zajedničko'"),
              4);
    EXPECT_EQ(otherVoucher().rows(), before.rows());
    EXPECT_EQ(entry->lineValue("opis").asString(), "zajedničko");
}

TEST_F(FillAndReplace, ReplaceWithTheSpecialConditionAndRecomputedTotals) {
    std::optional<TFFillAndReplace> dialog = entry->popuniilizamijenivrijednostukoloni1Click("duguje");
    ASSERT_TRUE(dialog);
    dialog->FormActivate(kToday);
    EXPECT_EQ(dialog->groupCaption(), "DECIMALNI BROJ");
    EXPECT_EQ(dialog->findText(), "100");
    EXPECT_EQ(dialog->findLabel(), "traži");
    EXPECT_EQ(dialog->replaceLabel(), "zamijeni sa");
    dialog->setConditionValue("5201");
    dialog->setReplaceText("150,5");

    EXPECT_EQ(dialog->izvrsiPromjenu(), 2u);

    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(a) +
                    " and duguje=150.5"),
              2);
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=9000 and duguje=150.5"), 0);
    // ukdug becomes 150,5 + 100 + 150,5 = 401, so the saldo is 401 - 300 = 101. Voucher 9000's
    // header keeps 300.
    EXPECT_EQ(entry->ukdugText(), "401,00");
    EXPECT_DOUBLE_EQ(entry->setSaldoNaloga(), 101);
    EXPECT_DOUBLE_EQ(rows("select ukdug from " + work() + ".nalog where id=9000").at(0, 0).asDouble(), 300);
}

TEST_F(FillAndReplace, ReplaceANullValue) {
    std::optional<TFFillAndReplace> dialog = entry->popuniilizamijenivrijednostukoloni1Click("fpogidokid");
    ASSERT_TRUE(dialog);
    dialog->FormActivate(kToday);
    // fpogidokid is empty on every line, so the find box is hidden, the search looks for NULL, and
    // the replace text starts at 0.
    EXPECT_EQ(dialog->groupCaption(), "CIJELI BROJ");
    EXPECT_FALSE(dialog->findVisible());
    EXPECT_EQ(dialog->findLabel(), "traži NULL vrijednost");
    EXPECT_EQ(dialog->replaceText(), "0");
    dialog->setReplaceText("3");
    EXPECT_EQ(dialog->izvrsiPromjenu(), 4u);
    // The count covers the whole table. It is 4 because voucher 9000's lines keep their NULLs.
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where fpogidokid=3"), 4);

    // A value that does not parse as an integer changes nothing, and the dialog reports it.
    dialog->setReplaceText("x");
    EXPECT_FALSE(dialog->izvrsiPromjenu());
    EXPECT_EQ(prompt.messages.back(), "Neispravna vrijednost \"x\" za kolonu fpogidokid!");
}

TEST_F(FillAndReplace, DateColumnStartsFromToday) {
    // The dates are cleared through SQL, so reloadLines is needed for the dialog to see NULL on
    // the current row.
    fin.execute("update " + work() + ".konnal set datum=null where nalogid=" + std::to_string(a));
    reloadLines();
    std::optional<TFFillAndReplace> dialog = entry->popuniilizamijenivrijednostukoloni1Click("datum");
    ASSERT_TRUE(dialog);
    dialog->FormActivate(kToday);
    EXPECT_EQ(dialog->groupCaption(), "DATUM");
    // With no date to start from, the replace text is the day given to FormActivate, shown as
    // day.month.year while it is stored as year-month-day.
    EXPECT_EQ(dialog->replaceText(), "15.03.2024");
    EXPECT_EQ(dialog->izvrsiPromjenu(), 4u);
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where datum='2024-03-15' and nalogid=" +
                    std::to_string(a)),
              4);
}

TEST_F(FillAndReplace, KeysAndLookupColumnsAreRefused) {
    // Keys, lookup columns and an unknown column are all refused with the same message, and no
    // dialog is returned.
    for (const char* column : {"id", "nalogid", "nazivKonta", "nazivPartnera", "partnerid2", "nema"}) {
        SCOPED_TRACE(column);
        prompt.messages.clear();
        EXPECT_FALSE(entry->popuniilizamijenivrijednostukoloni1Click(column));
        EXPECT_EQ(prompt.messages, std::vector<std::string>{"Pomoćne kolone ne možete mijenjati ovom opcijom!"});
    }
}

}  // namespace
}  // namespace tarvo::test
