/*
 * Turns camt.053 XML into BankStatement values using pugixml. readCamt053 parses the whole buffer,
 * checks the root, namespace and body, then hands each Stmt to Reader::statement. That method
 * fills the header and balances, and calls addEntry for each Ntry, which in turn builds
 * transactions through transaction(). Lookups ignore namespace prefixes and treat missing elements
 * as empty text, except where require or fail throws StatementFormatError with a line number.
 * Reader holds only a view of the original text for those line numbers, so the content must
 * outlive it.
 */
#include "autopost/bank/camt053_reader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string>

#include "util/amount_check.h"
#include "util/amounts.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::bank {
namespace {

// Matching by the part after the colon lets both prefixed ("ns:Stmt") and unprefixed documents be
// read the same way.
std::string_view localName(const pugi::xml_node& node) {
    std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Only the first matching element child is returned; a null node means none, and pugixml yields
// null for a null parent.
pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name) return c;
    return {};
}

std::vector<pugi::xml_node> children(const pugi::xml_node& node, std::string_view name) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c) == name) found.push_back(c);
    return found;
}

// The element at the end of a path of names; an empty node when any step is missing.
pugi::xml_node path(pugi::xml_node node, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        if (!node) return {};
        node = child(node, name);
    }
    return node;
}

// A missing node and an element holding only whitespace both give an empty string.
std::string text(const pugi::xml_node& node) { return node ? trimmed(node.text().get()) : std::string(); }

// The paths are alternatives tried in order; the first non-empty text wins, and if all are empty
// the result is empty.
std::string firstText(const pugi::xml_node& node, std::initializer_list<std::initializer_list<std::string_view>> paths) {
    for (auto steps : paths)
        if (std::string value = text(path(node, steps)); !value.empty()) return value;
    return {};
}

// Maps pugixml's parse status to a Bosnian phrase for the error message; statuses not listed get
// the generic "incomplete or damaged" text.
const char* parseProblem(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_end_element_mismatch: return "zatvarajući element ne odgovara otvorenom";
        case pugi::status_bad_end_element: return "nepotpun zatvarajući element";
        case pugi::status_unrecognized_tag: return "neispravna oznaka elementa";
        case pugi::status_bad_attribute: return "neispravan atribut";
        case pugi::status_bad_start_element: return "nepotpun element";
        case pugi::status_no_document_element: return "datoteka nema nijedan element";
        case pugi::status_bad_cdata:
        case pugi::status_bad_comment:
        case pugi::status_bad_pcdata:
        case pugi::status_bad_pi:
        case pugi::status_bad_doctype: return "neispravan sadržaj";
        default: return "datoteka je nepotpuna ili oštećena";
    }
}

class Reader {
public:
    explicit Reader(std::string_view content) : content_(content) {}

