/*
 * Runs one ledger report on a TMyRep. readLedgerSettings, cardColumns and ledgerNames gather what
 * the pure key builder needs from the parameter stores and the books. prepareLedgerReport loads
 * the definition, sets the keys and checks that the period has data. ledgerMasterOf and
 * openLedgerMaster choose and start the per-card or per-class master query. writeLedgerPdf chains
 * these in that order, and a LedgerMasterScope ends the master loop however the run leaves.
 */
#include "reporting/core/ledger_run.h"

#include "data/catalogue/dm_firma.h"
#include "data/company_year/tdatamodule1.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "data/params/parameter_keys.h"
#include "util/sqltext.h"
#include "util/utf8.h"

namespace tarvo {

namespace {

constexpr const char* kNoData = "Nema podataka za izvještaj!";

// The lines of the period under the keys' conditions, the voucher type found through the few vouchers of
// that type: a year of a million lines is never joined line by line to its vouchers.
constexpr const char* kLinesOfPeriod =
    "from #db_fin#.konnal s where (s.datum between \"#d1#\" and \"#d2#\") and (\"#p4#\"=\"\" or s.nalogid in "
    "(select d.id from #db_fin#.nalog d where 1=1 #p4#)) #p6# #p8#";
// Used only for the vouchers-of-a-period report, which lists vouchers rather than lines, so its
// check looks at `nalog` instead of the lines.
constexpr const char* kVouchersInPeriod =
    "select exists(select 1 from #db_fin#.nalog d where (d.datum between \"#d1#\" and \"#d2#\") #p4#)";

// One card per account and partner with lines in the period, named after the pairs are found.
std::string cardMasterSql(const std::string& partnerName) {
  return "select m.kontoid as masterid, m.partnerid as masterid2, k.naziv as masternaziv, " + partnerName +
         " as masternaziv2 from (select distinct s.kontoid, s.partnerid " + kLinesOfPeriod +
         ") m left join #db_fin#.konto k on m.kontoid=k.id left join #db_pr#.partner p on m.partnerid=p.id "
         "order by m.kontoid,m.partnerid";
}

std::string classMasterSql() {
  // The class is the account's first character: lines on "2011" and "205" give the single master
  // row "2" named "klasa 2".
  return std::string("select distinct left(s.kontoid,1) as masterid, concat(\"klasa \",left(s.kontoid,1)) as "
                     "masternaziv ") + kLinesOfPeriod + " order by masterid";
}

// Case-insensitive: "Da" and "DA" count as yes, and anything else, including an empty value,
// counts as no.
bool yes(const std::string& value) { return utf8Lower(value) == "da"; }

std::string localParam(TDataModule1& data, const char* key) {
  return data.sgetParam(key, parameterDefault(key, ParamScope::Local));
}

// Names are lowercased to match orderItem, which lowercases the user's words before looking them
// up.
std::set<std::string> columnsOf(TDataModule1& data, const std::string& table) {
  std::set<std::string> names;
  const db::ResultSet rows = data.MyConnection2().query("show columns from " + data.substitute("#db_fin#." + table));
  for (const db::Row& row : rows.rows()) names.insert(utf8Lower(row[0].asString()));
  return names;
}

}  // namespace

LedgerSettings readLedgerSettings(TDataModule1& data, TDM_firma& catalogue, const std::string& firma) {
  LedgerSettings settings;
  settings.firma = firma;
  // The two id2 switches come from the catalogue with their global defaults; the four account
  // expressions come from the company year with local defaults.
  settings.partnerKoristiID2 =
      yes(catalogue.sgetParam("partnerKoristiID2", parameterDefault("partnerKoristiID2", ParamScope::Global)));
  settings.nalogKoristiID2 =
      yes(catalogue.sgetParam("nalogKoristiID2", parameterDefault("nalogKoristiID2", ParamScope::Global)));
  settings.aktiva = localParam(data, "aktivaKontoRLike");
  settings.pasiva = localParam(data, "pasivaKontoRLike");
  settings.rashod = localParam(data, "rashodKontoRLike");
  settings.prihod = localParam(data, "prihodKontoRLike");
  return settings;
}

CardColumns cardColumns(TDataModule1& data) { return {columnsOf(data, "konnal"), columnsOf(data, "nalog")}; }

LedgerNames ledgerNames(TDataModule1& data, const LedgerCriteria& criteria) {
  LedgerNames names;
  if (criteria.vrstaNaloga) {
    const db::ResultSet type = data.MyConnection2().query(data.substitute(
        "select ifnull(id2,''), ifnull(opis,'') from #db_fin#.vrstanal where id=" + std::to_string(*criteria.vrstaNaloga)));
    // The whole struct is assigned here because the partner and account fields are filled only
    // afterwards. Any lookup that finds no row leaves its names empty.
    if (!type.empty()) names = {type.at(0, 0).asString(), type.at(0, 1).asString(), "", "", ""};
  }
  if (criteria.partner) {
    const db::ResultSet partner = data.MyConnection1().query(data.substitute(
        "select ifnull(id2,''), ifnull(naziv,'') from #db_pr#.partner where id=" + std::to_string(*criteria.partner)));
    if (!partner.empty()) {
      names.partnerId2 = partner.at(0, 0).asString();
      names.partnerNaziv = partner.at(0, 1).asString();
    }
  }
  if (criteria.konto) {
    const db::ResultSet account = data.MyConnection2().query(
        data.substitute("select naziv from #db_fin#.konto where id=\"" + escapeSqlString(*criteria.konto) + "\""));
    if (!account.empty()) names.kontoNaziv = account.at(0, 0).asString();
  }
  return names;
}

bool prepareLedgerReport(TMyRep& rep, TDataModule1& data, const LedgerSettings& settings,
                         const LedgerReportInfo& info, const LedgerCriteria& criteria) {
  // The ordering is checked before the definition is loaded, so a bad free ordering shows its
  // message without touching the engine.
  try {
    std::string order;
    if (info.report == LedgerReport::Kartica) {
      const std::optional<std::string> clause =
          cardOrderClause(criteria.ordering, criteria.slobodniPoredak, cardColumns(data));
      if (!clause) {
        rep.prompt().message("Poredak \"" + criteria.slobodniPoredak +
                             "\" nije ispravan: navedite kolone odvojene zarezom, npr. s.datum,s.id ili d.datum desc.");
        return false;
      }
      order = *clause;
    }
    const LedgerNames names = ledgerNames(data, criteria);
    // Reload clears every key, so the keys must be set after it.
    if (!rep.Reload(std::string(ledgerNumber(info, criteria)))) return false;
    for (const LedgerKey& key : ledgerKeys(info, criteria, settings, names, order)) {
      if (key.sql) rep.SetujKljucSql(key.key, key.value);
      else rep.SetujKljuc(key.key, key.value);
    }
    // The existence check goes through UbaciParametre, so it filters with exactly the same d1, d2,
    // p4, p6 and p8 fragments that the definition will use.
    const std::string check = info.report == LedgerReport::NaloziZaPeriod
                                  ? std::string(kVouchersInPeriod)
                                  : "select exists(select 1 " + std::string(kLinesOfPeriod) + ")";
    if (data.MyConnection2().scalar(rep.UbaciParametre(check)).asInt() == 0) {
      rep.prompt().message(kNoData);
      return false;
    }
  } catch (const db::DbError& error) {
    rep.prompt().message(error.what());
    return false;
  }
  return true;
}

// Cards loop per account and partner for text output always, and for PDF only when neither a
// summary card nor a single account is asked for; the printer runs none. The specification loops
// per class only in PDF with subtotalKlasa.
LedgerMaster ledgerMasterOf(const LedgerReportInfo& info, const LedgerCriteria& criteria, LedgerOutput output) {
  if (info.report == LedgerReport::Kartica) {
    if (output == LedgerOutput::Text) return LedgerMaster::Cards;
    if (output == LedgerOutput::Pdf && !criteria.zbirnaKartica && !criteria.konto) return LedgerMaster::Cards;
  }
  if (info.report == LedgerReport::Specifikacija && output == LedgerOutput::Pdf && criteria.subtotalKlasa)
    return LedgerMaster::Classes;
  return LedgerMaster::None;
}

bool openLedgerMaster(TMyRep& rep, LedgerMaster master, const LedgerCriteria& criteria,
                      const LedgerSettings& settings, LedgerOutput output) {
  if (master == LedgerMaster::None) return true;
  std::string sql;
  if (master == LedgerMaster::Cards) {
    const bool text = output == LedgerOutput::Text;
    // Only PDF defines "#pridn#", prefixing the partner's id2 when the setting is on; text output
    // names the partner by p.naziv directly.
    if (!text)
      rep.SetujKljucSql("pridn", settings.partnerKoristiID2 ? "concat(ifnull(p.id2,\"\"),\" \",p.naziv)" : "p.naziv");
    sql = rep.UbaciParametre(cardMasterSql(text ? "p.naziv" : "#pridn#"));
    rep.startMaster(text || criteria.novaStranica);
    // These redefine p6 to p9 in terms of the master query's columns masterid, masternaziv,
    // masterid2 and masternaziv2.
    rep.defMasterKey("p6", "and kontoid=\"#masterid#\"");
    rep.defMasterKey("p7", "KONTO: #masterid# #masternaziv#");
    rep.defMasterKey("p8", "and partnerid=#masterid2#");
    rep.defMasterKey("p9", settings.partnerKoristiID2 && !text ? "PARTNER: #masternaziv2#"
                                                               : "PARTNER: #masterid2# #masternaziv2#");
  } else {
    sql = rep.UbaciParametre(classMasterSql());
    rep.startMaster(false);
    // The user's own account condition stays inside each class.
    rep.defMasterKey("p6", rep.kljuc("p6") + " and left(kontoid,1)=\"#masterid#\"");
    rep.defMasterKey("p7", "KONTO: #masterid# #masternaziv#");
  }
  return rep.otvoriMaster(sql);
}

bool writeLedgerPdf(TMyRep& rep, TDataModule1& data, const LedgerSettings& settings, const LedgerReportInfo& info,
                    const LedgerCriteria& criteria, const std::filesystem::path& file) {
  if (!prepareLedgerReport(rep, data, settings, info, criteria)) return false;
  // The scope is made only after prepare succeeds, so endMaster runs whether openLedgerMaster
  // fails, succeeds or has no master to open.
  LedgerMasterScope scope(rep);
  const LedgerMaster master = ledgerMasterOf(info, criteria, LedgerOutput::Pdf);
  if (!openLedgerMaster(rep, master, criteria, settings, LedgerOutput::Pdf)) return false;
  return rep.writePdf(file, false, 0);
}

}  // namespace tarvo
