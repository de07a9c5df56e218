// Many lines at once through the voucher entry: the same rows and totals as line by line, all or none.
#include <gtest/gtest.h>

#include "journal_fixture.h"

namespace tarvo::test {
namespace {

// Every stored field of a line except nalogid, which differs between the two vouchers compared, so
// rows of separate vouchers can be equal.
constexpr const char* kStoredColumns =
    "rbr,dokument,datum,opis,kontoid,partnerid,duguje,potrazuje,fpogidokid,idokid,v1,v2,v3";

// Varies each field with n so a batch meets empty and quoted text, both partner values and
// optional fields set or unset. For n=4: dokument D-4, datum 2024-05-05, a quoted opis since 4%3
// is 1, fpogidokid 7 with idokid 1004, v2 ab and no v3.
LineInput fullLine(const std::string& kontoid, double duguje, double potrazuje, int n) {
    LineInput line = lineOf(kontoid, duguje, potrazuje);
    line.dokument = "D-" + std::to_string(n);
    line.datum = Date{std::chrono::year(2024), std::chrono::month(1 + n % 12), std::chrono::day(1 + n % 28)};
    line.opis = n % 3 == 0 ? "" : "opis \"" + std::to_string(n) + "\" i 'navodnici'";
    line.partnerid = n % 2;
    if (n % 4 == 0) {
        line.fpogidokid = 7;
        line.idokid = 1000 + n;
    }
    line.v1 = n % 5 == 0 ? "z" : "";
    if (n % 2 == 0) line.v2 = "ab";
    if (n % 3 == 0) line.v3 = "xyz";
    return line;
}

// Amounts whose sums in binary fractions drift off whole cents.
std::vector<LineInput> sampleLines(int count) {
    std::vector<LineInput> lines;
    for (int n = 1; n <= count; ++n)
        lines.push_back(fullLine(n % 2 ? "2000" : "6000", n % 2 ? 0.1 * n + 0.005 : 0, n % 2 ? 0 : 0.7 + n / 100.0, n));
    return lines;
}

class BatchLines : public JournalFixture {
protected:
    // Ordered by rbr so the rows of two vouchers line up one to one.
    db::ResultSet stored(long long id) {
        return rows(std::string("select ") + kStoredColumns + " from " + work() + ".konnal where nalogid=" +
                    std::to_string(id) + " order by rbr");
    }
    db::Row totals(long long id) {
        return rows("select ukdug,ukpot from " + work() + ".nalog where id=" + std::to_string(id)).rows().at(0);
    }
    // Rounded to cents, so header totals are checked against their lines to the cent.
    db::Row summedLines(long long id) {
        return rows("select round(sum(duguje),2),round(sum(potrazuje),2) from " + work() +
                    ".konnal where nalogid=" + std::to_string(id))
            .rows()
            .at(0);
    }
    // A failed ASSERT here leaves only this helper, not the calling test.
    void closeVoucher() { ASSERT_TRUE(entry->brisiNalog().ok()); }
};

TEST_F(BatchLines, SameRowsAndTotalsAsLineByLine) {
    const std::vector<LineInput> lines = sampleLines(40);
    // Both vouchers start with the same opening line, so the 40 added lines take rbr 2 to 41 in
    // each; hence 41 records and rbr 41 below.
    const long long single = openVoucher(11, {{"5201", 3, 0}});
    for (const LineInput& line : lines) ASSERT_TRUE(entry->addLine(line).ok());
    const db::ResultSet expected = stored(single);
    const db::Row expectedTotals = totals(single);
    closeVoucher();

    const long long batch = openVoucher(11, {{"5201", 3, 0}});
    ASSERT_TRUE(entry->addLines(lines).ok());
    EXPECT_EQ(stored(batch).rows(), expected.rows());
    EXPECT_EQ(totals(batch), expectedTotals);
    EXPECT_EQ(totals(batch), summedLines(batch));
    EXPECT_EQ(entry->lines().recordCount(), lines.size() + 1);
    EXPECT_EQ(entry->lineValue("rbr").asInt(), 41);
    EXPECT_EQ(entry->headerValue("ukdug").asString(), expectedTotals[0].asString());
    EXPECT_EQ(entry->mode(), EntryMode::Laviranje);
}

// A batch larger than one statement whose last line the server refuses: the lines written by the earlier
// statements go too, the totals stay, and the voucher takes lines again.
TEST_F(BatchLines, ARefusedStatementLeavesTheVoucherAsItWas) {
    const long long id = openVoucher(11, {{"5201", 3, 0}, {"2000", 0, 1.5}});
    // Refuses any konnal insert whose opis is odbij, with sqlstate 45000 and the message odbijeno
    // that the result has to carry.
    fin.execute("create trigger " + work() + ".odbij before insert on " + work() +
                ".konnal for each row if new.opis='odbij' then signal sqlstate '45000' set message_text='odbijeno'; "
                "end if");
    // 2500 lines span more than one insert statement; only the last one carries odbij.
    std::vector<LineInput> lines = sampleLines(2500);
    lines.back().opis = "odbij";
    const db::ResultSet before = stored(id);
    const db::Row totalsBefore = totals(id);

    const EntryResult result = entry->addLines(lines);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.message.find("odbijeno"), std::string::npos) << result.message;
    EXPECT_EQ(stored(id).rows(), before.rows());
    EXPECT_EQ(totals(id), totalsBefore);
    // Only the two opening lines are still listed.
    EXPECT_EQ(entry->lines().recordCount(), 2u);
    EXPECT_EQ(entry->mode(), EntryMode::Laviranje);

    // Without the refused line the batch goes in: 2 opening lines plus 2499 gives 2501.
    lines.pop_back();
    ASSERT_TRUE(entry->addLines(lines).ok());
    EXPECT_EQ(count("select count(*) from " + work() + ".konnal where nalogid=" + std::to_string(id)), 2501);
    EXPECT_EQ(totals(id), summedLines(id));
    EXPECT_EQ(entry->lines().recordCount(), 2501u);
}

TEST_F(BatchLines, AValueThatDoesNotFitRefusesTheWholeBatch) {
    const long long id = openVoucher(11, {{"5201", 3, 0}});
    std::vector<LineInput> lines = sampleLines(5);
    // Too long for dokument; index 3 is reported as Stavka 4, counting from one.
    lines[3].dokument = std::string(16, 'x');
    prompt.messages.clear();
    const EntryResult result = entry->addLines(lines);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message.rfind("Stavka 4: ", 0), 0u) << result.message;
    EXPECT_EQ(stored(id).size(), 1u);
    // The refusal comes back in the result alone, with no prompt message.
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(BatchLines, AnAmountTheColumnCannotHoldRefusesTheBatch) {
    const long long id = openVoucher(11, {{"5201", 3, 0}});
    std::vector<LineInput> lines = sampleLines(3);
    // Too large for the amount column; with 12.5 instead, all three go in, 4 rows with the opening
    // line.
    lines[1].duguje = 1e16;
    EXPECT_FALSE(entry->addLines(lines).ok());
    EXPECT_EQ(stored(id).size(), 1u);
    lines[1].duguje = 12.5;
    ASSERT_TRUE(entry->addLines(lines).ok());
    EXPECT_EQ(stored(id).size(), 4u);
    EXPECT_EQ(totals(id), summedLines(id));
}

}  // namespace
}  // namespace tarvo::test
