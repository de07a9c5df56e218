// The cash orders and the cash journal of a fixture month, read back from the PDF's text.
#include <gtest/gtest.h>

#include "cash_fixture.h"
#include "data/db/dataset.h"
#include "openitems/cash/cash_desk.h"
#include "pdf_test_tools.h"
#include "pdf_text.h"

namespace tarvo::test {
namespace {

using namespace tarvo::cash;

// Account 2050 is the cash account. A debit on it prints as a receipt (NAPLATITE) and a credit as
// a payment (ISPLATITE), as the orders of kTwoDays show.
class CashDocument : public CashFixture {
protected:
    CashDocument() {
        // The opening balance and a month of posted cash vouchers across the turn of January.
        post(1, 1, "početno stanje", day(1, 1), {{day(1, 1), "2050", 1000, 0}, {day(1, 1), "3000", 0, 1000}});
        post(10, 2, "1", day(30, 1),
             {{day(30, 1), "2050", 250, 0, "1"}, {day(30, 1), "6000", 0, 250, "1"},
              {day(30, 1), "5201", 40, 0, "2"}, {day(30, 1), "2050", 0, 40, "2"}});
        post(11, 2, "2", day(31, 1), {{day(31, 1), "2050", 100, 0, "3"}, {day(31, 1), "6000", 0, 100, "3", 1}});
        post(12, 2, "3", day(1, 2),
             {{day(1, 2), "5201", 70, 0, "4"}, {day(1, 2), "2050", 0, 70, "4"},
              {day(1, 2), "2050", 30, 0, "5"}, {day(1, 2), "6000", 0, 30, "5"}});
        post(13, 2, "4", day(2, 2), {{day(2, 2), "2050", 20, 0, "6"}, {day(2, 2), "6000", 0, 20, "6"}});
        // Not a cash voucher: its lines on the cash account count in the balance, never as movements.
        post(14, 6, "izvod", day(3, 3), {{day(3, 3), "2050", 500, 0}, {day(3, 3), "2000", 0, 500}});
    }

    // Prints and reads back; the file also passes qpdf --check.
    ReadDocument print(CashPrintBase& window) {
        // Writes the PDF and checks its structure with qpdf. The layout text is kept in text for
        // raw searches, and readCashDocument parses the same text into orders and journals.
        const std::filesystem::path file = dir / "cash.pdf";
        EXPECT_TRUE(window.ImageButton1Click(file, false));
        const pdftest::CommandResult check = pdftest::run("qpdf --check " + pdftest::quoted(file));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        text = pdftest::run("pdftotext -layout " + pdftest::quoted(file) + " -").output;
        return readCashDocument(text);
    }
    int pages() {
        // The page count is taken from pdfinfo's "Pages:" line through sed; stoi throws if nothing
        // is printed.
        return std::stoi(pdftest::run("pdfinfo " + pdftest::quoted(dir / "cash.pdf") + " | sed -n 's/^Pages: *//p'").output);
    }

    CashVoucherPrint voucherWindow() { return CashVoucherPrint(fin, tables(), kYear, prompt); }
    CashPeriodPrint periodWindow() { return CashPeriodPrint(fin, tables(), kYear, 2, prompt); }

