#pragma once

// The closing of account cards over the whole business year: one voucher that brings the chosen cards to
// a zero balance, filled through the voucher entry and left open for the accountant to check and post.

#include <optional>
#include <string>

#include "openitems/closing/closing_parameters.h"
#include "util/dates.h"

namespace tarvo {
class UserPrompt;
class VoucherEntry;
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::closing {

// RGvrsta
enum class ClosingKind { PrihodiIRashodi = 0, Pdv = 1, Ostala = 2 };
// RGnacin: a counter-entry of the balance, or the card's own totals reversed on their own sides.
enum class ClosingMethod { Protustav = 0, Storno = 1 };

// What the window holds when "GENERIŠI NALOG" is pressed.
struct ClosingRequest {
    std::optional<long long> vnalid;  // the type of the voucher to create
    Date datum;                       // of the voucher and of every line
    ClosingParameters accounts;
    // "Ostala zatvaranja"
    std::string konta;              // account list: "20;21:23"
    std::string partneri;           // partner ids: "12;15"
    std::string threshold = "0,10";  // a card is closed when its balance is below this
    ClosingMethod method = ClosingMethod::Protustav;
};

struct ClosingResult {
    bool voucherOpen = false;  // a voucher was generated and is open in the entry
    long long lines = 0;       // lines generated
    std::string message;       // the last thing said
};

inline constexpr const char* kOdaberiteVrstuNaloga = "Odaberite vrstu naloga!";
inline constexpr const char* kPrvoZavrsiteObradu = "Prvo završite obradu naloga!";
inline constexpr const char* kDatumIzvanGodine = "Datum stavke neprihvatljiv - ne pripada tekućoj poslovnoj godini!";
inline constexpr const char* kNemaKartica = "Nema kartica koje ispunjavaju zadate uslove za zatvaranje!";
inline constexpr const char* kNistaNijeGenerisano = "Ništa nije generisano!";

class CardClosing {
public:
    // `books` is the company year's finance database, read through `fin`.
    CardClosing(db::Connection& fin, std::string books, VoucherEntry& entry, UserPrompt& prompt);

    // "GENERIŠI NALOG": the checks every kind shares (voucher type, no voucher open, the date in the
    // business year), then the chosen kind. Nothing is generated when a check fails.
    ClosingResult BitBtn1Click(ClosingKind kind, const ClosingRequest& request);

    // The revenue and expense cards closed class by class into the transfer and total accounts; the
    // result into profit tax and undistributed profit, or loss.
    ClosingResult zatvaranjePrihodaIRashoda(const ClosingRequest& request);
    // Each pair's VAT receivable offset against its VAT payable, as far as both reach.
    ClosingResult zatvaranjaPDV(const ClosingRequest& request);
    // Every card (account and partner) whose balance is below the threshold.
    ClosingResult ostalaZatvaranja(const ClosingRequest& request);

private:
    ClosingResult say(std::string text, ClosingResult result = {});
    // A voucher was started: `done` when every line went in, else that the run stopped.
    ClosingResult finished(long long added, bool failed, std::string done);

    db::Connection& fin_;
    std::string books_;
    VoucherEntry& entry_;
    UserPrompt& prompt_;
};

}  // namespace tarvo::closing
