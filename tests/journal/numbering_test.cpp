// The numbers the entry assigns: internal voucher numbers, cash-journal and cash-document numbers.
#include <gtest/gtest.h>

#include "journal_fixture.h"
#include "workstation.h"

namespace tarvo::test {
namespace {

class Numbering : public JournalFixture {
protected:
    // Starts a new voucher of the type and leaves the type box; the header stays in input.
    void newVoucherOfType(long long vnalid) {
        // Novi1Click opens a new header, the type is set as text, and leaving the type box
        // (DBLookupComboBox1Exit) is what assigns the numbers.
        ASSERT_TRUE(entry->Novi1Click().ok());
        ASSERT_TRUE(entry->setHeaderField("vnalid", db::Value(std::to_string(vnalid))));
        ASSERT_TRUE(entry->DBLookupComboBox1Exit().ok());
    }
    // The upsert keeps one type-2 header per nalogid. Each call adds a 2050 line with the given
    // document, so the working copy can hold cash document numbers.
    void workingCashLine(long long nalogid, const std::string& dokument) {
        fin.execute("insert into " + work() + ".nalog (id,vnalid) values (" + std::to_string(nalogid) +
                    ",2) on duplicate key update vnalid=2");
        fin.execute("insert into " + work() + ".konnal (nalogid,rbr,dokument,kontoid,partnerid,v1) values (" +
                    std::to_string(nalogid) + ",1,'" + dokument + "','2050',0,'')");
    }
};

TEST_F(Numbering, InternalVoucherNumber) {
    struct Posted {
        long long vnalid;
        const char* oznaka;
    };
    struct Case {
        const char* name;
        std::vector<Posted> books;
        bool perType;
        bool withYear;
        Date today;
        long long vnalid;
        const char* expected;
    };
    const Date y2005{std::chrono::year(2005), std::chrono::month(1), std::chrono::day(3)};
    // Type 11 holds "7/24" and "abc", type 6 holds "3" and "12x/23", and type 2 holds " 4 /24".
    // One sequence takes the highest leading number of all, 12 from "12x/23", and gives 13. Per
    // type gives 8 for 11, 13 for 6, 5 for 2 (blanks trimmed), and 1 for a type without vouchers.
    const std::vector<Posted> mixed = {{11, "7/24"}, {11, "abc"}, {6, "3"}, {6, "12x/23"}, {2, " 4 /24"}};
    const std::vector<Case> cases = {
        {"empty books", {}, false, false, kToday, 11, "1"},
        {"empty books with year", {}, false, true, kToday, 11, "1/24"},
        {"one sequence", mixed, false, false, kToday, 11, "13"},
        {"per type", mixed, true, false, kToday, 11, "8"},
        {"per type, digits before junk", mixed, true, false, kToday, 6, "13"},
        {"per type, blanks trimmed", mixed, true, false, kToday, 2, "5"},
        {"per type, type without vouchers", mixed, true, false, kToday, 1, "1"},
        {"year of today, one digit", {{11, "7/24"}}, false, true, y2005, 11, "8/ 5"},
        {"only junk", {{11, "abc"}, {11, "/24"}}, false, false, kToday, 11, "1"},
    };
    long long id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty books, while id keeps rising so postDirectly never reuses an
        // id across cases.
        fin.execute("delete from nalog");
        for (const Posted& p : c.books) postDirectly(++id, p.vnalid, p.oznaka, "", {});
        JournalSettings s;
        s.brNalZavisiOdVrNal = c.perType;
        s.brNalogaKrozGodina = c.withYear;
        recreateEntry(s);
        const Date today = c.today;
        entry->setToday([today] { return today; });
        newVoucherOfType(c.vnalid);
        EXPECT_EQ(entry->headerValue("oznaka").asString(), c.expected);
        // Cancelling the header leaves nothing in the working copy for the next case.
        entry->BitBtn8Click();
    }
}

TEST_F(Numbering, InternalNumberIgnoresVouchersInPreparationAndKeepsATypedOne) {
    postDirectly(1, 11, "7", "", {});
    // The working-copy voucher numbered 40 is ignored: the next number comes from the posted 7 and
    // is 8.
    fin.execute("insert into " + work() + ".nalog (id,vnalid,oznaka) values (50,11,'40')");
    newVoucherOfType(11);
    EXPECT_EQ(entry->headerValue("oznaka").asString(), "8");

    // A typed number survives leaving the type box again. Only DajNoviInterniBroj(true) replaces
    // it with the computed 8.
    ASSERT_TRUE(entry->setHeaderField("oznaka", db::Value("99")));
    ASSERT_TRUE(entry->DBLookupComboBox1Exit().ok());
    EXPECT_EQ(entry->headerValue("oznaka").asString(), "99");
    ASSERT_TRUE(entry->DajNoviInterniBroj(true).ok());
    EXPECT_EQ(entry->headerValue("oznaka").asString(), "8");
}

TEST_F(Numbering, CashJournalNumber) {
    // Cash vouchers keep their journal number in opis. "3/2024" counts as 3, "12" as 12, and the
    // type-11 voucher's "99" is ignored, so the next is 13.
    postDirectly(1, 2, "1", "3/2024", {});
    postDirectly(2, 2, "2", "12", {});
    postDirectly(3, 11, "3", "99", {});
    newVoucherOfType(2);
    EXPECT_TRUE(entry->isCashVoucher());
    EXPECT_EQ(entry->descriptionLabel(), "Dnevnik blagajne br.");
    EXPECT_EQ(entry->descriptionWidth(), 424);
    EXPECT_EQ(entry->headerValue("opis").asString(), "13");
    entry->BitBtn8Click();

    // A non-cash voucher gets the plain label, the wider field and an empty opis.
    newVoucherOfType(11);
    EXPECT_FALSE(entry->isCashVoucher());
    EXPECT_EQ(entry->descriptionLabel(), "Opis");
    EXPECT_EQ(entry->descriptionWidth(), 524);
    EXPECT_TRUE(entry->headerValue("opis").asString().empty());
    entry->BitBtn8Click();

    // With no posted vouchers, the cash journal starts at 1.
    fin.execute("delete from nalog");
    newVoucherOfType(2);
    EXPECT_EQ(entry->headerValue("opis").asString(), "1");
}

// Cash documents are numbered across the posted cash vouchers and those in preparation; a new number
// starts when the voucher is balanced.
// Two workstations prepare new vouchers at once. Vouchers in preparation do not count, so each entry gives
// its voucher the same next number of the books; the voucher posted second moves on to the next free one.
TEST_F(Numbering, AutomaticNumbersTakenMeanwhileMoveOnAfterPosting) {
    struct Case {
        const char* name;
        bool perType;
        bool withYear;
        long long firstType;
        long long secondType;
        std::optional<std::string> typedBySecond;
        std::string firstOznaka, secondOznaka;
        std::string firstOpis, secondOpis;
        std::string told;  // to the second workstation; the first is told nothing
    };
    const std::string moved = " je u međuvremenu dobio drugi nalog; ovaj nalog je knjižen pod brojem ";
    const std::vector<Case> cases = {
        {"one sequence", false, false, 11, 11, {}, "6", "7", "", "", "Interni broj naloga 6" + moved + "7."},
        {"one sequence across types", false, false, 11, 6, {}, "6", "7", "", "", "Interni broj naloga 6" + moved + "7."},
        {"per type, same type", true, false, 11, 11, {}, "5", "6", "", "", "Interni broj naloga 5" + moved + "6."},
        {"per type, other type", true, false, 11, 6, {}, "5", "5", "", "", ""},
        {"with year", false, true, 11, 11, {}, "6/24", "7/24", "", "", "Interni broj naloga 6/24" + moved + "7/24."},
        {"typed number", false, false, 11, 11, "6", "6", "6", "", "", ""},
        {"cash journal", false, false, 2, 2, {}, "6", "7", "8", "9",
         "Interni broj naloga 6" + moved + "7.\nBroj dnevnika blagajne 8" + moved + "9."},
        {"cash journal, typed internal number", true, false, 2, 2, "6", "6", "6", "8", "9",
         "Broj dnevnika blagajne 8" + moved + "9."},
    };
    // The second workstation has its own connection, entry and prompt over the same working copy
    // and books.
    test::Workstation second(serverParams(), work(), prDb.name(), books());
    auto start = [](VoucherEntry& entry, long long vnalid, const std::optional<std::string>& oznaka) {
        NewVoucher voucher;
        voucher.vnalid = vnalid;
        voucher.datum = kToday;
        voucher.oznaka = oznaka;
        ASSERT_TRUE(entry.startVoucher(voucher).ok());
    };
    // Adds a balanced pair and posts. Messages are cleared just before post so only the posting's
    // own messages are compared.
    auto post = [](VoucherEntry& entry, ScriptedPrompt& told) -> long long {
        EXPECT_TRUE(entry.addLine(lineOf("2050", 10, 0)).ok());
        EXPECT_TRUE(entry.addLine(lineOf("6000", 0, 10)).ok());
        const long long id = entry.voucherId().value_or(0);
        told.messages.clear();
        EXPECT_TRUE(entry.post().ok());
        return id;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fin.execute("delete from nalog");
        // Books imported with duplicate numbers keep them.
        postDirectly(1, 11, "4", "", {});
        postDirectly(2, 6, "4", "", {});
        postDirectly(3, 2, "5", "7", {});
        postDirectly(4, 2, "5", "7", {});
        JournalSettings s;
        s.brNalZavisiOdVrNal = c.perType;
        s.brNalogaKrozGodina = c.withYear;
        recreateEntry(s);
        second.entry->setSettings(s);

        start(*entry, c.firstType, {});
        start(*second.entry, c.secondType, c.typedBySecond);
        const long long first = post(*entry, prompt);
        const long long later = post(*second.entry, second.prompt);

        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(second.prompt.messages, c.told.empty() ? std::vector<std::string>{} : std::vector{c.told});
        // Ordering by id=later sorts false before true, so the first-posted voucher is row 0
        // whatever the ids.
        const db::ResultSet posted = rows("select oznaka, opis from nalog where id in (" + std::to_string(first) + "," +
                                          std::to_string(later) + ") order by id=" + std::to_string(later));
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted.at(0, 0).asString(), c.firstOznaka);
        EXPECT_EQ(posted.at(1, 0).asString(), c.secondOznaka);
        EXPECT_EQ(posted.at(0, 1).asString(), c.firstOpis);
        EXPECT_EQ(posted.at(1, 1).asString(), c.secondOpis);
        EXPECT_EQ(count("select count(*) from nalog where id in (3,4) and oznaka='5' and opis='7'"), 2);
    }
    EXPECT_EQ(second.fin.scalar("select @@session.wsrep_sync_wait").asInt(), 0) << "later reads wait for nothing";
}