    // Counts newlines before the offset to give a 1-based line. A negative offset (no position
    // known) gives 0, and an offset past the end is clamped.
    int lineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const std::size_t end = std::min(static_cast<std::size_t>(offset), content_.size());
        return 1 + static_cast<int>(std::count(content_.begin(), content_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }

    [[noreturn]] void fail(const pugi::xml_node& near, const std::string& problem) const {
        throw StatementFormatError("Izvod nije ispravan (red " + std::to_string(lineOf(near.offset_debug())) +
                                   "): " + problem + ".");
    }

    pugi::xml_node require(const pugi::xml_node& node, std::string_view name) const {
        pugi::xml_node found = child(node, name);
        if (!found) fail(node, "element " + std::string(localName(node)) + " nema elementa " + std::string(name));
        return found;
    }

    // Only digits and at most one dot are accepted, so "-5", "1,50" and "1e3" are refused and the
    // sign must come from CdtDbtInd. "12." and ".5" pass, but "." alone fails for lack of digits.
    double amount(const pugi::xml_node& node) const {
        const std::string value = text(node);
        bool digits = false, dot = false, valid = !value.empty();
        for (char c : value) {
            if (c >= '0' && c <= '9') digits = true;
            else if (c == '.' && !dot) dot = true;
            else valid = false;
        }
        if (!valid || !digits) fail(node, "neispravan iznos \"" + value + "\" u elementu " + std::string(localName(node)));
        // An amount is taken as written or refused: a third decimal would be rounded away unseen.
        const double amount = std::stod(value);
        // "10.005" is refused here rather than silently becoming 10.01 or 10.00.
        if (hasMoreDecimals(amount, 2))
            fail(node, "iznos \"" + value + "\" u elementu " + std::string(localName(node)) + " ima više od dvije decimale");
        return roundTo(amount, 2);
    }

    // CRDT is money in, DBIT money out.
    bool credit(const pugi::xml_node& owner) const {
        const pugi::xml_node indicator = require(owner, "CdtDbtInd");
        const std::string value = text(indicator);
        if (value == "CRDT") return true;
        if (value == "DBIT") return false;
        // fail never returns, so no value is needed after it.
        fail(indicator, "neispravna oznaka smjera \"" + value + "\" (očekuje se CRDT ili DBIT)");
    }

    Date date(const pugi::xml_node& holder) const {
        // Dt is preferred over DtTm; parseIsoDate accepts the time part, so a DtTm value keeps
        // only its date.
        const pugi::xml_node value = child(holder, "Dt") ? child(holder, "Dt") : child(holder, "DtTm");
        if (!value) fail(holder, "element " + std::string(localName(holder)) + " nema datuma");
        const std::optional<Date> date = parseIsoDate(text(value));
        if (!date) fail(value, "neispravan datum \"" + text(value) + "\"");
        return *date;
    }

    BankStatement statement(const pugi::xml_node& stmt) const {
        BankStatement s;
        s.oznaka = text(require(stmt, "Id"));
        // The statement number falls back from LglSeqNb to ElctrncSeqNb to the Id.
        std::string number = firstText(stmt, {{"LglSeqNb"}, {"ElctrncSeqNb"}});
        if (number.empty()) number = s.oznaka;
        // The number becomes the lines' document: one word of at most 15 characters.
        std::string word;
        for (char c : number)
            if (c != ' ' && c != '#' && c != ',') word += c;
        // The last 15 characters are kept, counted in UTF-8 characters: "2024/000123456789" (17)
        // becomes "24/000123456789".
        s.broj = utf8Length(word) > 15 ? utf8Substr(word, utf8Length(word) - 15) : word;

        const pugi::xml_node acct = require(stmt, "Acct");
        s.racun = firstText(acct, {{"Id", "IBAN"}, {"Id", "Othr", "Id"}});
        // The statement's account is mandatory, while the owner and the bank may stay empty.
        if (s.racun.empty()) fail(acct, "račun izvoda nije naveden (Acct/Id)");
        s.vlasnik = firstText(acct, {{"Ownr", "Nm"}, {"Ownr", "Pty", "Nm"}});
        s.banka = firstText(acct, {{"Svcr", "FinInstnId", "Nm"}, {"Svcr", "FinInstnId", "BICFI"},
                                   {"Svcr", "FinInstnId", "BIC"}});

        std::optional<Date> closingDate;
        for (const pugi::xml_node& bal : children(stmt, "Bal")) {
            const std::string code = firstText(bal, {{"Tp", "CdOrPrtry", "Cd"}, {"Tp", "CdOrPrtry", "Prtry"}});
            // The balance's sign comes from its own CdtDbtInd: a DBIT 50.00 becomes -50.00.
            const double value = amount(require(bal, "Amt")) * (credit(bal) ? 1 : -1);
            // OPBD or PRCD both count as the opening balance; when several balances match, the
            // last one in the file wins.
            if (code == "OPBD" || code == "PRCD") s.pocetnoStanje = value;
            if (code == "CLBD") {
                s.krajnjeStanje = value;
                closingDate = date(require(bal, "Dt"));
            }
        }
        // The closing balance's date comes first, then the period's end. An unparsable ToDtTm
        // leaves the date empty without failing, and the transactions' dates then decide.
        if (closingDate) s.datum = closingDate;
        else if (pugi::xml_node to = path(stmt, {"FrToDt", "ToDtTm"}))
            s.datum = parseIsoDate(text(to));

        for (const pugi::xml_node& entry : children(stmt, "Ntry")) addEntry(entry, s);
        // Checked after the entries are read, because effectiveDate falls back on the
        // transactions.
        if (!s.effectiveDate()) fail(stmt, "izvod nema datuma ni stavki");
        checkBalances(s);
        return s;
    }

    void addEntry(const pugi::xml_node& entry, BankStatement& s) const {
        const std::string status = firstText(entry, {{"Sts", "Cd"}, {"Sts"}});
        // A missing status counts as booked.
        if (!status.empty() && status != "BOOK") return;  // pending or informative entries are not on the account yet
        const double total = amount(require(entry, "Amt"));
        const bool in = credit(entry);
        // The booking date is preferred, and the value date is used when it is absent.
        const pugi::xml_node booked = child(entry, "BookgDt") ? child(entry, "BookgDt") : child(entry, "ValDt");
        if (!booked) fail(entry, "stavka nema datuma knjiženja (BookgDt)");
        const Date datum = date(booked);
        const std::string entryText = text(child(entry, "AddtlNtryInf"));
        const std::string entryRef = text(child(entry, "AcctSvcrRef"));

        std::vector<pugi::xml_node> details;
        // Transactions are gathered from every NtryDtls group of the entry, in file order.
        for (const pugi::xml_node& group : children(entry, "NtryDtls"))
            for (const pugi::xml_node& tx : children(group, "TxDtls")) details.push_back(tx);

        // A batch is split only when every transaction states its amount and they add up to the entry.
        std::vector<double> amounts;
        long long cents = 0;
        for (const pugi::xml_node& tx : details) {
            pugi::xml_node amt = path(tx, {"AmtDtls", "TxAmt", "Amt"});
            if (!amt) amt = child(tx, "Amt");
            // The first transaction without an amount stops collecting, so the count check below
            // then rules out splitting.
            if (!amt) break;
            amounts.push_back(amount(amt));
            cents += toCents(amounts.back());
        }
        // With an entry of 300.00 and transactions of 100.00 and 200.00 there are two
        // transactions. With 100.00 and 150.00 there is one of 300.00, carrying the first
        // transaction's counterparty.
        const bool split = details.size() > 1 && amounts.size() == details.size() && cents == toCents(total);
        if (!split) {
            StatementTransaction t = transaction(details.empty() ? pugi::xml_node() : details.front(), in, datum);
            if (in) t.duguje = total;
            else t.potrazuje = total;
            // Text and reference at entry level fill only what the transaction left empty.
            if (t.opis.empty()) t.opis = entryText;
            if (t.referenca.empty()) t.referenca = entryRef;
            s.transakcije.push_back(std::move(t));
            return;
        }
        for (std::size_t i = 0; i < details.size(); ++i) {
            StatementTransaction t = transaction(details[i], in, datum);
            if (in) t.duguje = amounts[i];
            else t.potrazuje = amounts[i];
            if (t.opis.empty()) t.opis = entryText;
            if (t.referenca.empty()) t.referenca = entryRef;
            s.transakcije.push_back(std::move(t));
        }
    }

    // Without a transaction node only the date is set; the caller supplies the amount and the
    // entry-level text.
    static StatementTransaction transaction(const pugi::xml_node& tx, bool in, Date datum) {
        StatementTransaction t;
        t.datum = datum;
        if (!tx) return t;
        // For money in the counterparty is the debtor, and for money out the creditor.
        const std::string_view party = in ? "Dbtr" : "Cdtr";
        const std::string_view account = in ? "DbtrAcct" : "CdtrAcct";
        const pugi::xml_node parties = child(tx, "RltdPties");
        t.naziv = firstText(parties, {{party, "Nm"}, {party, "Pty", "Nm"}});
        t.racun = firstText(parties, {{account, "Id", "IBAN"}, {account, "Id", "Othr", "Id"}});
        std::string purpose;
        // Unstructured remittance lines are joined with single blanks; AddtlTxInf is used only
        // when there are none.
        for (const pugi::xml_node& line : children(child(tx, "RmtInf"), "Ustrd"))
            purpose += (purpose.empty() ? "" : " ") + text(line);
        t.opis = purpose.empty() ? text(child(tx, "AddtlTxInf")) : purpose;
        t.referenca = firstText(tx, {{"Refs", "EndToEndId"}, {"Refs", "TxId"}, {"Refs", "AcctSvcrRef"}});
        // The placeholder "NOTPROVIDED" is cleared so the entry's AcctSvcrRef can take its place.
        if (t.referenca == "NOTPROVIDED") t.referenca.clear();
        return t;
    }

private:
    std::string_view content_;
};

}  // namespace

