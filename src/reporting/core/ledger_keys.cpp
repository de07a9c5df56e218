/*
 * Maps each ledger report to its definition numbers and turns the query dialog's criteria into the
 * keys a definition substitutes. kReports is the one table that ledgerReport, ledgerReportByNumber
 * and ledgerNumber search. cardOrderClause checks each item of a free ordering through orderItem
 * before the result can become the card's "ob" fragment. ledgerKeys then emits the keys in a fixed
 * order, flagging the fragments built here as SQL and leaving the display texts as plain values.
 */
#include "reporting/core/ledger_keys.h"

#include <array>
#include <cctype>

#include "data/catalogue/substitution.h"
#include "util/sqltext.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo {

namespace {

// Fields follow LedgerReportInfo: report, number, alternative, accountGroup, partnerGroup,
// synthetic, balanceKeys. An empty alternative means the report has no second definition, so
// ledgerReportByNumber cannot match it by that field.
constexpr std::array kReports{
    LedgerReportInfo{LedgerReport::NaloziZaPeriod, "42", "", false, false, false, false},
    LedgerReportInfo{LedgerReport::Kartica, "43", "1137", true, true, false, false},
    LedgerReportInfo{LedgerReport::Specifikacija, "44", "1138", true, true, true, false},
    LedgerReportInfo{LedgerReport::BrutoBilans, "45", "", true, false, true, false},
    LedgerReportInfo{LedgerReport::SintetickiBrutoBilans, "1141", "", true, false, true, false},
    LedgerReportInfo{LedgerReport::ZakljucniList, "50", "", true, false, true, true},
    LedgerReportInfo{LedgerReport::BilansUspjeha, "51", "", true, false, true, true},
    LedgerReportInfo{LedgerReport::BilansStanja, "52", "", true, false, true, true},
};

std::string lower(std::string_view text) { return utf8Lower(text); }

// Keeps empty parts: "a,,b" gives "a", "", "b", and an empty text gives one empty part.
// cardOrderClause relies on this, because that empty part fails orderItem and so rejects an empty
// free ordering.
std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Accepts only characters that std::isalnum allows, plus '_'. Quotes, spaces, dots and parentheses
// therefore cannot reach the ORDER BY. The cast to unsigned char is what std::isalnum requires for
// bytes above 127.
bool isIdentifier(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// One item of the free ordering: "[s.|d.]column [asc|desc]", checked against the real columns.
std::optional<std::string> orderItem(std::string_view item, const CardColumns& columns) {
  // Words are trimmed and lowercased, so "D.Datum DESC" is compared as "d.datum desc" against the
  // column sets, which columnsOf also lowercases.
  std::vector<std::string> words;
  for (const std::string& word : split(item, ' '))
    if (!trimmed(word).empty()) words.push_back(lower(trimmed(word)));
  // One word gives a column, and two give a column and a direction. More words, or a second word
  // other than asc or desc, reject the item.
  if (words.empty() || words.size() > 2) return std::nullopt;
  if (words.size() == 2 && words[1] != "asc" && words[1] != "desc") return std::nullopt;
  const std::string& field = words[0];
  // Only the first dot splits the word, so "s.a.b" leaves the column "a.b", and isIdentifier then
  // rejects it.
  const std::size_t dot = field.find('.');
  std::string alias, column = field;
  if (dot != std::string::npos) {
    alias = field.substr(0, dot);
    column = field.substr(dot + 1);
  }
  if (!isIdentifier(column)) return std::nullopt;
  const bool inS = columns.s.count(column) > 0, inD = columns.d.count(column) > 0;
  // "s." must name a column of `s`, and "d." must name a column of `d`. Any other non-empty alias
  // is rejected.
  if (alias == "s" ? !inS : alias == "d" ? !inD : !alias.empty()) return std::nullopt;
  // A bare name must say which table it means.
  if (alias.empty()) {
    // A bare column found in both tables or in neither is rejected. For example, "datum desc"
    // fails when both konnal and nalog have `datum`, while "iznos" found only in `s` becomes
    // "s.iznos".
    if (inS == inD) return std::nullopt;
    alias = inS ? "s" : "d";
  }
  return alias + "." + column + (words.size() == 2 ? " " + words[1] : "");
}

}  // namespace

std::span<const LedgerReportInfo> ledgerReports() { return kReports; }

// Every enumerator has an entry in kReports, so the fallback to the first entry is reached only
// for a value outside the enumeration.
const LedgerReportInfo& ledgerReport(LedgerReport report) {
  for (const LedgerReportInfo& info : kReports)
    if (info.report == report) return info;
  return kReports.front();
}

const LedgerReportInfo* ledgerReportByNumber(std::string_view number) {
  for (const LedgerReportInfo& info : kReports)
    if (info.number == number || (!info.alternative.empty() && info.alternative == number)) return &info;
  return nullptr;
}

// Only two ticks switch definitions: Kartica with zbirnaKartica runs "1137" instead of "43", and
// Specifikacija with subtotalKlasa runs "1138" instead of "44".
std::string_view ledgerNumber(const LedgerReportInfo& info, const LedgerCriteria& criteria) {
  if (info.report == LedgerReport::Kartica && criteria.zbirnaKartica) return info.alternative;
  if (info.report == LedgerReport::Specifikacija && criteria.subtotalKlasa) return info.alternative;
  return info.number;
}

std::optional<std::string> cardOrderClause(CardOrdering ordering, std::string_view freeText, const CardColumns& columns) {
  switch (ordering) {
    // The fixed orderings end on s.id, so lines of the same date come in the order TokAzuriranja
    // uses on its own.
    case CardOrdering::DatumDokumenta:
      return "order by s.datum,s.id";
    case CardOrdering::DatumNaloga:
      return "order by d.datum,s.id";
    case CardOrdering::TokAzuriranja:
      return "order by s.id";
    case CardOrdering::Slobodno:
      break;
  }
  std::string clause;
  // A single bad item rejects the whole text. For example, "s.datum, d.id desc" becomes "order by
  // s.datum,d.id desc" when both columns exist.
  for (const std::string& item : split(freeText, ',')) {
    const std::optional<std::string> checked = orderItem(item, columns);
    if (!checked) return std::nullopt;
    clause += (clause.empty() ? "" : ",") + *checked;
  }
  if (clause.empty()) return std::nullopt;
  return "order by " + clause;
}

std::string ledgerSqlDate(Date date) { return replaceAll(formatIsoDate(date), "-", "."); }

std::vector<LedgerKey> ledgerKeys(const LedgerReportInfo& info, const LedgerCriteria& criteria,
                                  const LedgerSettings& settings, const LedgerNames& names,
                                  const std::string& orderClause) {
  std::vector<LedgerKey> keys;
  const bool card = info.report == LedgerReport::Kartica;
  // "ob" is flagged as SQL so the checked clause is substituted as it is; only the card gets it.
  if (card) keys.push_back({"ob", orderClause, true});
  // d1 and d2 feed the queries' date comparisons, while dOd and dDo are the dates as the report
  // prints them.
  keys.push_back({"d1", ledgerSqlDate(criteria.od), false});
  keys.push_back({"d2", ledgerSqlDate(criteria.doDatuma), false});
  keys.push_back({"dOd", formatDateShort(criteria.od), false});
  keys.push_back({"dDo", formatDateShort(criteria.doDatuma), false});
  keys.push_back({"p1", settings.firma, false});
  if (info.balanceKeys) {
    keys.push_back({"aktiva", settings.aktiva, false});
    keys.push_back({"pasiva", settings.pasiva, false});
    keys.push_back({"rashod", settings.rashod, false});
    keys.push_back({"prihod", settings.prihod, false});
  }
  if (info.accountGroup) {
    std::string condition, description;
    // The account filter has three cases: the single chosen account, its synthetic prefix, or the
    // free condition when no account is chosen.
    if (criteria.konto && !criteria.sinteticki) {
      condition = "and kontoid=\"" + escapeSqlString(*criteria.konto) + "\"";
      description = "OBUHVAĆENA KONTA: " + *criteria.konto + " " + names.kontoNaziv;
    } else if (criteria.konto) {
      // In synthetic mode, account "20" matches "20", "200" and "2011" through the trailing '%'.
      condition = "and kontoid like \"" + escapeSqlString(*criteria.konto) + "%\"";
      description = "OBUHVAĆENA KONTA: sva koja počinju sa " + *criteria.konto + " (sintetika)";
    } else if (!trimmed(criteria.uslov).empty()) {
      condition = "and " + buildCodeCondition(criteria.uslov, "kontoid");
      description = "OBUHVAĆENA KONTA: prema uslovu \"" + criteria.uslov + "\"";
    } else {
      description = "OBUHVAĆENA KONTA: sva konta";
    }
    keys.push_back({"p6", condition, true});
    keys.push_back({"p7", description, false});
  }
  // The vouchers-of-a-period report gets no p8 or p9 at all.
  if (info.report != LedgerReport::NaloziZaPeriod) {
    // A chosen partner filters only reports whose partnerGroup is set. For the other reports, p8
    // stays empty and p9 says all partners, even when a partner was picked.
    const bool chosen = info.partnerGroup && criteria.partner;
    keys.push_back({"p8", chosen ? "and partnerid=" + std::to_string(*criteria.partner) : "", true});
    std::string description = "OBUHVAĆENI PARTNERI: svi partneri";
    if (chosen) {
      // The partner's id2 replaces its numeric id only on the card and the specification, and only
      // when the global setting asks for it.
      const bool byId2 = settings.partnerKoristiID2 && (card || info.report == LedgerReport::Specifikacija);
      description = "OBUHVAĆENI PARTNERI: " + (byId2 ? names.partnerId2 : std::to_string(*criteria.partner)) + " " +
                    names.partnerNaziv;
    }
    keys.push_back({"p9", description, false});
  }
  // p4 is always set and is empty without a voucher type. The line query tests exactly that with
  // "#p4#"="".
  keys.push_back({"p4", criteria.vrstaNaloga ? "and vnalid=" + std::to_string(*criteria.vrstaNaloga) : "", true});
  std::string types = "OBUHVAĆENI NALOZI: sve vrste naloga";
  if (criteria.vrstaNaloga) {
    // The voucher type's id2 is shown only on the card.
    const std::string code =
        settings.nalogKoristiID2 && card ? names.vrstaId2 : std::to_string(*criteria.vrstaNaloga);
    types = "OBUHVAĆENI NALOZI: " + code + " " + names.vrstaOpis;
  }
  keys.push_back({"p5", types, false});
  return keys;
}

}  // namespace tarvo
