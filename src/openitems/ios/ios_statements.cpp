/*
 * Prepares the open-items statement and the open-items specification on the report engine. Each
 * loads its definition, sets the text and SQL keys both share, adds its own keys, and starts a
 * master run over the distinct partners that have open lines on the account prefix within the
 * period. UbaciParametre fills the master query's #…# placeholders from those keys before the
 * query is opened, and the master keys p8 and p9 refer to its masterid and masternaziv columns. On
 * success the master run is left open for the caller.
 */
#include "openitems/ios/ios_statements.h"

#include <cctype>
#include <sstream>

#include "openitems/ios/open_items.h"
#include "reporting/core/my_rep.h"
#include "util/sqltext.h"

namespace tarvo::ios {

namespace {

// Rewrites the ISO text as year.month.day joined with dots, taking characters 0–3, 5–6 and 8–9; d1
// and d2 fill the master query's date range.
std::string dotted(Date date) {
    const std::string iso = formatIsoDate(date);
    return iso.substr(0, 4) + "." + iso.substr(5, 2) + "." + iso.substr(8, 2);
}

// Keys both reports share: the period, the account and the master query's pieces.
void setCommonKeys(TMyRep& rep, const StatementRequest& request) {
    rep.SetujKljuc("d1", dotted(request.od));
    rep.SetujKljuc("d2", dotted(request.doDatuma));
    rep.SetujKljuc("dOd", formatDateShort(request.od));
    rep.SetujKljuc("dDo", formatDateShort(request.doDatuma));
    rep.SetujKljuc("p1", rep.context().param ? rep.context().param("imeFirme") : "");
    // Without an account the statement covers nothing rather than every account of the books.
    rep.SetujKljucSql("p6", request.konto.empty() ? "and false" : "and " + kontoCondition(request.konto));
    // p8 and p4 start empty so their placeholders in the master query vanish; p8 is then given a
    // per-partner condition as a master key.
    rep.SetujKljucSql("p8", "");
    rep.SetujKljucSql("p4", "");
    rep.SetujKljuc("p5", "OBUHVAĆENI NALOZI: sve vrste naloga");
}

std::string masterQuery(const std::string& partnerCondition) {
    return "select distinct s.partnerid as masterid, #pridn# as masternaziv from #db_fin#.konnal s left join "
           "#db_pr#.partner p on s.partnerid=p.id where ifnull(s.v1,\"\")=\"\" and (s.datum between \"#d1#\" and "
           "\"#d2#\") #p4# #p6# #p8#" +
           partnerCondition + " order by s.partnerid";
}

bool runMaster(TMyRep& rep, const std::string& sql, bool newPage,
               const std::vector<std::pair<std::string, std::string>>& masterKeys) {
    rep.startMaster(newPage);
    for (const auto& [key, text] : masterKeys) rep.defMasterKey(key, text);
    // A failed open ends the master run here, so a false return never leaves a master run started.
    if (!rep.otvoriMaster(rep.UbaciParametre(sql))) {
        rep.endMaster();
        return false;
    }
    return true;
}

// Empty when the report context has no parameter source.
std::string param(TMyRep& rep, const char* key) { return rep.context().param ? rep.context().param(key) : ""; }

}  // namespace

std::string mjestoIz(const std::string& ostatakAdrese) {
    std::vector<std::string> parts;
    std::string part;
    // The appended blank flushes the last part, so parts never holds an empty string and
    // parts[i][0] is valid.
    for (char c : ostatakAdrese + " ") {
        if (c == ' ' || c == ',' || c == '\t') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    std::string place;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Only the first part is tested: "Ilidža, 71210 Sarajevo" gives "Ilidža 71210 Sarajevo".
        if (i == 0 && std::isdigit(static_cast<unsigned char>(parts[i][0]))) continue;
        if (!place.empty()) place += " ";
        place += parts[i];
    }
    return place;
}

bool prepareStatement(TMyRep& rep, const StatementRequest& request, Date today) {
    if (!rep.Reload(kStatementReport)) return false;
    setCommonKeys(rep, request);
    const std::string ostatak = param(rep, "ostatakAdrese");
    const std::string mjesto = mjestoIz(ostatak);
    rep.SetujKljuc("p1m", ostatak);
    rep.SetujKljuc("mjestoF", mjesto);
    rep.SetujKljuc("mid", mjesto + ", " + formatDateShort(today));
    rep.SetujKljuc("p1a", param(rep, "ulica"));
    rep.SetujKljuc("p1z", param(rep, "nazivBanka1") + ":" + param(rep, "racunBanka1"));
    rep.SetujKljuc("p7", request.konto);
    rep.SetujKljuc("p9", "OBUHVAĆENI PARTNERI: svi partneri");
    rep.SetujKljucSql("pridn", "p.naziv");
    std::string partnerCondition;
    // All partners adds no condition, one partner restricts the master to that partner, and
    // neither gives an empty run.
    if (!request.allPartners)
        partnerCondition = request.partner ? " and s.partnerid=" + std::to_string(*request.partner) : " and false";
    return runMaster(rep, masterQuery(partnerCondition), true,
                     {{"p8", "and partnerid=#masterid#"}, {"p9", "#masternaziv#"}});
}

bool prepareSpecification(TMyRep& rep, const StatementRequest& request, bool partnerKoristiID2) {
    if (!rep.Reload(kSpecificationReport)) return false;
    setCommonKeys(rep, request);
    rep.SetujKljuc("p7", "OBUHVAĆENA KONTA: sva koja počinju sa " + request.konto + " (sintetika)");
    rep.SetujKljuc("p9", "OBUHVAĆENI PARTNERI: svi partneri");
    rep.SetujKljucSql("pridn", partnerKoristiID2 ? "concat(ifnull(p.id2,\"\"),\" \",p.naziv)" : "p.naziv");
    // The request's partner choice is not used here; only newPagePerPartner decides the page break
    // per partner. With id2 on and a NULL id2, concat gives the name a leading blank.
    return runMaster(rep, masterQuery(""), request.newPagePerPartner,
                     {{"p8", "and partnerid=#masterid#"},
                      {"p9", partnerKoristiID2 ? "PARTNER: #masternaziv#" : "PARTNER: #masterid# #masternaziv#"}});
}

}  // namespace tarvo::ios
