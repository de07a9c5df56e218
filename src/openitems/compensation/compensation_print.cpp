/*
 * Prepares the compensation statement for printing. It loads the report definition and fills its
 * keys from the compensation, from the company parameters of the report's context and from the
 * side the own company takes. saldoUSlovima gives the difference in words.
 */
#include "openitems/compensation/compensation_print.h"

#include <cmath>

#include "reporting/core/my_rep.h"
#include "util/amounts.h"
#include "util/sqltext.h"
#include "util/words.h"

namespace tarvo::compensation {

std::string saldoUSlovima(double saldo) {
    // Example: -1234.567 rounds to -1234.57 and reads as 1234.57; the sign is dropped.
    const double amount = std::abs(roundTo(saldo, 2));
    // A settled compensation still reads as an amount, not as a bare currency.
    return (isZeroAmount(amount) ? std::string("nula") : amountInWords(amount)) + " KM";
}

bool prepareCompensationPrint(TMyRep& rep, Compensations& compensations, const Kompenzacija& k, MojaFirma mojaFirma) {
    if (!rep.Reload(kCompensationReport)) return false;
    // A context without a parameter source gives empty texts.
    const auto param = [&rep](const char* key) { return rep.context().param ? rep.context().param(key) : std::string(); };
    // The detail pairs the rows by their order, so the longer list leads.
    const bool duznikLeads = compensations.documents(Lista::Povjerilac, k.id).size() <
                             compensations.documents(Lista::Duznik, k.id).size();
    // The company name is escaped and quoted because p2 and p5 take it as SQL text.
    const std::string company = "\"" + escapeSqlString(param("imeFirme")) + "\"";
    rep.SetujKljuc("p1", k.id);
    rep.SetujKljucSql("p2", company);
    rep.SetujKljucSql("p3", duznikLeads ? "duznik" : "povjerilac");
    rep.SetujKljucSql("p4", duznikLeads ? "povjerilac" : "duznik");
    rep.SetujKljucSql("p5", company);
    rep.SetujKljuc("p6", param("ulica"));
    rep.SetujKljuc("p7", param("ostatakAdrese"));
    rep.SetujKljuc("p8", param("JIB_JMB"));
    rep.SetujKljuc("p9", param("nazivBanka1"));
    rep.SetujKljuc("p10", param("racunBanka1"));
    rep.SetujKljuc("p11", param("telefonFirme"));
    rep.SetujKljuc("ss", saldoUSlovima(k.saldo));
    rep.SetujKljuc("mf", mojaFirma == MojaFirma::Duznik ? "DUŽNIK" : "POVJERILAC");
    return true;
}

}  // namespace tarvo::compensation
