#pragma once
// Books and working copy of the journal fixture, with the sibling programs' tables of the company year
// filled by the test, and the shipped views and schemes loaded into the books.
#include <string>

#include "autopost/schemes/scheme_posting.h"
#include "data/catalogue/firma.h"
#include "data/params/parameter_table.h"
#include "journal_fixture.h"

namespace tarvo::test {

class SchemesFixture : public JournalFixture {
protected:
    SchemesFixture();

    autopost::SchemePostingContext context();

    // An outgoing invoice of partner 1 (kind `vdokid`, number `fracbr`) with item lines {net amount, VAT rate}.
    void outgoingInvoice(long long id, long long vdokid, long long fracbr, const std::string& datum,
                         const std::vector<std::pair<double, double>>& items);
    // An incoming invoice of partner 2: total with VAT and the deductible VAT.
    void incomingInvoice(long long rbr, const std::string& brfakture, const std::string& datum, double total, double vat);

    struct Line {
        std::string kontoid;
        long long partnerid;
        double duguje;
        double potrazuje;
        std::string dokument;
        std::string opis;
    };
    // The lines of a voucher in the working copy, in line order.
    std::vector<Line> workingLines(long long voucher);

    ScratchDatabase opDb{"jop"};
    ScratchDatabase matDb{"jmat"};
    db::Connection pr;
    TFirma firma;
    ParameterTable parameters;
    std::string globalKinds;  // the global parameter "DefVr_vrstadok"
};

}  // namespace tarvo::test
