/*
 * Sorts a view's columns into the scheme-line editor's drop-down lists, by column type and by
 * fixed lists of names. The columns are learnt by running the view with no rows. Only the amount
 * and description lists start with fixed entries; the columns follow in the view's order.
 */
#include "autopost/schemes/rule_choices.h"

#include <algorithm>
#include <array>

#include "autopost/schemes/document_selection.h"
#include "data/db/connection.h"
#include "data/db/error.h"
#include "util/utf8.h"

namespace tarvo::autopost {
namespace {

constexpr std::array kKeyLike{"id",     "vdokid", "placanjeid", "fracbr", "kif_id", "kif_rbr",   "kif_mjesec",
                              "godina", "mjesec", "rbr",        "vufid",  "kalkid", "kif",       "kuf",
                              "ukuf",   "vezan_kid", "vezan_fid", "idbroj"};
constexpr std::array kAccountLike{"ukonto", "ikonto", "trkonto", "bankaid", "fk1", "fk2",
                                  "fk3",    "fk4",    "fk5",     "fk6",     "fk7"};
constexpr std::array kPartnerLike{"partnerid", "puplatio", "pisplacen", "upartner", "ipartner"};

// The lower-cased column must equal a name exactly, so "IdBroj" matches "idbroj" but "vdokid2"
// matches nothing.
template <std::size_t N>
bool named(const std::array<const char*, N>& names, const std::string& column) {
    const std::string lower = utf8Lower(column);
    return std::any_of(names.begin(), names.end(), [&lower](const char* name) { return lower == name; });
}

}  // namespace

RuleChoices ruleChoicesFor(const std::vector<db::Column>& columns) {
    RuleChoices choices;
    choices.amount.push_back("izravnaj");
    choices.description = {"#kalk.", "*opis"};
    for (const db::Column& column : columns) {
        const std::string& name = column.name;
        // A numeric column is a document key or an amount. The partner test is separate, so a
        // numeric "partnerid" lands in both amount and partner. Account names are tested only for
        // non-numeric columns, so a numeric "ukonto" becomes an amount.
        if (column.isNumeric()) {
            if (named(kKeyLike, name)) {
                choices.document.push_back(name);
                choices.description.push_back(name);
            } else {
                choices.amount.push_back(name);
            }
            if (named(kPartnerLike, name)) choices.partner.push_back(name);
        } else if (column.type == db::TypeClass::Date || column.type == db::TypeClass::DateTime) {
            choices.date.push_back(name);
        } else if (named(kAccountLike, name)) {
            choices.account.push_back(name);
        } else {
            choices.document.push_back(name);
            choices.description.push_back(name);
        }
    }
    return choices;
}

RuleChoices ruleChoices(db::Connection& connection, const TFirma& firma, const std::string& upit) {
    try {
        // The view, as withCompanyDatabases gives it for the company, is wrapped as a derived
        // table with "limit 0", so the server reports its columns and returns no rows.
        return ruleChoicesFor(connection.query("select * from (" + withCompanyDatabases(upit, firma) + ") t limit 0").columns());
    } catch (const db::DbError&) {
        // Any database error, such as a view that does not parse, leaves only the fixed entries.
        return ruleChoicesFor({});
    }
}

}  // namespace tarvo::autopost