    pdftest::TempDir dir{"cash-doc"};
    std::string text;
};

// Two days of a cash voucher in preparation: receipts 7, payment 8, then payment 9 and receipt 10.
const std::vector<CashFixture::Line> kTwoDays = {
    {day(4, 3), "2050", 100, 0, "7"}, {day(4, 3), "6000", 0, 100, "7"},
    {day(4, 3), "2050", 50, 0, "7"},  {day(4, 3), "6000", 0, 50, "7", 1},
    {day(4, 3), "5201", 30, 0, "8"},  {day(4, 3), "2050", 0, 30, "8"},
    {day(5, 3), "2050", 20, 0, "10"}, {day(5, 3), "6000", 0, 20, "10"},
    {day(5, 3), "5201", 15, 0, "9"},  {day(5, 3), "2050", 0, 15, "9"},
};

TEST_F(CashDocument, VoucherOrdersByDayDocumentAndDirectionThenDailyJournals) {
    // Voucher 500 of type 2 goes into the working copy; its opis "14" is the number in each daily
    // journal title.
    prepare(500, 2, "14", kTwoDays);
    CashVoucherPrint window = voucherWindow();
    // FirstLine names voucher 500 and its first day, 4 Mar.
    window.FormActivate(CashVoucherPrint::FirstLine{500, day(4, 3)});
    ASSERT_TRUE(window.AOLButton1Click());
    // Everything posted up to the voucher's first day: 1000 + 250 - 40 + 100 - 70 + 30 + 20 + 500.
    EXPECT_DOUBLE_EQ(window.prethodni.saldo, 1790);
    // The previous date is the last posting before 4 Mar, the type 6 voucher on 3 Mar.
    EXPECT_EQ(window.prethodni.datum, day(3, 3));

    const ReadDocument document = print(window);
    // Within a day, orders follow the document number as a number. On 5 Mar, payment 9 comes
    // before receipt 10, although the lines list 10 first and "10" sorts before "9" as text.
    const std::vector<ReadOrder> orders = {
        {"04.03.2024", "NAPLATITE", "7", {"100.00", "50.00"}, "150.00"},
        {"04.03.2024", "ISPLATITE", "8", {"30.00"}, "30.00"},
        {"05.03.2024", "ISPLATITE", "9", {"15.00"}, "15.00"},
        {"05.03.2024", "NAPLATITE", "10", {"20.00"}, "20.00"},
    };
    EXPECT_EQ(document.orders, orders);
    // Each day chains on the last: 1790 + 150 = 1940, and subtracting 30 gives 1910. Then 1910 +
    // 20 = 1930, and subtracting 15 gives 1915.
    const std::vector<ReadJournal> journals = {
        {"14 od 04.03.2024. godine",
         {"100.00", "50.00", "30.00"},
         {"Promet blagajne=150.00/30.00", "Saldo od 03.03.2024.=1790.00", "Ukupni promet=1940.00",
          "Odbija se izdatak=30.00", "Saldo od 04.03.2024.=1910.00"}},
        {"14 od 05.03.2024. godine",
         {"15.00", "20.00"},
         {"Promet blagajne=20.00/15.00", "Saldo od 04.03.2024.=1910.00", "Ukupni promet=1930.00",
          "Odbija se izdatak=15.00", "Saldo od 05.03.2024.=1915.00"}},
    };
    EXPECT_EQ(document.journals, journals);
    EXPECT_NE(text.find("Prihodi Alfa d.o.o."), std::string::npos);
    EXPECT_NE(text.find("U korist računa:"), std::string::npos);
}

TEST_F(CashDocument, NumberedLinesAndPaperSwitches) {
    // A document "57#DB:12" prints as order 57 in the journal titled 12. The 2110 line of the
    // second day carries partner 3.
    prepare(500, 2, "opis", {{day(4, 3), "2050", 0, 300, "57#DB:12"}, {day(4, 3), "20091", 300, 0, "57#DB:12"},
                             {day(5, 3), "2050", 80, 0, "58#DB:13"}, {day(5, 3), "2110", 0, 80, "58#DB:13", 3}});
    struct Case {
        bool stediPapir;
        bool saNazivomPartnera;
        int pages;
        bool partnerShown;
    };
    // Saving paper puts the two orders and two journals on 2 pages instead of 4. The partner name
    // shows after the account name only when saNazivomPartnera is set.
    for (const Case& c : {Case{true, true, 2, true}, Case{false, false, 4, false}}) {
        SCOPED_TRACE(c.stediPapir);
        CashVoucherPrint window = voucherWindow();
        window.options.stediPapir = c.stediPapir;
        window.options.saNazivomPartnera = c.saNazivomPartnera;
        window.FormActivate(CashVoucherPrint::FirstLine{500, day(4, 3)});
        ASSERT_TRUE(window.AOLButton1Click());
        const ReadDocument document = print(window);
        ASSERT_EQ(document.orders.size(), 2u);
        EXPECT_EQ(document.orders[0], (ReadOrder{"04.03.2024", "ISPLATITE", "57", {"300.00"}, "300.00"}));
        EXPECT_EQ(document.orders[1], (ReadOrder{"05.03.2024", "NAPLATITE", "58", {"80.00"}, "80.00"}));
        ASSERT_EQ(document.journals.size(), 2u);
        EXPECT_EQ(document.journals[0].title, "12 od 04.03.2024. godine");
        EXPECT_EQ(document.journals[1].title, "13 od 05.03.2024. godine");
        EXPECT_EQ(pages(), c.pages);
        EXPECT_EQ(text.find("Kupci gotovina Kupac Gotovinski") != std::string::npos, c.partnerShown);
    }
}

TEST_F(CashDocument, EmptyVoucherAndNoCashLinesAreRefused) {
    CashVoucherPrint empty = voucherWindow();
    empty.FormActivate(std::nullopt);
    EXPECT_FALSE(empty.AOLButton1Click());
    EXPECT_FALSE(empty.ImageButton1Click(dir / "empty.pdf", false));
    // The print attempt reports two things, no lines and then no cash lines, and writes no file.
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{kNemaStavki, kNemaStavki, kNemaStavkiBlagajne}));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.pdf"));

    prompt.messages.clear();
    // A voucher whose only line is on the cash account has no counter line, so no cash movement is
    // found.
    prepare(501, 2, "1", {{day(4, 3), "2050", 10, 0, "1"}});
    CashVoucherPrint onlyCash = voucherWindow();
    onlyCash.FormActivate(CashVoucherPrint::FirstLine{501, day(4, 3)});
    EXPECT_FALSE(onlyCash.AOLButton1Click());
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{kNemaStavkiBlagajne}));
}

