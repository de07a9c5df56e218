// Amounts of posting lines and vouchers that their columns cannot hold: the connection's lenient SQL mode would
// store the column's limit, or 0, so the entry refuses them before anything is written.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "journal_fixture.h"

namespace tarvo::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct AmountCase {
    double amount;
    const char* stored;   // the line's amount as the server gives it back; nullptr: refused
    const char* refusal;  // part of the message
};

const AmountCase kCases[] = {
    {9999999999999.99, "9999999999999.99", nullptr},
    {-9999999999999.99, "-9999999999999.99", nullptr},
    {1e13, nullptr, "a iznos je 10.000.000.000.000,00"},
    {-1e13, nullptr, "a iznos je -10.000.000.000.000,00"},
    {1e20, nullptr, "a iznos je 100.000.000.000.000.000.000,00"},
    {kNaN, nullptr, "\"nan\" nije broj"},
    {kInf, nullptr, "\"inf\" nije konačan broj"},
    {-kInf, nullptr, "\"-inf\" nije konačan broj"},
    {2.675, "2.68", nullptr},
    {9999999999999.994, "9999999999999.99", nullptr},
};

class Amounts : public JournalFixture {
protected:
    long long lines(long long id) {
        return count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(id));
    }
    std::string storedAmount(long long id, const char* column) {
        return rows(std::string("select ") + column + " from " + work() + ".konnal where nalogid=" + std::to_string(id) +
                    " order by id desc limit 1")
            .at(0, 0)
            .asString();
    }
    std::string totals(long long id) {
        const db::ResultSet header = rows("select ukdug,ukpot from " + work() + ".nalog where id=" + std::to_string(id));
        return header.at(0, 0).asString() + "/" + header.at(0, 1).asString();
    }

    // The case through one entry path, on each side of the line.
    void check(const AmountCase& c, const std::function<EntryResult(const LineInput&)>& add) {
        for (const char* column : {"duguje", "potrazuje"}) {
            SCOPED_TRACE(column);
            const long long id = *entry->voucherId();
            const long long before = lines(id);
            const std::string totalsBefore = totals(id);
            const bool debit = std::string(column) == "duguje";
            const EntryResult result = add(lineOf("2000", debit ? c.amount : 0, debit ? 0 : c.amount));
            if (c.stored) {
                ASSERT_TRUE(result.ok()) << result.message;
                EXPECT_EQ(storedAmount(id, column), c.stored);
                // Emptied again, so that the voucher's totals never outgrow their columns.
                prompt.answers = {true};
                ASSERT_TRUE(entry->briisvestavke1Click().ok());
                continue;
            }
            EXPECT_FALSE(result.ok());
            EXPECT_NE(result.message.find(std::string("\"") + column + "\""), std::string::npos) << result.message;
            EXPECT_NE(result.message.find(c.refusal), std::string::npos) << result.message;
            EXPECT_EQ(lines(id), before) << "nothing is written";
            EXPECT_EQ(totals(id), totalsBefore);
            EXPECT_EQ(entry->mode(), EntryMode::Laviranje) << "the entry takes lines again";
        }
    }
};

TEST_F(Amounts, ALineTakesOnlyWhatItsColumnHolds) {
    openVoucher(11, {});
    for (const AmountCase& c : kCases) {
        SCOPED_TRACE(c.amount);
        check(c, [this](const LineInput& line) { return entry->addLine(line); });
    }
}

TEST_F(Amounts, ABatchOfLinesTakesOnlyWhatItsColumnsHold) {
    openVoucher(11, {});
    for (const AmountCase& c : kCases) {
        SCOPED_TRACE(c.amount);
        check(c, [this](const LineInput& line) { return entry->addLines({lineOf("6000", 0, 0), line}); });
    }
}

// Each line fits, the totals do not: stored clamped, both would read 9.999.999.999.999,99 and look balanced.
TEST_F(Amounts, AVoucherWhoseTotalsDoNotFitIsNotPosted) {
    const long long id = openVoucher(11, {{"2000", 9e12, 0}, {"2000", 9e12, 0}, {"6000", 0, 9e12}, {"6000", 0, 2e12}});
    const EntryResult posted = entry->Auriraj1Click();
    EXPECT_FALSE(posted.ok());
    EXPECT_TRUE(prompt.questions.empty()) << "refused for the totals, not offered a balancing line";
    EXPECT_NE(posted.message.find("\"ukdug\""), std::string::npos) << posted.message;
    EXPECT_NE(posted.message.find("a iznos je 18.000.000.000.000,00"), std::string::npos) << posted.message;
    EXPECT_EQ(count("select count(*) from " + books() + ".nalog"), 0);
    EXPECT_EQ(lines(id), 4);
    EXPECT_TRUE(entry->isVoucherOpen());
}

}  // namespace
}  // namespace tarvo::test
