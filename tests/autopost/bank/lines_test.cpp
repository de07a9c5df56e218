/*
 * Tests for statementLines, which turns the mapped transactions of one statement into planned
 * journal lines, and for the helpers opisIzvoda and brojIzvoda. The in, out and split helpers
 * build MappedTransaction values. in and out fill the date, one amount side, the konto and the
 * partner; split adds a second konto and the two percentages. expectLines compares the planned
 * lines in whole cents and also requires that debits and credits balance. The cases show the fixed
 * counter accounts 2000, 2100 and 4320, the reversing and closing lines for group accounts, the
 * splitting of shares and the dating of closing lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopost/bank/statement_lines.h"
#include "util/amounts.h"

namespace tarvo::bank {
namespace {

using namespace std::chrono;

const Date kStatement{year(2024), month(3), day(15)};
const Date kLater{year(2024), month(3), day(16)};

// Money in is on the duguje side; out() below is the same with the amount on potrazuje.
MappedTransaction in(double amount, std::string konto = "", long long partner = 0) {
    return {kStatement, amount, 0, std::move(konto), "", 0, 0, partner};
}
MappedTransaction out(double amount, std::string konto = "", long long partner = 0) {
    return {kStatement, 0, amount, std::move(konto), "", 0, 0, partner};
}
MappedTransaction split(MappedTransaction x, std::string e, double p1, double p2) {
    x.e1konto = std::move(e);
    x.procenat1 = p1;
    x.procenat2 = p2;
    return x;
}

struct Expected {
    std::string konto;
    double duguje;
    double potrazuje;
    long long partner = 0;
};

void expectLines(const std::vector<PlannedLine>& lines, const std::vector<Expected>& expected) {
    ASSERT_EQ(lines.size(), expected.size());
    long long debit = 0, credit = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].kontoid, expected[i].konto) << "line " << i + 1;
        EXPECT_EQ(toCents(lines[i].duguje), toCents(expected[i].duguje)) << "line " << i + 1;
        EXPECT_EQ(toCents(lines[i].potrazuje), toCents(expected[i].potrazuje)) << "line " << i + 1;
        EXPECT_EQ(lines[i].partnerid, expected[i].partner) << "line " << i + 1;
        debit += toCents(lines[i].duguje);
        credit += toCents(lines[i].potrazuje);
    }
    EXPECT_EQ(debit, credit) << "the lines do not balance";
}

// With no konto, money in is credited to 2100 and money out is debited to 4320. The bank account
// 2000 takes the other side.
TEST(StatementLines, UnmappedMoneyInAndOutGoToTheFixedCounterAccounts) {
    expectLines(statementLines(kStatement, {in(50)}), {{"2000", 50, 0}, {"2100", 0, 50}});
    expectLines(statementLines(kStatement, {out(20)}), {{"2000", 0, 20}, {"4320", 20, 0}});
}

// 30 + 20 of money in make one 2000 debit of 50, followed by one counter line for each transaction
// with its own konto and partner.
TEST(StatementLines, TheBankLineSumsEachSideBeforeTheCounterLines) {
    expectLines(statementLines(kStatement, {in(30, "", 4), in(20, "2110", 5)}),
                {{"2000", 50, 0}, {"2100", 0, 30, 4}, {"2110", 0, 20, 5}});
}

// Group accounts such as 4520 get their debit, then a reversing credit on the same konto, then a
// closing debit on 5202.
TEST(StatementLines, AGroupAccountGetsAReversingAndAClosingLine) {
    expectLines(statementLines(kStatement, {out(100, "4520")}),
                {{"2000", 0, 100}, {"4520", 100, 0}, {"4520", 0, 100}, {"5202", 100, 0}});
}

// 100 split 60/40 gives 60 on 4520 and 40 on 4521, each with its reversing line, and the closings
// 60 on 5202 and 40 on 5203.
TEST(StatementLines, AGroupSplitSharesBothLinesAndBothClosings) {
    expectLines(statementLines(kStatement, {split(out(100, "4520"), "4521", 60, 40)}),
                {{"2000", 0, 100}, {"4520", 60, 0}, {"4520", 0, 60}, {"4521", 0, 40}, {"4521", 40, 0},
                 {"5202", 60, 0}, {"5203", 40, 0}});
}

// Both shares keep partner 7.
TEST(StatementLines, ASplitOntoOrdinaryAccountsHasNoReversingLines) {
    expectLines(statementLines(kStatement, {split(out(100, "5530", 7), "5539", 70, 30)}),
                {{"2000", 0, 100}, {"5530", 70, 0, 7}, {"5539", 30, 0, 7}});
}

TEST(StatementLines, SharesLeaveNoCentBehind) {
    expectLines(statementLines(kStatement, {split(out(100.01, "5530"), "5539", 33.33, 66.67)}),
                {{"2000", 0, 100.01}, {"5530", 33.33, 0}, {"5539", 66.68, 0}});
}

// Money in comes first on the bank side. The 5201 closing nets the two group movements on 4510:
// 300 − 100 = 200 debit. With money in alone, the closing is an 80 credit.
TEST(StatementLines, MoneyInOnAGroupAccountIsClosedOnTheCreditSide) {
    expectLines(statementLines(kStatement, {out(300, "4510"), in(100, "4510")}),
                {{"2000", 100, 0}, {"2000", 0, 300}, {"4510", 300, 0}, {"4510", 0, 300},
                 {"4510", 0, 100}, {"4510", 100, 0}, {"5201", 200, 0}});
    expectLines(statementLines(kStatement, {in(80, "4510")}),
                {{"2000", 80, 0}, {"4510", 0, 80}, {"4510", 80, 0}, {"5201", 0, 80}});
}

// Both 4522 and 4524 close on 5202, with 5 + 10 = 15. That closing line takes kLater, the last
// transaction's date, while the first line keeps the statement date.
TEST(StatementLines, ClosingLinesAreDatedAsTheLastTransaction) {
    MappedTransaction second = out(10, "4524");
    second.datum = kLater;
    const std::vector<PlannedLine> lines = statementLines(kStatement, {out(5, "4522"), second});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().datum, kStatement);
    EXPECT_EQ(lines.back().kontoid, "5202");
    EXPECT_EQ(lines.back().duguje, 15);
    EXPECT_EQ(lines.back().datum, kLater);
}

TEST(StatementLines, AStatementWithoutTransactionsHasNoLines) {
    EXPECT_TRUE(statementLines(kStatement, {}).empty());
}

// opisIzvoda upper-cases the bank name, Č included, behind "AOP:izvod ". brojIzvoda takes the
// leading digits of its second argument, skipping a leading "#", and gives "" for blanks.
TEST(StatementLines, DescriptionAndDocument) {
    EXPECT_EQ(opisIzvoda("Raiffeisen banka d.d. Čapljina", "x"), "AOP:izvod RAIFFEISEN BANKA D.D. ČAPLJINA");
    EXPECT_EQ(brojIzvoda("b", "15 Test d.o.o."), "15");
    EXPECT_EQ(brojIzvoda("b", "#12,Test"), "12");
    EXPECT_EQ(brojIzvoda("b", "  "), "");
}

}  // namespace
}  // namespace tarvo::bank
