/*
 * Writes one BankStatement as camt.053.001.02 XML with every amount in BAM. It uses the elements
 * and sign conventions that readCamt053 looks for first. A statement without any date falls back
 * on a default-constructed Date, and both creation times are fixed at 18:00:00 of the statement's
 * date.
 */
#include "autopost/bank/camt053_writer.h"

#include <pugixml.hpp>

#include <sstream>

#include "util/amounts.h"

namespace tarvo::bank {
namespace {

void text(pugi::xml_node parent, const char* name, const std::string& value) {
    parent.append_child(name).text().set(value.c_str());
}

void amount(pugi::xml_node parent, double value) {
    pugi::xml_node amt = parent.append_child("Amt");
    amt.append_attribute("Ccy") = "BAM";
    // Amounts are written rounded to two decimals, which the reader's limit on decimals requires.
    amt.text().set(roundedDecimalText(value, 2).c_str());
}

void balance(pugi::xml_node stmt, const char* code, double value, Date date) {
    pugi::xml_node bal = stmt.append_child("Bal");
    text(bal.append_child("Tp").append_child("CdOrPrtry"), "Cd", code);
    // A negative balance is written as its absolute value with DBIT, which the reader turns back
    // into a negative value.
    amount(bal, value < 0 ? -value : value);
    text(bal, "CdtDbtInd", value < 0 ? "DBIT" : "CRDT");
    text(bal.append_child("Dt"), "Dt", formatIsoDate(date));
}

}  // namespace

std::string camt053Xml(const BankStatement& s) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("Document");
    root.append_attribute("xmlns") = "urn:iso:std:iso:20022:tech:xsd:camt.053.001.02";
    pugi::xml_node body = root.append_child("BkToCstmrStmt");
    // effectiveDate gives the closing date, or else the latest transaction's date.
    const Date datum = s.effectiveDate().value_or(Date{});
    pugi::xml_node header = body.append_child("GrpHdr");
    text(header, "MsgId", "MSG-" + s.oznaka);
    text(header, "CreDtTm", formatIsoDate(datum) + "T18:00:00");

    pugi::xml_node stmt = body.append_child("Stmt");
    text(stmt, "Id", s.oznaka);
    text(stmt, "LglSeqNb", s.broj);
    text(stmt, "CreDtTm", formatIsoDate(datum) + "T18:00:00");
    pugi::xml_node acct = stmt.append_child("Acct");
    text(acct.append_child("Id"), "IBAN", s.racun);
    text(acct, "Ccy", "BAM");
    text(acct.append_child("Ownr"), "Nm", s.vlasnik);
    text(acct.append_child("Svcr").append_child("FinInstnId"), "Nm", s.banka);
    if (s.pocetnoStanje) balance(stmt, "OPBD", *s.pocetnoStanje, datum);
    if (s.krajnjeStanje) balance(stmt, "CLBD", *s.krajnjeStanje, datum);

    for (const StatementTransaction& t : s.transakcije) {
        // A non-zero duguje makes the entry money in. Otherwise it is written as DBIT with
        // potrazuje, even when that is zero too.
        const bool in = !isZeroAmount(t.duguje);
        pugi::xml_node entry = stmt.append_child("Ntry");
        amount(entry, in ? t.duguje : t.potrazuje);
        text(entry, "CdtDbtInd", in ? "CRDT" : "DBIT");
        // The status is always BOOK, so the reader keeps every entry.
        text(entry, "Sts", "BOOK");
        text(entry.append_child("BookgDt"), "Dt", formatIsoDate(t.datum));
        text(entry.append_child("ValDt"), "Dt", formatIsoDate(t.datum));
        // Without a counterparty the reference and purpose go on the entry itself. The reader
        // falls back on those when an entry has no transaction details.
        if (t.naziv.empty() && t.racun.empty()) {
            if (!t.referenca.empty()) text(entry, "AcctSvcrRef", t.referenca);
            text(entry, "AddtlNtryInf", t.opis);
            continue;
        }
        pugi::xml_node tx = entry.append_child("NtryDtls").append_child("TxDtls");
        // EndToEndId is the reference the reader tries first.
        if (!t.referenca.empty()) text(tx.append_child("Refs"), "EndToEndId", t.referenca);
        pugi::xml_node parties = tx.append_child("RltdPties");
        // The counterparty element mirrors the reader: Dbtr for money in and Cdtr for money out.
        // Empty names and accounts are still written as empty elements.
        text(parties.append_child(in ? "Dbtr" : "Cdtr"), "Nm", t.naziv);
        text(parties.append_child(in ? "DbtrAcct" : "CdtrAcct").append_child("Id"), "IBAN", t.racun);
        text(tx.append_child("RmtInf"), "Ustrd", t.opis);
    }
    std::ostringstream out;
    // The document is indented with two spaces per level.
    document.save(out, "  ");
    return out.str();
}

}  // namespace tarvo::bank