TEST_F(CashDocument, TypedCashAccountIsEscaped) {
    prepare(500, 2, "14", kTwoDays);
    CashVoucherPrint window = voucherWindow();
    // The typed text is matched as one literal account code. No account has that code, so all ten
    // lines count as movements and no earlier posting adds to the balance.
    window.kontoBlagajne = "2050\" or \"1\"=\"1";
    window.FormActivate(CashVoucherPrint::FirstLine{500, day(4, 3)});
    ASSERT_TRUE(window.AOLButton1Click());
    // No account is called that: every line of the voucher is a movement, the cash lines too.
    EXPECT_EQ(window.rows()->recordCount(), kTwoDays.size());
    EXPECT_DOUBLE_EQ(window.prethodni.saldo, 0);
}

TEST_F(CashDocument, PeriodJournalCarriesTheBalanceAcrossTheMonthBoundary) {
    CashPeriodPrint window = periodWindow();
    // Activated for month 2, the window spans months 1 to 2.
    window.FormActivate(2);
    EXPECT_EQ(window.odMjeseca, 1);
    EXPECT_EQ(window.doMjeseca, 2);
    // From January: the opening voucher only.
    EXPECT_DOUBLE_EQ(window.prethodni.saldo, 1000);
    EXPECT_EQ(window.prethodni.datum, day(1, 1));
    ASSERT_TRUE(window.AOLButton1Click());

    const ReadDocument document = print(window);
    // In the period print, each month's documents are grouped by direction: the first field is the
    // year and the number is the month. January receipts are 250 + 100, and February's are 30 +
    // 20.
    const std::vector<ReadOrder> orders = {
        {"2024", "NAPLATITE", "1", {"250.00", "100.00"}, "350.00"},
        {"2024", "ISPLATITE", "1", {"40.00"}, "40.00"},
        {"2024", "NAPLATITE", "2", {"30.00", "20.00"}, "50.00"},
        {"2024", "ISPLATITE", "2", {"70.00"}, "70.00"},
    };
    EXPECT_EQ(document.orders, orders);
    // Balances run with receipts before payments within a day. January: 1000 + 250 = 1250, minus
    // 40 = 1210, plus 100 = 1310. On 1 Feb the receipt of 30 precedes the payment of 70, although
    // the voucher lists the payment first, giving 1340 and 1270, then plus 20 = 1290.
    const std::vector<ReadJournal> journals = {
        {"1 / 2024",
         {"1250.00", "1210.00", "1310.00"},
         {"Promet blagajne=350.00/40.00", "Saldo od 01.01.2024.=1000.00", "Ukupni promet=1350.00",
          "Odbija se izdatak=40.00", "Saldo od 31.01.2024.=1310.00"}},
        {"2 / 2024",
         {"1340.00", "1270.00", "1290.00"},
         {"Promet blagajne=50.00/70.00", "Saldo od 31.01.2024.=1310.00", "Ukupni promet=1360.00",
          "Odbija se izdatak=70.00", "Saldo od 02.02.2024.=1290.00"}},
    };
    EXPECT_EQ(document.journals, journals);
}

TEST_F(CashDocument, PeriodFromALaterMonthStartsFromEverythingBefore) {
    CashPeriodPrint window = periodWindow();
    window.FormActivate(3);
    window.odMjeseca = 2;
    ASSERT_TRUE(window.AOLButton1Click());
    // Starting from February, everything posted before it forms the opening balance: 1000 + 250 -
    // 40 + 100 = 1310, dated 31 Jan.
    EXPECT_DOUBLE_EQ(window.prethodni.saldo, 1310);
    EXPECT_EQ(window.prethodni.datum, day(31, 1));
    const ReadDocument document = print(window);
    // February's journal is the only one, though the window was activated for March.
    ASSERT_EQ(document.journals.size(), 1u);
    EXPECT_EQ(document.journals[0].summary.back(), "Saldo od 02.02.2024.=1290.00");

    prompt.messages.clear();
    window.odMjeseca = 3;
    window.doMjeseca = 3;
    // March alone has no cash movements, so the run is refused with two messages, the first about
    // missing cash lines.
    EXPECT_FALSE(window.AOLButton1Click());
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0], kNemaStavkiBlagajne);
}

TEST_F(CashDocument, OpeningTypeFollowsTheVoucherTypes) {
    // The opening vouchers have another type when the types are numbered otherwise.
    fin.execute("update vrstanal set opis='saldo' where id=1");
    fin.execute("insert into vrstanal (id, opis, id2) values (40,'Početno stanje - prenos','PP')");
    fin.execute("update nalog set vnalid=40 where id=1");
    CashPeriodPrint window = periodWindow();
    window.FormActivate(1);
    EXPECT_DOUBLE_EQ(window.prethodni.saldo, 1000);
}

}  // namespace
}  // namespace tarvo::test
