#pragma once
// The movements of the cash desk: the lines of cash vouchers on any account but the cash account, seen from
// the cash desk's side (debit and credit exchanged).
#include <string>
#include <string_view>
#include <vector>

#include "util/dates.h"

namespace tarvo {
namespace db {
class Dataset;
}

namespace cash {

inline constexpr std::string_view kNaplatite = "NAPLATITE";
inline constexpr std::string_view kIsplatite = "ISPLATITE";

// Where the books and the working copy of the open company year are.
struct CashTables {
    std::string fin;           // the finance database (books)
    std::string work;          // the working copy
    std::string kontoTable;    // "database.table"
    std::string partnerTable;  // "database.table"
};

// One selected row; the column names are those of the query.
struct CashMovement {
    Date datum;
    std::string nazivkonta;
    double potrazuje = 0;  // the line's debit
    double duguje = 0;     // the line's credit
    std::string opis;
    std::string dokument;
    std::string vrsta;  // "ISPLATITE" or "NAPLATITE"
    std::string oznaka;  // the voucher's description: its cash-journal number
    std::string nazivpartnera;

    bool isPayment() const { return vrsta == kIsplatite; }
    // A receipt is the line's credit, a payment the line's debit.
    double amount() const { return isPayment() ? potrazuje : duguje; }
};

// The cash-document number: the text before "#DB:" (empty when it starts with it); a `dokument` without
// "#DB:" is the number alone, as the line entry writes it.
std::string izdvojiTemeljnicu(std::string_view dokument);
// The cash-journal number: the text after "#DB:" (at most 50 characters), else the voucher's description.
std::string izdvojiBrNalBlag(std::string_view dokument, std::string_view oznaka);

// The account name, and with `saNazivomPartnera` a blank and the partner's name when there is a partner.
std::string movementText(const CashMovement& movement, bool saNazivomPartnera);

// The movements of one voucher in the working copy, by date and cash-document number.
std::string voucherMovementsSql(const CashTables& tables, long long nalogid, std::string_view cashAccount);
// The posted movements of the cash vouchers (type `vnalid`) from `from` to `to`; receipts before payments
// on each day.
std::string periodMovementsSql(const CashTables& tables, long long vnalid, std::string_view cashAccount, Date from,
                               Date to);

// The visible rows of a data set opened on one of the queries above, in its order.
std::vector<CashMovement> movementsOf(const db::Dataset& rows);

}  // namespace cash
}  // namespace tarvo
