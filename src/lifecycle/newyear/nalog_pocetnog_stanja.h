#pragma once
#include <optional>
#include <string>
#include <vector>

#include "journal/entry_result.h"

namespace tarvo {

class VoucherEntry;
class UserPrompt;
namespace db {
class Connection;
}

// One open account card of a year: its balance on the side where it is, rounded to the cent.
struct OtvorenaKartica {
    std::string kontoid;
    long long partnerid = 0;
    double duguje = 0;
    double potrazuje = 0;
};
// The cards of a finance database whose balance is not zero at whole cents, by account and partner.
std::vector<OtvorenaKartica> otvoreneKartice(db::Connection& connection, const std::string& finDatabase);

// Where "Napravi nalog početnog stanja" works: the open year's books, the working copy the entry writes
// and the previous year's finance database, when the catalogue has one.
struct PocetnoStanjeMjesto {
    std::string booksFin;
    std::string work;
    std::optional<std::string> previousFin;
    int godina = 0;
};

// "Napravi nalog početnog stanja": an opening voucher in the entry (number "1", "nalog prenosa početnog
// stanja", dated 1 January) with one line per open card of the previous year. Refused with the message
// when the books, or the working copy for these books, already hold a voucher of the opening type, when
// there is no previous year or it has no open card. The voucher stays open for the user to check and post.
EntryResult napraviNalogPocetnogStanja(VoucherEntry& entry, db::Connection& fin, const PocetnoStanjeMjesto& mjesto,
                                       UserPrompt& prompt);

}  // namespace tarvo