bool looksLikeXml(std::string_view content) {
    std::size_t start = 0;
    // That three-byte prefix is skipped when present, followed by any blanks, tabs and line
    // breaks.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    while (start < content.size() && (content[start] == ' ' || content[start] == '\r' || content[start] == '\n' ||
                                      content[start] == '\t'))
        ++start;
    return start < content.size() && content[start] == '<';
}

std::vector<BankStatement> readCamt053(std::string_view content) {
    const Reader reader(content);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(content.data(), content.size());
    if (!parsed)
        throw StatementFormatError("Datoteka nije ispravan XML (red " + std::to_string(reader.lineOf(parsed.offset)) +
                                   "): " + parseProblem(parsed.status) + ".");
    const pugi::xml_node root = document.document_element();
    const std::string_view rootName = root.name();
    const std::size_t colon = rootName.find(':');
    const std::string nsAttribute =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(rootName.substr(0, colon));
    // The namespace is read from the xmlns attribute that matches the root's prefix, so
    // "ns:Document" looks at "xmlns:ns".
    const std::string ns = root.attribute(nsAttribute.c_str()).as_string();
    const pugi::xml_node body = child(root, "BkToCstmrStmt");
    // A file with no namespace declaration is accepted; a declared one must mention camt.053, in
    // any version.
    if (localName(root) != "Document" || !body || (!ns.empty() && ns.find("camt.053") == std::string::npos))
        throw StatementFormatError("Datoteka nije izvod banke u formatu camt.053 (red " +
                                   std::to_string(reader.lineOf(root.offset_debug())) + ").");
    std::vector<BankStatement> statements;
    for (const pugi::xml_node& stmt : children(body, "Stmt")) statements.push_back(reader.statement(stmt));
    // A body with no Stmt is an error instead of an empty result.
    if (statements.empty()) reader.fail(body, "datoteka nema nijednog izvoda (Stmt)");
    return statements;
}

}  // namespace tarvo::bank
