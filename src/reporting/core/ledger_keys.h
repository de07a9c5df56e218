#pragma once

// The ledger reports of the menu "Pregled": which definition each runs, and the keys the query dialog's
// criteria become. Pure: the names the keys print are looked up by the caller.

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/dates.h"

namespace tarvo {

enum class LedgerReport {
  NaloziZaPeriod,
  Kartica,
  Specifikacija,
  BrutoBilans,
  SintetickiBrutoBilans,
  ZakljucniList,
  BilansUspjeha,
  BilansStanja,
};

struct LedgerReportInfo {
  LedgerReport report;
  std::string_view number;
  // The definition run when the report's check box ("zbirna kartica", "subtotal za klasu?") is ticked.
  std::string_view alternative;
  bool accountGroup = true;
  bool partnerGroup = true;
  bool synthetic = true;  // the account option preset
  bool balanceKeys = false;  // "aktiva", "pasiva", "rashod", "prihod"
};

std::span<const LedgerReportInfo> ledgerReports();
const LedgerReportInfo& ledgerReport(LedgerReport report);
// The report whose number or alternative number this is; nothing for other reports.
const LedgerReportInfo* ledgerReportByNumber(std::string_view number);

// "Poredati knjiženja po:", numbered as stored in "finKartica_vPoretka".
enum class CardOrdering { DatumDokumenta = 1, DatumNaloga = 2, TokAzuriranja = 3, Slobodno = 4 };

// The query dialog's answers.
struct LedgerCriteria {
  Date od{};
  Date doDatuma{};
  std::optional<long long> vrstaNaloga;  // voucher type id
  std::optional<long long> partner;      // partner id
  std::optional<std::string> konto;      // an account chosen in the list
  bool sinteticki = false;               // the chosen account and every account beginning with it
  std::string uslov;                     // account condition, used when no account is chosen
  CardOrdering ordering = CardOrdering::DatumDokumenta;
  std::string slobodniPoredak;           // the free ordering text of "odaberi nešto drugo"
  bool zbirnaKartica = false;
  bool novaStranica = false;             // "nova kartica -> nova stranica"
  bool subtotalKlasa = false;
};

// What the program knows beside the criteria.
struct LedgerSettings {
  std::string firma;  // the selected company's name
  bool partnerKoristiID2 = false;
  bool nalogKoristiID2 = false;
  std::string aktiva = "^0|^1|^2|^88", pasiva = "^3|^4|^89", rashod = "^5", prihod = "^6";
};

// The chosen voucher type, partner and account as the lists show them.
struct LedgerNames {
  std::string vrstaId2, vrstaOpis;
  std::string partnerId2, partnerNaziv;
  std::string kontoNaziv;
};

struct LedgerKey {
  std::string key, value;
  bool sql = false;  // a fragment the program built: substituted as it is
};

// The definition number the criteria run.
std::string_view ledgerNumber(const LedgerReportInfo& info, const LedgerCriteria& criteria);

// The column names of the card's tables: `s` the posting line, `d` its voucher.
struct CardColumns {
  std::set<std::string> s, d;
};

// "order by ..." of the card. The free text must be a comma list of [s.|d.]column [asc|desc] naming real
// columns; nothing when it is not.
std::optional<std::string> cardOrderClause(CardOrdering ordering, std::string_view freeText, const CardColumns& columns);

// The keys in the order they are set: (card: "ob"), "d1", "d2", "dOd", "dDo", "p1", (balances: "aktiva",
// "pasiva", "rashod", "prihod"), (account group: "p6", "p7"), (but vouchers of a period: "p8", "p9"),
// "p4", "p5". `orderClause` is the card's "ob".
std::vector<LedgerKey> ledgerKeys(const LedgerReportInfo& info, const LedgerCriteria& criteria,
                                  const LedgerSettings& settings, const LedgerNames& names,
                                  const std::string& orderClause);

// "yyyy.mm.dd", the form the definitions compare dates in.
std::string ledgerSqlDate(Date date);

}  // namespace tarvo