// A correction keeps the number it was posted under, even when another voucher holds it too.
TEST_F(Numbering, CorrectionKeepsItsNumber) {
    // Vouchers 1 and 2 share the number 3. Correcting 1 and posting it must neither rename it nor
    // report a clash.
    postDirectly(1, 11, "3", "", {{"2000", 10, 0}, {"6000", 0, 10}});
    postDirectly(2, 11, "3", "", {});
    ASSERT_TRUE(entry->Ispravi1Click([] { return std::optional<long long>(1); }).ok());
    ASSERT_TRUE(entry->setHeaderField("opis", db::Value("ispravljen")));
    ASSERT_TRUE(entry->BitBtn4Click().ok());
    prompt.messages.clear();
    ASSERT_TRUE(entry->post().ok());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(count("select count(*) from nalog where oznaka='3' and id in (1,2)"), 2);
    EXPECT_EQ(count("select count(*) from nalog where id=1 and opis='ispravljen'"), 1);
}

TEST_F(Numbering, CashDocumentNumbers) {
    // The posted cash voucher uses documents 5 and 7, the non-cash voucher's 100 is ignored, and
    // the working-copy cash line adds 9. The next document is 10, and the entry says so.
    postDirectly(1, 2, "1", "1", {{"2050", 10, 0, "5"}, {"2000", 0, 10, "7"}});
    postDirectly(2, 11, "1", "", {{"2000", 10, 0, "100"}, {"6000", 0, 10, "100"}});
    workingCashLine(700, "9");
    const std::string next = "Naredni broj temeljnice upisan u dokument br.";

    openVoucher(2, {});
    prompt.messages.clear();
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_EQ(entry->lineValue("dokument").asString(), "10");
    EXPECT_EQ(prompt.messages, std::vector<std::string>{next});
    ASSERT_TRUE(entry->setLineField("kontoid", db::Value("2050")));
    ASSERT_TRUE(entry->setLineField("duguje", db::Value("100")));
    // After this save, document 10 has a debit of 100 and no credit, so it is unbalanced.
    ASSERT_TRUE(entry->BitBtn2Click().ok());

    prompt.messages.clear();
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_EQ(entry->lineValue("dokument").asString(), "10") << "an unbalanced document keeps its number";
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_TRUE(entry->setLineField("kontoid", db::Value("6000")));
    ASSERT_TRUE(entry->setLineField("potrazuje", db::Value("100")));
    // The credit of 100 balances document 10, so the next line gets 11.
    ASSERT_TRUE(entry->BitBtn2Click().ok());

    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_EQ(entry->lineValue("dokument").asString(), "11");
    entry->BitBtn7Click();

    // With numbering skipped, the new line just keeps the saved line's document 10 and gives no
    // message.
    entry->setSkipCashDocNumbering(true);
    prompt.messages.clear();
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_EQ(entry->lineValue("dokument").asString(), "10");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(Numbering, NonCashVouchersGetNoCashDocumentNumber) {
    openVoucher(11, {});
    prompt.messages.clear();
    // Type 11 is not a cash voucher, so the line gets no document number and no message.
    ASSERT_TRUE(entry->BitBtn3Click().ok());
    EXPECT_TRUE(entry->lineValue("dokument").asString().empty());
    EXPECT_TRUE(prompt.messages.empty());
}

}  // namespace
}  // namespace tarvo::test
