#pragma once

// Open items of partner accounts: posting lines marked open ("" in `v1`) or closed ("Z"), read for one
// account prefix and one partner, and the assistant that closes the documents whose lines balance.
// Marking only changes `v1` (and, on request, `dokument`); it never posts anything.

#include <optional>
#include <string>
#include <vector>

#include "journal/voucher_entry.h"

namespace tarvo {
namespace db {
class Connection;
}
}  // namespace tarvo

namespace tarvo::ios {

// RGfilterPartnera
enum class PartnerFilter { SviPartneri = 0, SamoUKnjizenju = 1 };

struct IosPartner {
    long long id = 0;
    std::string id2, naziv, mjesto;
};

struct IosLine {
    long long id = 0;
    std::string vrstaNaloga, oznaka;
    long long rbr = 0;
    std::string opis, dokument;
    std::string datum;  // dd.mm.yyyy
    double duguje = 0, potrazuje = 0;
    bool closed = false;
};

struct IosTotals {
    double dug = 0, pot = 0, odug = 0, opot = 0, zdug = 0, zpot = 0;
    double saldo() const { return dug - pot; }
    double osaldo() const { return odug - opot; }
    double zsaldo() const { return zdug - zpot; }
};

inline constexpr const char* kDefaultKonto = "2100";
inline constexpr const char* kToleranceParameter = "IOS_tolerancija";
inline constexpr const char* kDefaultTolerance = "0,10";
inline constexpr const char* kToleranceRemembered = "Parametar za toleranciju zapamćen za ubuduće!";
inline constexpr const char* kAssistantHint =
    "Ovom opcijom birate automatsko zatvaranje stavki po osnovu broju računa za koji je saldo jednak nuli.";
inline constexpr const char* kAssistantQuestion =
    "Želite li pokrenuti automatsko zatvaranje stavki za sve partnere odjednom?";
inline constexpr const char* kStatusClosed = "ZATVORENA";
// The width of `konnal.dokument`.
inline constexpr std::size_t kDokumentLength = 15;

// The tolerance as stored ("0,10" or "0.1"); nothing when the text is no number.
std::optional<double> readTolerance(const std::string& text);
// The tolerance as it is stored: two decimals with a comma ("0,10").
std::string toleranceText(double tolerance);

// `kontoid like "<prefix>%"` with the prefix escaped; empty for an empty prefix.
std::string kontoCondition(const std::string& prefix);

class OpenItems {
public:
    OpenItems(db::Connection& fin, BooksNames names);

    std::vector<IosPartner> partners(PartnerFilter filter, const std::string& konto);
    // The partner's lines on accounts beginning with `konto`; none without a partner or a prefix.
    std::vector<IosLine> lines(std::optional<long long> partner, const std::string& konto);
    IosTotals totals(std::optional<long long> partner, const std::string& konto);

    // zatvoriStavku / otvoriStavku of one line.
    void setClosed(long long lineId, bool closed);
    // "zatvori sve stavke" / "otvori sve stavke": every line the window shows for the partner.
    void setAllClosed(std::optional<long long> partner, const std::string& konto, bool closed);
    // setDok: the line's document number; refused (false) when longer than the column.
    bool setDokument(long long lineId, const std::string& dokument);

    // The assistant: for one partner, or for every partner when `partner` is empty, the lines of each
    // document (an absent number counts as empty) whose balance lies within the tolerance are closed.
    // Returns the number of documents closed. All groups are closed in one transaction.
    int closeBalancedDocuments(std::optional<long long> partner, const std::string& konto, double tolerance);

private:
    std::string lineFilter(std::optional<long long> partner, const std::string& konto) const;

    db::Connection& fin_;
    BooksNames names_;
};

}  // namespace tarvo::ios
