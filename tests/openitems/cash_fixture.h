#pragma once
// The journal fixture with the accounts and partners of the cash desk, and posted vouchers with dates,
// partners and document numbers.
#include <string>
#include <vector>

#include "journal_fixture.h"
#include "openitems/cash/cash_movements.h"

namespace tarvo::test {

inline Date day(int d, int m, int y = 2024) {
    return Date{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)), std::chrono::day(static_cast<unsigned>(d))};
}

class CashFixture : public JournalFixture {
public:
    struct Line {
        Date datum;
        std::string kontoid;
        double duguje;
        double potrazuje;
        std::string dokument = "";
        long long partnerid = 0;
    };

protected:
    CashFixture();

    // A voucher written straight into the books.
    void post(long long id, long long vnalid, const std::string& opis, Date datum, const std::vector<Line>& lines);
    // A voucher written straight into the working copy, as another workstation would leave it.
    void prepare(long long id, long long vnalid, const std::string& opis, const std::vector<Line>& lines, int firstRbr = 1);

    cash::CashTables tables() const;
};

}  // namespace tarvo::test
